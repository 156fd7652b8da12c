// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"
#include "support/crashwriter/CrashPlan.h"

#include "core/calendar/RemindersFile.h"
#include "core/common/SettingsFile.h"
#include "core/notes/Schema.h"
#include "core/platform/Database.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <map>
#include <optional>

using namespace testsupport;

namespace {

// Kills a separate writer process at random moments, round after round, and checks the files it
// leaves behind. The writer prints the number of each finished write, and crashplan::write gives
// the content for a round and a number, so the test can work out what must be stored. The first
// test carries the state it finds from one round to the next. The second deletes the reminders
// file before each round and looks only at its size.
constexpr int rounds = 60;

// The values one writer's acknowledgements allow for a slot: the last
// acknowledged one, or the one write that may have finished unacknowledged.
template <typename T>
struct Allowed {
    T acknowledged;
    // Empty unless the first unacknowledged write goes to this slot.
    std::optional<T> inFlight;
    // With "a" acknowledged and "b" in flight either may be stored. Anything else, such as a
    // mixture or an older text, is a lost or damaged write.
    bool admits(const T &value) const { return value == acknowledged || (inFlight && value == *inFlight); }
};

QString noteText(platform::Database &db, int key)
{
    return db.scalar(QStringLiteral("select tekst from lista3 where identyfikator = ?"), {key}).toString();
}

QList<qint32> settingsValues(const Module1::Settings &s)
{
    // The order fixes the field number shown in a failure message. The run date is text and is
    // checked apart from these.
    return {s.mainLeft, s.mainTop, s.calendarLeft, s.calendarTop, s.popupOnTop, s.popupLeft, s.popupTop, s.language};
}

} // namespace

class TestCrashSafety final : public QObject {
    Q_OBJECT

private slots:
    void killedWriterKeepsEveryAcknowledgedWrite()
    {
        DataFolder data;
        QString script = QStringLiteral("insert into lista1 values (1, 'a'); insert into lista2 values (1, 1, 'b');");
        // The rows exist from the start with empty texts, matching the map of expected notes
        // below.
        for (int key = 1; key <= crashplan::descriptions; ++key)
            script += QStringLiteral("insert into lista3 values (%1, 1, 'opis %1', '');").arg(key);
        execSql(data.file(QStringLiteral("wexli.db")), script);
        {
            common::SettingsFile f;
            QVERIFY(f.open(data.file(QStringLiteral("wexli.dat")), nullptr));
            // The file starts complete and with the defaults, which is also what the settings
            // variable below starts from.
            QVERIFY(f.writeAll(Module1::Settings()));
        }

        {
            calendar::RemindersFile f;
            common::ReminderTable table;
            f.open(data.file(QStringLiteral("kal.dat")), table);
        }

        std::map<int, QString> notes, reminders;
        // Twelve months of 31 slots make 372 records.
        for (int record = 1; record <= 372; ++record)
            reminders[record] = QString();
        for (int key = 1; key <= crashplan::descriptions; ++key)
            notes[key] = QString();
        Module1::Settings settings;
        // A fixed seed repeats the same waits in each run, though the moment a kill lands still
        // depends on the system.
        QRandomGenerator rng(20261222);
        int killedMidWrite = 0;

        for (int round = 1; round <= rounds; ++round) {
            QProcess child;
            child.start(QStringLiteral(WEXLI_CRASHWRITER), {data.path(), QString::number(round)});
            QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));

            // Kill after a random number of acknowledgements, at a random moment.
            const int wanted = int(rng.bounded(24));
            QByteArray out;
            // Also stops if the child ends by itself, so that the test cannot hang. The exit
            // status below then fails the round.
            while (out.count('\n') < wanted && child.state() == QProcess::Running) {
                child.waitForReadyRead(100);
                out += child.readAllStandardOutput();
            }
            QThread::usleep(rng.bounded(4000));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            // Numbers still in the pipe were acknowledged before the kill. Leaving them out would
            // make later, properly stored writes look wrong.
            out += child.readAllStandardOutput();
            // A child that finished or gave up by itself was not killed, and the round would prove
            // nothing.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            // Stays -1 if nothing was acknowledged, and then only write 0 can be in flight. Taking
            // the largest number keeps a last line cut short, such as 1 for 12, from lowering the
            // result.
            int lastAck = -1;
            for (const QByteArray &line : out.split('\n'))
                if (!line.isEmpty())
                    lastAck = qMax(lastAck, line.toInt());
            std::map<int, Allowed<QString>> noteAllowed, reminderAllowed;
            for (const auto &[key, text] : notes)
                noteAllowed[key] = {text, {}};
            for (const auto &[record, text] : reminders)
                reminderAllowed[record] = {text, {}};
            Allowed<QList<qint32>> settingsAllowed{settingsValues(settings), {}};
            Allowed<QString> dateAllowed{settings.lastRunDate, {}};
            // Replays the round in order, so a later write to a slot replaces an earlier one. With
            // lastAck 4, writes 0 to 4 must be there and write 5 may be.
            for (int k = 0; k <= lastAck + 1; ++k) {
                const crashplan::Write w = crashplan::write(round, k);
                const bool acknowledged = k <= lastAck;
                if (w.kind != crashplan::Kind::Settings) {
                    auto &allowed = w.kind == crashplan::Kind::Note ? noteAllowed : reminderAllowed;
                    if (acknowledged)
                        allowed[w.key].acknowledged = w.text;
                    else
                        allowed[w.key].inFlight = w.text;
                } else if (acknowledged) {
                    settingsAllowed.acknowledged = settingsValues(w.settings);
                    dateAllowed.acknowledged = w.settings.lastRunDate;
                } else {
                    settingsAllowed.inFlight = settingsValues(w.settings);
                    dateAllowed.inFlight = w.settings.lastRunDate;
                }
            }

