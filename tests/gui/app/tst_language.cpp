// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/alerts/info1.h"
#include "gui/app/AutoStart.h"
#include "gui/app/Tray.h"
#include "gui/app/wexli.h"
#include "gui/calendar/Form1.h"
#include "core/common/AppState.h"
#include "core/common/Module1.h"
#include "core/common/SettingsFile.h"
#include "support/WindowSupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QListWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

using namespace testsupport;

namespace {

// The autostart entry, and a start through it at logon.
void writeAutostartEntry(const DataFolder &data)
{
    // This flag belongs to the whole process, not to the data folder; cleanup() takes it back so
    // that later tests do not start as if at logon.
    Module1::setStartedAtLogon(true);
    const QString folder = data.home() + QStringLiteral("/.config/autostart");
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/wexli.desktop"), "[Desktop Entry]\nType=Application\nName=w\nExec=w\n");
}

// QVERIFY in a helper returns from the helper alone: a failure is recorded, but the calling test
// runs on. Call this before the program starts, since the stored language is read at start-up.
void writeSettings(const DataFolder &data, qint16 language)
{
    Module1::Settings s;
    s.language = language;
    s.lastRunDate = QStringLiteral("01.01.2000");
    common::SettingsFile f;
    QVERIFY(f.open(data.file(QStringLiteral("wexli.dat")), nullptr));
    QVERIFY(f.writeAll(s));
}

// Settings that choose Polish, for a test that starts there whatever the
// desktop's language (ctest runs this under en_US and C too).
void choosePolish(const DataFolder &data)
{
    // 1 stands for Polish and 0 for English; a start that finds 1 has the language toggle checked.
    writeSettings(data, 1);
}

std::unique_ptr<wexli> shownAndActive(std::unique_ptr<wexli> w)
{
    // A window that does not become active gives a warning, not a failure, and null passes
    // straight through, so the caller still has to check the result.
    if (w && !QTest::qWaitForWindowActive(w.get()))
        qWarning("main window not active");
    return w;
}

std::unique_ptr<wexli> startShown()
{
    return shownAndActive(startProgram());
}

// With a state of its own a test can read settings.language while the program runs. Declare the
// state before the window, so that it is destroyed after it.
std::unique_ptr<wexli> startShown(common::AppState &state)
{
    return shownAndActive(startProgram(state));
}

// The reminder pop-up; a reminder is handed over to show one if there is none.
info1 *popUp(wexli *w)
{
    // A pop-up that is already there is reused, so calling this twice does not replace it.
    if (!reminderPopup())
        w->showReminder(QStringLiteral("przypomnienie"));
    return reminderPopup();
}

// The calendar, made as the user makes it (opened and closed again with
// Przypom) if it is not made yet.
Form1 *madeCalendar(wexli *w)
{
    // The first click opens the calendar and the second closes it, which leaves it made but
    // hidden. One click would leave it visible and break the tests that check that it is not.
    if (!calendarOf(w))
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("Przypom")), Qt::LeftButton);
    return calendarOf(w);
}

// A control of one of the three windows by its name; the window itself
// for an empty name.
QObject *controlOf(wexli *w, const QString &window, const QString &name)
{
    // This has to come before calendarOf() below, which has no calendar to give until the user has
    // opened one.
    if (window == QLatin1String("Form1"))
        madeCalendar(w);
    // The three window classes are different pointer types, so the casts give the conditional one
    // common type. popUp() is reached for info1 alone; the other windows do not bring up a
    // reminder.
    QObject *top = window == QLatin1String("Form1") ? static_cast<QObject *>(calendarOf(w))
        : window == QLatin1String("info1")          ? static_cast<QObject *>(popUp(w))
                                                    : static_cast<QObject *>(w);
    return name.isEmpty() ? top : top->findChild<QObject *>(name);
}

QString pinTip(const info1 *p)
{
    return control<QWidget>(p, QStringLiteral("Image3"))->toolTip();
}

