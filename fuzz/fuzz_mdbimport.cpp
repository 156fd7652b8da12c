// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, as a whole wexli.mdb, to the Jet page reader: it
// must read the outline's three tables or stop with a fault, never run off
// a page or the file.
#include "core/notes/JetPages.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace notes::access;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wexli.mdb"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        Reader reader(path, {});
        for (const Level &level : levels) {
            Table table = reader.table(level);
            qint64 rows = 0;
            reader.readRows(table, [&](const Row &row) {
                ++rows;
                if (row.name.size() > (1 << 30))
                    std::abort();
            });
            if (rows != reader.rowCount(table))
                std::abort(); // a count that disagrees is a fault, not a result
        }
    } catch (const Failure &f) {
        if (f.result.ok())
            std::abort();
    }
    return 0;
}
