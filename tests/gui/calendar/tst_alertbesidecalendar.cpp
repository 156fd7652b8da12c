// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/RemindersFile.h"
#include "core/common/AppState.h"
#include "core/platform/Clock.h"
#include "gui/app/wexli.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/Twips.h"
#include "support/WindowSupport.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <memory>

using calendar::RemindersFile;
using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;

namespace {

const QDate today(2017, 3, 5);
// Record number for 5 March, the month and day of today above; the two must change together, since
// the tests find the stored text through this number.
const int todaysRecord = RemindersFile::recordNumber(3, 5);

QByteArray kalWith(int record, const QString &text)
{
    // 372 records of 400 bytes make 148800 bytes, all zero except the one record. The size holds
    // only while encodeRecord returns exactly 400 bytes; any other length would shift the records
    // behind it.
    QByteArray file(372 * 400, '\0');
    file.replace(RemindersFile::recordOffset(record), 400, RemindersFile::encodeRecord(text));
    return file;
}

QByteArray recordOf(const QByteArray &file, int record)
{
    // A file that ends too early gives a shorter or empty slice, so comparing it with a full
    // record fails instead of reading past the end.
    return file.mid(RemindersFile::recordOffset(record), 400);
}

// The reminder pop-up once it shows, or null.
QWidget *shownPopup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("info1") && w->isVisible())
            return w;
    return nullptr;
}

// The program on 5 March 2017 with today's reminder stored, its alert off,
// the calendar and the pop-up asked for at the given places (pixels).
struct Program {
    // Members are destroyed in reverse order, so the main window goes before the state it runs on
    // and the folder with its files.
    testsupport::DataFolder data;
    common::AppState state;
    std::unique_ptr<wexli> main;
    // Looked up under the main window and not owned here; null until start() has opened the
    // calendar, and valid only while main lives.
    QWidget *calendar = nullptr;
    platform::DayGrid *grid = nullptr;