// The pin's tip of each pop-up as it is shown, before the program's own
// handling of the showing (a filter installed later runs first).
class TipAtShow final : public QObject {
public:
    // Installed on the application, the filter sees the events of all its widgets, including
    // pop-ups made later. Qt drops the filter by itself when this object is destroyed.
    TipAtShow() { qApp->installEventFilter(this); }
    QStringList tips;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Notes one tip for each Show event, so the length of the list also tells how many times a
        // pop-up appeared. Returning false lets the showing go on as usual.
        if (event->type() == QEvent::Show)
            if (auto *p = qobject_cast<info1 *>(watched))
                tips << pinTip(p);
        return false;
    }
};

// Checked means Polish captions, unchecked English ones.
QCheckBox *languageToggle(const wexli *w)
{
    return control<QCheckBox>(w, QStringLiteral("jezyk"));
}

// The index picks one of several controls that share a name, such as List 1 to 3; -1 is for a name
// that stands alone.
QWidget *widget(const wexli *w, const QString &name, int index = -1)
{
    return control<QWidget>(w, name, index);
}

QString caption(const wexli *w, const QString &name, int index = -1)
{
    return control<QAbstractButton>(w, name, index)->text();
}

QAction *trayEntry(const wexli *w, const QString &name)
{
    return control<QAction>(w, name);
}

// The offscreen platform activates a window only at its first showing;
// later activations are delivered as a window system would.
void activate(wexli *w)
{
    // sendEvent() delivers at once, so the captions can be compared as soon as this returns,
    // without waiting for the event loop.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
}

void clickLanguage(wexli *w)
{
    // Goes through a real mouse click, unlike the screen reader test, which uses the accessibility
    // action.
    QTest::mouseClick(languageToggle(w), Qt::LeftButton);
}

QString accessibleName(QWidget *w)
{
    // A widget without an accessible interface gives an empty name, which the test of the names
    // then reports as a failure.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The main window's controls that a keyboard or a screen reader reaches.
QList<QWidget *> reachable(wexli *w)
{
    // Controls on a closed panel are not visible and so are left out; open the panel first to have
    // them counted. The window check keeps out widgets of other top-level windows, and the scroll
    // area check keeps out inner parts such as a viewport, so that a list counts once. A widget's
    // parent is itself a widget, so the cast does not give null.
    QList<QWidget *> out;
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisible() && c->focusPolicy() != Qt::NoFocus && c->window() == w
            && !qobject_cast<QWidget *>(c->parent())->inherits("QAbstractScrollArea"))
            out << c;
    return out;
}

} // namespace

