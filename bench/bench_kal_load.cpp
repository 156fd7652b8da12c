// SPDX-License-Identifier: GPL-3.0-or-later
// Loading kal.dat at start-up: opening the file and filling the reminder
// table from its 372 records, against reading the same 148,800 bytes raw.
#include "core/calendar/RemindersFile.h"
#include "core/platform/CodePage.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kal.dat"));

    // Every slot holds a full reminder with Polish letters: the most work a load can have.
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QString text = QStringLiteral("2017-03-051") + QString(387, QChar(0x0105));
        for (int r = 1; r <= calendar::RemindersLayout::recordCount; ++r)
            file.write(calendar::RemindersFile::encodeRecord(text));
    }

    const int runs = 201;
    qint64 sink = 0;
    const double floor = bench::medianMs(runs, [&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            sink += file.readAll().size();
    });
    common::ReminderTable table;
    const double load = bench::medianMs(runs, [&] {
        calendar::RemindersFile file;
        file.open(path, table);
        sink += table.cell(1, 1).size();
    });
    bench::report("kal.dat load, 372 full records", load, floor);

    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const double decode = bench::medianMs(runs, [&] {
        calendar::RemindersFile::load(bytes, table);
        sink += table.cell(1, 1).size();
    });
    // Qt's own single-byte decoder over the same bytes: the least a decode costs.
    const double latin1 = bench::medianMs(runs, [&] { sink += QString::fromLatin1(bytes).size(); });
    bench::report("kal.dat decode from memory (floor: Latin-1)", decode, latin1);
    const double codePage = bench::medianMs(runs, [&] { sink += platform::CodePage::decode(bytes).size(); });
    bench::report("of which Windows-1250 decoding", codePage, latin1);
    return sink > 0 ? 0 : 1;
}
