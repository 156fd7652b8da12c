// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"
#include "gui/calendar/CalendarSupport.h"
#include "gui/calendar/MonthPicture.h"
#include "core/calendar/RemindersFile.h"
#include "core/common/AppState.h"
#include "core/platform/Clock.h"
#include "gui/platform/Twips.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtEndian>

#include <memory>
#include <utility>

using namespace testsupport;
using calendartest::anyPopup;
using calendartest::Calendar;
using calendartest::shownPopup;
using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;

namespace {

// Starts the whole program on a set clock and its own data folder, then checks when the alert
// pop-up appears, what it shows, and what it leaves in the state and the files. Run fixes the
// moment, writes kal.dat and launches, in that order, because start-up records the day it finds.
// Unless told otherwise it stops Timer2, and the tests then fire its signal by hand, moving the
// clock between ticks. Results are read back from the pop-up, the calendar, the AppState and the
// saved files.
const QDateTime morning(QDate(2026, 12, 22), QTime(9, 0));
// One second short of the day change, so advancing by 2 seconds lands on 00:00:01 of 23 December.
const QDateTime beforeMidnight(QDate(2026, 12, 22), QTime(23, 59, 59));

// A stored reminder: stamp, flag, text.
QString reminder(const char *stamp, const char *flag, const QString &text)
{
    // The parts are joined without separators: "2026-12-22", "1" and "rano" give
    // "2026-12-221rano", ten characters of stamp, one of flag, then the text.
    return QLatin1String(stamp) + QLatin1String(flag) + text;
}

// Hands out a reference into the live table, so assigning to it changes what the next tick reads.
// The day comes from the program's clock, which must be set beforehand.
QString &todaysCell(common::AppState &state)
{
    const QDate d = platform::Clock::today();
    return state.ReminderTable.cell(d.month(), d.day());
}

// The alert check's timer, which runs from start-up on under the main window.
QTimer *alertTimer()
{
    // Looked up afresh on each call, since a restart replaces the main window and its timer with
    // it.
    return control<QTimer>(calendartest::topLevel(QStringLiteral("wexli")), QStringLiteral("Timer2"));
}

// A second passes.
void tick()
{
    // Emitting the signal by name works on a stopped timer too, and gets round timeout being a
    // private signal that outside code cannot emit. Slots connected directly have finished when
    // this returns.
    QMetaObject::invokeMethod(alertTimer(), "timeout");
}

// Seconds pass, the timer firing at the start of each.
void secondsPass(int seconds)
{
    // The tick comes before the step forward, so the starting second is checked too: from
    // 09:00:00, three rounds tick at :00, :01 and :02 and leave the clock at 09:00:03.
    for (int i = 0; i < seconds; ++i) {
        tick();
        platform::Clock::advanceSeconds(1);
    }
}

// A second passes; the pop-up it brings up, or null.
QWidget *popupAfterTick()
{
    tick();
    return shownPopup();
}

QLabel *image(const QWidget *p, const char *name)
{
    return control<QLabel>(p, QLatin1String(name));
}

QString popupText(const QWidget *p)
{
    // The editor joins its lines with a bare line feed, so text stored with CR LF has to be
    // compared with plain \n.
    return control<QPlainTextEdit>(p, QStringLiteral("Text1"))->toPlainText();
}

bool onTop(const QWidget *w)
{
    // The widget's flags and those of its native window are checked separately, because the second
    // are what the window system acts on. The window must have been shown already, or there is no
    // handle to ask.
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
        && w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

void click(QWidget *p, const char *name)
{
    // The label's geometry is in its parent's coordinates, which serve as window coordinates for a
    // direct child of the pop-up. The click goes to the window, so Qt gives it to whichever
    // control is visible at that point.
    QTest::mouseClick(p->windowHandle(), Qt::LeftButton, {}, image(p, name)->geometry().center());
}

void closeByItsButton()
{
    QWidget *p = shownPopup();
    QVERIFY(p);
    click(p, "Image2");
    // Polled, as the pop-up may go away only after control returns to the event loop.
    QTRY_VERIFY(!anyPopup());
}

void dragByStrip(QWidget *p, const QPoint &by)
{
    // In small steps, so that the pointer stays over the strip it drags.
    const QPoint grab(20, 60);
    // The start is kept in screen coordinates because the window moves under the pointer. Each
    // step maps its target back into the window as it then lies; a window point worked out once
    // would drift along with the drag. For an offset of (70, 30), step 1 aims 7 right and 3 down,
    // and step 10 the full offset.
    const QPoint from = p->mapToGlobal(grab);
    QWindow *window = p->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, grab);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, window->mapFromGlobal(from + by * step / 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(from + by));
}

// A reminder due on day: stored with that day's stamp and the alert flag set.
std::pair<QDate, QString> dueOn(const QDate &day, const QString &text)
{
    // The day serves twice: as the slot the record is written to and as the stamp inside the text.
    // For 22 December 2026 and "rano" the pair is that date and "2026-12-221rano".
    return {day, day.toString(Qt::ISODate) + QLatin1Char('1') + text};
}

// The program started at moment on a fresh data folder whose kal.dat holds
// the given stored reminders, one per day slot (none: no kal.dat, as on a
// first run). Message boxes are answered and recorded. The calendar's timer
// is stopped so that each test decides when a tick comes, unless the test
// watches start-up's own timer. Check main before going on.
struct Run {
    enum class Timer { stopped, running };

