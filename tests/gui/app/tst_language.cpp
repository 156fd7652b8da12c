#include "gui/app/AutoStart.h"
#include "gui/app/Tray.h"
#include "gui/app/wexli.h"
#include "gui/calendar/CalendarSupport.h"
#include "core/calendar/RemindersFile.h"
#include "core/common/Module1.h"
#include "core/common/SettingsFile.h"
#include "gui/platform/RichTextView.h"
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
using calendartest::calendarWindow;
using calendartest::shownPopup;

namespace {

const QDate dec22(2026, 12, 22);
const QDate dec23(2026, 12, 23);

// kal.dat with a reminder due on each of the days, so that the alert
// check brings the pop-up up on them.
void writeDueReminders(const DataFolder &data, const QList<QDate> &days)
{
    QMap<int, QByteArray> records;
    for (const QDate &day : days)
        records[calendar::RemindersFile::recordNumber(day.month(), day.day())] =
            day.toString(Qt::ISODate).toLatin1() + "1spotkanie";
    writeFile(data.file(QStringLiteral("kal.dat")), calendartest::kalWith(records));
}

// The calendar's alert check, stopped so that the test decides when a second passes.
void stopAlerts()
{
    calendartest::Calendar(calendarWindow()).Timer2->stop();
}

void tick()
{
    calendartest::Calendar(calendarWindow()).tick();
}

// What the pin's tool tip says at the moment the pop-up is being shown,
// before anything else of the program sees that showing.
class PopupShowProbe final : public QObject {
public:
    PopupShowProbe() { qApp->installEventFilter(this); }
    QStringList tipsAtShow;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("info1"))
            tipsAtShow << control<QLabel>(watched, QStringLiteral("Image3"))->toolTip();
        return false;
    }
};

void writeAutostartEntry(const DataFolder &data)
{
    const QString folder = data.home() + QStringLiteral("/.config/autostart");
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/wexli.desktop"), "[Desktop Entry]\nType=Application\nName=w\nExec=w\n");
}

void writeSettings(const DataFolder &data, qint16 language)
{
    Module1::Settings s;
    s.language = language;
    s.lastRunDate = QStringLiteral("01.01.2000");
    common::SettingsFile f;
    QVERIFY(f.open(data.file(QStringLiteral("wexli.dat")), nullptr));
    QVERIFY(f.writeAll(s));
}

std::unique_ptr<wexli> startShown()
{
    auto w = startProgram();
    if (w && !QTest::qWaitForWindowActive(w.get()))
        qWarning("main window not active");
    return w;
}

// A control of one of the three windows by its name; the window itself
// for an empty name.
QObject *control(wexli *w, const QString &window, const QString &name)
{
    QObject *top = window == QLatin1String("Form1")   ? static_cast<QObject *>(calendarWindow())
                   : window == QLatin1String("info1") ? static_cast<QObject *>(shownPopup())
                                                      : static_cast<QObject *>(w);
    if (!top)
        return nullptr;
    return name.isEmpty() ? top : top->findChild<QObject *>(name);
}

// The offscreen platform activates a window only at its first showing;
// later activations are delivered as a window system would.
void activate(wexli *w)
{
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
}

void clickLanguage(wexli *w)
{
    QTest::mouseClick(w->jezyk, Qt::LeftButton);
}

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The main window's controls that a keyboard or a screen reader reaches.
QList<QWidget *> reachable(wexli *w)
{
    QList<QWidget *> out;
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisible() && c->focusPolicy() != Qt::NoFocus && c->window() == w
            && !qobject_cast<QWidget *>(c->parent())->inherits("QAbstractScrollArea"))
            out << c;
    return out;
}

} // namespace

