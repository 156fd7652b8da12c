// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/CalendarSupport.h"
#include "core/calendar/MonthGeometry.h"
#include "gui/calendar/MonthPicture.h"
#include "core/common/DateText.h"
#include "core/common/Module1.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/Twips.h"

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

using namespace calendartest;
namespace geometry = calendar::MonthGeometry;

namespace {

// These four are compared exactly, pixel by pixel, and so must equal the colours the picture
// paints with. Blended pixels at the edges of the digits match none of them, which is why tests on
// a day's number ask for more than 0 matches and not for a fixed count.
const QColor background(255, 128, 0);
const QColor white(255, 255, 255);
const QColor yellow(255, 255, 0);
// Set apart from the yellow of Sundays, so a search of the whole picture can tell whether today is
// on show.
const QColor todayColour(192, 192, 0);

// A cell of the month picture in the picture's own pixels; inner leaves out
// the outline's lines.
QRect cellRect(const Calendar &f, int column, int row, bool inner = true)
{
    // Cell sizes are in twips and are divided by the twips per pixel. The extra pixel in width and
    // height is the outline's far line, which is also the near line of the next cell. With cells
    // of 300 twips at 15 to the pixel, column 2 covers pixels 40 to 60 and column 3 begins at 60;
    // the inner part is 41 to 59.
    const double px = platform::Twips::perPixelX();
    const double py = platform::Twips::perPixelY();
    // The images come from a grab of the whole widget, so cells start at the contents rectangle,
    // past any frame.
    const QPoint origin = f.picMonth->contentsRect().topLeft();
    QRect r(origin.x() + qRound(column * f.cellWidth() / px), origin.y() + qRound(row * f.cellHeight() / py),
            qRound(f.cellWidth() / px) + 1, qRound(f.cellHeight() / py) + 1);
    return inner ? r.adjusted(1, 1, -1, -1) : r;
}

int count(const QImage &image, const QRect &area, const QColor &colour)
{
    int n = 0;
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence <= in both
    // loops. The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

QImage picture(const Calendar &f)
{
    // One fixed format without alpha, so that two grabs can be compared pixel by pixel as plain
    // colours.
    return f.picMonth->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString dateLine(const QDate &d)
{
    // Uses the system locale, so it agrees with the label only where the interface speaks the same
    // language. The tests below also expect Polish month names and a date written 20.10.2017, and
    // so count on a Polish environment.
    return QLocale::system().toString(d, QStringLiteral("dddd  d MMMM yyyy"));
}

// Where a day of the shown month stands.
QPoint cellOf(const QDate &d)
{
    // The offset belongs to the month and can be taken from any of its days. 11 October 2017 is a
    // Wednesday with two Mondays before it in the month, the 2nd and the 9th, so it stands in
    // column 2 of row 2.
    const int w = geometry::weekdayOffset(d);
    return QPoint(geometry::column(w, d.day()), geometry::row(w, d.day()));
}

QPoint centreOf(const Calendar &f, const QDate &d)
{
    return cellRect(f, cellOf(d).x(), cellOf(d).y()).center();
}

} // namespace

// The first two tests check the cell arithmetic without a window. The others start the program on
// a fixed date, work the calendar by keys and clicks, and read the result from the labels, the
// list and the pixels of a grabbed image. They rely on the same arithmetic to find the cells, so a
// failure in the geometry tests should be looked at first.
class TestMonthPicture final : public QObject {
    Q_OBJECT
private slots:
    // Once at the end is enough here, because every test that looks at the date sets the clock
    // through start.
    void cleanupTestCase() { platform::Clock::setNow(QDateTime()); }
    void geometry_data();
    void geometry();
    void geometryAgreesWithTheCalendar();
    void cellSize();
    void colours_data();
    void colours();
    void dayMoveRedrawsOnlyTheOutlines();
    void keys_data();
    void keys();
    void rightOnLastDayRedrawsTheMonth();
    void mouse();
    void monthImages_data();
    void monthImages();
};

// Columns and rows count from 0 with Monday first. A month that begins on a Sunday has one day in
// row 0, which pushes its end to row 5: in October 2017 the 2nd opens row 1 and the 30th opens row
// 5.
void TestMonthPicture::geometry_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("1 October 2017, a Sunday") << QDate(2017, 10, 1) << 6 << 0;
    QTest::newRow("30 October 2017") << QDate(2017, 10, 30) << 0 << 5;
    QTest::newRow("31 October 2017") << QDate(2017, 10, 31) << 1 << 5;
    QTest::newRow("1 February 2021, a Monday") << QDate(2021, 2, 1) << 0 << 0;
    QTest::newRow("28 February 2021: four rows") << QDate(2021, 2, 28) << 6 << 3;
    QTest::newRow("29 February 2016") << QDate(2016, 2, 29) << 0 << 4;
    QTest::newRow("31 July 2017: six rows") << QDate(2017, 7, 31) << 0 << 5;
    QTest::newRow("7 August 2017, a Monday") << QDate(2017, 8, 7) << 0 << 1;
}

void TestMonthPicture::geometry()
{
    QFETCH(QDate, date);
    QFETCH(int, column);
    QFETCH(int, row);
    const int w = geometry::weekdayOffset(date);
    QCOMPARE(geometry::column(w, date.day()), column);
    QCOMPARE(geometry::row(w, date.day()), row);
    // dayAt must undo column and row, since a click is turned back into a day; for 7 August 2017,
    // column 0 of row 1 has to give 7.
    QCOMPARE(geometry::dayAt(w, column, row), date.day());
}

void TestMonthPicture::geometryAgreesWithTheCalendar()
{
    // Column: the weekday, Monday first. Row: how many Mondays came since the 1st.
    for (int year = 1990; year <= 2040; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            const int w = geometry::weekdayOffset(first);
            int row = 0;
            for (int day = 1; day <= first.daysInMonth(); ++day) {
                const QDate d(year, month, day);
                // The 1st is in row 0 even when it is a Monday, so counting starts with the 2nd.
                if (day > 1 && d.dayOfWeek() == Qt::Monday)
                    ++row;
                QCOMPARE(geometry::column(w, day), d.dayOfWeek() - 1);
                QCOMPARE(geometry::row(w, day), row);
            }
            // Row 5 is the last of the six the picture has room for.
            QVERIFY(row <= 5);
            // Four rows are enough only for 28 days beginning on a Monday, as in February 2021.
            // Both sides are compared, so the case must occur then and at no other time.
            QCOMPARE(row == 3, month == 2 && first.daysInMonth() == 28 && first.dayOfWeek() == Qt::Monday);
        }
    }
}