    explicit Run(const QDateTime &moment, const QList<std::pair<QDate, QString>> &reminders = {},
                 Timer timer = Timer::stopped)
    {
        // Both the clock and kal.dat have to be ready before launch, as start-up takes the date
        // from one and the reminders from the other.
        platform::Clock::setNow(moment);
        if (!reminders.isEmpty())
            writeReminders(reminders);
        launch(timer);
    }

    // Starts the program again in the same folder, after main has ended.
    bool restart()
    {
        // Clock and kal.dat are left alone here, so the second run meets exactly what the first
        // one saved.
        main.reset();
        launch(Timer::stopped);
        return main != nullptr;
    }

    // The calendar's controls; a calendar not made yet is made as the user
    // makes it, opened and closed again with Przypom.
    Calendar calendar() const
    {
        if (!calendartest::calendarWindow())
            for (int i = 0; i < 2; ++i)
                testsupport::click(control<QPushButton>(main.get(), QStringLiteral("Przypom")));
        return Calendar(calendartest::calendarWindow());
    }
    // Reads the file from disk at the moment of the call, so a copy taken before a tick can be
    // compared with one taken after it.
    QByteArray file(const char *name) const { return readFile(data.file(QLatin1String(name))); }

    // Members are destroyed in reverse order: first the main window, then the state it was started
    // on, then the message box recorder and the folder. Moving main further up would let the
    // window outlive what it uses.
    DataFolder data;
    // Already in place when the constructor body launches the program, so boxes raised during
    // start-up are recorded as well.
    MessageBoxRecorder boxes;
    // Each start is a new run with a state of its own.
    std::unique_ptr<common::AppState> state;
    std::unique_ptr<wexli> main;

private:
    void writeReminders(const QList<std::pair<QDate, QString>> &reminders) const
    {
        using calendar::RemindersFile;
        // 372 records of 400 bytes, 148,800 in all, start out as zeros, and slots without a
        // reminder stay that way. Each replacement swaps 400 bytes for one encoded record, which
        // must be just as long or the records behind it would shift.
        QByteArray kal(372 * 400, '\0');
        for (const auto &[day, cell] : reminders)
            kal.replace(RemindersFile::recordOffset(RemindersFile::recordNumber(day.month(), day.day())), 400,
                        RemindersFile::encodeRecord(cell));
        writeFile(data.file(QStringLiteral("kal.dat")), kal);
    }

    void launch(Timer timer)
    {
        // The old window goes before its state is replaced on the next line; otherwise it would be
        // left with a destroyed AppState.
        main.reset();
        state = std::make_unique<common::AppState>();
        main = startProgram(*state);
        // After a failed start there is no window to find the timer under, so main stays null for
        // the test's own check to report.
        if (main && timer == Timer::stopped)
            alertTimer()->stop();
    }
};

// Positions count from 1, hence the subtraction: position 70 reads the bytes at indexes 69 to 72.
// The data must reach that far, as no length is checked.
qint32 le32At(const QByteArray &b, int position)
{
    return qFromLittleEndian<qint32>(b.constData() + position - 1);
}

// Counts from 1 as le32At does: position 60 reads the bytes at indexes 59 and 60, least
// significant first.
qint16 le16At(const QByteArray &b, int position)
{
    return qFromLittleEndian<qint16>(b.constData() + position - 1);
}

} // namespace

