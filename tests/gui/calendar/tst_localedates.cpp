// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/SettingsFile.h"
#include "core/platform/Clock.h"
#include "gui/app/wexli.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/RichTextView.h"
#include "support/WindowSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <memory>

// The date texts as the user sees them (ctest runs this under pl_PL, en_US
// and C): the stored ones follow the system locale, the words of dates in
// the windows the interface language. Under Polish the texts are also spelt out.
namespace {

// Guards the checks against spelt-out Polish texts, which hold only when the program runs under
// that locale.
bool polishLocale()
{
    return QLocale::system().language() == QLocale::Polish;
}

// The day and month names of the interface a first start takes: the desktop's.
QLocale interfaceWords()
{
    // Any locale other than Polish, C included, gives the English words.
    return polishLocale() ? QLocale(QLocale::Polish) : QLocale(QLocale::English);
}

QString shortDate(const QDate &date)
{
    // This is the system's form, whatever the language of the interface, so it must not be swapped
    // for interfaceWords: under pl_PL it gives 31.07.2017 even when the windows are in English.
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

// One run of the program with its data folder. The folder is declared before the window, and
// members are destroyed in reverse, so the window goes while its folder still exists. The two raw
// pointers own nothing and stay null until openCalendar, so press, dateLine and selectedDate may
// be used only after it.
struct Program {
    testsupport::DataFolder data;
    std::unique_ptr<wexli> main;
    QWidget *calendar = nullptr;
    platform::DayGrid *grid = nullptr;

    // language: that of a settings file written first; -1 for none.
    bool start(const QDate &today, int language = -1)
    {
        // The clock and any settings file must be in place before startProgram, because the start
        // itself reads the language and stores the day's date.
        platform::Clock::setNow(QDateTime(today, QTime(12, 0)));
        if (language >= 0) {
            Module1::Settings s;
            s.language = qint16(language);
            // A date other than the day of the test, so today's date found in wexli.dat afterwards
            // can only have been written by the program.
            s.lastRunDate = QStringLiteral("01.01.2000");
            common::SettingsFile f;
            if (!f.open(data.file(QStringLiteral("wexli.dat")), nullptr) || !f.writeAll(s))
                return false;
        }
        main = testsupport::startProgram();
        return main != nullptr;
    }
    // The calendar is made when it is first shown.
    bool openCalendar()
    {
        testsupport::click(testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")));
        calendar = testsupport::control<QWidget>(main.get(), QStringLiteral("Form1"));
        grid = testsupport::control<platform::DayGrid>(calendar, QStringLiteral("grid1"));
        // Clicks and label widths need a window that is on the screen. On a timeout this is false
        // and the caller's QVERIFY stops the test.
        return QTest::qWaitForWindowExposed(calendar);
    }
    // Takes the object name of a picture used as a button, such as Imnkl for the next month or
    // Impkl for the one before.
    void press(const char *image)
    {
        QTest::mouseClick(testsupport::control<QWidget>(calendar, QLatin1String(image)), Qt::LeftButton);
    }
    QString dateLine() const { return testsupport::control<QLabel>(calendar, QStringLiteral("LabelData"))->text(); }
    QString selectedDate() const { return testsupport::control<QLabel>(calendar, QStringLiteral("Labeldat"))->text(); }
};

} // namespace

// Each test starts a fresh program on a fixed date, opens the calendar where it needs it and
// compares the shown or stored text with one built by QLocale. That alone would miss an error
// common to both sides, so Polish runs also compare with literal texts. Two sources are kept apart
// throughout: interfaceWords or a literal for names of days and months, shortDate for dates in
// figures.
class TestLocaleDates final : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and data row, so no fixed date leaks into the next one.
    void cleanup() { platform::Clock::setNow(QDateTime()); }
    void monthNamesOfTheDayList();
    void dateLine_data();
    void dateLine();
    void selectedDayInShortForm();
    void dateWordsFollowTheInterface_data();
    void dateWordsFollowTheInterface();
    void settingsDateOfTheStart_data();
    void settingsDateOfTheStart();
    void dateStampOfAClearedNote();
};

void TestLocaleDates::monthNamesOfTheDayList()
{
    Program p;
    // The 31st is chosen because the next month has no such day; the step forward must still land
    // in February.
    QVERIFY(p.start(QDate(2017, 1, 31)));
    QVERIFY(p.openCalendar());
    // The header stands alone, so it takes the standalone name: in Polish grudzień, where a full
    // date would have grudnia.
    const QLocale locale = interfaceWords();
    QCOMPARE(p.grid->TextMatrix(0, 1), locale.standaloneMonthName(1));
    p.press("Imnkl");
    QCOMPARE(p.grid->TextMatrix(0, 1), locale.standaloneMonthName(2));
    // The header and 28 days.
    QCOMPARE(p.grid->Rows(), 29);
    // Two steps back from February 2017 go through January to December 2016, over the start of the
    // year.
    p.press("Impkl");
    p.press("Impkl");
    QCOMPARE(p.grid->TextMatrix(0, 1), locale.standaloneMonthName(12));
    if (polishLocale())
        QCOMPARE(p.grid->TextMatrix(0, 1), QStringLiteral("grudzień"));
}

void TestLocaleDates::dateLine_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("polish");
    // The weekday is followed by two blanks in every expected text, and the month is in the form
    // that goes with a day number, sierpnia and not sierpień.
    QTest::newRow("Monday 7 August 2017") << QDate(2017, 8, 7) << "poniedziałek  7 sierpnia 2017";
    QTest::newRow("29 February 2016") << QDate(2016, 2, 29) << "poniedziałek  29 lutego 2016";
    QTest::newRow("Sunday 31 December 2017") << QDate(2017, 12, 31) << "niedziela  31 grudnia 2017";
    QTest::newRow("the longest Polish line") << QDate(2017, 10, 30) << "poniedziałek  30 października 2017";
    QTest::newRow("a long English line") << QDate(2017, 9, 27) << "środa  27 września 2017";
}