    bool start(const QPoint &calendarPlace, const QPoint &popupPlace)
    {
        // The day and kal.dat must be in place before startProgram, so that the program comes up
        // on 5 March with the reminder already stored.
        platform::Clock::setNow(QDateTime(today, QTime(12, 0)));
        testsupport::writeFile(data.file(QStringLiteral("kal.dat")),
                               kalWith(todaysRecord, QStringLiteral("2017-03-050Dentysta")));
        main = testsupport::startProgram(state);
        if (!main)
            return false;
        // Places are kept in twips: at 96 dpi a pixel is 15 twips, so 60 pixels become 900. They
        // are set before the click because the calendar is made and placed when it is first shown.
        state.settings.calendarLeft = fromPixelsX(calendarPlace.x());
        state.settings.calendarTop = fromPixelsY(calendarPlace.y());
        state.settings.popupLeft = fromPixelsX(popupPlace.x());
        state.settings.popupTop = fromPixelsY(popupPlace.y());
        testsupport::click(testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")));
        calendar = testsupport::control<QWidget>(main.get(), QStringLiteral("Form1"));
        grid = testsupport::control<platform::DayGrid>(calendar, QStringLiteral("grid1"));
        return QTest::qWaitForWindowExposed(calendar);
    }
    QByteArray kal() const { return testsupport::readFile(data.file(QStringLiteral("kal.dat"))); }
    // Counts rows as TextMatrix does, with the header as row 0, so row 5 is model row 4. Scrolling
    // comes first because visualRect is relative to the viewport and would give a point outside it
    // for a row out of view.
    QPoint rowCentre(int row) const
    {
        grid->scrollTo(grid->model()->index(row - 1, 0));
        return grid->visualRect(grid->model()->index(row - 1, 0)).center();
    }
    void doubleClickRow(int row) const
    {
        // One point serves both events, so that they land on the same cell, as the two halves of a
        // real double click do.
        const QPoint at = rowCentre(row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

// Checks that the reminder pop-up and the calendar never end up over each other, whichever opens
// first. Most cases go through Program, which stores the reminder with its alert off and opens the
// calendar; a double click on row 5 then switches the alert on and the timer brings the pop-up.
// The last test stores the alert already on, so the pop-up is there before the calendar.
class TestAlertBesideCalendar final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { platform::Clock::setNow(QDateTime()); }
    void secondDoubleClickSwitchesTheAlertOff();
    void popupKeepsClearOfTheCalendar_data();
    void popupKeepsClearOfTheCalendar();
    void calendarOpenedUnderThePopupGetsItClear();
};

void TestAlertBesideCalendar::secondDoubleClickSwitchesTheAlertOff()
{
    // Both windows at their first-start place, the top-left corner.
    Program p;
    QVERIFY(p.start(QPoint(0, 0), QPoint(0, 0)));
    p.doubleClickRow(5);
    QCOMPARE(p.grid->TextMatrix(5, 2), QStringLiteral("X"));
    // Only the character after the date changes, from 0 to 1; the date and the text must come
    // through the toggle untouched.
    QCOMPARE(recordOf(p.kal(), todaysRecord), RemindersFile::encodeRecord(QStringLiteral("2017-03-051Dentysta")));

    // The alert just switched on comes at the next tick.
    QTRY_VERIFY(shownPopup());
    QWidget *popup = shownPopup();
    // Nothing lies over the row: the pointer's next double click reaches it.
    const QPoint row = p.grid->viewport()->mapToGlobal(p.rowCentre(5));
    // QTest hands its events straight to the grid's viewport, so the click below would arrive even
    // under a covering window. Only this geometry check shows that a real pointer could reach the
    // row.
    QVERIFY2(!popup->frameGeometry().contains(row), "the pop-up covers the row");
    QVERIFY(!popup->frameGeometry().intersects(p.calendar->frameGeometry()));
    p.doubleClickRow(5);
    QCOMPARE(p.grid->TextMatrix(5, 2), QString());
    // Table in memory and record on disk must agree after the toggle, so both are checked.
    QCOMPARE(p.state.ReminderTable.cell(3, 5), QStringLiteral("2017-03-050Dentysta"));
    QCOMPARE(recordOf(p.kal(), todaysRecord), RemindersFile::encodeRecord(QStringLiteral("2017-03-050Dentysta")));
}

void TestAlertBesideCalendar::popupKeepsClearOfTheCalendar_data()
{
    // Places are worked out from the screen's size, so the rows stay meaningful on screens of
    // different sizes.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::addColumn<QPoint>("calendarPlace");
    QTest::addColumn<QPoint>("popupPlace");
    QTest::addColumn<bool>("keepsItsPlace");
    QTest::newRow("both top left") << QPoint(0, 0) << QPoint(0, 0) << false;
    QTest::newRow("over the middle") << QPoint(0, 0) << QPoint(60, 150) << false;
    // The window's inner width of 4980 twips is 332 pixels at 96 dpi, so 340 from the right just
    // fits it. The pop-up starts 40 pixels further right, inside the calendar, and can only give
    // way to the left or downwards.
    QTest::newRow("calendar at the right edge")
        << QPoint(screen.width() - 340, 0) << QPoint(screen.width() - 300, 20) << false;
    QTest::newRow("calendar at the bottom right") << QPoint(screen.width() - 340, screen.height() - 400)
                                                  << QPoint(screen.width() - 300, screen.height() - 200) << false;
    // The one row without an overlap: the pop-up must then stay exactly where the settings put it.
    QTest::newRow("apart") << QPoint(0, 0) << QPoint(screen.width() - 300, screen.height() - 150) << true;
}

void TestAlertBesideCalendar::popupKeepsClearOfTheCalendar()
{
    QFETCH(QPoint, calendarPlace);
    QFETCH(QPoint, popupPlace);
    QFETCH(bool, keepsItsPlace);
    Program p;
    QVERIFY(p.start(calendarPlace, popupPlace));
    p.doubleClickRow(5);
    QTRY_VERIFY(shownPopup());
    QWidget *popup = shownPopup();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Checked with the frame, so that a title bar can neither leave the screen nor cover the
    // calendar.
    QVERIFY(screen.contains(popup->frameGeometry()));
    QVERIFY(!popup->frameGeometry().intersects(p.calendar->frameGeometry()));
    if (keepsItsPlace)
        QCOMPARE(popup->pos(), popupPlace);
}

void TestAlertBesideCalendar::calendarOpenedUnderThePopupGetsItClear()
{
    // The day's alert pops up at start-up while the calendar is hidden; both
    // have the first start's place, the top-left corner.
    testsupport::DataFolder data;
    platform::Clock::setNow(QDateTime(today, QTime(12, 0)));
    // The flag is 1 here, so the alert is due from the start and needs no double click.
    testsupport::writeFile(data.file(QStringLiteral("kal.dat")),
                           kalWith(todaysRecord, QStringLiteral("2017-03-051Dentysta")));
    const std::unique_ptr<wexli> main = testsupport::startProgram();
    QVERIFY(main);
    QTRY_VERIFY(shownPopup());
    QWidget *popup = shownPopup();
    // With no calendar on show there is nothing to avoid, so the pop-up takes its stored place.
    QCOMPARE(popup->pos(), QPoint(0, 0));
    testsupport::click(testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")));
    QWidget *calendar = testsupport::control<QWidget>(main.get(), QStringLiteral("Form1"));
    QVERIFY(QTest::qWaitForWindowExposed(calendar));
    // The calendar keeps its place; the pop-up steps aside, still on the screen.
    QCOMPARE(calendar->pos(), QPoint(0, 0));
    // The same window has moved; it was not closed and replaced by a new one.
    QCOMPARE(shownPopup(), popup);
    QVERIFY(!popup->frameGeometry().intersects(calendar->frameGeometry()));
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(popup->frameGeometry()));
    QCOMPARE(popup->findChild<QWidget *>(QStringLiteral("Text1"))->property("plainText").toString(),
             QStringLiteral("Dentysta"));

    // Hidden and opened again, the calendar finds the pop-up where it went.
    const QPoint aside = popup->pos();
    // The first click hides the calendar, the second shows it again. The pop-up no longer overlaps
    // it, so it must not be moved a second time.
    testsupport::click(testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")));
    testsupport::click(testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")));
    QCOMPARE(popup->pos(), aside);
}

QTEST_MAIN(TestAlertBesideCalendar)
#include "tst_alertbesidecalendar.moc"
