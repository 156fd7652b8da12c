// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Clock.h"
#include "gui/app/wexli.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/RichTextView.h"
#include "support/WindowSupport.h"

#include <QLabel>
#include <QLocale>
#include <QTest>

#include <memory>

// The texts that follow the system locale, read as the user sees them and
// compared with what QLocale gives for the locale the run names (ctest runs
// this under pl_PL, en_US and C). Under Polish the texts are also spelt out.
namespace {

bool polishLocale()
{
    return QLocale::system().language() == QLocale::Polish;
}

QString shortDate(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

struct Program {
    testsupport::DataFolder data;
    std::unique_ptr<wexli> main;
    QWidget *calendar = nullptr;
    platform::DayGrid *grid = nullptr;

    bool start(const QDate &today)
    {
        platform::Clock::setNow(QDateTime(today, QTime(12, 0)));
        main = testsupport::startProgram();
        return main != nullptr;
    }
    // The calendar is made when it is first shown.
    bool openCalendar()
    {
        testsupport::click(testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")));
        calendar = testsupport::control<QWidget>(main.get(), QStringLiteral("Form1"));
        grid = testsupport::control<platform::DayGrid>(calendar, QStringLiteral("grid1"));
        return QTest::qWaitForWindowExposed(calendar);
    }
    void press(const char *image)
    {
        QTest::mouseClick(testsupport::control<QWidget>(calendar, QLatin1String(image)), Qt::LeftButton);
    }
    QString dateLine() const { return testsupport::control<QLabel>(calendar, QStringLiteral("LabelData"))->text(); }
    QString selectedDate() const { return testsupport::control<QLabel>(calendar, QStringLiteral("Labeldat"))->text(); }
};

} // namespace

class TestLocaleDates final : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { platform::Clock::setNow(QDateTime()); }
    void monthNamesOfTheDayList();
    void dateLine_data();
    void dateLine();
    void selectedDayInShortForm();
    void settingsDateOfTheStart_data();
    void settingsDateOfTheStart();
    void dateStampOfAClearedNote();
};

void TestLocaleDates::monthNamesOfTheDayList()
{
    Program p;
    QVERIFY(p.start(QDate(2017, 1, 31)));
    QVERIFY(p.openCalendar());
    const QLocale locale = QLocale::system();
    QCOMPARE(p.grid->TextMatrix(0, 1), locale.standaloneMonthName(1));
    p.press("Imnkl");
    QCOMPARE(p.grid->TextMatrix(0, 1), locale.standaloneMonthName(2));
    QCOMPARE(p.grid->Rows(), 29);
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
    QCOMPARE(p.dateLine(), QLocale::system().toString(date, QStringLiteral("dddd  d MMMM yyyy")));
    if (polishLocale())
        QCOMPARE(p.dateLine(), polish);
    // It fits its label whole, whatever the names.
    auto *label = testsupport::control<QLabel>(p.calendar, QStringLiteral("LabelData"));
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
    QTest::mouseClick(p.grid->viewport(), Qt::LeftButton, {},
                      p.grid->visualRect(p.grid->model()->index(30, 0)).center());
    QCOMPARE(p.selectedDate(), shortDate(QDate(2017, 7, 31)));
    QCOMPARE(p.dateLine(), QLocale::system().toString(QDate(2017, 7, 31), QStringLiteral("dddd  d MMMM yyyy")));
    if (polishLocale())
        QCOMPARE(p.selectedDate(), QStringLiteral("31.07.2017"));
}

void TestLocaleDates::settingsDateOfTheStart_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QByteArray>("polish");
    QTest::newRow("22 December 2026") << QDate(2026, 12, 22) << QByteArray("22.12.2026");
    QTest::newRow("1 February 2027, padded") << QDate(2027, 2, 1) << QByteArray("1.02.2027 ");
}

void TestLocaleDates::settingsDateOfTheStart()
{
    QFETCH(QDate, today);
    QFETCH(QByteArray, polish);
    Program p;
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
    const QString stamp = testsupport::control<platform::RichTextView>(p.main.get(), QStringLiteral("teksty"))->text();
    QCOMPARE(stamp, shortDate(QDate(2026, 12, 22)) + QStringLiteral("\r\n"));
    if (polishLocale())
        QCOMPARE(stamp, QStringLiteral("22.12.2026\r\n"));
}

QTEST_MAIN(TestLocaleDates)
#include "tst_localedates.moc"