void TestMonthPicture::cellSize()
{
    auto s = start(QDate(2017, 10, 11));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // The outline around today's cell (a Wednesday of the third row) spans
    // one cell: a seventh of the inner width and a sixth of its height, less
    // a pixel each, and not a pixel more.
    const QImage image = picture(f);
    // The whole cell with its outline lines, not the inner part, because the lines are what is
    // measured.
    const QRect box = cellRect(f, 2, 2, false);
    // A count equal to the length means the line has no gap; the same is asked of all four sides.
    QCOMPARE(count(image, QRect(box.left(), box.top(), box.width(), 1), white), box.width());
    QCOMPARE(count(image, QRect(box.left(), box.bottom(), box.width(), 1), white), box.width());
    QCOMPARE(count(image, QRect(box.left(), box.top(), 1, box.height()), white), box.height());
    QCOMPARE(count(image, QRect(box.right(), box.top(), 1, box.height()), white), box.height());
    // One pixel beyond each corner must be background again, or the outline would be longer or
    // thicker than its cell.
    QCOMPARE(image.pixelColor(box.left() - 1, box.top()), background);
    QCOMPARE(image.pixelColor(box.right() + 1, box.top()), background);
    QCOMPARE(image.pixelColor(box.left(), box.top() - 1), background);
    QCOMPARE(image.pixelColor(box.left(), box.bottom() + 1), background);
    // Seven cells across and six down fit the picture.
    QVERIFY(f.cellWidth() * 7 <= f.picMonth->ScaleWidth());
    QVERIFY(f.cellHeight() * 6 <= f.picMonth->ScaleHeight());
}

