// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/AutoStart.h"
#include "gui/app/Tray.h"
#include "gui/notes/OutlineTest.h"

#include "core/platform/Clock.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace outlinetest;
using platform::MessageBox::Answer;
using platform::MessageBox::Buttons;

// Ending the program with typing in the note box that its description does
// not store asks first: save, don't save, or go on. A save that fails keeps
// the program and the text.

namespace {

// The rows of the test table carry these values as int and the test casts them back, so the type
// need not be registered with Qt.
enum Way { CloseWindow, TrayExit };

const QString questionPl =
    QStringLiteral("Tekst opisu „Zakupy” nie został zapisany. Zapisać go przed zakończeniem programu?");
const QString questionEn =
    QStringLiteral("The text of the description “Zakupy” has not been saved. Save it before the program ends?");

// Looks among the window's children, so the result is null if the window has no tray icon.
QSystemTrayIcon *trayOf(const wexli *w)
{
    return w->findChild<QSystemTrayIcon *>();
}

// When a question is due, it is put and answered inside this call, so the answer has to be set
// beforehand and the results can be checked as soon as it returns.
void end(wexli *w, Way way)
{
    if (way == CloseWindow)
        w->close();
    else
        control<QAction>(control<QMenu>(w, QStringLiteral("menu")), QStringLiteral("mnuExit"))->trigger();
}

// Types at the end of "Zakupy" (key 4, "mleko, chleb").
void typeIntoZakupy(const Program &p)
{
    // Leaves the box with "mleko, chleb, masło" and the file with "mleko, chleb", the difference
    // that the question is about. The path "3:1" picks row 1 of the third list, and Ctrl+End makes
    // the typing append.
    const MainWindow w = p.ui();
    clickPath(p.w.get(), QStringLiteral("3:1"));
    w.teksty()->setFocus();
    QTest::keyClick(w.teksty(), Qt::Key_End, Qt::ControlModifier);
    typeText(w.teksty(), QStringLiteral(", masło"));
}

// Asks the database file, so typing that is only in the box or in a draft does not show here.
QString storedZakupy(const Program &p)
{
    return rows(p.db(), QStringLiteral("select tekst from lista3 where identyfikator = 4")).value(0);
}

} // namespace

