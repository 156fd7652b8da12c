// SPDX-License-Identifier: GPL-3.0-or-later
// "co roku": a reminder marked in the calendar comes back on its month and
// day every year, is marked in the day list and the month picture, lives in
// yearly.dat (kal.dat keeps its bytes), and a lost marks file costs only
// the marks.
#include "gui/calendar/CalendarSupport.h"
#include "core/calendar/MonthGeometry.h"
#include "core/calendar/RemindersFile.h"
#include "core/calendar/YearlyMarks.h"
#include "core/platform/Clock.h"
#include "gui/platform/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>

using namespace calendartest;
using namespace testsupport;
namespace geometry = calendar::MonthGeometry;

namespace {

// markPixels compares this colour exactly, so it must equal the one the month picture paints a
// yearly mark with; one step off in any channel and every count would be 0.
const QColor markColour(0, 0, 128);
// The first line of yearly.dat. The expected files below are this line followed by one MM-dd line
// for each mark, so 15 March adds 03-15; with no mark left the header stands alone.
const QByteArray marksHeader = "wexli yearly marks 1\n";

// Here row is the day, counted as in TextMatrix with the header as 0. The model has no header row,
// so day 15 is model row 14, and row must be at least 1 for the index to be valid.
void clickRow(platform::DayGrid *grid, int row)
{
    // visualRect is in viewport coordinates, so a row scrolled out of view would put the click
    // outside the viewport. The scroll has to come first.
    grid->scrollTo(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row - 1, 0)).center());
}

// Unlike clickRow this does not scroll, so the row must be in view already, for instance after a
// clickRow on the same day.
void doubleClickRow(platform::DayGrid *grid, int row)
{
    // The point is worked out once, so both events land on the same spot even if the first click
    // changes the list.
    const QPoint at = grid->visualRect(grid->model()->index(row - 1, 0)).center();
    // A user's double click reaches the widget as a plain click first, so that click is sent too.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

QCheckBox *everyYear(const Calendar &f)
{
    // The box is found by its object name on each call, so the form in f must be that of the run
    // being tested.
    return control<QCheckBox>(f.form, QStringLiteral("everyYear"));
}

// A click on the box itself, where the user ticks it.
void tick(QCheckBox *box)
{
    // A check box answers to clicks on its indicator and text, not on the blank space after them,
    // so the centre of a wide box could miss. Half the height from the left edge hits the
    // indicator: a box 16 pixels high is clicked at (8, 8).
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// Picks a day of the shown month, writes its reminder and saves it.
void save(const Calendar &f, int day, const QString &text, bool yearly)
{
    // The day is picked before anything is typed, because picking a row fills the text box and the
    // every-year box from what is stored for that day.
    clickRow(f.grid1, day);
    f.TextKal->setFocus();
    // With the old text selected, typing replaces it instead of adding to it.
    f.TextKal->selectAll();
    QTest::keyClicks(f.TextKal, text);
    // A click toggles, so the box is clicked only when its state differs from the wanted one.
    if (everyYear(f)->isChecked() != yearly)
        tick(everyYear(f));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
}

// The pixels of the mark colour in a day's cell of the month picture.
int markPixels(const Calendar &f, const QDate &day)
{
    // The canvas is read here, not a grab of the widget, so no frame offset is added to the cell
    // below.
    const QImage image = f.picMonth->canvas();
    // The month decides the offset and the day its cell: 15 March 2026 is a Sunday with two
    // Mondays before it in the month, which gives column 6 and row 2, and the 16th opens row 3 at
    // column 0.
    const int w = geometry::weekdayOffset(day);
    const QRect cell(qRound(geometry::column(w, day.day()) * f.cellWidth() / platform::Twips::perPixelX()),
                     qRound(geometry::row(w, day.day()) * f.cellHeight() / platform::Twips::perPixelY()),
                     qRound(f.cellWidth() / platform::Twips::perPixelX()),
                     qRound(f.cellHeight() / platform::Twips::perPixelY()));
    int n = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixelColor(x, y) == markColour)
                ++n;
    return n;
}

// Fires Timer2 by hand instead of waiting for its interval, then returns the popup on show, or
// null if there is none. The timeout signal of a QTimer is private to it, but invokeMethod can
// still emit it by name.
QWidget *popupAfterTick(const Session &s)
{
    QMetaObject::invokeMethod(control<QTimer>(s.main.get(), QStringLiteral("Timer2")), "timeout");
    return shownPopup();
}

QString popupText(const QWidget *p)
{
    return control<QPlainTextEdit>(p, QStringLiteral("Text1"))->toPlainText();
}

// Ends the running program and starts it again on the same data with the clock at 8:00 of the
// given day. The clock changes between the two, so the old run closes on its own date and the new
// one starts on the new date.
bool restartOn(Session &s, const QDate &day)
{
    control<QAction>(s.main.get(), QStringLiteral("mnuExit"))->trigger();
    platform::Clock::setNow(QDateTime(day, QTime(8, 0)));
    if (!s.restart())
        return false;
    // A restarted program has its timer running; it is stopped so that a popup can come only from
    // popupAfterTick.
    control<QTimer>(s.main.get(), QStringLiteral("Timer2"))->stop();
    return true;
}

} // namespace

