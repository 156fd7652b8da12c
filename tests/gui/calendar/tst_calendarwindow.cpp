// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/CalendarSupport.h"
#include "gui/calendar/MonthPicture.h"
#include "core/common/AppState.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/RichTextView.h"
#include "gui/platform/Twips.h"

#include <QAccessible>
#include <QAction>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QtEndian>

using namespace calendartest;
using platform::Twips::toPixelsX;
using platform::Twips::toPixelsY;

namespace {

// Reads a 32-bit number at a 1-based position: position 20 covers the bytes with index 19 to 22.
// The file must hold at least position + 3 bytes, as nothing is checked here.
qint32 at(const QByteArray &file, int position)
{
    return qFromLittleEndian<qint32>(file.constData() + position - 1);
}

// Which bytes differ between two files of the same length, as 1-based positions.
QList<int> changedPositions(const QByteArray &a, const QByteArray &b)
{
    // The loop stops at the shorter length and ignores the rest, so callers have to compare the
    // sizes themselves first.
    QList<int> out;
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            out << i + 1;
    return out;
}

// Turns a place in twips into the pixels that move() and pos() use: at 96 dpi, 1500 and 900 twips
// give 100 and 60.
QPoint pixels(int left, int top)
{
    return QPoint(toPixelsX(left), toPixelsY(top));
}

} // namespace

// Drives the calendar window inside the running program and checks its layout, the reminders it
// shows and saves, and the place it remembers. Most tests call start() with a day of their own,
// open the window through the Session, and then compare the widgets, the settings in memory and
// the bytes of kal.dat or wexli.dat. Each start uses a fresh data folder, so no test depends on
// what another one wrote.
class TestCalendarWindow final : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row; the test then sets its own day, so no date
    // is carried over from the one before.
    void init() { platform::Clock::setNow(QDateTime()); }
    void cleanupTestCase() { platform::Clock::setNow(QDateTime()); }
    void controls_data();
    void controls();
    void looks();
    void everyControlHasAName();
    void loadShowsToday();
    void missingFileIsCreated();
    void damagedFileAtStart_data();
    void damagedFileAtStart();
    void dateLine_data();
    void dateLine();
    void firstPlaceIsTopLeft();
    void closingWritesOnlyThePlace();
    void przypomKeepsThePlaceInMemory();
    void activationReturnsToTheStoredPlace();
    void placeOffEveryScreenIsBroughtBack();
    void unloadOfAnUnshownWindowKeepsThePlace();
};

void TestCalendarWindow::controls_data()
{
    // Left, top, width and height in twips, relative to the window's inner area. Labeldat has no
    // row because it stays hidden, and controls() expects every listed control to be visible.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("grid1") << "grid1" << QRect(105, 105, 2520, 3855);
    QTest::newRow("Impkl") << "Impkl" << QRect(3150, 105, 180, 225);
    QTest::newRow("Imokl") << "Imokl" << QRect(3720, 105, 195, 195);
    QTest::newRow("Imnkl") << "Imnkl" << QRect(4305, 105, 180, 225);
    QTest::newRow("picMonth") << "picMonth" << QRect(2730, 420, 2175, 1335);
    QTest::newRow("LabelData") << "LabelData" << QRect(2730, 1890, 2190, 195);
    QTest::newRow("Command1") << "Command1" << QRect(2730, 2205, 2180, 250);
    QTest::newRow("Command3") << "Command3" << QRect(2730, 2520, 960, 250);
    QTest::newRow("Command4") << "Command4" << QRect(3940, 2520, 960, 250);
    QTest::newRow("Label2") << "Label2" << QRect(840, 3990, 3270, 330);
    QTest::newRow("TextKal") << "TextKal" << QRect(60, 4200, 4845, 1590);
}

void TestCalendarWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    auto s = start(QDate(2017, 8, 7));
    QVERIFY(s->showCalendar());
    auto *w = s->window()->findChild<QWidget *>(name);
    QVERIFY(w);
    // The expected rectangle goes through the program's own twips conversion, so the check holds
    // at other resolutions than 96 dpi too.
    QCOMPARE(w->geometry(), platform::Twips::toPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    QVERIFY(w->isVisible());
    // Everything fits the window's inner area of 4980 x 5865 twips.
    QCOMPARE(s->window()->size(), QSize(toPixelsX(4980), toPixelsY(5865)));
    QVERIFY(s->window()->rect().contains(w->geometry()));
}