            // The next start opens the database as the program does, which
            // rolls back any half-done write.
            auto db = notes::openNotesDatabase(data.file(QStringLiteral("wexli.db")));
            QCOMPARE(db->scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
            for (auto &[key, allowed] : noteAllowed) {
                const QString stored = noteText(*db, key);
                QVERIFY2(
                    allowed.admits(stored),
                    qPrintable(
                        QStringLiteral("round %1, note %2 holds \"%3\"").arg(round).arg(key).arg(stored.left(20))));
                // The value has passed admits(), so a difference here means that the write in
                // flight was stored.
                if (stored != allowed.acknowledged)
                    ++killedMidWrite;
                // The next round starts from what is really stored, since a write in flight may
                // have landed or not.
                notes[key] = stored;
            }

            const QByteArray kal = readFile(data.file(QStringLiteral("kal.dat")));
            // 372 records of 400 bytes: a kill must not change the length.
            QCOMPARE(kal.size(), 148800);
            common::ReminderTable table;
            calendar::RemindersFile::load(kal, table);
            for (auto &[record, allowed] : reminderAllowed) {
                const QString stored =
                    table.cell(calendar::RemindersFile::monthOf(record), calendar::RemindersFile::dayOf(record));
                QVERIFY2(
                    allowed.admits(stored),
                    qPrintable(QStringLiteral("round %1, record %2 holds \"%3\"").arg(round).arg(record).arg(stored)));
                reminders[record] = stored;
            }

            const QByteArray dat = readFile(data.file(QStringLiteral("wexli.dat")));
            QCOMPARE(dat.size(), 91);
            Module1::Settings read;
            common::SettingsFile::parse(dat, read);
            // writeAll goes field by field: a kill inside it leaves each field
            // either old or new.
            const QList<qint32> values = settingsValues(read);
            // Compared one by one because admits() on the whole list would refuse a mixture of old
            // and new fields.
            for (int i = 0; i < values.size(); ++i) {
                QVERIFY2(values[i] == settingsAllowed.acknowledged[i]
                             || (settingsAllowed.inFlight && values[i] == (*settingsAllowed.inFlight)[i]),
                         qPrintable(
                             QStringLiteral("round %1, settings field %2 holds %3").arg(round).arg(i).arg(values[i])));
            }
            QVERIFY(dateAllowed.admits(read.lastRunDate));
            settings = read;
        }
        // For information only: it shows how often a kill fell between a write and its
        // acknowledgement, and zero is no failure.
        qInfo("%d of %d rounds ended with a finished but unacknowledged note write", killedMidWrite, rounds);
    }

    // A kill while the reminders file is being created leaves no file or a
    // whole one, never a short file that later writes would not fill.
    void killedWhileCreatingRemindersLeavesNoShortFile()
    {
        DataFolder data;
        execSql(data.file(QStringLiteral("wexli.db")), QStringLiteral("insert into lista1 values (1, 'a');"));
        const QString kal = data.file(QStringLiteral("kal.dat"));
        QRandomGenerator rng(1222);
        for (int round = 1; round <= rounds; ++round) {
            // Each round has to begin without the file, or the child would have nothing to create.
            QFile::remove(kal);
            QProcess child;
            child.start(QStringLiteral(WEXLI_CRASHWRITER), {data.path(), QString::number(round)});
            QVERIFY(child.waitForStarted());
            // The child says when it starts on the file; the kill lands soon after.
            QByteArray out;
            while (!out.contains('\n') && child.state() == QProcess::Running) {
                child.waitForReadyRead(100);
                out += child.readAllStandardOutput();
            }
            // At most 0.4 ms, much shorter than in the first test, to land while the file is being
            // made.
            QThread::usleep(rng.bounded(400));
            child.kill();
            // The size is read only after the process is gone. How it ended is not checked,
            // because a child that got further must leave a whole file as well.
            QVERIFY(child.waitForFinished(10000));
            const QFileInfo info(kal);
            QVERIFY2(!info.exists() || info.size() == 148800,
                     qPrintable(QStringLiteral("round %1: kal.dat of %2 bytes").arg(round).arg(info.size())));
        }
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
