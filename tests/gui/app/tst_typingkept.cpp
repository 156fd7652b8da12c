// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "gui/platform/TermSignal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProcess>

#include <csignal>
#include <cstdio>

using namespace outlinetest;

// Typing survives an end of the program that asks nobody: a kill or a power
// loss after typing paused, the end of a session or a hang-up at once. The
// program that typed runs in a process of its own (this test's program,
// started again as the child below, with the main window and the end-of-
// session handling the program has), and the next start offers the draft.

namespace {

// Its presence in the environment makes main() take the child's role instead of running the tests.
const char childVariable[] = "WEXLI_TYPING_CHILD";
// The first 12 characters, "mleko, chleb", are the stored text of "Zakupy". The child types what
// mid(12) leaves, ", masło", so the box ends up with this whole string.
const QString typed = QStringLiteral("mleko, chleb, masło");

// The child: starts the program's window on the data folder it is given,
// types into "Zakupy" (key 4) and says so, then runs until it is ended.
int typingChild()
{
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<wexli> w = testsupport::startProgram();
    // Codes 2 and 3 end the child before it prints "typed", so the parent's wait for that word
    // ends and its check fails there.
    if (!w)
        return 2;
    // SIGTERM and SIGHUP are expected to end the child by this path, with exit code 0. The
    // reference to w stays good because w lives until exec() has returned.
    platform::onTerminate(w.get(), [&w] { w->exitProgram(); });
    const MainWindow ui(w.get());
    auto choose = [](QListWidget *list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    choose(ui.List(1), 0);
    choose(ui.List(3), 1);
    // Proves that the clicks reached "Zakupy" before anything is typed; typing into another
    // description would make the parent's checks on key 4 meaningless.
    if (ui.teksty()->text() != QStringLiteral("mleko, chleb"))
        return 3;
    ui.teksty()->setFocus();
    // Ctrl+End puts the cursor behind the stored text, so the new characters are appended to it.
    QTest::keyClick(ui.teksty(), Qt::Key_End, Qt::ControlModifier);
    testsupport::typeText(ui.teksty(), typed.mid(12));
    std::fputs("typed\n", stdout);
    // Standard output is a pipe here and therefore buffered in blocks; without the flush the
    // parent would not see the word while the child keeps running.
    std::fflush(stdout);
    // The event loop has to run for the child to notice that typing has paused and to handle the
    // end of the session.
    return QApplication::exec();
}

// Reads the stored text from the database file and not from the window, so it shows what a save
// has really written. With no such row the result is an empty string.
QString storedZakupy(const QString &db)
{
    return rows(db, QStringLiteral("select tekst from lista3 where identyfikator = 4")).value(0);
}

} // namespace

// Each case prepares a database file, starts the program on it and compares the window with the
// rows in note_drafts. A draft's description_key is negative until a start has offered it and
// positive afterwards, so the sign shows which stage a row has reached.
class tst_typingkept final : public QObject {
    Q_OBJECT

private slots:
    void nextStartOffersTheDraft_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("afterPause");
        // SIGKILL cannot be handled, so the draft must be in the file before the signal is sent.
        // The other two signals are sent right after typing, and the draft has to be written while
        // the program ends.
        QTest::newRow("kill after the pause") << int(SIGKILL) << true;
        QTest::newRow("end of session at once") << int(SIGTERM) << false;
        QTest::newRow("hang-up at once") << int(SIGHUP) << false;
    }
    void nextStartOffersTheDraft()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, afterPause);
        testsupport::DataFolder folder;
        const QString db = folder.file(QStringLiteral("wexli.db"));
        testsupport::execSql(db, QString::fromUtf8(testsupport::readFile(testsupport::dataPath("outline-small.sql"))));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets this process's environment with the one variable added.
        env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // Only the error output is passed through; standard output stays readable for the parent,
        // which waits for a word on it.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        // Output can arrive in pieces, so it is collected until the word is complete. The loop
        // also ends when 30 seconds bring nothing or the child has ended, and the next check then
        // fails with what was read.
        while (!out.contains("typed\n") && child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        QVERIFY2(out.contains("typed\n"), out.constData());
        // The key is -4 for description 4, because no start has offered this draft yet. Sending
        // SIGKILL before this row exists would lose the typing.
        if (afterPause)
            QTRY_COMPARE_WITH_TIMEOUT(rows(db, QStringLiteral("select description_key, tekst from note_drafts")),
                                      QStringList{"-4|" + typed}, 20000);
        ::kill(qint64(child.processId()), signalNumber);
        QVERIFY(child.waitForFinished(20000));
        // QProcess reports a process ended by an unhandled signal as a crash. After the other
        // signals the child must have left by its own exit, with code 0.
        if (signalNumber == SIGKILL) {
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
        }
        // However the child ended, the description itself keeps its old text; the typing is only
        // in the draft.
        QCOMPARE(storedZakupy(db), QStringLiteral("mleko, chleb"));
        const QStringList written = rows(db, QStringLiteral("select written_at from note_drafts"));
        QCOMPARE(written.size(), 1);
        // written_at counts seconds since 1970. The notice shows local time to the minute, so the
        // expected text is built the same way, from the row read before the second start.
        const QString at = QDateTime::fromSecsSinceEpoch(written.first().toLongLong()).toString("yyyy-MM-dd HH:mm");

        // The next start shows what it always shows, and the notice.
        testsupport::MessageBoxRecorder boxes;
        auto w = testsupport::startProgram();
        QVERIFY(w);
        const MainWindow ui(w.get());
        if (ui.List(1)->currentRow() < 0) {
            const QSize size = w->size();
            w->resize(size + QSize(0, 1));
            w->resize(size);
        }
        // The new start shows the first description with its stored text; the draft of "Zakupy"
        // does not enter the box unasked.
        QCOMPARE(ui.teksty()->text(), QStringLiteral("Zupa\r\nbarszcz czerwony"));
        auto *bar = control<QFrame>(w.get(), QStringLiteral("draftBar"));
        QVERIFY(bar->isVisible());
        QCOMPARE(control<QLabel>(bar, QStringLiteral("draftText"))->text(),
                 QStringLiteral("Opis „Zakupy” ma niezapisany szkic z %1.").arg(at));
        QVERIFY(ui.teksty()->geometry().contains(bar->geometry()));
        // Offered once: it is among the description's drafts from now on.
        QCOMPARE(rows(db, QStringLiteral("select description_key, tekst from note_drafts")), QStringList{"4|" + typed});

        // Inserting also moves the selection from the description on show to the one the draft
        // belongs to, as the three lists confirm.
        click(control<QPushButton>(bar, QStringLiteral("insertDraft")));
        QVERIFY(!bar->isVisible());
        QCOMPARE(selectedText(ui.List(1)), QStringLiteral("Dom"));
        QCOMPARE(selectedText(ui.List(2)), QStringLiteral("Kuchnia"));
        QCOMPARE(selectedText(ui.List(3)), QStringLiteral("Zakupy"));
        QCOMPARE(ui.teksty()->text(), typed);
        // Inserting fills only the box. The description changes with the save that follows, and
        // that save also removes the draft row.
        QCOMPARE(storedZakupy(db), QStringLiteral("mleko, chleb"));
        click(ui.zapisztekst(0));
        QCOMPARE(storedZakupy(db), typed);
        QCOMPARE(rows(db, QStringLiteral("select count(*) from note_drafts")), QStringList{"0"});
        QCOMPARE(boxes.texts, QStringList());
    }

    // "Zamknij" puts nothing into the box; the drafts stay for later.
    void closedNoticeLeavesTheBox()
    {
        testsupport::DataFolder folder;
        const QString db = folder.file(QStringLiteral("wexli.db"));
        // Both drafts carry the time 0, so the time cannot tell them apart; the one inserted
        // later, for key 30, is the one offered.
        testsupport::execSql(db,
                             QString::fromUtf8(testsupport::readFile(testsupport::dataPath("outline-small.sql")))
                                 + QStringLiteral("insert into note_drafts (description_key, tekst, written_at) "
                                                  "values (-4, 'szkic', 0), (-30, 'starszy', 0);"));
        testsupport::MessageBoxRecorder boxes;
        auto w = testsupport::startProgram();
        QVERIFY(w);
        auto *bar = control<QFrame>(w.get(), QStringLiteral("draftBar"));
        QVERIFY(bar->isVisible());
        // The newest draft is offered, in the interface language.
        QTest::mouseClick(control<QCheckBox>(w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
        // Second 0 is midnight UTC on 1970-01-01; the expected 01:00 is that moment in a local
        // time one hour ahead.
        QCOMPARE(control<QLabel>(bar, QStringLiteral("draftText"))->text(),
                 QStringLiteral("The description “Róże” has an unsaved draft from 1970-01-01 01:00."));
        QCOMPARE(control<QPushButton>(bar, QStringLiteral("insertDraft"))->text(), QStringLiteral("Insert draft"));
        QCOMPARE(control<QPushButton>(bar, QStringLiteral("closeDraftBar"))->text(), QStringLiteral("Close"));
        click(control<QPushButton>(bar, QStringLiteral("closeDraftBar")));
        QVERIFY(!bar->isVisible());
        // Both keys have turned positive, so the draft that was not named in the notice counts as
        // offered too. Closing the notice deletes neither.
        QCOMPARE(rows(db, QStringLiteral("select description_key, tekst from note_drafts order by id")),
                 (QStringList{"4|szkic", "30|starszy"}));
        QCOMPARE(boxes.texts, QStringList());
        // The box was never changed, so closing the window has nothing to ask about.
        QVERIFY(w->close());
        QCOMPARE(boxes.texts, QStringList());
    }

    // Put into the box over typing of its own, the draft leaves that typing
    // as a draft as well.
    void insertKeepsTheTypingItReplaces()
    {
        testsupport::DataFolder folder;
        const QString db = folder.file(QStringLiteral("wexli.db"));
        testsupport::execSql(db,
                             QString::fromUtf8(testsupport::readFile(testsupport::dataPath("outline-small.sql")))
                                 + QStringLiteral("insert into note_drafts (description_key, tekst, written_at) "
                                                  "values (-2, 'szkic', 0);"));
        testsupport::MessageBoxRecorder boxes;
        auto w = testsupport::startProgram();
        QVERIFY(w);
        const MainWindow ui(w.get());
        clickPath(w.get(), QStringLiteral("1:0"));
        QCOMPARE(ui.teksty()->text(), QStringLiteral("Zupa\r\nbarszcz czerwony"));
        // The x lands at the start of the text. The box now differs from the stored description,
        // so inserting the draft would destroy typing unless it is kept.
        typeText(ui.teksty(), QStringLiteral("x"));
        click(control<QPushButton>(w.get(), QStringLiteral("insertDraft")));
        QCOMPARE(ui.teksty()->text(), QStringLiteral("szkic"));
        // The old draft stays and the replaced typing follows it as a second row under the same
        // key, so both texts can still be had.
        QCOMPARE(rows(db, QStringLiteral("select description_key, tekst from note_drafts order by id")),
                 (QStringList{"2|szkic", "2|xZupa\r\nbarszcz czerwony"}));
        QCOMPARE(boxes.texts, QStringList());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Decided before any test object exists. The child needs the application object for its window
    // but must not run the tests, or it would start children of its own. This double role is why
    // the file has its own main() and not QTEST_MAIN.
    if (qEnvironmentVariableIsSet(childVariable))
        return typingChild();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_typingkept test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typingkept.moc"