// Most cases type into one description, end the program and then compare four places: the recorded
// boxes, the stored text, the drafts and what is still visible. A window that is still visible
// means that the program goes on.
class tst_unsavedclose final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // These three settings belong to the process and not to a window. They are set before each
        // case starts its program and taken back in cleanup(), so none carries over to the next
        // case.
        platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        app::setTrayProbe([] { return true; });
        Module1::setProgramFile(QStringLiteral("/opt/wexli/wexli"));
    }
    void cleanup()
    {
        platform::Clock::setNow({});
        app::setTrayProbe({});
        Module1::setProgramFile({});
    }

    void endingAsks_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("drafts");

        const QString typed = QStringLiteral("mleko, chleb, masło"), kept = QStringLiteral("mleko, chleb");
        // Makes six rows, each of the three answers for both ways of ending. Saving and discarding
        // leave no draft, the first because the text is stored and the second because the user
        // gave it up; cancelling leaves one.
        for (int way : {CloseWindow, TrayExit}) {
            const char *name = way == CloseWindow ? "close" : "Exit";
            QTest::addRow("%s, save", name) << way << int(Answer::Save) << false << true << typed << 0;
            QTest::addRow("%s, don't save", name) << way << int(Answer::Discard) << false << true << kept << 0;
            QTest::addRow("%s, cancel", name) << way << int(Answer::Cancel) << false << false << kept << 1;
        }
        QTest::newRow("close, save, in English") << int(CloseWindow) << int(Answer::Save) << true << true << typed << 0;
    }
    void endingAsks()
    {
        QFETCH(int, way);
        QFETCH(int, answer);
        QFETCH(bool, english);
        QFETCH(bool, ends);
        QFETCH(QString, stored);
        QFETCH(int, drafts);

        auto p = start(QStringLiteral("outline-small.sql"));
        // Switched before the typing, so the question has to come in the language that is current
        // when the program ends.
        if (english)
            QTest::mouseClick(control<QCheckBox>(p->w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
        typeIntoZakupy(*p);
        p->boxes.answer = Answer(answer);
        end(p->w.get(), Way(way));

        QCOMPARE(p->boxes.texts, QStringList{english ? questionEn : questionPl});
        QCOMPARE(p->boxes.buttons, QList<Buttons>{Buttons::SaveDiscardCancel});
        QCOMPARE(storedZakupy(*p), stored);
        QCOMPARE(p->w->isVisible(), !ends);
        // A program that has ended takes its tray icon with it; after Cancel both the icon and the
        // window stay.
        QCOMPARE(trayOf(p->w.get())->isVisible(), !ends);
        // Gone on the user's word, or still in the box and, once typing
        // rests, in its draft.
        QTRY_COMPARE(rows(p->db(), QStringLiteral("select count(*) from note_drafts")),
                     QStringList{QString::number(drafts)});
        // Cancel must not use up the question: the same way of ending asks a second time, and
        // Discard then lets the program go.
        if (!ends) {
            QCOMPARE(p->ui().teksty()->text(), QStringLiteral("mleko, chleb, masło"));
            p->boxes.answer = Answer::Discard;
            end(p->w.get(), Way(way));
            QCOMPARE(p->boxes.texts.size(), 2);
            QVERIFY(!p->w->isVisible());
        }
    }

    // A close that comes while the session ends asks nothing: the window
    // goes and the typing stays as a draft.
    void sessionEndKeepsTheDraft()
    {
        auto p = start(QStringLiteral("outline-small.sql"));
        typeIntoZakupy(*p);
        // Set just around the close and taken back at once, because it is not tied to this window
        // and would silence the questions of later cases.
        platform::MessageBox::setSessionEnding(true);
        end(p->w.get(), CloseWindow);
        platform::MessageBox::setSessionEnding(false);
        QVERIFY(p->boxes.texts.isEmpty());
        QVERIFY(!p->w->isVisible());
        QCOMPARE(storedZakupy(*p), QStringLiteral("mleko, chleb"));
        // Compared without waiting, so the draft has to be written during the close and not after
        // a pause in typing.
        QCOMPARE(rows(p->db(), QStringLiteral("select count(*) from note_drafts")), QStringList{QStringLiteral("1")});
    }

    // Nothing unsaved, nothing asked: no typing, typing saved, or typing
    // taken back to the stored text. With AutoStart on a close only hides,
    // and the typing stays in the box.
    void nothingToAsk_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("no typing") << "" << false << false;
        QTest::newRow("saved") << "x" << true << false;
        // The \b stands for the Backspace key. After "x" and Backspace the box equals the stored
        // text again, so what counts is the content and not whether a key was pressed.
        QTest::newRow("typed back") << "x\b" << false << false;
        QTest::newRow("AutoStart on") << "x" << false << true;
    }
    void nothingToAsk()
    {
        QFETCH(QString, typed);
        QFETCH(bool, save);
        QFETCH(bool, autoStart);
        // Put together by hand and not with start(), because the autostart entry has to be in the
        // home folder before the program starts.
        auto p = std::make_unique<Program>();
        if (autoStart) {
            const QString entries = p->folder.home() + QStringLiteral("/.config/autostart");
            QDir().mkpath(entries);
            testsupport::writeFile(entries + QStringLiteral("/wexli.desktop"),
                                   "[Desktop Entry]\nType=Application\nName=w\nExec=w\n");
        }
        testsupport::execSql(p->db(),
                             QString::fromUtf8(testsupport::readFile(testsupport::dataPath("outline-small.sql"))));
        p->w = testsupport::startProgram();
        QVERIFY(p->w);
        p->w->show();
        // Keys and clicks are sent only once the window is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(p->w.get()));
        const MainWindow w = p->ui();
        // Row 0 of the first list is clicked and then row 1 of the third, which puts "mleko,
        // chleb" into the box with the cursor at its start.
        clickPath(p->w.get(), QStringLiteral("1:0,3:1"));
        for (const QChar c : typed) {
            if (c == QLatin1Char('\b'))
                QTest::keyClick(w.teksty(), Qt::Key_Backspace);
            else
                QTest::keyClick(w.teksty(), c.toLatin1());
        }
        if (save)
            click(w.zapisztekst(0));
        p->w->close();
        QCOMPARE(p->boxes.texts, QStringList());
        QVERIFY(!p->w->isVisible());
        // With the entry present the icon stays while the window hides, so the program is still
        // running. Without it the icon goes as well.
        QCOMPARE(trayOf(p->w.get())->isVisible(), autoStart);
        if (autoStart)
            QCOMPARE(w.teksty()->text(), QStringLiteral("xmleko, chleb"));
    }

    // The file refuses the save: the program goes on with the text in the box.
    void failedSaveKeepsTheProgram()
    {
        auto p = start(QStringLiteral("outline-small.sql"));
        typeIntoZakupy(*p);
        p->boxes.answer = Answer::Save;
        {
            // The other program holds the database only inside this block. Its end releases the
            // file, which is what lets the second attempt below succeed.
            OtherProgram other(p->db(), Writing);
            // Without this check, a lock that was never taken would look like a program that fails
            // to report a refused save.
            QVERIFY(other.holding());
            end(p->w.get(), TrayExit);
        }
        // Two boxes in this order: the question, answered with Save, and then the report that the
        // save was refused.
        QCOMPARE(p->boxes.texts,
                 (QStringList{questionPl,
                              QStringLiteral("Tekst nie został zapisany: baza danych %1 jest używana przez inny "
                                             "program; zakończ tamten program i spróbuj ponownie. Tekst pozostaje "
                                             "w polu i można go zapisać ponownie.")
                                  .arg(p->db())}));
        QVERIFY(p->w->isVisible());
        QVERIFY(trayOf(p->w.get())->isVisible());
        QCOMPARE(p->ui().teksty()->text(), QStringLiteral("mleko, chleb, masło"));
        QCOMPARE(storedZakupy(*p), QStringLiteral("mleko, chleb"));
        // The answer is still Save from above. The second attempt works with the text left in the
        // box, so nothing has to be typed again.
        end(p->w.get(), TrayExit);
        QCOMPARE(storedZakupy(*p), QStringLiteral("mleko, chleb, masło"));
        QVERIFY(!p->w->isVisible());
    }

    // The real question: Enter takes its default, which saves; Escape goes on.
    void defaultButtonSaves_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("saves");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void defaultButtonSaves()
    {
        QFETCH(int, key);
        QFETCH(bool, saves);
        auto p = start(QStringLiteral("outline-small.sql"));
        typeIntoZakupy(*p);
        // Removes the recorder's handler, so the program opens a real message box whose buttons
        // and keys can be tried.
        platform::MessageBox::setHandler({});
        QString shown, defaultCaption;
        QStringList captions;
        QTimer poll;
        // The real box keeps end() from returning until it is answered, so a timer has to find it
        // and press the key from within the box's own event loop.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The timer may fire before the box is open; it then simply tries again 20 ms later.
            if (!box)
                return;
            // Stopped before the key is sent, so the captions are collected once and no second key
            // press follows.
            poll.stop();
            shown = box->text();
            defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
            for (QAbstractButton *b : box->buttons())
                captions << b->text();
            QTest::keyClick(box, Qt::Key(key));
        });
        // Started before end(), since nothing after that call runs while the box is open.
        poll.start(20);
        end(p->w.get(), CloseWindow);
        QCOMPARE(shown, questionPl);
        QCOMPARE(defaultCaption, QStringLiteral("Zapisz"));
        // The order of the buttons depends on the desktop's style, so the captions are sorted
        // before they are compared.
        captions.sort();
        QCOMPARE(captions, (QStringList{"Anuluj", "Nie zapisuj", "Zapisz"}));
        // Enter saves and closes the window. Escape acts as Cancel: the window stays and the file
        // keeps "mleko, chleb".
        QCOMPARE(p->w->isVisible(), !saves);
        QCOMPARE(storedZakupy(*p), saves ? QStringLiteral("mleko, chleb, masło") : QStringLiteral("mleko, chleb"));
    }
};

QTEST_MAIN(tst_unsavedclose)
#include "tst_unsavedclose.moc"