void TestMonthPicture::colours_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("monthsAhead");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QColor>("present");
    QTest::addColumn<QList<QColor>>("absent");
    // White is listed as absent although today's cell has a white outline: the test looks at the
    // inner part, which leaves the lines out.
    QTest::newRow("today's number") << QDate(2017, 10, 11) << 0 << QPoint(2, 2) << todayColour
                                    << QList<QColor>{white, yellow};
    QTest::newRow("a Sunday") << QDate(2017, 10, 11) << 0 << QPoint(6, 0) << yellow
                              << QList<QColor>{white, todayColour};
    QTest::newRow("a weekday") << QDate(2017, 10, 11) << 0 << QPoint(0, 1) << white
                               << QList<QColor>{yellow, todayColour};
    // October 2017 begins on a Sunday, so the Monday of the first row has no day and shows nothing
    // but the background.
    QTest::newRow("a cell without a day")
        << QDate(2017, 10, 11) << 0 << QPoint(0, 0) << background << QList<QColor>{white, yellow, todayColour};
    // One month on, 11 November 2017 is a Saturday in column 5 of row 1. It has today's day number
    // but must be painted as any weekday.
    QTest::newRow("today's day in another month")
        << QDate(2017, 10, 11) << 1 << QPoint(5, 1) << white << QList<QColor>{todayColour, yellow};
    // Where both apply, today's colour wins over the yellow of Sundays.
    QTest::newRow("a Sunday that is today")
        << QDate(2017, 10, 1) << 0 << QPoint(6, 0) << todayColour << QList<QColor>{yellow};
}

void TestMonthPicture::colours()
{
    QFETCH(QDate, today);
    QFETCH(int, monthsAhead);
    QFETCH(QPoint, cell);
    QFETCH(QColor, present);
    QFETCH(QList<QColor>, absent);
    auto s = start(today);
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    for (int i = 0; i < monthsAhead; ++i)
        QTest::mouseClick(f.Imnkl, Qt::LeftButton);
    const QImage image = picture(f);
    const QRect area = cellRect(f, cell.x(), cell.y());
    QVERIFY(count(image, area, present) > 0);
    for (const QColor &c : absent)
        QCOMPARE(count(image, area, c), 0);
    // Today's colour is nowhere else in the picture.
    const QRect whole = f.picMonth->contentsRect();
    const QDate shown = f.shownDate();
    const bool todayShown = shown.year() == today.year() && shown.month() == today.month();
    // Checked both ways: the colour must appear when today's month is shown and be missing when it
    // is not.
    QCOMPARE(count(image, whole, todayColour) > 0, todayShown);
    // Equal counts for the whole picture and for today's cell mean that not one such pixel lies
    // outside that cell.
    if (todayShown)
        QCOMPARE(count(image, whole, todayColour),
                 count(image, cellRect(f, cellOf(today).x(), cellOf(today).y()), todayColour));
}

void TestMonthPicture::dayMoveRedrawsOnlyTheOutlines()
{
    auto s = start(QDate(2017, 10, 11));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // The old and new images are compared in full further down, so this one must be taken before
    // the key press.
    const QImage before = picture(f);
    // The outline: white lines around today's cell.
    const QRect box = cellRect(f, 2, 2, false);
    QCOMPARE(count(before, QRect(box.left(), box.top(), box.width(), 1), white), box.width());
    QCOMPARE(count(before, QRect(box.left(), box.top(), 1, box.height()), white), box.height());

    f.picMonth->setFocus();
    QTest::keyClick(f.picMonth, Qt::Key_Right);
    QCOMPARE(f.shownDate(), QDate(2017, 10, 12));
    const QImage after = picture(f);
    // The 12th is the next cell to the right and shares an upright line with the old one.
    const QRect next = cellRect(f, 3, 2, false);
    QCOMPARE(count(after, QRect(next.left(), next.top(), next.width(), 1), white), next.width());
    // The left side of the old cell is measured because its right side is now the left side of the
    // new outline and stays white.
    QVERIFY(count(after, QRect(box.left(), box.top(), 1, box.height()), white) < box.height());
    // Outside the two cells every pixel must be the same, so a repaint that shifted or changed
    // another number would show here with its coordinates.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                QVERIFY2(box.contains(x, y) || next.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestMonthPicture::keys_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("to");
    // A month's step keeps the day number where it can and otherwise stops at the last day: 31
    // January goes to 28 February, or to the 29th in the leap year 2016.
    QTest::newRow("Page Down on 31 January 2017") << QDate(2017, 1, 31) << int(Qt::Key_PageDown) << QDate(2017, 2, 28);
    QTest::newRow("Page Down on 31 January 2016") << QDate(2016, 1, 31) << int(Qt::Key_PageDown) << QDate(2016, 2, 29);
    QTest::newRow("Page Up on 31 March 2017") << QDate(2017, 3, 31) << int(Qt::Key_PageUp) << QDate(2017, 2, 28);
    QTest::newRow("Right on a month's last day") << QDate(2017, 1, 31) << int(Qt::Key_Right) << QDate(2017, 2, 1);
    QTest::newRow("Left on the 1st") << QDate(2017, 3, 1) << int(Qt::Key_Left) << QDate(2017, 2, 28);
    // Seven days on from 28 October is 4 November, as 28 + 7 - 31 = 4, so the step must carry over
    // the end of the month.
    QTest::newRow("Down: a week on") << QDate(2017, 10, 28) << int(Qt::Key_Down) << QDate(2017, 11, 4);
    QTest::newRow("Up: a week back") << QDate(2017, 10, 3) << int(Qt::Key_Up) << QDate(2017, 9, 26);
    QTest::newRow("Right over the year's end") << QDate(2017, 12, 31) << int(Qt::Key_Right) << QDate(2018, 1, 1);
    // With from and to equal, this row fails if an unhandled key moves the date.
    QTest::newRow("other keys do nothing") << QDate(2017, 10, 3) << int(Qt::Key_Home) << QDate(2017, 10, 3);
}

