// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"
#include "gui/app/DesignPlaces.h"

#include "gui/alerts/AlertTick.h"
#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "core/common/AppState.h"
#include "core/common/Captions.h"
#include "gui/notes/OutlinePanel.h"
#include "gui/platform/ButtonKeys.h"
#include "gui/platform/DesktopNotifier.h"
#include "gui/platform/ControlLook.h"
#include "gui/platform/DesignColours.h"
#include "gui/platform/DesignFont.h"
#include "gui/platform/DesignPalette.h"
#include "gui/platform/RichTextView.h"
#include "gui/platform/Screens.h"
#include "gui/platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSessionManager>

using platform::winColor;
using platform::Twips::place;
namespace colours = platform::DesignColours;
namespace places = app::DesignPlaces;

using platform::indexedName;
using platform::named;
// Builds the main window and its tray menu, and opens the calendar and the day's pop-up when they
// are first needed. Construction makes the controls, then connects them, then makes the alert
// check, as the later steps use pointers the earlier ones filled. A due reminder runs from the
// alert check's signal through showReminder to showDayPopup, which gets its window from popup().
// The calendar and the pop-up are handed the same m_state as this window. Places are kept there in
// twips and turned into pixels when a window is placed.
constexpr auto paint = platform::paintControl;

// Hands over a new state and a null pointer, so the private constructor falls back on the state it
// owns.
wexli::wexli(QWidget *parent) : wexli(std::make_unique<common::AppState>(), nullptr, parent)
{
}

// The reverse case: nothing to own, and m_ownState stays null for the window's whole life.
wexli::wexli(common::AppState &state, QWidget *parent) : wexli(nullptr, &state, parent)
{
}

// One of own and state must be non-null. m_state is a reference chosen here for good: the caller's
// state if given, else *m_ownState. This works because the class declares m_ownState before
// m_state, and members are initialised in the order of declaration, not of this list.
wexli::wexli(std::unique_ptr<common::AppState> own, common::AppState *state, QWidget *parent)
    : QWidget(parent), m_ownState(std::move(own)), m_state(state ? *state : *m_ownState)
{
    setObjectName(QStringLiteral("wexli"));
    setWindowTitle(QStringLiteral("wexli"));
    platform::pressButtonsOnEnter();
    // Must come before connectControls: connect needs the widgets and actions made here.
    createControls();
    connectControls();
    // A child of the window, so Qt deletes it. form1() connects to it and therefore needs it to
    // exist before the calendar is first made.
    m_alertTick = new AlertTick(m_state, this);
    connect(m_alertTick, &AlertTick::reminderDue, this, &wexli::showReminder);
    connect(m_alertTick, &AlertTick::dayChanged, this, &wexli::onDayChanged);
}

wexli::~wexli()
{
    // The day's pop-up has no parent, so the window must delete it. Doing so here, while the
    // members still exist, lets its destroyed handler write m_popup. Deleting a null m_catchUp
    // does nothing.
    destroyPopup();
    delete m_catchUp;
}