// A test's Run is a local of that test, so its window, state and folder are gone before cleanup
// resets the clock.
class TestAlertCheck final : public QObject {
    Q_OBJECT

    const QDate dec22{2026, 12, 22};
    const QDate dec23{2026, 12, 23};

private slots:
    void cleanup() { platform::Clock::setNow({}); }

    void dueReminderPopsUpOnceThatDay()
    {
        Run run(morning, {dueOn(dec22, QString::fromUtf8("Zadzwoń do Ani\r\no 10:00"))}, Run::Timer::running);
        QVERIFY(run.main);
        // Start-up's own timer brings it up within a second or so.
        QTRY_VERIFY_WITH_TIMEOUT(shownPopup(), 2500);
        // From here on the ticks come by hand, so a real one cannot slip in between moving the
        // clock and checking.
        alertTimer()->stop();
        QWidget *p = shownPopup();
        QCOMPARE(popupText(p), QString::fromUtf8("Zadzwoń do Ani\no 10:00"));
        // A fresh settings file: top-left corner, not pinned.
        QCOMPARE(p->pos(), QPoint(0, 0));
        QVERIFY(!onTop(p));
        QVERIFY(image(p, "Image3")->isVisible());
        QVERIFY(!image(p, "Image9")->isVisible());
        // It is asked to appear without taking the keyboard.
        QVERIFY(p->windowHandle()->property("_q_showWithoutActivating").toBool());
        QVERIFY(run.state->alertShown);

        closeByItsButton();
        // Offsets count from 09:00:00, not from one another: 09:00:01, 10:00:00 and, after 53,998
        // seconds, 23:59:58. The reminder stays due throughout, so what keeps it quiet is that it
        // has been shown.
        for (qint64 later : {1, 3600, 14 * 3600 + 59 * 60 + 58}) {
            platform::Clock::setNow(morning.addSecs(later));
            tick();
            QVERIFY2(!anyPopup(), qPrintable(platform::Clock::now().toString()));
        }
    }

    void reminderThatStaysQuiet_data()
    {
        // Rows differ from a due cell in stamp, flag or length. The bare stamp is ten characters
        // long, which leaves no eleventh to read as a flag.
        QTest::addColumn<QString>("cell");
        const QString text = QStringLiteral("przegląd auta");
        QTest::newRow("flag 0") << reminder("2026-12-22", "0", text);
        QTest::newRow("last year's stamp") << reminder("2025-12-22", "1", text);
        QTest::newRow("next year's stamp") << reminder("2027-12-22", "1", text);
        QTest::newRow("stamp without a flag") << QStringLiteral("2026-12-22");
        QTest::newRow("cut short") << QStringLiteral("2026-1");
        QTest::newRow("flag in another form") << reminder("2026-12-22", "T", text);
        QTest::newRow("empty") << QString();
    }
    void reminderThatStaysQuiet()
    {
        QFETCH(QString, cell);
        Run run(morning);
        QVERIFY(run.main);
        // Written straight into the table, past kal.dat and its encoding, so that malformed cells
        // reach the check unchanged.
        todaysCell(*run.state) = cell; // whatever the table holds
        secondsPass(3);
        QVERIFY(!shownPopup());
    }

    void saveBeforeTheFirstTickHoldsTheAlertBack()
    {
        Run run(morning, {dueOn(dec22, QStringLiteral("rano"))});
        QVERIFY(run.main);
        const Calendar f = run.calendar();
        // The user adds to today's reminder and saves it within the first second.
        QTest::keyClick(f.TextKal, Qt::Key_End);
        QTest::keyClicks(f.TextKal, QStringLiteral(" i wieczorem"));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(run.state->ReminderTable.cell(12, 22),
                 reminder("2026-12-22", "1", QStringLiteral("rano i wieczorem")));
        // Stamp and flag still match today, so a tick would bring the pop-up but for the save,
        // which counts the alert as shown.
        secondsPass(3);
        QVERIFY(!shownPopup());
        QVERIFY(run.boxes.texts.isEmpty());
    }