void TestMonthPicture::keys()
{
    QFETCH(QDate, from);
    QFETCH(int, key);
    QFETCH(QDate, to);
    // The reminder is stored on the day of the start, and the target day has none. If the text box
    // followed a key, its text would vanish.
    const int record = calendar::RemindersFile::recordNumber(from.month(), from.day());
    auto s = start(from, kalWith({{record, common::isoStamp(from).toLatin1() + "1Start"}}));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // Kept from before the key press: a move from January into February would otherwise change
    // both the name and the number of rows.
    const QString header = f.grid1->TextMatrix(0, 1);
    const int rows = f.grid1->Rows();
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Start"));
    f.picMonth->setFocus();
    QTest::keyClick(f.picMonth, Qt::Key(key));
    QCOMPARE(f.shownDate(), to);
    QCOMPARE(f.Labeldat->text(), common::shortDate(to));
    QCOMPARE(f.LabelData->text(), dateLine(to));
    // A key moves neither the text box nor the list along.
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Start"));
    QCOMPARE(f.grid1->TextMatrix(0, 1), header);
    QCOMPARE(f.grid1->Rows(), rows);
    // The list still marks the starting day while the labels already show the new one.
    QCOMPARE(f.grid1->Row(), from.day());
    QVERIFY(f.picMonth->hasFocus());
}

void TestMonthPicture::rightOnLastDayRedrawsTheMonth()
{
    auto s = start(QDate(2017, 1, 31));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // January 2017 begins on a Sunday: the Wednesday of the first row is empty.
    QCOMPARE(count(picture(f), cellRect(f, 2, 0), background), cellRect(f, 2, 0).width() * cellRect(f, 2, 0).height());
    f.picMonth->setFocus();
    QTest::keyClick(f.picMonth, Qt::Key_Right);
    const QImage february = picture(f);
    // 1 February 2017 is a Wednesday, so the cell that was empty in January now holds a number.
    QVERIFY(count(february, cellRect(f, 2, 0), white) > 0); // 1 February
    // Taking all but one pixel off the height leaves the top line of the outline alone.
    QCOMPARE(count(february, cellRect(f, 2, 0, false).adjusted(0, 0, 0, -cellRect(f, 2, 0, false).height() + 1), white),
             cellRect(f, 2, 0, false).width());             // its outline
    // 31 January stood in column 1 of row 5, a row that February 2017 does not reach, so any white
    // left there would come from the old month.
    QCOMPARE(count(february, cellRect(f, 1, 5), white), 0); // no 31st
    // Today is 31 January and is not in this month, so its colour must be gone.
    QCOMPARE(count(february, f.picMonth->contentsRect(), todayColour), 0);
}