// Order matters here: among children of one parent a later one is drawn over an earlier one, and
// stackUnder corrects the cases where that is not wanted. The two calls at the end are given the
// whole window, so they follow the last control.
void wexli::createControls()
{
    paint(this, colours::windowBack, colours::windowText, QPalette::Window);
    setFont(platform::designFont());
    resize(platform::Twips::toPixelsX(places::window.width()), platform::Twips::toPixelsY(places::window.height()));

    // Index 0 is a filler, so that the index equals the outline level, 1 to 3.
    const char *labelText[4] = {"", "tematy główne", "tematy podrzędne", "opis"};

    // The outline's controls; the note frame and text lie under the lists.
    m_outline = new OutlinePanel(this);
    const OutlinePanel::Controls &o = m_outline->controls();
    place(o.Label, places::label);
    place(o.teksty, places::teksty);

    // One pass lays out a whole level: heading, list, text box and the three buttons. Label1[0]
    // stays null, so loops over the headings must start at 1 too.
    for (int i = 1; i <= 3; ++i) {
        Label1[i] = named(new QLabel(QString::fromUtf8(labelText[i]), this), indexedName("Label1", i));
        paint(Label1[i], colours::windowBack, colours::headingText, QPalette::NoRole);
        // The list below covers the heading's lower part: its text hangs from the top.
        Label1[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(Label1[i], places::heading[i]);
        // The heading is newer than the list and would otherwise lie over it. stackUnder acts on
        // siblings, so both must keep the same parent.
        Label1[i]->stackUnder(o.List[i]);

        place(o.List[i], places::list[i]);
        place(o.Text[i], places::text[i]);
        place(o.dodaj[i], places::dodaj[i]);
        place(o.zmien[i], places::zmien[i]);
        place(o.usun[i], places::usun[i]);
    }
    // This pair is indexed from 0, unlike the per-level arrays above.
    place(o.zapisztekst[0], places::zapisztekst[0]);
    place(o.zapisztekst[1], places::zapisztekst[1]);
    place(o.linki, places::linki);
    place(o.SzukajOpis, places::szukajOpis);
    place(o.SzukajTekst, places::szukajTekst);
    place(o.Text2, places::text2);
    place(o.Text1, places::text1);

    auto button = [this](const char *name, const QString &caption, const QRect &twips) {
        auto *b = named(new QPushButton(caption, this), QLatin1String(name));
        paint(b, colours::buttonBack, colours::windowText, QPalette::Button);
        place(b, twips);
        return b;
    };
    Przypom = button("Przypom", QStringLiteral("przypomnienia"), places::przypom);
    // Stacked where the window design has it, between linki and SzukajOpis.
    Przypom->stackUnder(o.SzukajOpis);

    Auto = named(new QPushButton(QStringLiteral("AutoStart"), this), QStringLiteral("Auto"));
    paint(Auto, colours::windowBack, colours::windowText, QPalette::Button);
    place(Auto, places::autoButton);
    // setChecked does not emit clicked, so giving the box a start value never runs jezyk_Click.
    jezyk = named(new QCheckBox(this), QStringLiteral("jezyk"));
    jezyk->setChecked(true);
    paint(jezyk, colours::windowBack, colours::windowText, QPalette::Button);
    place(jezyk, places::jezyk);

    // Made after the window's other controls, so it covers them when it opens. Its own controls
    // are its children: their places count from the frame's corner, and they show and hide with
    // it.
    AutoA = named(new QFrame(this), QStringLiteral("AutoA"));
    AutoA->setFrameShape(QFrame::Box);
    paint(AutoA, colours::windowBack, colours::windowText, QPalette::Window);
    place(AutoA, places::autoPanel);
    CheckA = named(new QCheckBox(QStringLiteral("AutoStart"), AutoA), QStringLiteral("CheckA"));
    paint(CheckA, colours::windowBack, colours::headingText, QPalette::Button);
    place(CheckA, places::checkA);
    okA = named(new QPushButton(QStringLiteral("OK"), AutoA), QStringLiteral("okA"));
    place(okA, places::okA);
    Skrot = named(new QPushButton(QString::fromUtf8("skrót"), AutoA), QStringLiteral("Skrot"));
    place(Skrot, places::skrot);
    zamA = named(new QPushButton(QStringLiteral("zamknij"), AutoA), QStringLiteral("zamA"));
    place(zamA, places::zamA);
    // A child hidden explicitly stays hidden when its parent is shown; without this the panel
    // would appear with the window.
    AutoA->hide();

    menu = named(new QMenu(this), QStringLiteral("menu"));
    mnuRestore = menu->addAction(QString::fromUtf8("Pokaż"));
    mnuRestore->setObjectName(QStringLiteral("mnuRestore"));
    menu->addSeparator()->setObjectName(QStringLiteral("mnulin1"));
    mnuUkryj = menu->addAction(QStringLiteral("Ukryj"));
    mnuUkryj->setObjectName(QStringLiteral("mnuUkryj"));
    // Connected on the spot because no member keeps this action; the other three entries are
    // connected in connectControls.
    menu->addAction(QString::fromUtf8("Kosz…"), this, [this] { m_outline->showTrash(); })
        ->setObjectName(QStringLiteral("mnuKosz"));
    menu->addSeparator()->setObjectName(QStringLiteral("mnuLin2"));
    mnuExit = menu->addAction(QString::fromUtf8("Zakończ"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    platform::fitCaptions(this);
    platform::useDesignPalette(this);
}

// The buttons and boxes are followed through clicked, which setChecked does not emit, so a handler
// may set a box without being called again.
void wexli::connectControls()
{
    connect(Przypom, &QPushButton::clicked, this, &wexli::Przypom_Click);
    connect(Auto, &QPushButton::clicked, this, &wexli::Auto_Click);
    connect(jezyk, &QCheckBox::clicked, this, &wexli::jezyk_Click);
    connect(CheckA, &QCheckBox::clicked, this, &wexli::CheckA_Click);
    connect(okA, &QPushButton::clicked, this, &wexli::okA_Click);
    connect(Skrot, &QPushButton::clicked, this, &wexli::Skrot_Click);
    connect(zamA, &QPushButton::clicked, this, &wexli::zamA_Click);
    connect(mnuRestore, &QAction::triggered, this, &wexli::mnuRestore_Click);
    connect(mnuUkryj, &QAction::triggered, this, &wexli::mnuUkryj_Click);
    connect(mnuExit, &QAction::triggered, this, &wexli::mnuExit_Click);
    // A session manager asks before it ends the session: the typing is
    // kept first, as the session may end the program without a word.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { m_outline->keepTyping(); });
}

// Work is placed around the base handler: captions before a Show is handled, layout after it. A
// window hidden and shown again gets another Show, so both steps must bear repeating.
bool wexli::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    // Without a window manager the first activation waits for a click; the
    // captions are written before the window is mapped, so its first
    // picture is already the final one.
    if (event->type() == QEvent::Show)
        tekstyAnPol();
    const bool handled = QWidget::event(event);
    // The resize of start-up arrives while the window is still hidden; lay
    // it out again once it is shown so that the first note text appears.
    if (event->type() == QEvent::Show)
        Form_Resize();
    return handled;
}

void wexli::closeEvent(QCloseEvent *event)
{
    // Once the program is ending the close is accepted without asking. Otherwise Form_Unload
    // decides through cancel, and an ignored event leaves the window open.
    if (m_ending) {
        event->accept();
        return;
    }
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void wexli::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// An empty m_dataFolder would make this relative to the working directory, so the folder must be
// set before the path is used.
QString wexli::databasePath() const
{
    return QDir(m_dataFolder).filePath(QStringLiteral("wexli.db"));
}

// Makes the calendar at the first call and returns the same window afterwards. As a child window
// it lives until this one is destroyed.
Form1 *wexli::form1()
{
    if (!m_form1) {
        m_form1 = new Form1(m_state, m_remindersFile, m_yearlyMarks, yearlyMarksPath(), this);
        connect(m_alertTick, &AlertTick::checked, m_form1, &Form1::followToday);
        // Form1 builds itself with Polish captions; this brings it to the current language before
        // it is seen.
        m_form1->writeCaptions(m_state.polish());
    }
    return m_form1;
}

// The pop-up comes first and does not depend on the notification, which is skipped while
// m_reminderNote is null.
void wexli::showReminder(const QString &text)
{
    showDayPopup(text);
    if (m_reminderNote)
        m_reminderNote->notify(common::caption(m_state.polish(), "Przypomnienie", "Reminder"), text,
                               common::caption(m_state.polish(), "Pokaż", "Show"));
}

void wexli::showDayPopup(const QString &text)
{
    info1 *p = popup();
    if (p->isUnloaded()) {
        // Closed moments ago and not yet deleted: a fresh window takes over.
        destroyPopup();
        p = popup();
    }
    const Module1::Settings &s = m_state.settings;
    // A pop-up that is already up gets this stored place as it stands; popupPlace is asked for one
    // about to open. The local name hides the imported function place in this method.
    const QPoint place(platform::Twips::toPixelsX(s.popupLeft), platform::Twips::toPixelsY(s.popupTop));
    // Over the open calendar the pop-up would take the clicks meant for its
    // day list; over the catch-up it would hide that list.
    const QPoint clear = p->isVisible() ? place : popupPlace(place, p->frameGeometry().size(), m_catchUp, false);
    p->showReminder(text, clear, s.popupOnTop);
    m_reminderText = text;
}

// Works as a switch. Hiding first puts the calendar's position into the settings in memory, from
// where showCalendar takes it next time.
void wexli::Przypom_Click()
{
    Form1 *calendar = form1();
    Module1::Settings &s = m_state.settings;
    if (calendar->isVisible()) {
        s.calendarLeft = platform::Twips::fromPixelsX(calendar->pos().x());
        s.calendarTop = platform::Twips::fromPixelsY(calendar->pos().y());
        calendar->hide();
    } else {
        showCalendar();
    }
    focusTeksty();
}

// Does nothing for a calendar that is already open, so its place is kept. Asking with popup(false)
// makes no pop-up merely to move it aside.
void wexli::showCalendar()
{
    Form1 *calendar = form1();
    if (calendar->isVisible())
        return;
    const Module1::Settings &s = m_state.settings;
    const QPoint stored(platform::Twips::toPixelsX(s.calendarLeft), platform::Twips::toPixelsY(s.calendarTop));
    calendar->move(platform::onNearestScreen(stored, calendar->frameGeometry().size()));
    // Must precede the loop below: clearPlace returns the place unchanged while the calendar is
    // hidden.
    calendar->show();
    calendar->Wyswietl_Timer();
    // A pop-up already up, at the same first-start corner, would hide
    // the day list: it steps aside as it does when it opens.
    for (info1 *p : {popup(false), m_catchUp})
        if (p && p->isVisible() && !p->isUnloaded())
            p->move(calendar->clearPlace(p->pos(), p->frameGeometry().size()));
}

// With create false the result may be null; with the default it is not.
info1 *wexli::popup(bool create)
{
    if (!m_popup && create) {
        m_popup = new info1(m_state);
        // Clears the pointer however the pop-up comes to be deleted, so that the next call makes a
        // new one instead of using a dead object.
        connect(m_popup, &QObject::destroyed, this, [this] { m_popup = nullptr; });
        if (m_captionsWritten)
            popupTexts(m_popup);
    }
    return m_popup;
}

// Deletes at once, not through the event loop, so showDayPopup can ask for a fresh window on its
// next line. With no pop-up it has no effect.
void wexli::destroyPopup()
{
    delete m_popup;
    m_popup = nullptr;
}

void wexli::focusTeksty()
{
    m_outline->focusTeksty();
}
