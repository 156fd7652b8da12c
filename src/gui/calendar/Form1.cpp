// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/Form1.h"

#include "gui/calendar/MonthPicture.h"
#include "gui/calendar/ReminderEdit.h"
#include "core/common/Captions.h"
#include "core/common/DateText.h"
#include "core/common/AppState.h"
#include "core/common/SettingsFile.h"
#include "core/platform/Clock.h"
#include "gui/platform/ApplyCaptions.h"
#include "gui/platform/DayGrid.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/DesignColours.h"
#include "gui/platform/DesignPalette.h"
#include "gui/platform/RichTextView.h"
#include "gui/platform/Screens.h"
#include "gui/platform/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

using platform::winColor;
using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;
using platform::Twips::place;
using platform::Twips::toPixelsX;
using platform::Twips::toPixelsY;

namespace {

// Builds the calendar window and governs how it opens, takes the focus, closes and follows the
// clock. The constructor makes the controls, and Form_Load then fills them and goes to today.
// Opening runs through showEvent, which sets m_opening; the next Form_Activate uses that flag up
// to choose between the editor and the list. Closing stores the place and hides the window, so the
// selected day and the editor's contents outlast it. Measures are in twips, 1440 to the inch, and
// are converted where they are applied.
constexpr int formWidth = 4980;
constexpr int formHeight = 5865;
constexpr quint32 formBack = platform::DesignColours::windowBack; // RGB(255, 192, 128)
constexpr quint32 formFore = platform::DesignColours::windowText; // RGB(0, 0, 128)
constexpr quint32 white = platform::DesignColours::calendarLabelText;
constexpr quint32 pictureBack = platform::DesignColours::monthBack; // RGB(255, 128, 0)
constexpr double designPointSize = 8.25;

// The first of the families that is installed, else the generic family of
// the same kind: the design's fonts are Windows fonts.
QFont designFont(const QStringList &families, const QString &generic, QFont::StyleHint hint, bool bold)
{
    QFont font;
    // Asked for outright because QFont accepts a missing family silently and substitutes another.
    // The first match in the order of families wins, so the lists must name the preferred font
    // first.
    const QStringList installed = QFontDatabase::families();
    QString chosen = generic;
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            chosen = family;
            break;
        }
    }
    font.setFamily(chosen);
    // Guides Qt's substitution when the generic name itself matches no installed family.
    font.setStyleHint(hint);
    font.setPointSizeF(designPointSize);
    font.setBold(bold);
    return font;
}

// The family search runs once, at the first call, which must come after the application object
// exists. Bold is set on a copy, so the cached font stays regular.
QFont sansFont(bool bold)
{
    static const QFont font = designFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                          QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                                         QStringLiteral("sans-serif"), QFont::SansSerif, false);
    QFont f = font;
    f.setBold(bold);
    return f;
}

// Cached like sansFont and returned by value, which lets Wyswietl_Timer shrink its own copy.
QFont serifFont()
{
    // Narrow faces first: the date line has the width of the design's Times New Roman.
    static const QFont font = designFont({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                          QStringLiteral("Tinos"), QStringLiteral("Nimbus Roman"),
                                          QStringLiteral("DejaVu Serif Condensed"), QStringLiteral("DejaVu Serif")},
                                         QStringLiteral("serif"), QFont::Serif, false);
    return font;
}

// Changes one role in a copy of the widget's palette and sets it back, so the other roles keep
// their colours.
void colour(QWidget *w, QPalette::ColorRole role, quint32 value)
{
    QPalette p = w->palette();
    p.setColor(role, winColor(value));
    w->setPalette(p);
}