void TestCalendarWindow::looks()
{
    auto s = start(QDate(2017, 8, 8));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    QCOMPARE(f.form->palette().color(QPalette::Window), QColor(255, 192, 128));
    QCOMPARE(f.form->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(f.picMonth->backColor(), QColor(255, 128, 0));
    QCOMPARE(f.LabelData->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(f.Label2->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(f.TextKal->palette().color(QPalette::Text), QColor(0, 0, 128));
    QVERIFY(f.LabelData->alignment() & Qt::AlignHCenter);
    QVERIFY(f.Label2->alignment() & Qt::AlignHCenter);

    // A bold sans-serif for the numbers, a serif of the same size for the date line.
    const QFontInfo numbers(f.picMonth->font());
    const QFontInfo dateLine(f.LabelData->font());
    QVERIFY(numbers.bold());
    QVERIFY(!dateLine.bold());
    QCOMPARE(f.picMonth->font().pointSizeF(), 8.25);
    QCOMPARE(f.LabelData->font().pointSizeF(), 8.25);
    // A family passes without "Serif" in its name, or with "Sans" beside it: "DejaVu Sans" and
    // "Microsoft Sans Serif" pass, "DejaVu Serif" does not.
    QVERIFY2(!numbers.family().contains(QLatin1String("Serif")) || numbers.family().contains(QLatin1String("Sans")),
             qPrintable(numbers.family()));
    QVERIFY2(dateLine.family().contains(QLatin1String("Serif"))
                 || dateLine.family() == QLatin1String("Times New Roman"),
             qPrintable(dateLine.family()));

    QCOMPARE(f.grid1->toolTip(), QStringLiteral("P - powiadomienie"));
    QCOMPARE(f.Command1->text(), QStringLiteral("zapisz"));
    QCOMPARE(f.Command3->text(), QStringLiteral("usuń"));
    QCOMPARE(f.Command4->text(), QStringLiteral("usuń <<"));
    QCOMPARE(f.Command4->toolTip(), QStringLiteral("Usuń wcześniejsze."));
    QVERIFY(!f.Labeldat->isVisible());
    QVERIFY(!(f.form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(f.form->minimumSize(), f.form->maximumSize());
    // The timer has to repeat: a single shot would check for alerts once and then stop.
    QVERIFY(!f.Timer2->isSingleShot());
    QCOMPARE(f.Timer2->interval(), 1000);

    // Drawn pictures and a cursor of the calendar's own.
    for (QWidget *w : QList<QWidget *>{f.Impkl, f.Imokl, f.Imnkl, f.picMonth}) {
        QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
        QVERIFY(!w->cursor().pixmap().isNull());
    }
    // A centre pixel that differs from the window's background shows that something is really
    // drawn on the button.
    for (QWidget *w : {f.Impkl, f.Imokl, f.Imnkl}) {
        const QImage picture = w->grab().toImage();
        QVERIFY(picture.pixelColor(picture.width() / 2, picture.height() / 2)
                != f.form->palette().color(QPalette::Window));
    }
    QVERIFY(f.Impkl->grab().toImage() != f.Imnkl->grab().toImage());
}

void TestCalendarWindow::everyControlHasAName()
{
    for (const qint16 language : {qint16(1), qint16(0)}) {
        auto s = start(QDate(2017, 8, 7));
        // Set after start-up but before showCalendar(), because the calendar takes its names when
        // it is made, on first showing.
        s->state->settings.language = language;
        QVERIFY(s->showCalendar());
        QVERIFY(!QAccessible::queryAccessibleInterface(s->window())->text(QAccessible::Name).isEmpty());
        const auto children = s->window()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        // Keeps the loop from passing on a nearly empty list, should the controls stop being
        // direct children of the window.
        QVERIFY(children.size() >= 11);
        for (QWidget *w : children) {
            // Hidden controls such as Labeldat are not presented to the user and need no name.
            if (!w->isVisibleTo(s->window()))
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
            QVERIFY(face);
            QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
        }
        const Calendar f = s->calendar();
        QCOMPARE(f.Imnkl->accessibleName(),
                 language == 1 ? QStringLiteral("Następny miesiąc") : QStringLiteral("Next month"));
        // The picture's day is read out, since it is drawn as an outline only.
        QCOMPARE(f.picMonth->accessibleDescription(), f.LabelData->text());
    }
}

void TestCalendarWindow::loadShowsToday()
{
    // 5 March is record 67, two months of 31 places plus 5, and so starts at byte 66 * 400 =
    // 26400. The bytes b3 and 9c are ł and ś in Windows-1250. The literal is split after \xb3
    // because the letter a that follows is a hex digit and would be read as part of the escape.
    auto s = start(QDate(2017, 3, 5),
                   kalWith({{67,
                             "2017-03-051Dentysta\r\nw\xb3"
                             "a\x9cnie"}}));
    QVERIFY(s->main);
    // No calendar until it is asked for; the alert check runs all the same.
    QVERIFY(!calendarWindow());
    QVERIFY(testsupport::control<QTimer>(s->main.get(), QStringLiteral("Timer2"))->isActive());
    QVERIFY(s->window());
    const Calendar f = s->calendar();
    QCOMPARE(f.shownDate(), QDate(2017, 3, 5));
    // The stored line end of two bytes, CR LF, shows up as a single newline in the editor.
    QCOMPARE(f.TextKal->toPlainText(), QStringLiteral("Dentysta\nwłaśnie"));
    QCOMPARE(f.Labeldat->text(), QStringLiteral("5.03.2017"));
    // A header row and the 31 days of March; the row number is the day of the month.
    QCOMPARE(f.grid1->Rows(), 32);
    QCOMPARE(f.grid1->Row(), 5);
    QCOMPARE(f.grid1->TextMatrix(0, 1), QStringLiteral("marzec"));
    QCOMPARE(f.grid1->TextMatrix(5, 1), QStringLiteral("2017-03-05"));
    QCOMPARE(f.grid1->TextMatrix(5, 2), QStringLiteral("X"));
    QVERIFY(f.Timer2->isActive());

    // Shown, the list takes its design widths and the header of column 2.
    QVERIFY(s->showCalendar());
    QCOMPARE(f.grid1->Cols(), 3);
    QCOMPARE(f.grid1->TextMatrix(0, 2), QStringLiteral("P"));
    // The view counts columns from the grid's column 1, so its column 0 is the date column and its
    // column 1 the flag. The grid's column 0 is the vertical header, checked two lines below.
    QCOMPARE(f.grid1->columnWidth(0), toPixelsX(1600));
    QCOMPARE(f.grid1->columnWidth(1), toPixelsX(300));
    QCOMPARE(f.grid1->verticalHeader()->width(), toPixelsX(300));
    QCOMPARE(f.grid1->ColAlignment(0), 9);
    QCOMPARE(f.grid1->ColAlignment(1), 3);
    QCOMPARE(f.grid1->ColAlignment(2), 3);

    // The file is open for writing, and the box holds the text as stored:
    // saving it unchanged writes back the very same bytes.
    const QByteArray before = s->kal();
    // The box holds a bare newline and Unicode text, so this save has to restore CR LF, the
    // Windows-1250 bytes and the alert flag to give the same record.
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(recordOf(s->kal(), 67),
             record("2017-03-051Dentysta\r\nw\xb3"
                    "a\x9cnie"));
    QCOMPARE(s->kal(), before);
}

void TestCalendarWindow::missingFileIsCreated()
{
    auto s = start(QDate(2017, 3, 5));
    QVERIFY(s->window());
    // 372 records of 400 bytes, all zero: a file of full size with no reminder in it.
    QCOMPARE(s->kal(), QByteArray(148800, '\0'));
    // Only the bits for group and others are kept by the mask, and none may be set: reminders are
    // private to the owner.
    QCOMPARE(QFile::permissions(s->kalPath())
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    const Calendar f = s->calendar();
    QVERIFY(f.TextKal->toPlainText().isEmpty());
    QVERIFY(f.grid1->TextMatrix(5, 1).isEmpty());
}

void TestCalendarWindow::damagedFileAtStart_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("shown"); // the stamp shown for 2 January
    QTest::newRow("short") << "kal-short.dat"
                           << "2017-01-02";
    QTest::newRow("long") << "kal-long.dat"
                          << "";
    QTest::newRow("length over 398") << "kal-badlength.dat"
                                     << "";
    QTest::newRow("garbage") << "kal-garbage.dat"
                             << "";
}

void TestCalendarWindow::damagedFileAtStart()
{
    QFETCH(QString, fixture);
    QFETCH(QString, shown);
    // The expected values come from the fixture itself, so the test compares against the damage as
    // it was, not against a repaired file.
    const QByteArray before = testsupport::readFile(testsupport::dataPath(fixture));
    auto s = start(QDate(2017, 1, 3), before);
    QVERIFY(s->window());
    QVERIFY(s->showCalendar());
    // Opening the calendar must leave a damaged file alone; only a save may change it.
    QCOMPARE(s->kal(), before);
    const Calendar f = s->calendar();
    QCOMPARE(f.grid1->TextMatrix(2, 1), shown);

    // A save writes its own record, whole, and nothing else.
    f.TextKal->setFocus();
    // Ctrl+A selects whatever the damaged record put into the box, so that the typed text replaces
    // it instead of being added to it.
    QTest::sendKeyEvent(QTest::Click, f.TextKal, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    QTest::keyClicks(f.TextKal, QStringLiteral("Dentysta"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    const QByteArray after = s->kal();
    // Today is 3 January, record 3, which ends at byte 3 * 400 = 1200. A shorter file grows to
    // exactly that, a longer one keeps its length.
    QCOMPARE(after.size(), qMax(before.size(), qsizetype(1200)));
    QCOMPARE(recordOf(after, 3), record("2017-01-031Dentysta"));
    // Records 1 and 2 lie before the saved one; the next line covers everything behind it, which
    // is empty for a file that ended earlier.
    QCOMPARE(after.left(800), before.left(800));
    QCOMPARE(after.mid(1200), before.mid(1200));
}

void TestCalendarWindow::dateLine_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("header");
    // The date line needs the month in the genitive, "sierpnia", and the list's header the
    // nominative, "sierpień". The two blanks after the weekday belong to the format.
    QTest::newRow("Monday 7 August 2017") << QDate(2017, 8, 7) << "poniedziałek  7 sierpnia 2017"
                                          << "sierpień";
    QTest::newRow("29 February 2016") << QDate(2016, 2, 29) << "poniedziałek  29 lutego 2016"
                                      << "luty";
    QTest::newRow("Sunday 31 December 2017") << QDate(2017, 12, 31) << "niedziela  31 grudnia 2017"
                                             << "grudzień";
    QTest::newRow("the longest line") << QDate(2017, 10, 30) << "poniedziałek  30 października 2017"
                                      << "październik";
}

void TestCalendarWindow::dateLine()
{
    QFETCH(QDate, date);
    QFETCH(QString, line);
    QFETCH(QString, header);
    auto s = start(date);
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    QLabel *label = f.LabelData;
    QCOMPARE(label->text(), line);
    QCOMPARE(f.grid1->TextMatrix(0, 1), header);
    // The whole line is seen, in a serif face.
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(line) <= label->width());
    QVERIFY(QFontInfo(label->font()).family().contains(QLatin1String("Serif"))
            || QFontInfo(label->font()).family() == QLatin1String("Times New Roman"));
}

void TestCalendarWindow::firstPlaceIsTopLeft()
{
    auto s = start(QDate(2017, 8, 7));
    // Position 20 holds the left edge and position 30 the top. It is read before the calendar is
    // opened, so the zero comes from start-up.
    QCOMPARE(at(testsupport::readFile(s->settingsPath()), 20), 0);
    QVERIFY(s->showCalendar());
    QCOMPARE(s->window()->pos(), QPoint(0, 0));
}

void TestCalendarWindow::closingWritesOnlyThePlace()
{
    QByteArray before;
    {
        auto s = start(QDate(2017, 8, 7));
        QVERIFY(s->showCalendar());
        s->window()->move(pixels(1500, 900));
        // Read after the move and before the close, so that every difference found below was
        // written by the closing.
        before = testsupport::readFile(s->settingsPath());
        // The window may refuse the close event and hide itself instead; either answer is accepted
        // here, and the next line insists that it is gone from view.
        QVERIFY(s->window()->close() == false || !s->window()->isVisible());
        QVERIFY(!s->window()->isVisible());
        const QByteArray after = testsupport::readFile(s->settingsPath());
        // Has to hold before the bytes are compared, as changedPositions() does not notice added
        // or missing bytes at the end.
        QCOMPARE(after.size(), before.size());
        QCOMPARE(at(after, 20), 1500);
        QCOMPARE(at(after, 30), 900);
        // Each number takes four bytes, positions 20 to 23 and 30 to 33. Not all of them need to
        // differ: going from 0 to 1500, which is 05dc in hex, changes only the two low bytes.
        for (int p : changedPositions(before, after))
            QVERIFY2((p >= 20 && p < 24) || (p >= 30 && p < 34), qPrintable(QString::number(p)));
        QCOMPARE(s->state->settings.calendarLeft, 1500);
        QCOMPARE(s->state->settings.calendarTop, 900);
        // The window is still there, hidden, and opens again.
        QVERIFY(s->showCalendar());
        QCOMPARE(s->window()->pos(), pixels(1500, 900));

        // A restart in the same folder reopens the window where it was closed.
        QVERIFY(s->restart());
        QVERIFY(s->showCalendar());
        QCOMPARE(s->window()->pos(), pixels(1500, 900));
    }
}

void TestCalendarWindow::przypomKeepsThePlaceInMemory()
{
    auto s = start(QDate(2017, 8, 7));
    QVERIFY(s->showCalendar());
    const QByteArray before = testsupport::readFile(s->settingsPath());
    s->window()->move(pixels(750, 600));
    // Hiding with the button stores the place in the settings in memory only, unlike closing the
    // window, which also writes the file.
    QTest::mouseClick(s->przypom(), Qt::LeftButton);
    QVERIFY(!s->window()->isVisible());
    QCOMPARE(s->state->settings.calendarLeft, 750);
    QCOMPARE(s->state->settings.calendarTop, 600);
    QCOMPARE(testsupport::readFile(s->settingsPath()), before);
    // Asks for the main window's own focus widget, which is kept even while another window is
    // active.
    QCOMPARE(s->main->focusWidget(), testsupport::control<QWidget>(s->main.get(), QStringLiteral("teksty")));

    QTest::mouseClick(s->przypom(), Qt::LeftButton);
    QVERIFY(s->window()->isVisible());
    QCOMPARE(s->window()->pos(), pixels(750, 600));
    QCOMPARE(s->calendar().LabelData->text(), QStringLiteral("poniedziałek  7 sierpnia 2017"));
    QCOMPARE(s->main->focusWidget(), testsupport::control<QWidget>(s->main.get(), QStringLiteral("teksty")));
    QCOMPARE(testsupport::readFile(s->settingsPath()), before);
}

void TestCalendarWindow::activationReturnsToTheStoredPlace()
{
    auto s = start(QDate(2017, 8, 7));
    QVERIFY(s->showCalendar());
    const Calendar f = s->calendar();
    f.form->activateWindow();
    QTRY_VERIFY(f.form->isActiveWindow());
    // A move alone is not stored, so the settings still say 0, 0 when the window is activated
    // again.
    f.form->move(pixels(1200, 1200));
    s->main->activateWindow();
    QTRY_VERIFY(s->main->isActiveWindow());
    // Losing the activation must not move the window; the jump back comes only with the next
    // activation.
    QCOMPARE(f.form->pos(), pixels(1200, 1200));
    f.form->activateWindow();
    QTRY_VERIFY(f.form->isActiveWindow());
    QCOMPARE(f.form->pos(), QPoint(0, 0));
    QCOMPARE(f.form->focusWidget(), static_cast<QWidget *>(f.grid1));
    // The list is on today's row again, 7 August.
    QCOMPARE(f.grid1->Row(), 7);
}

void TestCalendarWindow::placeOffEveryScreenIsBroughtBack()
{
    auto s = start(QDate(2017, 8, 7));
    // At 96 dpi this is 200000 pixels to the right and as many above the top, so no real screen
    // contains it. It is set before the first showing, which is when the place is used.
    s->state->settings.calendarLeft = 3000000;
    s->state->settings.calendarTop = -3000000;
    QVERIFY(s->showCalendar());
    const QRect screen = s->window()->screen()->availableGeometry();
    // Only the frame's top-left corner has to be on the screen; the rest of the window is not
    // checked.
    QVERIFY(screen.contains(s->window()->frameGeometry().topLeft()));
}

void TestCalendarWindow::unloadOfAnUnshownWindowKeepsThePlace()
{
    // Session is not used here because the settings file has to lie in the folder before the
    // program starts, and start() only prepares kal.dat.
    testsupport::DataFolder data;
    QByteArray settings(91, '\0');
    // Index 19 is position 20 for at(), and index 29 is position 30; the numbers are little-endian
    // in the file.
    qToLittleEndian<qint32>(1500, settings.data() + 19);
    qToLittleEndian<qint32>(900, settings.data() + 29);
    settings[89] = 1;
    testsupport::writeFile(data.file(QStringLiteral("wexli.dat")), settings);
    platform::Clock::setNow(QDateTime(QDate(2017, 8, 7), QTime(12, 0)));
    auto main = testsupport::startProgram();
    QVERIFY(main);
    // The program ends without the calendar having been shown.
    QVERIFY(!calendarWindow());
    // Leaving through the menu runs the program's own exit, which must neither make the calendar
    // just to close it nor overwrite the stored place with zeros.
    testsupport::control<QAction>(main.get(), QStringLiteral("mnuExit"))->trigger();
    QVERIFY(!calendarWindow());
    const QByteArray after = testsupport::readFile(data.file(QStringLiteral("wexli.dat")));
    QCOMPARE(at(after, 20), 1500);
    QCOMPARE(at(after, 30), 900);
}

QTEST_MAIN(TestCalendarWindow)
#include "tst_calendarwindow.moc"
