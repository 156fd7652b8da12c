// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a user expects of a desktop program, pressed in the real windows:
// Ctrl+S stores the note, Ctrl+F goes to the text search, Tab types a tab in
// the note, Enter and Return press the focused button in every window.
#include "gui/notes/OutlineTest.h"

#include "core/common/DateText.h"
#include "gui/calendar/Form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>

using namespace outlinetest;
using testsupport::click;
using testsupport::typeText;

namespace {

const QString crlf = QStringLiteral("\r\n");

// Reads the stored row, not the editor, so a test can tell typed text from saved text. "(no row)"
// keeps a missing note apart from an empty one.
QString noteOf(const QString &db, int key)
{
    const QStringList r = rows(db, QStringLiteral("select tekst from lista3 where identyfikator = %1").arg(key));
    return r.isEmpty() ? QStringLiteral("(no row)") : r.first();
}

// The program on the small outline, shown and active, "Zakupy" (key 4) selected.
std::unique_ptr<Program> started()
{
    auto p = start(QStringLiteral("outline-small.sql"));
    // Focus and key presses depend on an active window. A start that never gets one gives null,
    // and the caller's QVERIFY(p) ends the test there.
    if (!p->w || !QTest::qWaitForWindowActive(p->w.get()))
        return nullptr;
    // The selected outline entry decides which note the keys act on, so the checks on key 4 in the
    // tests below rest on this click.
    click(p->ui().List(3), 1);
    return p;
}

} // namespace

// Each test starts a program of its own from the same outline, so none sees what another stored.
// The note is checked in two places where it matters: the editor, for what the user sees, and the
// database through noteOf, for what was kept.
class TestKeys final : public QObject {
    Q_OBJECT

private slots:
    void ctrlSStoresTheNote_data()
    {
        // The column holds the object name of the widget that has the focus when Ctrl+S is
        // pressed: the shortcut must work from all of these places, not just from the editor.
        QTest::addColumn<QString>("focus");
        QTest::newRow("in the note") << "teksty";
        QTest::newRow("in a list") << "List(3)";
        QTest::newRow("in the text search box") << "Text1";
        QTest::newRow("on a button") << "dodaj(2)";
    }
    void ctrlSStoresTheNote()
    {
        QFETCH(QString, focus);
        auto p = started();
        QVERIFY(p);
        const MainWindow w = p->ui();
        w.teksty()->setFocus();
        // Ctrl+End puts the cursor behind the stored text, so the typing appends and the expected
        // result is the old note plus the new words.
        QTest::keyClick(w.teksty(), Qt::Key_End, Qt::ControlModifier);
        typeText(w.teksty(), QStringLiteral(" i masło"));
        // Typing alone has stored nothing yet, so the change found after Ctrl+S can only come from
        // the key.
        QCOMPARE(noteOf(p->db(), 4), QStringLiteral("mleko, chleb"));
        QWidget *target = p->w->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        // The key goes to whatever holds the focus now, as from a real keyboard, not to the target
        // by force.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(noteOf(p->db(), 4), QStringLiteral("mleko, chleb i masło"));
        // As after the button: the note keeps the focus, nothing was asked.
        QCOMPARE(QApplication::focusWidget(), w.teksty());
        QCOMPARE(w.teksty()->text(), QStringLiteral("mleko, chleb i masło"));
        QCOMPARE(p->boxes.texts, QStringList());
    }

    void ctrlFGoesToTheTextSearch()
    {
        auto p = started();
        QVERIFY(p);
        const MainWindow w = p->ui();
        // Leaves a term in the search box before the focus moves to the note, so that Ctrl+F has
        // something to select.
        testsupport::type(w.Text1(), QStringLiteral("stare"));
        w.teksty()->setFocus();
        QTest::keyClick(w.teksty(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), w.Text1());
        // The last term is selected: typing replaces it, Enter searches.
        QCOMPARE(w.Text1()->selectedText(), QStringLiteral("stare"));
        // If the old term were not selected, the new letters would join "stare" instead of
        // replacing it, and the comparison below would fail.
        typeText(w.Text1(), QStringLiteral("cebulki"));
        QCOMPARE(w.Text1()->text(), QStringLiteral("cebulki"));
        QTest::keyClick(w.Text1(), Qt::Key_Return);
        // The search moves the selection away from "Zakupy", so the check that follows reads key 4
        // from the database rather than from the editor.
        QCOMPARE(testsupport::selectedText(w.List(3)), QStringLiteral("Tulipany"));
        // The note is not changed by the key.
        QCOMPARE(noteOf(p->db(), 4), QStringLiteral("mleko, chleb"));
    }

