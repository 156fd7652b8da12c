// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/CalendarSupport.h"
#include "gui/calendar/MonthPicture.h"
#include "core/common/DateText.h"
#include "core/common/AppState.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>

using namespace calendartest;
using platform::MessageBox::Answer;

namespace {

// Rows and columns here count as TextMatrix does, with row 0 the header and column 0 the day
// number. The model holds neither, so both are lowered by one: row 15, column 1 is model index
// (14, 0). Row 0 gives no valid index, so the header can't be clicked through this helper. The
// point is in viewport coordinates and is right only for the current scroll position.
QPoint rowCentre(const platform::DayGrid *grid, int row, int col = 1)
{
    return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
}

// Scrolls the row into view and clicks it, as the user does.
void clickRow(platform::DayGrid *grid, int row)
{
    // Scrolling comes first because rowCentre measures the row where it lies now. A row out of
    // view would give a point outside the viewport, and the click would miss it.
    grid->scrollTo(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(grid, row));
}

// The row is clicked once before the double click, so the double click lands on a row that is
// already selected.
void doubleClickRow(platform::DayGrid *grid, int row)
{
    grid->scrollTo(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(grid, row));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(grid, row));
}

// One key press per character, any character (QTest::keyClicks takes ASCII only).
void typeKey(QWidget *w, const QString &character)
{
    // Key_unknown leaves the text as the only thing the widget can act on, so no key code is
    // needed for letters such as ż.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Sends text through key events rather than setPlainText, so whatever the box refuses on typing is
// refused here too. The text goes in at the cursor and replaces a selection; nothing is cleared
// first.
void type(const Calendar &f, const QString &text)
{
    f.TextKal->setFocus();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n')) {
            // A line break has to arrive as the Return key, since typeKey would send it as a
            // character with an unknown key.
            QTest::keyClick(f.TextKal, Qt::Key_Return);
        } else if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            // A character beyond the 16-bit range is two QChars and must go in one key press, or
            // the box would get two broken halves. The extra step of i skips the second half:
            // "ж€😀" is four QChars but three key presses.
            typeKey(f.TextKal, text.mid(i, 2));
            ++i;
        } else {
            typeKey(f.TextKal, QString(text[i]));
        }
    }
}

// A Ctrl shortcut as a keyboard sends it: its text is the control character.
void shortcut(QWidget *w, Qt::Key key)
{
    // Ctrl+A to Ctrl+Z carry the characters 1 to 26: Key_A gives 1 and Key_V gives 22. The sum
    // holds for letter keys only.
    QTest::sendKeyEvent(QTest::Click, w, key, QString(QChar(key - Qt::Key_A + 1)), Qt::ControlModifier);
}

void selectAll(const Calendar &f)
{
    f.TextKal->setFocus();
    shortcut(f.TextKal, Qt::Key_A);
}

void paste(const Calendar &f)
{
    f.TextKal->setFocus();
    shortcut(f.TextKal, Qt::Key_V);
}

void clearText(const Calendar &f)
{
    // With the whole text selected, one Delete empties the box, wherever the cursor was.
    selectAll(f);
    QTest::keyClick(f.TextKal, Qt::Key_Delete);
}

// Every slot from 1 January to 31 March holds a reminder with the alert on.
QByteArray firstQuarter()
{
    // Days run to 31 in February too, because the file has 31 slots for each month. That fills
    // records 1 to 93, among them 61 and 62 for 30 and 31 February, so a purge has to clear slots
    // that no real date reaches. The 1 straight after the date is the alert flag: record 1 starts
    // with 2017-01-011.
    QMap<int, QByteArray> texts;
    for (int month = 1; month <= 3; ++month)
        for (int day = 1; day <= 31; ++day)
            texts[calendar::RemindersFile::recordNumber(month, day)] = QStringLiteral("2017-%1-%2")
                                                                           .arg(month, 2, 10, QLatin1Char('0'))
                                                                           .arg(day, 2, 10, QLatin1Char('0'))
                                                                           .toLatin1()
                + "1dzień " + QByteArray::number(day);
    return kalWith(texts);
}

} // namespace