void TestLocaleDates::dateLine()
{
    QFETCH(QDate, date);
    QFETCH(QString, polish);
    Program p;
    QVERIFY(p.start(date));
    QVERIFY(p.openCalendar());
    // Weekday, two blanks, day, month as a date writes it, year.
    QCOMPARE(p.dateLine(), interfaceWords().toString(date, QStringLiteral("dddd  d MMMM yyyy")));
    // The text above was built with the same QLocale data the program can use; the literal also
    // fixes the words themselves.
    if (polishLocale())
        QCOMPARE(p.dateLine(), polish);
    // It fits its label whole, whatever the names.
    auto *label = testsupport::control<QLabel>(p.calendar, QStringLiteral("LabelData"));
    // Measured in the label's own font, as the width depends on the fonts of the machine.
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
}

void TestLocaleDates::selectedDayInShortForm()
{
    Program p;
    QVERIFY(p.start(QDate(2017, 7, 20)));
    QVERIFY(p.openCalendar());
    QCOMPARE(p.selectedDate(), shortDate(QDate(2017, 7, 20)));
    // A row of the list is a day of the shown month, in any short form.
    p.grid->scrollTo(p.grid->model()->index(30, 0));
    // The model has no header row, so its row 30 is the 31st.
    QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {},
                      p.grid->visualRect(p.grid->model()->index(30, 0)).center());
    QCOMPARE(p.selectedDate(), shortDate(QDate(2017, 7, 31)));
    QCOMPARE(p.dateLine(), interfaceWords().toString(QDate(2017, 7, 31), QStringLiteral("dddd  d MMMM yyyy")));
    if (polishLocale())
        QCOMPARE(p.selectedDate(), QStringLiteral("31.07.2017"));
}

// Each row begins in one language and also carries the texts of the other, because the test
// switches there and back. nextDayLine is in the first language again, as it is read after the
// second switch.
void TestLocaleDates::dateWordsFollowTheInterface_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("otherMonth");
    QTest::addColumn<QString>("otherLine");
    QTest::addColumn<QString>("nextDayLine");
    QTest::newRow("Polish interface") << 1 << QString::fromUtf8("grudzień")
                                      << QStringLiteral("czwartek  31 grudnia 2026") << QStringLiteral("December")
                                      << QStringLiteral("Thursday  31 December 2026")
                                      << QString::fromUtf8("piątek  1 stycznia 2027");
    QTest::newRow("English interface") << 0 << QStringLiteral("December")
                                       << QStringLiteral("Thursday  31 December 2026") << QString::fromUtf8("grudzień")
                                       << QStringLiteral("czwartek  31 grudnia 2026")
                                       << QStringLiteral("Friday  1 January 2027");
}