// Returns the pointer with its own type, so a control can be made, named and assigned in one
// expression.
template <typename T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// In the initialiser list the outer name is the member and the inner one the parameter, also where
// both are remindersFile. CustomizeWindowHint drops the default title bar buttons, so the close
// button has to be asked for by name. The controls must exist before Form_Load, which writes into
// the list and the labels.
Form1::Form1(common::AppState &state, calendar::RemindersFile &remindersFile, calendar::YearlyMarks &yearlyMarks,
             const QString &yearlyPath, QWidget *parent)
    : QWidget(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      m_state(state),
      remindersFile(remindersFile),
      m_yearly(yearlyMarks),
      m_yearlyPath(yearlyPath)
{
    setObjectName(QStringLiteral("Form1"));
    createControls();
    Form_Load();
}

Form1::~Form1() = default;

// Texts are set in Polish here; writeCaptions applies the language in use afterwards. Most signals
// are connected at the end, once the widgets their handlers touch have been made.
void Form1::createControls()
{
    setWindowTitle(QStringLiteral("Przypomnienia i notatki"));
    // At 96 dpi a pixel is 15 twips, so the window measures 332 by 391 pixels.
    setFixedSize(toPixelsX(formWidth), toPixelsY(formHeight));
    setAutoFillBackground(true);
    colour(this, QPalette::Window, formBack);
    colour(this, QPalette::WindowText, formFore);
    setFont(sansFont(false));

    grid1 = named(new platform::DayGrid(this), "grid1");
    place(grid1, 105, 105, 2520, 3855);
    grid1->setToolTip(QStringLiteral("P - powiadomienie"));

    const QCursor pointer = CalendarPictures::pointer();
    // The size of 0 by 0 passed to place is a dummy: the button takes its picture's size on the
    // next line. The icon size is set as well, because a button's default would not follow the
    // picture.
    auto image = [this, &pointer](const char *name, const QPixmap &picture, int left, int top) {
        auto *button = named(new ImageButton(picture, this), name);
        place(button, left, top, 0, 0);
        button->resize(picture.size());
        button->setIconSize(picture.size());
        button->setCursor(pointer);
        return button;
    };
    const QSize arrowSize(toPixelsX(180), toPixelsY(225));
    Impkl = image("Impkl", CalendarPictures::arrow(arrowSize, true), 3150, 105);
    Imokl = image("Imokl", CalendarPictures::today(QSize(toPixelsX(195), toPixelsY(195))), 3720, 105);
    Imnkl = image("Imnkl", CalendarPictures::arrow(arrowSize, false), 4305, 105);

    picMonth = named(new MonthPicture(this), "picMonth");
    QFont bold = sansFont(true);
    // Whole pixels in the number colours, as the design's bitmap font had.
    bold.setStyleStrategy(QFont::NoAntialias);
    picMonth->setFont(bold);
    picMonth->setBackColor(winColor(pictureBack));
    picMonth->setCursor(pointer);
    connect(picMonth, &MonthPicture::Paint, this, &Form1::picMonth_Paint);
    place(picMonth, 2730, 420, 2175, 1335);

    LabelData = named(new QLabel(this), "LabelData");
    place(LabelData, 2730, 1890, 2190, 195);
    LabelData->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelData->setFont(serifFont());
    colour(LabelData, QPalette::WindowText, white);

    Command1 = named(new QPushButton(QStringLiteral("zapisz"), this), "Command1");
    place(Command1, 2730, 2205, 2180, 250);
    Command3 = named(new QPushButton(QStringLiteral("usuń"), this), "Command3");
    place(Command3, 2730, 2520, 960, 250);
    Command4 = named(new QPushButton(QStringLiteral("usuń <<"), this), "Command4");
    place(Command4, 3940, 2520, 960, 250);
    Command4->setToolTip(QStringLiteral("Usuń wcześniejsze."));

    // Hidden from the start: it just holds the short form of the selected date.
    Labeldat = named(new QLabel(this), "Labeldat");
    Labeldat->hide();

    Label2 = named(new QLabel(QStringLiteral("Tekst notatki (przypomnienia)"), this), "Label2");
    place(Label2, 840, 3990, 3270, 330);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    colour(Label2, QPalette::WindowText, white);

    auto *edit = named(new ReminderEdit(this), "TextKal");
    // This limit is for the text alone; the cut at maxText in Command1_Click counts the stamp and
    // the flag too. It is set through edit, which keeps the full type.
    edit->setMaxLength(calendar::RemindersLayout::maxReminderText);
    TextKal = edit;
    place(TextKal, 60, 4200, 4845, 1590);
    colour(TextKal, QPalette::Text, formFore);
    Label2->setBuddy(TextKal);

    // Under the delete buttons, in the window's free strip beside the list:
    // no control of the window moves for it.
    everyYear = named(new QCheckBox(QStringLiteral("co roku"), this), "everyYear");
    place(everyYear, 2730, 2835, 2180, 250);
    colour(everyYear, QPalette::WindowText, formFore);

    // The tab order of the design: the list, then the editor and its buttons.
    setTabOrder(grid1, Impkl);
    // Each call puts its second widget right after its first, so the chain must be built from
    // front to back.
    setTabOrder(Impkl, Imokl);
    setTabOrder(Imokl, Imnkl);
    setTabOrder(Imnkl, picMonth);
    setTabOrder(picMonth, Command1);
    setTabOrder(Command1, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, everyYear);
    setTabOrder(everyYear, TextKal);

    connect(grid1, &platform::DayGrid::SelChange, this, &Form1::grid1_SelChange);
    connect(grid1, &platform::DayGrid::DblClick, this, &Form1::grid1_DblClick);
    connect(picMonth, &MonthPicture::MouseDown, this, &Form1::picMonth_MouseDown);
    connect(picMonth, &MonthPicture::Click, this, &Form1::picMonth_Click);
    connect(picMonth, &MonthPicture::KeyDown, this, &Form1::picMonth_KeyDown);
    // The cast is valid because image() above made these three as ImageButton.
    connect(static_cast<ImageButton *>(Impkl), &QAbstractButton::clicked, this, &Form1::Impkl_Click);
    connect(static_cast<ImageButton *>(Imokl), &QAbstractButton::clicked, this, &Form1::Imokl_Click);
    connect(static_cast<ImageButton *>(Imnkl), &QAbstractButton::clicked, this, &Form1::Imnkl_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    // clicked, not toggled: Command1_Click unchecks the box from code, and that must not count as
    // the user's choice.
    connect(everyYear, &QCheckBox::clicked, this, &Form1::everyYear_Click);
    // Comes after the controls, since it names them all and reads the text of Label2.
    nameControls();
    platform::useDesignPalette(this);
}

// What a screen reader says for controls that show no text of their own.
void Form1::nameControls()
{
    const bool pl = m_state.polish();
    auto say = [pl](QWidget *w, const char *polish, const char *english) {
        w->setAccessibleName(common::caption(pl, polish, english));
    };
    say(grid1, "Dni miesiąca", "Days of the month");
    grid1->setAccessibleDescription(
        common::caption(pl, "Data przypomnienia, P: powiadomienie włączone", "Reminder date, P: alert on"));
    say(Impkl, "Poprzedni miesiąc", "Previous month");
    say(Imokl, "Dzisiaj", "Today");
    say(Imnkl, "Następny miesiąc", "Next month");
    say(picMonth, "Kalendarz miesiąca", "Month calendar");
    say(LabelData, "Wybrany dzień", "Selected day");
    say(Command4, "usuń wcześniejsze", "remove earlier");
    // Copied from the visible label, so it is in the label's language at this moment;
    // Form_Activate calls this method again to follow a change.
    TextKal->setAccessibleName(Label2->text());
    setAccessibleName(windowTitle());
}

void Form1::computeCells()
{
    // Seven weekdays across and six weeks down: 31 days starting on the last weekday need 6 + 31 =
    // 37 cells, more than five rows hold. One pixel is taken off first, and fractions are dropped:
    // a width of 2175 at 15 twips a pixel gives 2160 / 7 = 308.
    cellWidth = qint16((picMonth->ScaleWidth() - qRound(platform::Twips::perPixelX())) / 7);
    cellHeight = qint16((picMonth->ScaleHeight() - qRound(platform::Twips::perPixelY())) / 6);
}

void Form1::Form_Load()
{
    // The columns must exist before their alignment is set: day number, date stamp and alert mark.
    grid1->setCols(3);
    grid1->setColAlignment(0, platform::DayGrid::General);
    grid1->setColAlignment(1, platform::DayGrid::CenterTop);
    grid1->setColAlignment(2, platform::DayGrid::CenterTop);
    // Set before the steps below, as the rest of the window reads the selected day from
    // currentDate.
    currentDate = platform::Clock::today();
    Labeldat->setText(common::shortDate(currentDate));
    computeCells();
    // Ends in the today button's own handler, so a new window and a press of that button lead to
    // the same display.
    Imokl_Click();
}

void Form1::Form_Activate()
{
    // Repeated at each activation because the language may have changed since the last one.
    nameControls();
    const QPoint stored(toPixelsX(m_state.settings.calendarLeft), toPixelsY(m_state.settings.calendarTop));
    platform::placeOnScreen(this, stored, QSize(toPixelsX(formWidth), toPixelsY(formHeight)));
    layoutDayList();
    // A window just opened takes typing in its editor.
    if (std::exchange(m_opening, false))
        TextKal->setFocus();
    else
        grid1->SetFocus();
}

void Form1::Form_Resize()
{
    grid1->setColWidth(0, 300);
    // Column 1 gets what the others leave: 300 for column 0, 300 for column 2 as set in
    // layoutDayList, and 50 to spare. A list 2520 wide gives it 1870.
    grid1->setColWidth(1, grid1->Width() - 650);
}

// Stores the place and hides the window instead of closing it: cancel comes back true in every
// case. A failed write is reported but does not keep the window open.
void Form1::Form_Unload(bool &cancel)
{
    // A window never shown in this run has no place of its own yet: keep the stored one.
    if (isVisible()) {
        m_state.settings.calendarLeft = fromPixelsX(pos().x());
        m_state.settings.calendarTop = fromPixelsY(pos().y());
    }
    if (!common::SettingsFile::writeCalendarPlace(m_state.settingsFilePath, m_state.settings.calendarLeft,
                                                  m_state.settings.calendarTop))
        platform::MessageBox::show(this, common::SettingsFile::notWrittenMessage(m_state.settingsFilePath));
    // Comes after the position was read and the message shown, as both rely on the window still
    // being visible.
    hide();
    cancel = true;
}

// Compares the editor with the text part of the selected day's stored reminder. After a save they
// agree, because Command1_Click refills the editor from what it stored.
bool Form1::unsavedTyping() const
{
    return reminderText()
        != common::ReminderTable::reminderText(m_state.ReminderTable.cell(currentDate.month(), currentDate.day()));
}

// Brings the calendar to the new day without losing typed text. When the day changes over unsaved
// typing, calendarBehind stays set and later calls, with stampChanged false, try again. Once the
// text is saved the calendar moves to today.
void Form1::followToday(bool stampChanged)
{
    if (stampChanged) {
        calendarBehind = true;
        heldDay = currentDate;
    }
    if (!calendarBehind)
        return;
    // The user has chosen another day in the meantime, so the calendar stays there and the wait
    // ends.
    if (currentDate != heldDay) {
        calendarBehind = false;
    } else if (!unsavedTyping()) {
        calendarBehind = false;
        Imokl_Click();
        picMonth_Paint();
    }
}

// Takes the same path as closing, so it hides the window too; cancel means nothing here.
void Form1::storePlace()
{
    bool cancel = false;
    Form_Unload(cancel);
}

void Form1::writeCaptions(bool polish)
{
    // Comes before the dates, which are not fixed captions and are written again below. listMonth
    // is 0 until the list has been filled once.
    platform::applyCaptions(this, common::captions::calendar, polish);
    // The words of the dates shown follow the language too.
    if (listMonth != 0)
        grid1->setTextMatrix(0, 1, common::dateWords(polish).standaloneMonthName(listMonth));
    if (currentDate.isValid())
        Wyswietl_Timer();
}

void Form1::Wyswietl_Timer()
{
    // "MMMM" is the month as a date writes it ("7 sierpnia 2017").
    const QString line = common::dateWords(m_state.polish()).toString(currentDate, QStringLiteral("dddd  d MMMM yyyy"));
    // A long weekday and month may not fit the label in the fonts at hand:
    // such a line gets a smaller size rather than losing its year.
    QFont font = serifFont();
    // Each call starts again from the full size, so a short line regains it after a long one. From
    // 8.25 points down to 6.0 in steps of 0.25 makes nine steps at most; a line still too wide
    // then is left at 6.0.
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(line) > LabelData->width())
        font.setPointSizeF(font.pointSizeF() - 0.25);
    LabelData->setFont(font);
    LabelData->setText(line);
    // The picture shows the day only as an outline; a screen reader hears it here.
    picMonth->setAccessibleDescription(LabelData->text());
}

// Form_Activate runs before the base handler, so place, layout and focus are settled when Qt goes
// on with the activation.
bool Form1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a return from the minimised state.
    // It is no new opening, so the focus is left alone.
    if (event->spontaneous())
        return;
    // Without a window manager nothing activates the window: its first
    // picture is the laid-out list, and the editor takes what is typed.
    layoutDayList();
    TextKal->setFocus();
    // Set before activation is asked for, so that the Form_Activate that follows finds it and
    // keeps the focus in the editor.
    m_opening = true;
    activateWindow();
}

// Form_Unload has already hidden the window. Ignoring the event stops Qt from closing it as well,
// and the same object can be shown again.
void Form1::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Needed after any change of size, since the middle column's width depends on the list's.
    Form_Resize();
}