// The tests work the calendar through mouse and keys and then compare the places where a reminder
// shows up: the text box, the list, the reminder table in memory and the bytes of the file.
// Reminders are kept by month and day without the year, in record (month - 1) * 31 + day, so 5
// March is 2 * 31 + 5 = 67. A record takes 400 bytes: a two-byte length, then 398 bytes that begin
// with a ten-character date and a one-character alert flag, which leaves 387 for the text.
class TestDayList final : public QObject {
    Q_OBJECT
private slots:
    // The clock is reset once, after the last test, so within the run a test has to set the day it
    // needs before the program starts.
    void cleanupTestCase() { platform::Clock::setNow(QDateTime()); }
    void listShowsTheMonth();
    void save_data();
    void save();
    void saveUsesTodaysYear();
    void saveEmptyAndDelete();
    void textBoxTakesWhatCanBeStored();
    void pasteTakesWhatCanBeStored();
    void doubleClickTogglesTheAlert();
    void purge_data();
    void purge();
    void selectingARow();
    void headerRowKeepsTheDay();
    void failedWritesAreReported();
};

void TestDayList::listShowsTheMonth()
{
    auto s = start(QDate(2017, 2, 10), testsupport::readFile(testsupport::dataPath(QStringLiteral("kal-polish.dat"))));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    platform::DayGrid *g = f.grid1;
    // 28 days of February 2017 and the header row.
    QCOMPARE(g->Rows(), 29);
    QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("luty"));
    QCOMPARE(g->TextMatrix(0, 2), QStringLiteral("P"));
    for (int day = 1; day <= 28; ++day)
        QCOMPARE(g->TextMatrix(day, 0), QString::number(day));
    // The list shows the reminder's date stamp, not its text.
    QCOMPARE(g->TextMatrix(15, 1), QStringLiteral("2017-02-15"));
    QCOMPARE(g->TextMatrix(15, 2), QString()); // its alert is off
    QCOMPARE(g->TextMatrix(14, 1), QString());
    QCOMPARE(g->Row(), 10);

    // A month with a Polish reminder and its alert on.
    QTest::mouseClick(f.Impkl, Qt::LeftButton);
    QCOMPARE(g->Rows(), 32);
    QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("styczeń"));
    // The stamp is from 2016 although the month shown is January 2017: the slot is found by month
    // and day, and the stored year is shown as it is.
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("2016-01-01"));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("X"));
    QTest::mouseClick(f.picMonth, Qt::LeftButton, {}, QPoint(3, 3)); // no day there
    clickRow(g, 1);
    QCOMPARE(f.shownDate(), QDate(2017, 1, 1));
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Zażółć gęślą jaźń\nŻÓŁW"));
}

void TestDayList::save_data()
{
    QTest::addColumn<QString>("typed");
    // The whole expected content after the length: date, alert flag 1, then the text in
    // Windows-1250 with CR LF for a line break.
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("Dentysta") << "Dentysta" << QByteArray("2017-03-051Dentysta");
    // One byte for a letter: ż is BF, ó F3, ł B3 and ć E6, so six letters take six bytes.
    QTest::newRow("Polish letters") << "Zażółć" << QByteArray("2017-03-051Za\xbf\xf3\xb3\xe6");
    QTest::newRow("two lines") << "Dentysta\n9:30" << QByteArray("2017-03-051Dentysta\r\n9:30");
    // The longest text that fits: 10 for the date, 1 for the flag and 387 letters make 398.
    QTest::newRow("387 characters") << QString(387, QLatin1Char('d')) << "2017-03-051" + QByteArray(387, 'd');
}

void TestDayList::save()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    auto s = start(QDate(2017, 3, 5));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // The flag must be off beforehand, or the check after the save would prove nothing.
    QVERIFY(!s->state->alertShown);
    type(f, typed);
    QTest::mouseClick(f.Command1, Qt::LeftButton);

    const QString cell = s->state->ReminderTable.cell(3, 5);
    // Sizes can be compared although one side is text and the other bytes, because Windows-1250
    // has one byte for a character and the cell counts a line break as two.
    QCOMPARE(cell.size(), stored.size());
    QCOMPARE(recordOf(s->kal(), 67), record(stored));
    // 12 months of 31 slots make 372 records, and 372 * 400 = 148800. Writing record 67 must leave
    // the file at its full length.
    QCOMPARE(s->kal().size(), 148800);
    QCOMPARE(common::ReminderTable::dateStamp(cell), QStringLiteral("2017-03-05"));
    QCOMPARE(common::ReminderTable::notifyFlag(cell), QStringLiteral("1"));
    QCOMPARE(f.grid1->TextMatrix(5, 1), QStringLiteral("2017-03-05"));
    QCOMPARE(f.grid1->TextMatrix(5, 2), QStringLiteral("X"));
    QCOMPARE(f.grid1->Row(), 5);
    QCOMPARE(f.grid1->Col(), 1);
    QVERIFY(f.grid1->hasFocus());
    QCOMPARE(f.TextKal->toPlainText(), typed);
    QVERIFY(s->state->alertShown); // no pop-up for the rest of the day
    // Nothing else in the file changed.
    QCOMPARE(s->kal().left(66 * 400), QByteArray(66 * 400, '\0'));
    // With the 66 records before it and the one saved, these 305 make up the 372.
    QCOMPARE(s->kal().mid(67 * 400), QByteArray(305 * 400, '\0'));
}