void TestMonthPicture::mouse()
{
    // Records count 31 to a month, so 11 October is 31 * 9 + 11 = 290 and the 20th is 299. Two
    // different texts show which day was loaded.
    auto s = start(QDate(2017, 10, 11),
                   kalWith({{31 * 9 + 11, "2017-10-111Dentysta"}, {31 * 9 + 20, "2017-10-201Fryzjer"}}));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    QTest::mouseClick(f.picMonth, Qt::LeftButton, {}, centreOf(f, QDate(2017, 10, 20)));
    QCOMPARE(f.shownDate(), QDate(2017, 10, 20));
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Fryzjer"));
    QCOMPARE(f.Labeldat->text(), QStringLiteral("20.10.2017"));
    QCOMPARE(f.LabelData->text(), dateLine(QDate(2017, 10, 20)));
    // Unlike a key, a click takes the list and the text box along and passes the focus to the
    // list.
    QCOMPARE(f.grid1->Row(), 20);
    QVERIFY(f.grid1->hasFocus());

    // A press on a cell without a day keeps the day, and the click still
    // refreshes: unsaved text gives way to the stored one.
    f.TextKal->setFocus();
    QTest::keyClicks(f.TextKal, QStringLiteral(" niezapisany"));
    QTest::mouseClick(f.picMonth, Qt::LeftButton, {}, cellRect(f, 0, 0).center());
    QCOMPARE(f.shownDate(), QDate(2017, 10, 20));
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Fryzjer"));
    QVERIFY(f.grid1->hasFocus());
    QCOMPARE(f.grid1->Row(), 20);

    // The pixel strip right of the seventh column belongs to no day (it
    // would count as an eighth column, a day of the next row).
    const QRect lastColumn = cellRect(f, 6, 1, false);
    const QPoint strip(lastColumn.right(), lastColumn.center().y());
    // Makes sure the point is inside the picture; a click beyond it would leave the date alone for
    // the wrong reason.
    QVERIFY(f.picMonth->contentsRect().contains(strip));
    QTest::mouseClick(f.picMonth, Qt::LeftButton, {}, strip);
    QCOMPARE(f.shownDate(), QDate(2017, 10, 20));

    // Any button picks a day.
    QTest::mouseClick(f.picMonth, Qt::RightButton, {}, centreOf(f, QDate(2017, 10, 11)));
    QCOMPARE(f.shownDate(), QDate(2017, 10, 11));
    // The text differs from the one shown before, so the day was loaded and not just outlined.
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Dentysta"));
}

// The clicks are object names pressed in order. The first three rows begin on a 31st and must stop
// at the end of February, the fourth crosses into the year before, and the last goes two months on
// and returns with Imokl to the starting day.
void TestMonthPicture::monthImages_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("header");
    QTest::newRow("back from 31 March 2017")
        << QDate(2017, 3, 31) << QStringList{"Impkl"} << QDate(2017, 2, 28) << "luty";
    QTest::newRow("on from 31 January 2017")
        << QDate(2017, 1, 31) << QStringList{"Imnkl"} << QDate(2017, 2, 28) << "luty";
    QTest::newRow("on from 31 January 2016")
        << QDate(2016, 1, 31) << QStringList{"Imnkl"} << QDate(2016, 2, 29) << "luty";
    QTest::newRow("back over the year's start")
        << QDate(2017, 1, 15) << QStringList{"Impkl"} << QDate(2016, 12, 15) << "grudzień";
    QTest::newRow("today again") << QDate(2017, 10, 11) << QStringList{"Imnkl", "Imnkl", "Imokl"} << QDate(2017, 10, 11)
                                 << "październik";
}

void TestMonthPicture::monthImages()
{
    QFETCH(QDate, today);
    QFETCH(QStringList, clicks);
    QFETCH(QDate, shown);
    QFETCH(QString, header);
    // The reminder lies on the day that should end up shown, so its text in the box proves that
    // the day's record was loaded after the last click.
    const int record = calendar::RemindersFile::recordNumber(shown.month(), shown.day());
    auto s = start(today, kalWith({{record, common::isoStamp(shown).toLatin1() + "1Tego dnia"}}));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    for (const QString &name : clicks)
        QTest::mouseClick(testsupport::control<QWidget>(f.form, name), Qt::LeftButton);
    QCOMPARE(f.shownDate(), shown);
    QCOMPARE(f.grid1->TextMatrix(0, 1), header);
    // One row for each day and one for the header, so 29 for February 2017 and 30 for February
    // 2016.
    QCOMPARE(f.grid1->Rows(), shown.daysInMonth() + 1);
    QCOMPARE(f.grid1->Row(), shown.day());
    // Column 1 holds the day's stored stamp, in year-month-day form whatever the locale.
    QCOMPARE(f.grid1->TextMatrix(shown.day(), 1), common::isoStamp(shown));
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Tego dnia"));
    QCOMPARE(f.LabelData->text(), dateLine(shown));
    QVERIFY(f.grid1->hasFocus());

    // Without a mouse: Tab to the next-month image and press Space.
    f.Imnkl->setFocus(Qt::TabFocusReason);
    // Space must do the same as a click on the image.
    QTest::keyClick(f.Imnkl, Qt::Key_Space);
    // addMonths keeps the day number when it exists, so 28 February 2017 goes to 28 March and not
    // to the month's last day.
    QCOMPARE(f.shownDate(), shown.addMonths(1));
}

// Supplies main with a QApplication and runs the slots in the order declared. The moc file below
// belongs to the class above and has to follow it.
QTEST_MAIN(TestMonthPicture)
#include "tst_monthpicture.moc"
