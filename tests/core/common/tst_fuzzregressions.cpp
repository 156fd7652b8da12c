// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/RemindersFile.h"
#include "core/common/SettingsFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

using calendar::RemindersFile;

// Every input the fuzzers found a fault with, in tests/data/fuzz-regressions,
// named after its target: settingsfile-*, remindersfile-*.
class TestFuzzRegressions final : public QObject {
    Q_OBJECT

    static void addInputs(const QString &target)
    {
        QTest::addColumn<QByteArray>("bytes");
        const QDir dir(testsupport::dataPath(QStringLiteral("fuzz-regressions")));
        const QStringList names = dir.entryList({target + QStringLiteral("-*")}, QDir::Files);
        // Without this check a missing or empty folder would give no rows, and the test would have
        // nothing to fail on.
        QVERIFY2(!names.isEmpty(), qPrintable(target));
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << testsupport::readFile(dir.filePath(name));
    }

private slots:
    // A loaded reminder is written back as the very bytes it was read from.
    void remindersLoadAndWriteBack_data() { addInputs(QStringLiteral("remindersfile")); }
    void remindersLoadAndWriteBack()
    {
        QFETCH(QByteArray, bytes);
        common::ReminderTable table;
        RemindersFile::load(bytes, table);
        for (int record = 1; record <= calendar::RemindersLayout::recordCount; ++record) {
            const QString &cell = table.cell(RemindersFile::monthOf(record), RemindersFile::dayOf(record));
            // Each day holds its record's text, or nothing where it cannot be read.
            QString decoded;
            if (!RemindersFile::decodeRecord(bytes, record - 1, &decoded))
                QVERIFY(decoded.isEmpty());
            QCOMPARE(cell, decoded);
            if (cell.isEmpty())
                continue;
            const QByteArray original = bytes.mid(RemindersFile::recordOffset(record), 2 + cell.size());
            QCOMPARE(RemindersFile::encodeRecord(cell).left(original.size()), original);
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