void TestDayList::saveUsesTodaysYear()
{
    auto s = start(QDate(2017, 3, 5));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // Twelve steps forward lead to the same day a year later. The record is still 67, as the year
    // has no part in its number, while the stamp takes its year from the clock and stays 2017.
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(f.Imnkl, Qt::LeftButton);
    QCOMPARE(f.shownDate(), QDate(2018, 3, 5));
    type(f, QStringLiteral("Dentysta"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(s->state->ReminderTable.cell(3, 5), QStringLiteral("2017-03-051Dentysta"));
    QCOMPARE(recordOf(s->kal(), 67), record("2017-03-051Dentysta"));
}

void TestDayList::saveEmptyAndDelete()
{
    auto s = start(QDate(2017, 3, 5), kalWith({{67, "2017-03-051Dentysta"}, {68, "2017-03-061Fryzjer"}}));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // Saving an empty box clears the day but leaves the mark.
    clearText(f);
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QVERIFY(s->state->ReminderTable.cell(3, 5).isEmpty());
    QCOMPARE(recordOf(s->kal(), 67), clearedRecord());
    QCOMPARE(f.grid1->TextMatrix(5, 1), QString());
    QCOMPARE(f.grid1->TextMatrix(5, 2), QStringLiteral("X"));

    // Deleting clears both columns, the cell, the box, and writes 398 zero bytes.
    clickRow(f.grid1, 6);
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Fryzjer"));
    // Turned off again so that the check below shows what the delete does, whatever the save
    // before it did.
    s->state->alertShown = false;
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QVERIFY(s->state->ReminderTable.cell(3, 6).isEmpty());
    const QByteArray deleted = recordOf(s->kal(), 68);
    // The length stays in place over the zeros: bytes 8E 01, low byte first, are 0x018E = 398.
    QCOMPARE(deleted.left(2), QByteArray("\x8e\x01", 2));
    QCOMPARE(deleted.mid(2), QByteArray(398, '\0'));
    QCOMPARE(f.grid1->TextMatrix(6, 1), QString());
    QCOMPARE(f.grid1->TextMatrix(6, 2), QString());
    QVERIFY(f.TextKal->toPlainText().isEmpty());
    QVERIFY(s->state->alertShown);
    QCOMPARE(s->kal().size(), 148800);
}

void TestDayList::textBoxTakesWhatCanBeStored()
{
    auto s = start(QDate(2017, 3, 5));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // Characters Windows-1250 has no byte for are refused as they are typed.
    type(f, QStringLiteral("Łódź żółw"));
    // Of these three only the euro sign has a byte in Windows-1250, so it alone is kept. Refusing
    // one character must not stop those typed after it.
    type(f, QStringLiteral("ж€😀"));
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Łódź żółw€"));
    // So are they when an input method commits them.
    QInputMethodEvent composed;
    // Committed text comes without key presses, so a filter on keys alone would let the ж through.
    // The ę in the same commit is kept.
    composed.setCommitString(QStringLiteral("ęж"));
    QApplication::sendEvent(f.TextKal, &composed);
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Łódź żółw€ę"));

    // The limit counts a line break as the two characters stored.
    clearText(f);
    // 385 letters and one break counted as two make 387, the full box. Counted as one character,
    // the break would leave room for another that the record couldn't hold.
    type(f, QString(385, QLatin1Char('a')));
    QTest::keyClick(f.TextKal, Qt::Key_Return);
    QTest::keyClick(f.TextKal, Qt::Key_Return); // no room for a second
    // Ordinary letters are refused as well once the box is full.
    QTest::keyClicks(f.TextKal, QStringLiteral("bc"));
    QCOMPARE(f.TextKal->toPlainText(), QString(385, QLatin1Char('a')) + QStringLiteral("\n"));
    // Saved, it fills the record: 385 letters and CR LF after the stamp and flag.
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    // 11 + 385 + 2 = 398, so the text fills the record to its last byte.
    QCOMPARE(recordOf(s->kal(), 67), record("2017-03-051" + QByteArray(385, 'a') + "\r\n"));

    // With everything selected, a typed character replaces it though the box is full.
    selectAll(f);
    // The room has to be counted without the selected text, which the new character removes.
    // Counted against the full box, the x would be refused.
    QTest::keyClicks(f.TextKal, QStringLiteral("x"));
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("x"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(s->state->ReminderTable.cell(3, 5), QStringLiteral("2017-03-051x"));
}

void TestDayList::pasteTakesWhatCanBeStored()
{
    auto s = start(QDate(2017, 3, 5));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // Only the two characters that can't be stored drop out. The spaces on both sides of them
    // stay, hence the double spaces, and CR LF becomes a single break in the box.
    QGuiApplication::clipboard()->setText(QStringLiteral("Wizyta ж u 😀 dentysty\r\n9:30"));
    paste(f);
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Wizyta  u  dentysty\n9:30"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(recordOf(s->kal(), 67), record("2017-03-051Wizyta  u  dentysty\r\n9:30"));

    // A paste longer than the room left goes in as far as it fits.
    clearText(f);
    type(f, QString(380, QLatin1Char('a')));
    // 387 - 380 leaves room for seven, so 0123456 goes in and 789 is dropped. The paste is cut,
    // not refused as a whole.
    QGuiApplication::clipboard()->setText(QStringLiteral("0123456789"));
    paste(f);
    QCOMPARE(f.TextKal->toPlainText(), QString(380, QLatin1Char('a')) + QStringLiteral("0123456"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(recordOf(s->kal(), 67), record("2017-03-051" + QByteArray(380, 'a') + "0123456"));
}

void TestDayList::doubleClickTogglesTheAlert()
{
    // The 0 after the date is the alert flag, here off; the list shows that as an empty second
    // column.
    auto s = start(QDate(2017, 3, 5), kalWith({{67, "2017-03-050Dentysta"}}));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    QCOMPARE(f.grid1->TextMatrix(5, 2), QString());
    doubleClickRow(f.grid1, 5);
    QCOMPARE(f.grid1->TextMatrix(5, 2), QStringLiteral("X"));
    QCOMPARE(s->state->ReminderTable.cell(3, 5), QStringLiteral("2017-03-051Dentysta"));
    // The toggle goes to the file at once, without the save button.
    QCOMPARE(recordOf(s->kal(), 67), record("2017-03-051Dentysta"));
    // Unlike a save, switching the alert on leaves alertShown as it was.
    QVERIFY(!s->state->alertShown);

    doubleClickRow(f.grid1, 5);
    QCOMPARE(f.grid1->TextMatrix(5, 2), QString());
    QCOMPARE(s->state->ReminderTable.cell(3, 5), QStringLiteral("2017-03-050Dentysta"));
    QCOMPARE(recordOf(s->kal(), 67), record("2017-03-050Dentysta"));

    // From the keyboard: Enter on the row.
    f.grid1->setFocus();
    // Row 5 is still the current one after the double clicks, so Enter switches its alert from 0
    // back to 1.
    QTest::keyClick(f.grid1, Qt::Key_Return);
    QCOMPARE(recordOf(s->kal(), 67), record("2017-03-051Dentysta"));

    // A day without a reminder stays without one.
    doubleClickRow(f.grid1, 6);
    QCOMPARE(f.shownDate(), QDate(2017, 3, 6));
    QCOMPARE(f.grid1->TextMatrix(6, 2), QString());
    QVERIFY(s->state->ReminderTable.cell(3, 6).isEmpty());
    // Even the length bytes are zero, while a deleted record keeps 398 there: the double click
    // wrote nothing for this day.
    QCOMPARE(recordOf(s->kal(), 68), QByteArray(400, '\0'));
}

void TestDayList::purge_data()
{
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<qint16>("language");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("question");
    // The day before the selected one: 15 March is record 2 * 31 + 15 = 77, so clearing ends at 76
    // and the selected day keeps its reminder.
    QTest::addColumn<int>("clearedUpTo"); // last record cleared, 0 for none
    QTest::newRow("15 March") << QDate(2017, 3, 15) << qint16(1) << true << "wcześniejsze dane będą usunięte." << 76;
    QTest::newRow("15 March, English") << QDate(2017, 3, 15) << qint16(0) << true << "earlier datas will be removed."
                                       << 76;
    // Nothing comes before record 1, yet the question is still asked.
    QTest::newRow("1 January") << QDate(2017, 1, 1) << qint16(1) << true << "wcześniejsze dane będą usunięte." << 0;
    QTest::newRow("Cancel") << QDate(2017, 3, 15) << qint16(1) << false << "wcześniejsze dane będą usunięte." << 0;
}

void TestDayList::purge()
{
    QFETCH(QDate, selected);
    QFETCH(qint16, language);
    QFETCH(bool, ok);
    QFETCH(QString, question);
    QFETCH(int, clearedUpTo);
    const QByteArray before = firstQuarter();
    auto s = start(selected, before);
    // Set between start and the opening of the calendar, so the question comes in the language of
    // the row: 1 for Polish, 0 for English.
    s->state->settings.language = language;
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // Kept for comparison at the end: the purge leaves the selected day's text in the box.
    const QString text = f.TextKal->toPlainText();
    // The recorder must exist before the click, since it gives the answer that the purge waits
    // for.
    testsupport::MessageBoxRecorder boxes(ok ? Answer::Ok : Answer::Cancel);
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{question});
    QCOMPARE(boxes.buttons.value(0), platform::MessageBox::Buttons::OkCancel);

    const QByteArray after = s->kal();
    QCOMPARE(after.size(), before.size());
    // Walks all 372 records, not just the shown month, so a purge that goes too far or skips a
    // slot such as 31 February is found.
    for (int r = 1; r <= 372; ++r) {
        const int month = calendar::RemindersFile::monthOf(r);
        const int day = calendar::RemindersFile::dayOf(r);
        if (r <= clearedUpTo) {
            QCOMPARE(recordOf(after, r), clearedRecord());
            QVERIFY(s->state->ReminderTable.cell(month, day).isEmpty());
        } else {
            QCOMPARE(recordOf(after, r), recordOf(before, r));
        }
    }
    // For 15 March the rows 1 to 14 must be empty and 15 to 31 filled. When nothing was cleared,
    // firstKept is 1 and no row may be empty.
    const int firstKept = clearedUpTo ? selected.day() : 1;
    for (int row = 1; row <= selected.daysInMonth(); ++row) {
        QCOMPARE(f.grid1->TextMatrix(row, 1).isEmpty(), row < firstKept);
        QCOMPARE(f.grid1->TextMatrix(row, 2).isEmpty(), row < firstKept);
    }
    QCOMPARE(f.grid1->Row(), selected.day());
    QVERIFY(f.grid1->hasFocus());
    QCOMPARE(f.TextKal->toPlainText(), text);
    // A purge doesn't count as a save: alertShown stays off.
    QVERIFY(!s->state->alertShown);
}

void TestDayList::selectingARow()
{
    // July is the seventh month, so six full months come before it: 31 * 6 + 31 = record 217.
    auto s = start(QDate(2017, 7, 20), kalWith({{31 * 6 + 31, "2017-07-311Urlop"}}));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    clickRow(f.grid1, 31);
    QCOMPARE(f.shownDate(), QDate(2017, 7, 31));
    QCOMPARE(f.Labeldat->text(), common::shortDate(QDate(2017, 7, 31)));
    QCOMPARE(f.LabelData->text(), QStringLiteral("poniedziałek  31 lipca 2017"));
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Urlop"));
    // The picture's outline went along: 31 July 2017 is a Monday of row 5.
    const QImage image = f.picMonth->grab().toImage();
    const QPoint origin = f.picMonth->contentsRect().topLeft();
    const double px = platform::Twips::perPixelX();
    const double py = platform::Twips::perPixelY();
    // Weeks start on Monday and row and column count from 0. 1 July 2017 is a Saturday, cell 5, so
    // the 31st is cell 35: row 5, column 0. Half a cell across and five cells down is the middle
    // of its top edge, where the outline is white. Cell sizes are in twips and are divided by the
    // twips in a pixel.
    QCOMPARE(image.pixelColor(origin + QPoint(qRound(f.cellWidth() / px / 2), qRound(5 * f.cellHeight() / py))),
             QColor(255, 255, 255));

    // The day number in the header column picks the day as well.
    QHeaderView *days = f.grid1->verticalHeader();
    // Header sections count from 0, so section 2 is day 3. The list was last scrolled to row 31,
    // so this row has to be brought back into view before its position is measured.
    f.grid1->scrollTo(f.grid1->model()->index(2, 0));
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                      QPoint(days->width() / 2, days->sectionViewportPosition(2) + days->sectionSize(2) / 2));
    QCOMPARE(f.shownDate(), QDate(2017, 7, 3));
}

void TestDayList::headerRowKeepsTheDay()
{
    auto s = start(QDate(2017, 7, 20), kalWith({{31 * 6 + 20, "2017-07-201Dentysta"}}));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // A click on the header row, the month's name, picks no day.
    QHeaderView *header = f.grid1->horizontalHeader();
    // Section 0 of the horizontal header is TextMatrix column 1, the one with the month's name.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2));
    QCOMPARE(f.grid1->Row(), 20);
    QCOMPARE(f.shownDate(), QDate(2017, 7, 20));
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Dentysta"));
    // A row past the shown month's last day keeps it too (the list may show
    // a longer month after a key move).
    f.picMonth->setFocus();
    // Two months on from July is September, which has 30 days. Row 31 then stands for no date and
    // must not roll over into 1 October, while row 30 is still good.
    QTest::keyClick(f.picMonth, Qt::Key_PageDown);
    QTest::keyClick(f.picMonth, Qt::Key_PageDown);
    QCOMPARE(f.shownDate(), QDate(2017, 9, 20));
    clickRow(f.grid1, 31);
    QCOMPARE(f.shownDate(), QDate(2017, 9, 20));
    clickRow(f.grid1, 30);
    QCOMPARE(f.shownDate(), QDate(2017, 9, 30));
}

void TestDayList::failedWritesAreReported()
{
    // The session is put together by hand because the folder has to be in place, and the clock
    // set, before the program starts.
    auto s = std::make_unique<Session>();
    // A folder where the file should be: it can be neither read nor written.
    QVERIFY(QDir().mkpath(s->kalPath()));
    platform::Clock::setNow(QDateTime(QDate(2017, 3, 15), QTime(12, 0)));
    s->main = testsupport::startProgram(*s->state);
    QVERIFY(s->main);
    s->form = calendarWindow();
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    // The folder must still be there once the program is up, or the writes below might succeed.
    QVERIFY(QFileInfo(s->kalPath()).isDir());

    testsupport::MessageBoxRecorder boxes;
    type(f, QStringLiteral("Dentysta"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(
        boxes.texts,
        QStringList{QStringLiteral("Nie można zapisać przypomnienia w pliku %1. Przypomnienie pozostaje w oknie do "
                                   "końca działania programu; sprawdź, czy plik i jego folder można "
                                   "zapisywać, i zapisz je ponownie.")
                        .arg(s->kalPath())});
    // What was typed stays, in the box, the table and the list, for this run.
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Dentysta"));
    QCOMPARE(s->state->ReminderTable.cell(3, 15), QStringLiteral("2017-03-151Dentysta"));
    QCOMPARE(f.grid1->TextMatrix(15, 1), QStringLiteral("2017-03-15"));

    // The purge stops at its first write: nothing is cleared. The 1st gets
    // a reminder of this run first.
    clickRow(f.grid1, 1);
    type(f, QStringLiteral("Pierwszy"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(s->state->ReminderTable.cell(3, 1), QStringLiteral("2017-03-011Pierwszy"));
    QCOMPARE(f.grid1->TextMatrix(1, 1), QStringLiteral("2017-03-01"));
    clickRow(f.grid1, 15);
    QCOMPARE(f.shownDate(), QDate(2017, 3, 15));
    // The failed saves above left their messages in the recorder, and the count below is to cover
    // the purge alone.
    boxes.texts.clear();
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    // The question and one more message. A purge that went on after a failed write could report
    // each of the records before 15 March, 76 in all.
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.value(0), QStringLiteral("wcześniejsze dane będą usunięte."));
    // The write comes before the clearing: as it failed, the table and the list keep the reminder.
    QCOMPARE(s->state->ReminderTable.cell(3, 1), QStringLiteral("2017-03-011Pierwszy"));
    QCOMPARE(f.grid1->TextMatrix(1, 1), QStringLiteral("2017-03-01"));
    QVERIFY(QFileInfo(s->kalPath()).isDir());
}

QTEST_MAIN(TestDayList)
#include "tst_daylist.moc"
