/*
 * Tests when the reminder pop-up appears, where it is placed and whether it stays on top. A test
 * starts the program on a temporary data folder, writes a reminder into today's cell and calls the
 * timer's slot by hand, then looks at the pop-up the main window holds. The clock is fixed, so
 * days pass only when a test moves it. State is shared through the Module1 globals: the reminder
 * table, the settings and alertShown.
 */
#include "alerts/info1.h"
#include "app/wexli.h"
#include "calendar/Form1.h"
#include "common/Module1.h"
#include "platform/Clock.h"
#include "platform/widgets/Twips.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtEndian>

using namespace testsupport;
using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;

namespace {

const QDateTime morning(QDate(2026, 12, 22), QTime(9, 0));

// A stored reminder: stamp, flag, text.
QString reminder(const char *stamp, const char *flag, const QString &text)
{
    return QLatin1String(stamp) + QLatin1String(flag) + text;
}

// A reference into the table for the clock's current day, so a test that moves the clock must call
// this afterwards to reach the new day's cell.
QString &todaysCell()
{
    const QDate d = platform::Clock::today();
    return Module1::ReminderTable.cell(d.month(), d.day());
}

// The shown pop-up, or null.
info1 *shown(wexli *w)
{
    info1 *p = w->popup(false);
    return p && p->isVisible() && !p->isUnloaded() ? p : nullptr;
}

// Checks the widget's flag and the native window's as well, since the two could differ if one were
// changed without the other.
bool onTop(const QWidget *w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
           w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// The event goes to the window, so control must be a direct child of the pop-up: its geometry is
// then in the window's own coordinates.
void click(info1 *p, QWidget *control)
{
    QTest::mouseClick(p->windowHandle(), Qt::LeftButton, {}, control->geometry().center());
}

void closeByItsButton(wexli *w)
{
    info1 *p = shown(w);
    QVERIFY(p);
    click(p, p->Image2);
    // Retried, as the pop-up may go away only after the event loop has run. A failed check here
    // returns from this helper, not from the calling test.
    QTRY_VERIFY(!w->popup(false));
}

void dragByStrip(info1 *p, const QPoint &by)
{
    // In small steps, so that the pointer stays over the strip it drags.
    const QPoint grab(20, 60);
    const QPoint from = p->mapToGlobal(grab);
    QWindow *window = p->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, grab);
    // The window moves under the pointer, so each global target is mapped anew. With by = (120,
    // 80), step 3 aims at 36 and 24 pixels from the grab point.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, window->mapFromGlobal(from + by * step / 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(from + by));
}

// The program after start-up, its timer stopped so that each test decides
// when a tick comes.
std::unique_ptr<wexli> start()
{
    auto w = startProgram();
    if (w)
        w->form1()->Timer2->stop();
    return w;
}

// Positions count from 1: position 70 reads the bytes from offset 69. The same holds for le16At.
qint32 le32At(const QByteArray &b, int position)
{
    return qFromLittleEndian<qint32>(b.constData() + position - 1);
}

qint16 le16At(const QByteArray &b, int position)
{
    return qFromLittleEndian<qint16>(b.constData() + position - 1);
}

} // namespace

class TestAlertCheck final : public QObject {
    Q_OBJECT

private slots:
    // Each data row starts at the same fixed time, and cleanup takes it away so that nothing
    // carries over to the next.
    void init() { platform::Clock::setNow(morning); }
    void cleanup() { platform::Clock::setNow({}); }

    void dueReminderPopsUpOnceThatDay()
    {
        // Declared before the program, so it is destroyed after it and the folder outlasts any
        // write made on the way out.
        DataFolder data;
        auto w = startProgram();
        QVERIFY(w);
        todaysCell() = reminder("2026-12-22", "1", QString::fromUtf8("Zadzwoń do Ani\r\no 10:00"));
        // Start-up's own timer brings it up within a second or so.
        QTRY_VERIFY_WITH_TIMEOUT(shown(w.get()), 2500);
        // From here on ticks come only from the direct calls below, at times the test sets.
        w->form1()->Timer2->stop();
        info1 *p = shown(w.get());
        QCOMPARE(p->Text1->toPlainText(), QString::fromUtf8("Zadzwoń do Ani\no 10:00"));
        // A fresh settings file: top-left corner, not pinned.
        QCOMPARE(p->pos(), QPoint(0, 0));
        QVERIFY(!onTop(p));
        QVERIFY(p->Image3->isVisible());
        QVERIFY(!p->Image9->isVisible());
        // It is asked to appear without taking the keyboard.
        QVERIFY(p->windowHandle()->property("_q_showWithoutActivating").toBool());
        QVERIFY(Module1::alertShown);

        closeByItsButton(w.get());
        // Offsets from 9:00: one second, one hour, and 53998 seconds, which is 23:59:58, just
        // short of the next day.
        for (qint64 later : {1, 3600, 14 * 3600 + 59 * 60 + 58}) {
            platform::Clock::setNow(morning.addSecs(later));
            w->form1()->Timer2_Timer();
            QVERIFY2(!w->popup(false), qPrintable(platform::Clock::now().toString()));
        }
    }