// Follows the interface language through captions, tool tips, accessible names and the settings
// file. The usual path is a data folder, optionally a stored language, a start, then a switch with
// the toggle and a comparison. The data folder is declared before the window, so it outlives the
// program that uses it. Some tests start as at logon, where the main window stays hidden, to see
// which captions are in place before it is first shown.
class TestLanguage final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Reports a tray as present on any desktop, since several tests work with the tray icon
        // and its menu entries.
        app::setTrayProbe([] { return true; });
        Module1::setProgramFile(QStringLiteral("/opt/wexli/wexli"));
    }
    // Qt Test runs this after a failed test too, so the settings made in init() and by
    // writeAutostartEntry() do not reach the next one. Without the last line a later start could
    // leave its window hidden.
    void cleanup()
    {
        app::setTrayProbe({});
        Module1::setProgramFile({});
        Module1::setStartedAtLogon(false);
    }

    void everyEntrySwitchesAndBack_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("polish");
        QTest::addColumn<QString>("english");
        // The property is read by name in the test, so one table can hold titles, texts and tool
        // tips. An empty control name means the window itself: its row is called "wexli window
        // windowTitle", while a button gives "wexli zmien(1) text". The captions hold Polish
        // letters and are therefore decoded as UTF-8.
        auto row = [](const char *window, const char *name, const char *property, const char *pl, const char *en) {
            QTest::addRow("%s %s %s", window, *name ? name : "window", property)
                << QString::fromLatin1(window) << QString::fromLatin1(name) << QByteArray(property)
                << QString::fromUtf8(pl) << QString::fromUtf8(en);
        };
        row("wexli", "", "windowTitle", "wexli", "note");
        row("wexli", "Label1(1)", "text", "tematy głowne", "main subjects");
        row("wexli", "Label1(2)", "text", "tematy podrzędne", "Second rate subjects");
        row("wexli", "Label1(3)", "text", "opis", "description");
        row("wexli", "zapisztekst(0)", "text", "zapisz tekst", "save text");
        row("wexli", "zapisztekst(1)", "text", "usuń tekst", "remove text");
        row("wexli", "SzukajTekst", "text", "szukaj tekst >>", "look for text >>");
        row("wexli", "SzukajOpis", "text", "szukaj opis >>", "look for des.>>");
        row("wexli", "Skrot", "text", "skrót", "shortcut");
        row("wexli", "Przypom", "text", "przypomnienia", "reminders");
        row("wexli", "linki", "text", "spacje zastąp", "replace space");
        for (const char *name : {"usun(1)", "usun(2)", "usun(3)"})
            row("wexli", name, "text", "usuń", "remove");
        for (const char *name : {"dodaj(1)", "dodaj(2)", "dodaj(3)"})
            row("wexli", name, "text", "dodaj", "addit");
        for (const char *name : {"zmien(1)", "zmien(2)", "zmien(3)"})
            row("wexli", name, "text", "zmiana", "change");
        row("wexli", "zamA", "text", "zamknij", "close");
        row("wexli", "mnuRestore", "text", "Pokaż", "Show");
        row("wexli", "mnuUkryj", "text", "Ukryj", "Hide");
        row("wexli", "mnuExit", "text", "Zakończ", "Exit");
        row("Form1", "", "windowTitle", "Przypomnienia i notatki", "reminders as or note");
        row("Form1", "Command1", "text", "zapisz", "save");
        row("Form1", "Command3", "text", "usuń", "remove");
        row("Form1", "Command4", "text", "usuń <<", "remove <<");
        row("Form1", "Command4", "toolTip", "Usuń wcześniejsze.", "remove previous");
        row("Form1", "Label2", "text", "Tekst notatki (przypomnienia)", "Text note (reminders)");
        row("Form1", "everyYear", "text", "co roku", "every year");
        row("info1", "Image3", "toolTip", "Zawsze na wierzchu.", "always on top");
    }
    void everyEntrySwitchesAndBack()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QByteArray, property);
        QFETCH(QString, polish);
        QFETCH(QString, english);
        DataFolder data;
        // Starting from Polish makes the first click lead to English and the second one back,
        // whatever the desktop's language is.
        choosePolish(data);
        common::AppState state;
        auto w = startShown(state);
        QVERIFY(w);
        QObject *c = controlOf(w.get(), window, name);
        // Taken after controlOf(), which may itself have brought up a pop-up. The comparison at
        // the end then shows that the two switches neither made one nor took one away.
        info1 *shownPopup = reminderPopup();
        QVERIFY(c);
        activate(w.get()); // the hidden windows exist now and take the captions
        QCOMPARE(c->property(property).toString(), polish);
        clickLanguage(w.get());
        // The state must follow together with the caption: it goes from 1 to 0 here and back to 1
        // after the second click.
        QCOMPARE(state.settings.language, qint16(0));
        QCOMPARE(c->property(property).toString(), english);
        clickLanguage(w.get());
        QCOMPARE(state.settings.language, qint16(1));
        QCOMPARE(c->property(property).toString(), polish);
        // Taking the texts never shows the other windows, nor makes a pop-up.
        QVERIFY(!calendarOf(w.get()) || !calendarOf(w.get())->isVisible());
        // For the info1 row this is the pop-up made by controlOf(), which must have stayed in
        // place and visible.
        QCOMPARE(reminderPopup(), shownPopup);
        if (shownPopup)
            QVERIFY(shownPopup->isVisible());
    }

    // A calendar first shown after a change of language shows the new one.
    void calendarMadeLaterTakesTheLanguage()
    {
        DataFolder data;
        choosePolish(data);
        auto w = startShown();
        QVERIFY(w);
        // If the calendar existed already, it could take the new language from the switch itself,
        // and the test would not show what a later one does.
        QVERIFY(!calendarOf(w.get()));
        clickLanguage(w.get());
        // A single click here, not the two of madeCalendar(), as the calendar has to stay open.
        QTest::mouseClick(control<QPushButton>(w.get(), QStringLiteral("Przypom")), Qt::LeftButton);
        Form1 *calendar = calendarOf(w.get());
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->windowTitle(), QStringLiteral("reminders as or note"));
        QCOMPARE(control<QPushButton>(calendar, QStringLiteral("Command1"))->text(), QStringLiteral("save"));
    }

    void untouchedCaptionsAreTheSameInBoth()
    {
        DataFolder data;
        // No language is stored, so the direction of the switch depends on the desktop. That does
        // not matter here, since these texts must be the same on both sides.
        auto w = startShown();
        QVERIFY(w);
        // Reads the texts afresh at each call. The first call also makes the calendar and the
        // pop-up, so both exist when the language changes and could take a wrong text from it.
        auto untouched = [&w] {
            return QStringList{
                caption(w.get(), QStringLiteral("Auto")), caption(w.get(), QStringLiteral("CheckA")),
                caption(w.get(), QStringLiteral("okA")),
                controlOf(w.get(), QStringLiteral("Form1"), QStringLiteral("grid1"))->property("toolTip").toString(),
                controlOf(w.get(), QStringLiteral("info1"), QStringLiteral("Image9"))->property("toolTip").toString()};
        };
        // Compared with fixed texts first and with itself after the switch, so a text that was
        // wrong from the start cannot pass as unchanged.
        const QStringList design = untouched();
        QCOMPARE(design,
                 (QStringList{QStringLiteral("AutoStart"), QStringLiteral("AutoStart"), QStringLiteral("OK"),
                              QStringLiteral("P - powiadomienie"), QString::fromUtf8("usuń (zawsze na wierzchu)")}));
        clickLanguage(w.get());
        QCOMPARE(untouched(), design);
    }

    void storedEnglishBeforeTheWindowIsShown()
    {
        DataFolder data;
        writeSettings(data, 0);
        // Has to be in place before startProgram(): it makes this a start at logon, which leaves
        // the window hidden.
        writeAutostartEntry(data);
        auto w = startProgram();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QVERIFY(!languageToggle(w.get())->isChecked());
        // The window has not been shown, and yet its title, labels and tray entries are already
        // English: stored English does not wait for the first activation.
        QCOMPARE(w->windowTitle(), QStringLiteral("note"));
        QCOMPARE(control<QLabel>(w.get(), QStringLiteral("Label1"), 1)->text(), QStringLiteral("main subjects"));
        QCOMPARE(trayEntry(w.get(), QStringLiteral("mnuExit"))->text(), QStringLiteral("Exit"));
        QCOMPARE(madeCalendar(w.get())->windowTitle(), QStringLiteral("reminders as or note"));
        // madeCalendar() has opened and closed it, so taking the title must not have left it on
        // the screen.
        QVERIFY(!calendarOf(w.get())->isVisible());
        QCOMPARE(accessibleName(widget(w.get(), QStringLiteral("List"), 1)), QStringLiteral("main subjects"));
    }

    void activationWritesTheCaptions()
    {
        DataFolder data;
        choosePolish(data);
        writeAutostartEntry(data);
        auto w = startProgram();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        // Until the window is first shown it carries its design captions.
        QCOMPARE(caption(w.get(), QStringLiteral("zmien"), 1), QStringLiteral("zmień"));
        // The design caption has two spaces between the words and the language's own has one, so
        // the two can be told apart although both are Polish.
        QCOMPARE(caption(w.get(), QStringLiteral("linki")), QStringLiteral("spacje  zastąp"));
        // Sends the signal that a click on the tray icon gives, which shows the hidden window and
        // so brings its first activation.
        emit w->findChild<QSystemTrayIcon *>()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(caption(w.get(), QStringLiteral("zmien"), 1), QStringLiteral("zmiana"));
        QCOMPARE(caption(w.get(), QStringLiteral("linki")), QStringLiteral("spacje zastąp"));
        QCOMPARE(control<QLabel>(w.get(), QStringLiteral("Label1"), 1)->text(), QStringLiteral("tematy głowne"));

        // Puts in a text that belongs to neither language. That it gives way to "dodaj" shows that
        // a later activation writes the captions again, not just the first one.
        control<QPushButton>(w.get(), QStringLiteral("dodaj"), 2)->setText(QStringLiteral("x"));
        activate(w.get());
        QCOMPARE(caption(w.get(), QStringLiteral("dodaj"), 2), QStringLiteral("dodaj"));
    }

    // A pop-up made after its close button took the last one shows the
    // current captions; before the first activation it keeps its design.
    void laterPopupTakesTheCaptions()
    {
        DataFolder data;
        choosePolish(data);
        writeAutostartEntry(data);
        auto w = startProgram();
        QVERIFY(w);
        // Must exist before the first showReminder(), or the tip at that showing would be missed.
        const TipAtShow seen;
        w->showReminder(QStringLiteral("pierwsze"));
        info1 *early = reminderPopup();
        QVERIFY(early && early->isVisible());
        // The design text is taken from the pop-up rather than spelled out; all that is asked of
        // it is that it differs from the Polish caption.
        const QString design = pinTip(early);
        QVERIFY(design != QStringLiteral("Zawsze na wierzchu."));
        QCOMPARE(seen.tips, QStringList{design});
        QTest::keyClick(early, Qt::Key_Escape);
        // Waits for the closed pop-up to be gone, as its removal may need the event loop. If it
        // were still there, the second reminder would not test a newly made one.
        QTRY_VERIFY(!reminderPopup());

        // Shows the main window for the first time, so its captions are written; the click after
        // it then makes English the current language.
        trayEntry(w.get(), QStringLiteral("mnuRestore"))->trigger();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        clickLanguage(w.get());
        // Made afresh, it carries the current captions from its first appearance.
        w->showReminder(QStringLiteral("drugie"));
        info1 *later = reminderPopup();
        QVERIFY(later && later->isVisible());
        // Exactly two entries: each pop-up was shown once, and the second had its English tip
        // before the program handled its showing. A tip set only afterwards would appear here as
        // the design text.
        QCOMPARE(seen.tips, (QStringList{design, QStringLiteral("always on top")}));
        QCOMPARE(pinTip(later), QStringLiteral("always on top"));
    }

    void languageSurvivesARestart()
    {
        DataFolder data;
        choosePolish(data);
        {
            // The inner scope destroys the first program before the second one starts, so the
            // language can pass from one to the other only through the data folder.
            auto w = startShown();
            QVERIFY(w);
            clickLanguage(w.get());
            // Ends the first run the way a user does from the tray, not just by destroying the
            // window.
            trayEntry(w.get(), QStringLiteral("mnuExit"))->trigger();
        }
        auto w = startShown();
        QVERIFY(w);
        QVERIFY(!languageToggle(w.get())->isChecked());
        QCOMPARE(w->windowTitle(), QStringLiteral("note"));
        QCOMPARE(trayEntry(w.get(), QStringLiteral("mnuRestore"))->text(), QStringLiteral("Show"));
    }

    // Every control a keyboard reaches carries its own name, in the
    // interface language; the lists are named after their headings.
    void accessibleNamesFollowTheLanguage()
    {
        DataFolder data;
        choosePolish(data);
        auto w = startShown();
        QVERIFY(w);
        // Opens the panel, so that its check box and button count as reachable.
        QTest::mouseClick(widget(w.get(), QStringLiteral("Auto")), Qt::LeftButton);
        // Keyed by widget, so that the name of the same control can be compared before and after
        // the switch.
        QMap<QWidget *, QString> polish;
        for (QWidget *c : reachable(w.get()))
            polish[c] = accessibleName(c);
        // Keeps the loop below from passing on a nearly empty list. The 29 stops listed in
        // tabFollowsTheLayout() and the note box make 30.
        QVERIFY(polish.size() >= 30);
        QCOMPARE(accessibleName(widget(w.get(), QStringLiteral("List"), 1)), QStringLiteral("tematy główne"));
        // The accessible name is a text of its own, not a copy of the heading: the label says
        // "opis", the list is called "opisy".
        QCOMPARE(accessibleName(widget(w.get(), QStringLiteral("List"), 3)), QStringLiteral("opisy"));
        QCOMPARE(accessibleName(widget(w.get(), QStringLiteral("teksty"))), QStringLiteral("tekst notatki"));
        clickLanguage(w.get());
        QCOMPARE(accessibleName(widget(w.get(), QStringLiteral("List"), 2)), QStringLiteral("secondary subjects"));
        QCOMPARE(accessibleName(widget(w.get(), QStringLiteral("usun"), 3)), QStringLiteral("remove description"));
        QStringList english;
        for (auto it = polish.cbegin(); it != polish.cend(); ++it) {
            const QString name = accessibleName(it.key());
            QVERIFY2(!it.value().isEmpty() && !name.isEmpty(), qPrintable(it.key()->objectName()));
            // The two names must differ for every control, including those whose visible caption
            // is the same in both languages, such as "OK".
            QVERIFY2(name != it.value(), qPrintable(it.key()->objectName() + u' ' + name));
            english << name;
        }
        // A set drops duplicates, so equal sizes mean that no two controls share a name. The three
        // buttons captioned "remove" must therefore be told apart, as in "remove description".
        QCOMPARE(QSet<QString>(english.cbegin(), english.cend()).size(), english.size());
        const QStringList polishNames = polish.values();
        QCOMPARE(QSet<QString>(polishNames.cbegin(), polishNames.cend()).size(), polishNames.size());
    }

    void tabFollowsTheLayout()
    {
        DataFolder data;
        auto w = startShown();
        QVERIFY(w);
        QTest::mouseClick(widget(w.get(), QStringLiteral("Auto")),
                          Qt::LeftButton); // the panel's controls join the order
        widget(w.get(), QStringLiteral("Auto"))->setFocus();
        QStringList visited;
        // Stops at the note box, where Tab types a character instead of moving on. The limit of 40
        // ends the loop if the order runs in a circle without reaching it; the expected way takes
        // 29 steps.
        for (int i = 0; i < 40 && QApplication::focusWidget() != widget(w.get(), QStringLiteral("teksty")); ++i) {
            // The name is noted before Tab is pressed, so the list begins with "Auto" and does not
            // hold the note box, which is checked on its own at the end.
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const QStringList expected = {"Auto",       "jezyk",          "CheckA",         "okA",      "Skrot",
                                      "zamA",       "List(1)",        "Text(1)",        "dodaj(1)", "zmien(1)",
                                      "usun(1)",    "List(2)",        "Text(2)",        "dodaj(2)", "zmien(2)",
                                      "usun(2)",    "List(3)",        "Text(3)",        "dodaj(3)", "zmien(3)",
                                      "usun(3)",    "zapisztekst(0)", "zapisztekst(1)", "linki",    "Przypom",
                                      "SzukajOpis", "Text2",          "SzukajTekst",    "Text1"};
        QCOMPARE(visited, expected);
        QCOMPARE(QApplication::focusWidget(), widget(w.get(), QStringLiteral("teksty")));
    }

    // A screen reader toggles the check box through its action, without a click.
    void screenReaderToggleSwitchesTheLanguage()
    {
        DataFolder data;
        choosePolish(data);
        common::AppState state;
        auto w = startShown(state);
        QVERIFY(w);
        // This way sends no mouse event, so the language has to follow the change of the check box
        // itself and not just a click on it.
        QAccessibleActionInterface *actions =
            QAccessible::queryAccessibleInterface(languageToggle(w.get()))->actionInterface();
        QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(state.settings.language, qint16(0));
        QCOMPARE(w->windowTitle(), QStringLiteral("note"));
        // The toggle's own accessible name changes with the language it has just switched to.
        QCOMPARE(accessibleName(languageToggle(w.get())), QStringLiteral("Polish captions"));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(w->windowTitle(), QStringLiteral("wexli"));
        QCOMPARE(accessibleName(widget(w.get(), QStringLiteral("List"), 1)), QStringLiteral("tematy główne"));
    }

    // A first start speaks the desktop's language (ctest runs this under
    // pl_PL, en_US and C); a settings file keeps its own, value and byte.
    void firstStartSpeaksTheDesktopLanguage_data()
    {
        QTest::addColumn<int>("stored"); // -1: no settings file
        QTest::addColumn<bool>("polish");
        QTest::addColumn<qint16>("kept");
        // With LANG set to pl_PL this is true and the first start should store 1; with en_US, C or
        // no LANG at all it is false and the start should store 0.
        const bool desktop = qEnvironmentVariable("LANG").startsWith(QLatin1String("pl"));
        QTest::newRow("no settings file") << -1 << desktop << qint16(desktop ? 1 : 0);
        QTest::newRow("Polish settings") << 1 << true << qint16(1);
        QTest::newRow("English settings") << 0 << false << qint16(0);
        // A value other than 0 and 1 shows English but must stay in the file as it was, not be
        // turned into 0.
        QTest::newRow("another value: English") << 7 << false << qint16(7);
    }
    void firstStartSpeaksTheDesktopLanguage()
    {
        QFETCH(int, stored);
        QFETCH(bool, polish);
        QFETCH(qint16, kept);
        DataFolder data;
        // For -1 nothing is written, so the program finds a data folder without settings.
        if (stored >= 0)
            writeSettings(data, qint16(stored));
        auto w = startShown();
        QVERIFY(w);
        QCOMPARE(languageToggle(w.get())->isChecked(), polish);
        QCOMPARE(w->windowTitle(), polish ? QStringLiteral("wexli") : QStringLiteral("note"));
        QCOMPARE(control<QLabel>(w.get(), QStringLiteral("Label1"), 1)->text(),
                 polish ? QStringLiteral("tematy głowne") : QStringLiteral("main subjects"));
        QCOMPARE(trayEntry(w.get(), QStringLiteral("mnuExit"))->text(),
                 polish ? QStringLiteral("Zakończ") : QStringLiteral("Exit"));
        // Bytes 90 and 91: the language, little-endian.
        const QByteArray file = readFile(data.file(QStringLiteral("wexli.dat")));
        // The file is read while the program is still running, so for a first start it must have
        // been created during start-up. Counted from 0, the language is at offsets 89 and 90, low
        // byte first: a kept 7 is the bytes 7 and 0, and they end the 91 byte file.
        QCOMPARE(file.size(), 91);
        QCOMPARE(file.mid(89, 2), QByteArray(1, char(kept)) + QByteArray(1, '\0'));
    }

    void toggleShowsTheLanguageItStandsFor()
    {
        DataFolder data;
        choosePolish(data);
        auto w = startShown();
        QVERIFY(w);
        // Two points on the middle column, one in the upper half and one in the lower, to meet the
        // white and the red stripe of the Polish flag. For a toggle 40 pixels high they lie at 10
        // and 30.
        const QPoint top(languageToggle(w.get())->width() / 2, languageToggle(w.get())->height() / 4);
        const QPoint bottom(languageToggle(w.get())->width() / 2, languageToggle(w.get())->height() * 3 / 4);
        QImage polish = languageToggle(w.get())->grab().toImage();
        QCOMPARE(polish.pixelColor(top), QColor(Qt::white));
        // Limits instead of an exact colour leave room for the shade of red in the picture.
        QVERIFY(polish.pixelColor(bottom).red() > 180 && polish.pixelColor(bottom).green() < 80);
        clickLanguage(w.get());
        QImage english = languageToggle(w.get())->grab().toImage();
        // The English picture is mostly the blue of its flag; the Polish one has none.
        auto bluePixels = [](const QImage &image) {
            // Counts a pixel when its blue exceeds its red by more than 40. White and grey have
            // equal parts and red has less blue, so none of them counts; each match adds 1 through
            // the bool.
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixelColor(x, y).blue() > image.pixelColor(x, y).red() + 40;
            return n;
        };
        QCOMPARE(bluePixels(polish), 0);
        // More than one pixel in twelve has to be blue: for a picture of 24 by 24, that is 576
        // pixels, at least 49. The message gives the count found.
        QVERIFY2(bluePixels(english) > english.width() * english.height() / 12,
                 qPrintable(QString::number(bluePixels(english))));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