class TestLanguage final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        app::setTrayProbe([] { return true; });
        Module1::setProgramFile(QStringLiteral("/opt/wexli/wexli"));
    }
    void cleanup()
    {
        app::setTrayProbe({});
        Module1::setProgramFile({});
        platform::Clock::setNow({});
    }

    void everyEntrySwitchesAndBack_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("polish");
        QTest::addColumn<QString>("english");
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
        const bool popup = window == QLatin1String("info1");
        if (popup) {
            // The pop-up exists while a reminder is shown.
            platform::Clock::setNow(QDateTime(dec22, QTime(9, 0)));
            writeDueReminders(data, {dec22});
        }
        auto w = startShown();
        QVERIFY(w);
        stopAlerts();
        if (popup)
            tick();
        QObject *c = control(w.get(), window, name);
        QVERIFY(c);
        activate(w.get()); // the hidden windows exist now and take the captions
        QCOMPARE(c->property(property).toString(), polish);
        clickLanguage(w.get());
        QCOMPARE(Module1::settings.language, qint16(0));
        QCOMPARE(c->property(property).toString(), english);
        clickLanguage(w.get());
        QCOMPARE(Module1::settings.language, qint16(1));
        QCOMPARE(c->property(property).toString(), polish);
        // Taking the texts never shows the other windows.
        QVERIFY(!calendarWindow()->isVisible());
        if (!popup)
            QVERIFY(!shownPopup());
    }

    void untouchedCaptionsAreTheSameInBoth()
    {
        DataFolder data;
        platform::Clock::setNow(QDateTime(dec22, QTime(9, 0)));
        writeDueReminders(data, {dec22});
        auto w = startShown();
        QVERIFY(w);
        stopAlerts();
        tick();
        QVERIFY(shownPopup());
        auto untouched = [&w] {
            return QStringList{w->Auto->text(), w->CheckA->text(), w->okA->text(),
                               control(w.get(), QStringLiteral("Form1"), QStringLiteral("grid1"))->property("toolTip").toString(),
                               control(w.get(), QStringLiteral("info1"), QStringLiteral("Image9"))->property("toolTip").toString()};
        };
        const QStringList design = untouched();
        QCOMPARE(design, (QStringList{QStringLiteral("AutoStart"), QStringLiteral("AutoStart"), QStringLiteral("OK"),
                                      QStringLiteral("P - powiadomienie"), QString::fromUtf8("usuń (zawsze na wierzchu)")}));
        clickLanguage(w.get());
        QCOMPARE(untouched(), design);
    }

    void storedEnglishBeforeTheWindowIsShown()
    {
        DataFolder data;
        writeSettings(data, 0);
        writeAutostartEntry(data);
        auto w = startProgram();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->jezyk->isChecked());
        QCOMPARE(w->windowTitle(), QStringLiteral("note"));
        QCOMPARE(w->Label1[1]->text(), QStringLiteral("main subjects"));
        QCOMPARE(w->mnuExit->text(), QStringLiteral("Exit"));
        QCOMPARE(calendarWindow()->windowTitle(), QStringLiteral("reminders as or note"));
        QVERIFY(!calendarWindow()->isVisible());
        QCOMPARE(accessibleName(w->List[1]), QStringLiteral("main subjects"));
    }

    void activationWritesTheCaptions()
    {
        DataFolder data;
        writeAutostartEntry(data);
        auto w = startProgram();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        // Until the window is first shown it carries its design captions.
        QCOMPARE(w->zmien[1]->text(), QStringLiteral("zmień"));
        QCOMPARE(w->linki->text(), QStringLiteral("spacje  zastąp"));
        emit w->findChild<QSystemTrayIcon *>()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(w->zmien[1]->text(), QStringLiteral("zmiana"));
        QCOMPARE(w->linki->text(), QStringLiteral("spacje zastąp"));
        QCOMPARE(w->Label1[1]->text(), QStringLiteral("tematy głowne"));

        w->dodaj[2]->setText(QStringLiteral("x"));
        activate(w.get());
        QCOMPARE(w->dodaj[2]->text(), QStringLiteral("dodaj"));
    }

    // A pop-up made after its close button took the last one shows the
    // current captions; before the first activation it keeps its design.
    void laterPopupTakesTheCaptions()
    {
        DataFolder data;
        writeAutostartEntry(data);
        platform::Clock::setNow(QDateTime(dec22, QTime(9, 0)));
        writeDueReminders(data, {dec22, dec23});
        auto w = startProgram();
        QVERIFY(w);
        stopAlerts();
        QString design;
        {
            PopupShowProbe probe;
            tick();
            QWidget *early = shownPopup();
            QVERIFY(early);
            QCOMPARE(probe.tipsAtShow.size(), 1);
            design = probe.tipsAtShow.first();
            QVERIFY(design != QStringLiteral("Zawsze na wierzchu."));
            QCOMPARE(control<QLabel>(early, QStringLiteral("Image3"))->toolTip(), design);
            QTest::mouseClick(early->windowHandle(), Qt::LeftButton, {},
                              control<QLabel>(early, QStringLiteral("Image2"))->geometry().center());
            QTRY_VERIFY(!calendartest::anyPopup());
        }

        w->mnuRestore->trigger();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        clickLanguage(w.get());
        PopupShowProbe probe;
        platform::Clock::advanceDays(1);
        tick();
        QWidget *later = shownPopup();
        QVERIFY(later);
        QCOMPARE(probe.tipsAtShow, QStringList{design});
        QCOMPARE(control<QLabel>(later, QStringLiteral("Image3"))->toolTip(), QStringLiteral("always on top"));
    }

    void languageSurvivesARestart()
    {
        DataFolder data;
        {
            auto w = startShown();
            QVERIFY(w);
            clickLanguage(w.get());
            w->mnuExit->trigger();
        }
        auto w = startShown();
        QVERIFY(w);
        QVERIFY(!w->jezyk->isChecked());
        QCOMPARE(w->windowTitle(), QStringLiteral("note"));
        QCOMPARE(w->mnuRestore->text(), QStringLiteral("Show"));
    }

    // Every control a keyboard reaches carries its own name, in the
    // interface language; the lists are named after their headings.
    void accessibleNamesFollowTheLanguage()
    {
        DataFolder data;
        auto w = startShown();
        QVERIFY(w);
        QTest::mouseClick(w->Auto, Qt::LeftButton);
        QMap<QWidget *, QString> polish;
        for (QWidget *c : reachable(w.get()))
            polish[c] = accessibleName(c);
        QVERIFY(polish.size() >= 30);
        QCOMPARE(accessibleName(w->List[1]), QStringLiteral("tematy główne"));
        QCOMPARE(accessibleName(w->List[3]), QStringLiteral("opisy"));
        QCOMPARE(accessibleName(w->teksty), QStringLiteral("tekst notatki"));
        clickLanguage(w.get());
        QCOMPARE(accessibleName(w->List[2]), QStringLiteral("secondary subjects"));
        QCOMPARE(accessibleName(w->usun[3]), QStringLiteral("remove description"));
        QStringList english;
        for (auto it = polish.cbegin(); it != polish.cend(); ++it) {
            const QString name = accessibleName(it.key());
            QVERIFY2(!it.value().isEmpty() && !name.isEmpty(), qPrintable(it.key()->objectName()));
            QVERIFY2(name != it.value(), qPrintable(it.key()->objectName() + u' ' + name));
            english << name;
        }
        QCOMPARE(QSet<QString>(english.cbegin(), english.cend()).size(), english.size());
        const QStringList polishNames = polish.values();
        QCOMPARE(QSet<QString>(polishNames.cbegin(), polishNames.cend()).size(), polishNames.size());
    }

    void tabFollowsTheLayout()
    {
        DataFolder data;
        auto w = startShown();
        QVERIFY(w);
        QTest::mouseClick(w->Auto, Qt::LeftButton); // the panel's controls join the order
        w->Auto->setFocus();
        QStringList visited;
        for (int i = 0; i < 40 && QApplication::focusWidget() != static_cast<QWidget *>(w->teksty); ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const QStringList expected = {
            "Auto",     "jezyk",    "CheckA",   "okA",          "Skrot",          "zamA",    "List(1)",
            "Text(1)",  "dodaj(1)", "zmien(1)", "usun(1)",      "List(2)",        "Text(2)", "dodaj(2)",
            "zmien(2)", "usun(2)",  "List(3)",  "Text(3)",      "dodaj(3)",       "zmien(3)", "usun(3)",
            "zapisztekst(0)", "zapisztekst(1)", "linki", "Przypom", "SzukajOpis", "Text2",   "SzukajTekst",
            "Text1"};
        QCOMPARE(visited, expected);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->teksty));
    }

    // A screen reader toggles the check box through its action, without a click.
    void screenReaderToggleSwitchesTheLanguage()
    {
        DataFolder data;
        auto w = startShown();
        QVERIFY(w);
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(w->jezyk)->actionInterface();
        QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(Module1::settings.language, qint16(0));
        QCOMPARE(w->windowTitle(), QStringLiteral("note"));
        QCOMPARE(accessibleName(w->jezyk), QStringLiteral("Polish captions"));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(w->windowTitle(), QStringLiteral("wexli"));
        QCOMPARE(accessibleName(w->List[1]), QStringLiteral("tematy główne"));
    }

    void toggleShowsTheLanguageItStandsFor()
    {
        DataFolder data;
        auto w = startShown();
        QVERIFY(w);
        const QPoint top(w->jezyk->width() / 2, w->jezyk->height() / 4);
        const QPoint bottom(w->jezyk->width() / 2, w->jezyk->height() * 3 / 4);
        QImage polish = w->jezyk->grab().toImage();
        QCOMPARE(polish.pixelColor(top), QColor(Qt::white));
        QVERIFY(polish.pixelColor(bottom).red() > 180 && polish.pixelColor(bottom).green() < 80);
        clickLanguage(w.get());
        QImage english = w->jezyk->grab().toImage();
        // The English picture is mostly the blue of its flag; the Polish one has none.
        auto bluePixels = [](const QImage &image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixelColor(x, y).blue() > image.pixelColor(x, y).red() + 40;
            return n;
        };
        QCOMPARE(bluePixels(polish), 0);
        QVERIFY2(bluePixels(english) > english.width() * english.height() / 12, qPrintable(QString::number(bluePixels(english))));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