// Each test runs the whole program on a data folder of its own, with the clock set by hand, and
// works the calendar by clicks and keys. The results are read where the user sees them (the box,
// column 2 of the day list, the month picture, popups) and again in the bytes of yearly.dat and
// kal.dat, since a mark must show in the former without altering the latter.
class TestEveryYear final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, failed ones included, so a date set in one test
    // does not reach the next.
    void cleanup() { platform::Clock::setNow({}); }

    void controlInTheFreeStrip()
    {
        // Both languages are tried because the words differ in length and both must leave the box
        // in its place. The setting is made before the calendar opens, so the box is already in
        // that language when it is read.
        for (const qint16 language : {qint16(1), qint16(0)}) {
            auto s = start(QDate(2026, 3, 10));
            s->state->settings.language = language;
            QVERIFY(s->showCalendar());
            const Calendar f = s->calendar();
            QCheckBox *box = everyYear(f);
            // Left, top, width and height are in twips; at 15 twips to the pixel the left edge
            // 2730 falls on pixel 182.
            QCOMPARE(box->geometry(), platform::Twips::toPixels(2730, 2835, 2180, 250));
            QVERIFY(box->isVisible());
            QCOMPARE(box->text(), language == 1 ? QStringLiteral("co roku") : QStringLiteral("every year"));
            // No control of the window lies under it.
            const auto children = f.form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
            // Only direct children are compared, because geometry() is relative to the parent; the
            // rectangle of a deeper widget would be in other coordinates.
            for (QWidget *w : children)
                if (w != box && w->isVisible())
                    QVERIFY2(!w->geometry().intersects(box->geometry()), qPrintable(w->objectName()));
        }
    }

    // Saved once in 2026: it pops up in 2027 (the clock running on), 2028
    // and 2029 (restarts), while kal.dat keeps the bytes the save wrote.
    void comesBackForThreeYears()
    {
        // Made before the program starts, so that boxes raised during the start are recorded as
        // well; the last line of the test requires that there were none.
        MessageBoxRecorder boxes;
        auto s = start(QDate(2026, 3, 10));
        QVERIFY(s->showCalendar());
        control<QTimer>(s->main.get(), QStringLiteral("Timer2"))->stop();
        Calendar f = s->calendar();
        save(f, 15, QStringLiteral("urodziny Ani"), true);
        // The neighbouring day is saved without the mark and serves as the counter-example in
        // every check that follows.
        save(f, 16, QStringLiteral("raz tylko"), false);
        QCOMPARE(f.grid1->TextMatrix(15, 2), QStringLiteral("\u21bb"));
        QCOMPARE(f.grid1->TextMatrix(16, 2), QStringLiteral("X"));
        QVERIFY(markPixels(f, QDate(2026, 3, 15)) > 0);
        QCOMPARE(markPixels(f, QDate(2026, 3, 16)), 0);
        QCOMPARE(readFile(s->data.file(QStringLiteral("yearly.dat"))), marksHeader + "03-15\n");
        // Taken after both saves, as the state the file must keep for all the later years. Records
        // are numbered 31 to a month whatever its length, so 15 March is 31 * 2 + 15 = 77.
        const QByteArray kal = s->kal();
        // The record is the design's own: stamp, flag, text, zeros.
        QCOMPARE(recordOf(kal, 31 * 2 + 15), record("2026-03-151urodziny Ani"));

        // The stored stamp still reads 2026-03-15, so only the mark can bring the text up in
        // another year.
        platform::Clock::setNow(QDateTime(QDate(2027, 3, 15), QTime(8, 0)));
        QWidget *p = popupAfterTick(*s);
        QVERIFY(p);
        QCOMPARE(popupText(p), QStringLiteral("urodziny Ani"));

        for (int year : {2028, 2029}) {
            QVERIFY(restartOn(*s, QDate(year, 3, 15)));
            p = popupAfterTick(*s);
            QVERIFY2(p, qPrintable(QString::number(year)));
            QCOMPARE(popupText(p), QStringLiteral("urodziny Ani"));
            // The 16th has a reminder too, but it is stamped 2026 and unmarked; a popup here would
            // mean that the year of plain reminders is ignored.
            QVERIFY(restartOn(*s, QDate(year, 3, 16)));
            QVERIFY(!popupAfterTick(*s));
            QCOMPARE(s->kal(), kal);
        }
        // The last restart was on 16 March 2029, so the list shows March and rows 15 and 16 are
        // the two saved days. The controls are read again, as f dates from before the restarts.
        QVERIFY(s->showCalendar());
        f = s->calendar();
        clickRow(f.grid1, 15);
        QVERIFY(everyYear(f)->isChecked());
        clickRow(f.grid1, 16);
        QVERIFY(!everyYear(f)->isChecked());
        QVERIFY(boxes.texts.isEmpty());
    }

    // On a stored reminder the box takes effect at once, both ways; a
    // cleared day keeps no mark.
    void markFollowsTheBoxAndTheDelete_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("usuń") << "Command3";
        QTest::newRow("usuń <<") << "Command4";
    }
    void markFollowsTheBoxAndTheDelete()
    {
        QFETCH(QString, clear);
        MessageBoxRecorder boxes;
        // The reminder is on disk before the start and has no yearly.dat beside it, so it begins
        // as a plain one: a ten-character stamp, the flag 1, then the text.
        auto s = start(QDate(2026, 3, 10), kalWith({{31 * 2 + 15, "2026-03-151rocznica"}}));
        QVERIFY(s->showCalendar());
        const Calendar f = s->calendar();
        clickRow(f.grid1, 15);
        QVERIFY(!everyYear(f)->isChecked());
        tick(everyYear(f));
        QCOMPARE(readFile(s->data.file(QStringLiteral("yearly.dat"))), marksHeader + "03-15\n");
        QCOMPARE(f.grid1->TextMatrix(15, 2), QStringLiteral("\u21bb"));
        // The alert switches off and on as ever; the mark stays.
        doubleClickRow(f.grid1, 15);
        QCOMPARE(f.grid1->TextMatrix(15, 2), QString());
        // The flag is the eleventh character. The double click turns it from 1 to 0 and the next
        // one turns it back, while the stamp and the text stay as they were.
        QCOMPARE(s->state->ReminderTable.cell(3, 15), QStringLiteral("2026-03-150rocznica"));
        doubleClickRow(f.grid1, 15);
        QCOMPARE(f.grid1->TextMatrix(15, 2), QStringLiteral("\u21bb"));
        QCOMPARE(s->state->ReminderTable.cell(3, 15), QStringLiteral("2026-03-151rocznica"));
        QVERIFY(everyYear(f)->isChecked());
        tick(everyYear(f));
        QCOMPARE(readFile(s->data.file(QStringLiteral("yearly.dat"))), marksHeader);
        QCOMPARE(f.grid1->TextMatrix(15, 2), QStringLiteral("X"));
        // Unticking has just emptied the marks file, so the mark is set again to give the clearing
        // below something to remove.
        tick(everyYear(f));

        // Command4 is pressed with day 20 picked and still clears day 15, so here the mark must go
        // with a day that is not the picked one. Command3 is pressed on day 15 itself.
        if (clear == QLatin1String("Command4"))
            clickRow(f.grid1, 20);
        QTest::mouseClick(control<QPushButton>(f.form, clear), Qt::LeftButton);
        QCOMPARE(readFile(s->data.file(QStringLiteral("yearly.dat"))), marksHeader);
        QCOMPARE(recordOf(s->kal(), 31 * 2 + 15), clearedRecord());
        clickRow(f.grid1, 15);
        QVERIFY(!everyYear(f)->isChecked());
        QCOMPARE(markPixels(f, QDate(2026, 3, 15)), 0);
    }

    // A marks file that cannot be used loses the marks alone, and says so.
    void lostMarksKeepTheReminders_data()
    {
        QTest::addColumn<QByteArray>("marks"); // empty: a folder in its place
        QTest::addColumn<QString>("message");
        // The length is given because the text begins with a zero byte. Without it the array would
        // end there and be empty, which in this table stands for a folder.
        QTest::newRow("garbage") << QByteArray("\x00\x01 not marks", 12) << QStringLiteral("uszkodzony");
        QTest::newRow("cut in a line") << (marksHeader + "03-15\n04-0") << QStringLiteral("uszkodzony");
        QTest::newRow("not a file") << QByteArray() << QStringLiteral("Nie można odczytać");
    }
    void lostMarksKeepTheReminders()
    {
        QFETCH(QByteArray, marks);
        QFETCH(QString, message);
        MessageBoxRecorder boxes;
        testsupport::DataFolder *data = nullptr;
        // The session is put together by hand because yearly.dat and kal.dat must be in the folder
        // before the program starts.
        auto s = std::make_unique<Session>();
        data = &s->data;
        const QString path = data->file(QStringLiteral("yearly.dat"));
        // Opening a folder as a file fails for any user, even one whom file permissions would not
        // stop.
        if (marks.isEmpty())
            QVERIFY(QDir().mkdir(path));
        else
            writeFile(path, marks);
        // One reminder is years old and one is for the day of the test, so the popup below must be
        // the second, while both must still be in the table.
        const QByteArray kal = kalWith({{31 * 2 + 15, "2019-03-151rocznica"}, {31 * 2 + 16, "2026-03-161dzisiaj"}});
        writeFile(s->kalPath(), kal);
        platform::Clock::setNow(QDateTime(QDate(2026, 3, 16), QTime(12, 0)));
        s->main = testsupport::startProgram(*s->state);
        QVERIFY(s->main);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(message), qPrintable(boxes.texts.first()));
        QVERIFY(boxes.texts.first().contains(path));
        QCOMPARE(s->state->ReminderTable.cell(3, 15), QStringLiteral("2019-03-151rocznica"));
        QCOMPARE(s->state->ReminderTable.cell(3, 16), QStringLiteral("2026-03-161dzisiaj"));
        QWidget *p = popupAfterTick(*s);
        QVERIFY(p);
        QCOMPARE(popupText(p), QStringLiteral("dzisiaj"));
        QCOMPARE(s->kal(), kal);
    }

    // A mark that cannot reach its file is said; the mark holds for the run
    // and kal.dat is untouched.
    void markThatCannotBeSavedIsSaid()
    {
        MessageBoxRecorder boxes;
        auto s = std::make_unique<Session>();
        const QString path = s->data.file(QStringLiteral("yearly.dat"));
        QVERIFY(QDir().mkdir(path));
        const QByteArray kal = kalWith({{31 * 2 + 15, "2026-03-151rocznica"}});
        writeFile(s->kalPath(), kal);
        platform::Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        s->main = testsupport::startProgram(*s->state);
        QVERIFY(s->main);
        // This first box comes from the start, which cannot read the folder either; the tick then
        // has to add exactly one more.
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(s->showCalendar());
        const Calendar f = s->calendar();
        clickRow(f.grid1, 15);
        tick(everyYear(f));
        QCOMPARE(boxes.texts.size(), 2);
        QVERIFY2(boxes.texts.last().contains(QStringLiteral("Nie można zapisać")), qPrintable(boxes.texts.last()));
        QVERIFY(boxes.texts.last().contains(path));
        QVERIFY(everyYear(f)->isChecked());
        QCOMPARE(f.grid1->TextMatrix(15, 2), QStringLiteral("\u21bb"));
        QCOMPARE(s->kal(), kal);
        // The failed save must not have removed the folder to make room for its file.
        QVERIFY(QFileInfo(path).isDir());
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the private slots. The class has
// Q_OBJECT inside a .cpp file, so the moc file has to be included after it.
QTEST_MAIN(TestEveryYear)
#include "tst_everyyear.moc"