    void tabTypesATabInTheNote()
    {
        auto p = started();
        QVERIFY(p);
        const MainWindow w = p->ui();
        w.teksty()->setFocus();
        QTest::keyClick(w.teksty(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w.teksty(), Qt::Key_Tab);
        typeText(w.teksty(), QStringLiteral("x"));
        QCOMPARE(QApplication::focusWidget(), w.teksty());
        QCOMPARE(w.teksty()->text(), QStringLiteral("mleko, chleb\tx"));
        // Saving with the button shows that the tab character also survives the way into the
        // database.
        click(w.zapisztekst(0));
        QCOMPARE(noteOf(p->db(), 4), QStringLiteral("mleko, chleb\tx"));
        // Ctrl+Tab and Ctrl+Shift+Tab leave the box, so the keyboard is never caught in it.
        w.teksty()->setFocus();
        QTest::keyClick(w.teksty(), Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != w.teksty());
        w.teksty()->setFocus();
        // Qt reports Tab with Shift as Key_Backtab, so this is how Ctrl+Shift+Tab reaches a
        // widget.
        QTest::keyClick(w.teksty(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != w.teksty());
        // Neither chord may leave a second tab behind: the text is still the one saved above.
        QCOMPARE(w.teksty()->text(), QStringLiteral("mleko, chleb\tx"));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("window"); // "" the main window, "Form1" the calendar
        QTest::addColumn<QString>("button");
        // Key and modifiers travel as plain ints and are cast back in the test body. "presses" is
        // the number of clicked signals expected: 1 for a press, 0 where the key must do nothing.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");
        const int none = Qt::NoModifier;
        QTest::newRow("Return on save text") << ""
                                             << "zapisztekst(0)" << int(Qt::Key_Return) << none << 1;
        QTest::newRow("keypad Enter on save text")
            << ""
            << "zapisztekst(0)" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Return on add") << ""
                                       << "dodaj(1)" << int(Qt::Key_Return) << none << 1;
        QTest::newRow("Return on AutoStart") << ""
                                             << "Auto" << int(Qt::Key_Return) << none << 1;
        QTest::newRow("Space still presses") << ""
                                             << "linki" << int(Qt::Key_Space) << none << 1;
        QTest::newRow("Ctrl+Return does not")
            << ""
            << "zapisztekst(1)" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Return on a check box does not") << ""
                                                        << "CheckA" << int(Qt::Key_Return) << none << 0;
        QTest::newRow("calendar: Return on save") << "Form1"
                                                  << "Command1" << int(Qt::Key_Return) << none << 1;
        QTest::newRow("calendar: Enter on next month") << "Form1"
                                                       << "Imnkl" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, presses);
        auto p = started();
        QVERIFY(p);
        QWidget *top = p->w.get();
        // The check box sits on a panel that this button opens; without it the visibility check
        // below would fail.
        if (button == QLatin1String("CheckA"))
            click(control<QPushButton>(top, QStringLiteral("Auto"))); // its panel
        if (window == QLatin1String("Form1")) {
            click(control<QPushButton>(top, QStringLiteral("Przypom")));
            top = testsupport::calendarOf(p->w.get());
            QVERIFY(top && QTest::qWaitForWindowExposed(top));
            // focusWidget() answers for the active window, so the calendar has to be made active
            // before the focus can be checked in it.
            QApplication::setActiveWindow(top);
        }
        // QAbstractButton covers both push buttons and the check box row.
        auto *b = top->findChild<QAbstractButton *>(button);
        QVERIFY(b && b->isVisible());
        const bool wasChecked = b->isChecked();
        // Counts clicked, which comes from a user's press and not from setChecked(), so the count
        // shows what the key did.
        QSignalSpy pressed(b, &QAbstractButton::clicked);
        b->setFocus();
        QCOMPARE(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pressed.count(), presses);
        // A check box must not change its state without a clicked signal either.
        if (presses == 0)
            QCOMPARE(b->isChecked(), wasChecked);
    }

    // What a press does, seen as the user sees it.
    void returnOnRemindersOpensTheCalendar()
    {
        auto p = started();
        QVERIFY(p);
        auto *reminders = control<QPushButton>(p->w.get(), QStringLiteral("Przypom"));
        reminders->setFocus();
        QTest::keyClick(reminders, Qt::Key_Return);
        Form1 *calendar = testsupport::calendarOf(p->w.get());
        QVERIFY(calendar);
        QVERIFY(QTest::qWaitForWindowExposed(calendar));
    }

    void returnOnRemoveTextStampsTheNote()
    {
        auto p = started();
        QVERIFY(p);
        const MainWindow w = p->ui();
        w.zapisztekst(1)->setFocus();
        QTest::keyClick(w.zapisztekst(1), Qt::Key_Return);
        // The note does not end up empty: the row and the editor both hold the date stamp, and no
        // message box came up on the way.
        QCOMPARE(noteOf(p->db(), 4), common::dateStamp());
        QCOMPARE(w.teksty()->text(), common::dateStamp());
        QCOMPARE(p->boxes.texts, QStringList());
    }
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
