// SPDX-License-Identifier: GPL-3.0-or-later
// The export of the 100,000-description outline (10 x 10 x 1,000 of 1 KB):
// the program's --export, against a floor that does the same visible work
// with the least code: one plain SQL read of the outline in its order,
// a folder per subject, a file per note text named by its key, the index
// lines and the calendar's fixed frame, written with plain file writes.
#include "core/export/Export.h"
#include "support/BenchSupport.h"
#include "support/Generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

bool floorExport(const QString &db, const QString &target)
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(handle,
                       "select lista1.identyfikator, lista1.nazwa1, lista2.identyfikator, lista2.nazwa2, "
                       "lista3.identyfikator, lista3.nazwa3, lista3.tekst from lista1 join lista2 on "
                       "lista2.identyfikatorlisty1 = lista1.identyfikator join lista3 on lista3.identyfikatorlisty2 "
                       "= lista2.identyfikator order by lista1.identyfikator, lista2.identyfikator, "
                       "lista3.identyfikator",
                       -1, &s, nullptr);
    QDir().mkpath(target);
    QByteArray index = "# wexli\n\n";
    qint64 main = -1, secondary = -1;
    QByteArray folder;
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (sqlite3_column_int64(s, 0) != main) {
            main = sqlite3_column_int64(s, 0);
            QDir().mkdir(target + u'/' + QString::number(main));
            index += "- " + QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))) + '\n';
        }
        if (sqlite3_column_int64(s, 2) != secondary) {
            secondary = sqlite3_column_int64(s, 2);
            folder = QFile::encodeName(target) + '/' + QByteArray::number(main) + '/' + QByteArray::number(secondary);
            QDir().mkdir(QFile::decodeName(folder));
            index += "  - " + QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 3))) + '\n';
        }
        index += "    - " + QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 5))) + '\n';
        const QByteArray path = folder + '/' + QByteArray::number(sqlite3_column_int64(s, 4)) + ".md";
        if (FILE *f = std::fopen(path.constData(), "wb")) {
            std::fwrite(sqlite3_column_blob(s, 6), 1, size_t(sqlite3_column_bytes(s, 6)), f);
            std::fclose(f);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(handle);
    for (const auto &[name, bytes] : {std::pair{"/index.md", index},
                                      std::pair{"/reminders.ics",
                                                QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                                                           "END:VCALENDAR\r\n")}}) {
        QFile f(target + QLatin1String(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    bench::generateOutline(data + QStringLiteral("/wexli.db"), {10, 10, 1000, 1024, true});

    // Cold file system caches are not ours to make; every run writes a fresh tree.
    const int runs = 3;
    int n = 0;
    bool ok = true;
    const auto fresh = [&] { return dir.filePath(QStringLiteral("out%1").arg(n++)); };
    const auto clean = [&](const QString &path) { QDir(path).removeRecursively(); };
    std::vector<double> program, floor;
    for (int i = 0; i < runs; ++i) {
        QString target = fresh();
        floor.push_back(bench::onceMs([&] { ok = floorExport(data + QStringLiteral("/wexli.db"), target) && ok; }));
        clean(target);
        target = fresh();
        program.push_back(bench::onceMs([&] { ok = exporting::exportNotes(data, target).ok && ok; }));
        clean(target);
    }
    bench::report("--export, 10 x 10 x 1,000 descriptions of 1 KB", bench::median(program), bench::median(floor));
    return ok ? 0 : 1;
}