    void reminderThatStaysQuiet_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("savedFirst");
        const QString text = QStringLiteral("przegląd auta");
        const QString due = reminder("2026-12-22", "1", text);
        QTest::newRow("flag 0") << reminder("2026-12-22", "0", text) << false;
        QTest::newRow("last year's stamp") << reminder("2025-12-22", "1", text) << false;
        QTest::newRow("next year's stamp") << reminder("2027-12-22", "1", text) << false;
        // This cell is due in itself; only alertShown, set before the first tick, keeps it quiet.
        QTest::newRow("a save before the first tick") << due << true;
        QTest::newRow("stamp without a flag") << QStringLiteral("2026-12-22") << false;
        QTest::newRow("cut short") << QStringLiteral("2026-1") << false;
        QTest::newRow("flag in another form") << reminder("2026-12-22", "T", text) << false;
        QTest::newRow("empty") << QString() << false;
    }
    void reminderThatStaysQuiet()
    {
        QFETCH(QString, cell);
        QFETCH(bool, savedFirst);
        DataFolder data;
        auto w = start();
        QVERIFY(w);
        todaysCell() = cell;
        if (savedFirst)
            Module1::alertShown = true; // what every save in the calendar does
        // Three ticks a second apart, so an alert that came late rather than on the first tick
        // would be caught too.
        for (int i = 0; i < 3; ++i) {
            w->form1()->Timer2_Timer();
            platform::Clock::advanceSeconds(1);
        }
        QVERIFY(!shown(w.get()));
    }

    void offScreenPlaceIsBroughtOntoTheScreen()
    {
        DataFolder data;
        auto w = start();
        QVERIFY(w);
        // Far outside any screen, to the right and above, so both coordinates have to be
        // corrected.
        Module1::settings.popupLeft = 2000000;
        Module1::settings.popupTop = -900000;
        todaysCell() = reminder("2026-12-22", "1", QStringLiteral("x"));
        w->form1()->Timer2_Timer();
        info1 *p = shown(w.get());
        QVERIFY(p);
        // The whole frame must fit, not just the corner.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(p->frameGeometry()));
    }

    void pinnedChoiceCarriesToTheNextAlert()
    {
        DataFolder data;
        auto w = start();
        QVERIFY(w);
        todaysCell() = reminder("2026-12-22", "1", QStringLiteral("pierwszy"));
        w->form1()->Timer2_Timer();
        info1 *p = shown(w.get());
        QVERIFY(p);
        click(p, p->Image3);
        QVERIFY(onTop(p));
        closeByItsButton(w.get());

        // The clock moves first: todaysCell() then gives the cell of 23 December, matching the
        // stamp written into it.
        platform::Clock::advanceDays(1);
        todaysCell() = reminder("2026-12-23", "1", QStringLiteral("drugi"));
        w->form1()->Timer2_Timer();
        p = shown(w.get());
        QVERIFY(p);
        QCOMPARE(p->Text1->toPlainText(), QStringLiteral("drugi"));
        QVERIFY(onTop(p));
        QVERIFY(p->Image9->isVisible());
        QVERIFY(!p->Image3->isVisible());
    }

    void placeIsKeptForTheNextAlert()
    {
        DataFolder data;
        auto w = start();
        QVERIFY(w);
        todaysCell() = reminder("2026-12-22", "1", QStringLiteral("pierwszy"));
        w->form1()->Timer2_Timer();
        info1 *p = shown(w.get());
        QVERIFY(p);
        dragByStrip(p, QPoint(120, 80));
        const QPoint place = p->pos();
        // The pop-up opens at (0, 0) with fresh settings, so its place equals the drag.
        QCOMPARE(place, QPoint(120, 80));
        closeByItsButton(w.get());

        platform::Clock::advanceDays(1);
        todaysCell() = reminder("2026-12-23", "1", QStringLiteral("drugi"));
        w->form1()->Timer2_Timer();
        p = shown(w.get());
        QVERIFY(p);
        QCOMPARE(p->pos(), place);
    }

    void placeAndPinSurviveARestart_data()
    {
        QTest::addColumn<bool>("closedBeforeExit");
        // The place and the pin must reach the file both ways: through closing the pop-up and
        // through ending the program with it still open.
        QTest::newRow("closed, then the program ends") << true;
        QTest::newRow("open when the program ends") << false;
    }
    void placeAndPinSurviveARestart()
    {
        QFETCH(bool, closedBeforeExit);
        DataFolder data;
        QPoint place;
        {
            auto w = start();
            QVERIFY(w);
            todaysCell() = reminder("2026-12-22", "1", QStringLiteral("spotkanie"));
            w->form1()->Timer2_Timer();
            info1 *p = shown(w.get());
            QVERIFY(p);
            dragByStrip(p, QPoint(90, 140));
            click(p, p->Image3);
            place = p->pos();
            if (closedBeforeExit)
                closeByItsButton(w.get());
            // The inner scope then destroys the window, so the file is read and the second start
            // made with the first run gone.
            w->exitProgram();
        }
        const QByteArray dat = readFile(data.file(QStringLiteral("wexli.dat")));
        // A pinned pop-up is stored as -1 in 16 bits, all bits set.
        QCOMPARE(le16At(dat, 60), qint16(-1));
        // The place is stored in twips: at 96 dpi x = 90 is written as 90 * 15 = 1350.
        QCOMPARE(le32At(dat, 70), fromPixelsX(place.x()));
        QCOMPARE(le32At(dat, 80), fromPixelsY(place.y()));

        auto w = start();
        QVERIFY(w);
        todaysCell() = reminder("2026-12-22", "1", QStringLiteral("spotkanie"));
        w->form1()->Timer2_Timer(); // a new run alerts again the same day
        info1 *p = shown(w.get());
        QVERIFY(p);
        // Pixels were turned into twips and back; the place must return exactly, without a
        // rounding step.
        QCOMPARE(p->pos(), place);
        QVERIFY(onTop(p));
        QVERIFY(p->Image9->isVisible());
    }
};

// Supplies main with a GUI application, which the widgets, windows and screens used above need.
QTEST_MAIN(TestAlertCheck)
#include "tst_alertcheck.moc"