// Whatever the system locale, the calendar's words are those of the
// interface, and follow the flag; the stored short dates do not.
void TestLocaleDates::dateWordsFollowTheInterface()
{
    QFETCH(int, language);
    QFETCH(QString, month);
    QFETCH(QString, line);
    QFETCH(QString, otherMonth);
    QFETCH(QString, otherLine);
    QFETCH(QString, nextDayLine);
    // The last day of a year, so that one step to the right changes the day, the month and the
    // year at once.
    const QDate today(2026, 12, 31);
    Program p;
    QVERIFY(p.start(today, language));
    QVERIFY(p.openCalendar());
    QCOMPARE(p.grid->TextMatrix(0, 1), month);
    QCOMPARE(p.dateLine(), line);
    // The picture carries the same line as its accessible description, so a screen reader gets the
    // date in the language of the interface.
    QCOMPARE(testsupport::control<QWidget>(p.calendar, QStringLiteral("picMonth"))->accessibleDescription(), line);
    QCOMPARE(p.selectedDate(), shortDate(today));

    // The calendar stays open during the switch, so texts already on show must be rewritten, while
    // the short date keeps the system's form.
    QTest::mouseClick(testsupport::control<QCheckBox>(p.main.get(), QStringLiteral("jezyk")), Qt::LeftButton);
    QCOMPARE(p.grid->TextMatrix(0, 1), otherMonth);
    QCOMPARE(p.dateLine(), otherLine);
    QCOMPARE(p.selectedDate(), shortDate(today));
    // The list's month stays its own after a key move in the picture.
    auto *picture = testsupport::control<QWidget>(p.calendar, QStringLiteral("picMonth"));
    picture->setFocus();
    // The key moves the date to 1 January 2027 but leaves the list on December. The switch that
    // follows rewrites the header and must take the list's month for it; taken from the date, it
    // would read January.
    QTest::keyClick(picture, Qt::Key_Right);
    QTest::mouseClick(testsupport::control<QCheckBox>(p.main.get(), QStringLiteral("jezyk")), Qt::LeftButton);
    QCOMPARE(p.grid->TextMatrix(0, 1), month);
    QCOMPARE(p.dateLine(), nextDayLine);
    // mid counts from 0, so offset 39 is the fortieth byte. The field holds ten bytes, so a longer
    // short date is cut and a shorter one filled with blanks before the comparison.
    const QString stored =
        QString::fromLatin1(testsupport::readFile(p.data.file(QStringLiteral("wexli.dat"))).mid(39, 10));
    QCOMPARE(stored, shortDate(today).left(10).leftJustified(10, QLatin1Char(' ')));
}

void TestLocaleDates::settingsDateOfTheStart_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QByteArray>("polish");
    QTest::newRow("22 December 2026") << QDate(2026, 12, 22) << QByteArray("22.12.2026");
    // 1.02.2027 has nine characters, so one blank fills the field; without it the byte after the
    // date would be out of place.
    QTest::newRow("1 February 2027, padded") << QDate(2027, 2, 1) << QByteArray("1.02.2027 ");
}

void TestLocaleDates::settingsDateOfTheStart()
{
    QFETCH(QDate, today);
    QFETCH(QByteArray, polish);
    Program p;
    // No settings file is written beforehand, so the program must have created wexli.dat with the
    // date during this first start.
    QVERIFY(p.start(today));
    // Bytes 40 to 49: the short date, cut or padded with blanks to ten.
    const QByteArray stored = testsupport::readFile(p.data.file(QStringLiteral("wexli.dat"))).mid(39, 10);
    QCOMPARE(QString::fromLatin1(stored), shortDate(today).left(10).leftJustified(10, QLatin1Char(' ')));
    if (polishLocale())
        QCOMPARE(stored, polish);
}

void TestLocaleDates::dateStampOfAClearedNote()
{
    Program p;
    QVERIFY(p.start(QDate(2026, 12, 22)));
    testsupport::click(testsupport::control<QListWidget>(p.main.get(), QStringLiteral("List"), 3), 0);
    testsupport::click(testsupport::control<QPushButton>(p.main.get(), QStringLiteral("zapisztekst"), 1));
    // The whole text is compared, not its beginning: the note must hold the short date and one CR
    // LF with nothing before or after.
    const QString stamp = testsupport::control<platform::RichTextView>(p.main.get(), QStringLiteral("teksty"))->text();
    QCOMPARE(stamp, shortDate(QDate(2026, 12, 22)) + QStringLiteral("\r\n"));
    if (polishLocale())
        QCOMPARE(stamp, QStringLiteral("22.12.2026\r\n"));
}

// Supplies main with a QApplication; the moc file is included below because the Q_OBJECT class
// lives in this .cpp.
QTEST_MAIN(TestLocaleDates)
#include "tst_localedates.moc"