    void firstTickInAnotherDateFormOnlyMovesTheCalendar()
    {
        Run run(morning, {dueOn(dec22, QStringLiteral("rano"))});
        QVERIFY(run.main);
        const Calendar f = run.calendar();
        // The short form of the system's locale ("22.12.2026" under Polish).
        const QString shortForm = QLocale::system().toString(dec22, QLocale::ShortFormat);
        // The stored date is exactly ten characters, cut or padded with spaces: "22.12.2026" fits
        // as it is, while a form such as "12/22/26" gets two spaces at its end.
        QCOMPARE(run.state->settings.lastRunDate, shortForm.left(10).leftJustified(10, QLatin1Char(' ')));
        if (QLocale::system().language() == QLocale::Polish)
            QCOMPARE(run.state->settings.lastRunDate, QStringLiteral("22.12.2026"));
        // Takes the calendar from December to January, so that the return to 22 December below is
        // the tick's doing.
        QTest::mouseClick(f.Imnkl, Qt::LeftButton);
        QCOMPARE(f.shownDate().month(), 1);
        // With a due reminder in today's slot, a tick that took the other date form for a new day
        // would clear this flag and bring up the pop-up.
        run.state->alertShown = true; // as after a save
        // Copies from before the tick show that it changes the date form in memory without writing
        // either file.
        const QByteArray dat = run.file("wexli.dat");
        const QByteArray kal = run.file("kal.dat");

        tick();
        QCOMPARE(f.shownDate(), dec22);
        QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("rano"));
        QCOMPARE(run.state->settings.lastRunDate, QStringLiteral("2026-12-22"));
        QVERIFY(run.state->alertShown);
        QVERIFY(!anyPopup());
        QCOMPARE(run.file("wexli.dat"), dat);
        QCOMPARE(run.file("kal.dat"), kal);
    }

    void acrossMidnight_data()
    {
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("yesterday's pop-up closed") << true;
        QTest::newRow("yesterday's pop-up still open") << false;
    }
    void acrossMidnight()
    {
        QFETCH(bool, closedFirst);
        Run run(beforeMidnight, {dueOn(dec22, QStringLiteral("wczoraj")), dueOn(dec23, QStringLiteral("dzisiaj"))});
        QVERIFY(run.main);
        const Calendar f = run.calendar();
        QVERIFY(popupAfterTick());
        QPoint place;
        if (closedFirst) {
            closeByItsButton();
        } else {
            // Moved off the corner first; at (0, 0) a pop-up that was put back could not be told
            // from one that stayed.
            dragByStrip(shownPopup(), QPoint(70, 30));
            place = shownPopup()->pos();
        }

        platform::Clock::advanceSeconds(2);
        tick();
        QCOMPARE(f.shownDate(), dec23);
        QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("dzisiaj"));
        // Looked up again, since the new day's text may be in another window than yesterday's.
        QWidget *p = shownPopup();
        QVERIFY(p);
        QCOMPARE(popupText(p), QStringLiteral("dzisiaj"));
        // An open pop-up stays where the user has put it.
        QCOMPARE(p->pos(), closedFirst ? QPoint(0, 0) : place);
    }

    void midnightKeepsTypingNotYetSaved_data()
    {
        QTest::addColumn<bool>("saveIt");
        QTest::newRow("then saved: the calendar goes to today") << true;
        QTest::newRow("then another day picked: it stays there") << false;
    }
    void midnightKeepsTypingNotYetSaved()
    {
        QFETCH(bool, saveIt);
        // Only the 23rd has a reminder, so the first tick, still on the 22nd, finds an empty slot.
        Run run(beforeMidnight, {dueOn(dec23, QStringLiteral("dzisiaj"))});
        QVERIFY(run.main);
        const Calendar f = run.calendar();
        tick();
        QTest::keyClicks(f.TextKal, QStringLiteral("jeszcze pisze"));

        platform::Clock::advanceSeconds(2);
        tick();
        // The day has changed, but moving the calendar now would lose the unsaved words, so it
        // stays on the 22nd, also at the following tick.
        QCOMPARE(f.shownDate(), dec22);
        QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("jeszcze pisze"));
        QVERIFY(shownPopup()); // the new day's alert does not wait
        tick();
        QCOMPARE(f.shownDate(), dec22);

        if (saveIt) {
            QTest::mouseClick(f.Command1, Qt::LeftButton);
            // The words are stored under the 22nd with that day's stamp, although the clock
            // already shows the 23rd. With nothing left unsaved, the next tick moves the calendar
            // on.
            QCOMPARE(run.state->ReminderTable.cell(12, 22),
                     reminder("2026-12-22", "1", QStringLiteral("jeszcze pisze")));
            tick();
            QCOMPARE(f.shownDate(), dec23);
            QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("dzisiaj"));
        } else {
            // Choosing a day by hand drops the move that was waiting: the calendar goes from the
            // 22nd to the 21st, and the next tick leaves it there.
            QTest::keyClick(f.picMonth, Qt::Key_Left);
            QCOMPARE(f.shownDate(), QDate(2026, 12, 21));
            tick();
            QCOMPARE(f.shownDate(), QDate(2026, 12, 21));
        }
    }

    void offScreenPlaceIsBroughtOntoTheScreen()
    {
        Run run(morning, {dueOn(dec22, QStringLiteral("x"))});
        QVERIFY(run.main);
        // Set before the first tick, as the place is read when the pop-up comes up. One value lies
        // far right of the screen, the other far above it.
        run.state->settings.popupLeft = 2000000;
        run.state->settings.popupTop = -900000;
        QWidget *p = popupAfterTick();
        QVERIFY(p);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(p->frameGeometry()));
    }

    void pinnedChoiceCarriesToTheNextAlert()
    {
        Run run(morning, {dueOn(dec22, QStringLiteral("pierwszy")), dueOn(dec23, QStringLiteral("drugi"))});
        QVERIFY(run.main);
        QWidget *p = popupAfterTick();
        QVERIFY(p);
        // Image3 is the look shown while unpinned; after the click Image9 takes its place.
        click(p, "Image3");
        QVERIFY(onTop(p));
        closeByItsButton();

        // The new date lets the second reminder through, although an alert was already shown in
        // this run.
        platform::Clock::advanceDays(1);
        p = popupAfterTick();
        QVERIFY(p);
        QCOMPARE(popupText(p), QStringLiteral("drugi"));
        QVERIFY(onTop(p));
        QVERIFY(image(p, "Image9")->isVisible());
        QVERIFY(!image(p, "Image3")->isVisible());
    }

    void placeIsKeptForTheNextAlert()
    {
        Run run(morning, {dueOn(dec22, QStringLiteral("pierwszy")), dueOn(dec23, QStringLiteral("drugi"))});
        QVERIFY(run.main);
        QWidget *p = popupAfterTick();
        QVERIFY(p);
        dragByStrip(p, QPoint(120, 80));
        const QPoint place = p->pos();
        // The pop-up began at (0, 0), so its position now equals the distance dragged.
        QCOMPARE(place, QPoint(120, 80));
        closeByItsButton();

        platform::Clock::advanceDays(1);
        p = popupAfterTick();
        QVERIFY(p);
        QCOMPARE(p->pos(), place);
    }

    void placeAndPinSurviveARestart_data()
    {
        QTest::addColumn<bool>("closedBeforeExit");
        QTest::newRow("closed, then the program ends") << true;
        QTest::newRow("open when the program ends") << false;
    }
    void placeAndPinSurviveARestart()
    {
        QFETCH(bool, closedBeforeExit);
        Run run(morning, {dueOn(dec22, QStringLiteral("spotkanie"))});
        QVERIFY(run.main);
        QWidget *p = popupAfterTick();
        QVERIFY(p);
        dragByStrip(p, QPoint(90, 140));
        click(p, "Image3");
        // Taken while the pop-up exists; closing destroys it.
        const QPoint place = p->pos();
        if (closedBeforeExit)
            closeByItsButton();
        control<QAction>(run.main.get(), QStringLiteral("mnuExit"))->trigger();
        run.main.reset();
        const QByteArray dat = run.file("wexli.dat");
        // Pinned is stored as -1 in 16 bits, and the place as two 32-bit values in twips, not
        // pixels.
        QCOMPARE(le16At(dat, 60), qint16(-1));
        QCOMPARE(le32At(dat, 70), fromPixelsX(place.x()));
        QCOMPARE(le32At(dat, 80), fromPixelsY(place.y()));

        // The clock has not moved. The new run has a fresh AppState whose alertShown is not set,
        // so the same reminder comes up again.
        QVERIFY(run.restart());
        p = popupAfterTick(); // a new run alerts again the same day
        QVERIFY(p);
        QCOMPARE(p->pos(), place);
        QVERIFY(onTop(p));
        QVERIFY(image(p, "Image9")->isVisible());
    }
};

QTEST_MAIN(TestAlertCheck)
#include "tst_alertcheck.moc"
