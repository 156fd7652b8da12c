#include "gui/app/wexli.h"
#include "gui/app/DesignPlaces.h"

#include "gui/alerts/AlertTick.h"
#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "core/common/AppState.h"
#include "gui/platform/DesignColours.h"
#include "gui/platform/DesignFont.h"
#include "gui/platform/RichTextView.h"
#include "gui/platform/Screens.h"
#include "gui/platform/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using platform::winColor;
using platform::Twips::place;
namespace colours = platform::DesignColours;
namespace places = app::DesignPlaces;

namespace {

void paint(QWidget *w, quint32 back, quint32 fore, QPalette::ColorRole backRole = QPalette::Base)
{
    QPalette p = w->palette();
    p.setColor(backRole, winColor(back));
    p.setColor(QPalette::Text, winColor(fore));
    p.setColor(QPalette::WindowText, winColor(fore));
    p.setColor(QPalette::ButtonText, winColor(fore));
    w->setPalette(p);
    w->setAutoFillBackground(backRole == QPalette::Window);
}

template <typename T>
T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

} // namespace

wexli::wexli(QWidget *parent) : wexli(std::make_unique<common::AppState>(), nullptr, parent)
{
}

wexli::wexli(common::AppState &state, QWidget *parent) : wexli(nullptr, &state, parent)
{
}

wexli::wexli(std::unique_ptr<common::AppState> own, common::AppState *state, QWidget *parent)
    : QWidget(parent), m_ownState(std::move(own)), m_state(state ? *state : *m_ownState)
{
    setObjectName(QStringLiteral("wexli"));
    setWindowTitle(QStringLiteral("wexli"));
    createControls();
    connectControls();
    m_alertTick = new AlertTick(m_state, this);
    connect(m_alertTick, &AlertTick::reminderDue, this, &wexli::showReminder);
}

wexli::~wexli()
{
    destroyPopup();
}

void wexli::createControls()
{
    paint(this, colours::windowBack, colours::windowText, QPalette::Window);
    setFont(platform::designFont());
    resize(platform::Twips::toPixelsX(places::window.width()), platform::Twips::toPixelsY(places::window.height()));

    const char *labelText[4] = {"", "tematy główne", "tematy podrzędne", "opis"};

    // The note frame and text come first so that they lie under the lists.
    Label = named(new QLabel(this), QStringLiteral("Label"));
    Label->setFrameShape(QFrame::Box);
    paint(Label, colours::listBack, colours::windowText, QPalette::Window);
    place(Label, places::label);

    teksty = named(new platform::RichTextView(this), QStringLiteral("teksty"));
    teksty->setFrameShape(QFrame::NoFrame);
    paint(teksty, colours::listBack, colours::noteText);
    place(teksty, places::teksty);

    for (int i = 1; i <= 3; ++i) {
        Label1[i] = named(new QLabel(QString::fromUtf8(labelText[i]), this), indexed("Label1", i));
        paint(Label1[i], colours::windowBack, colours::headingText, QPalette::NoRole);
        // The list below covers the heading's lower part: its text hangs from the top.
        Label1[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(Label1[i], places::heading[i]);

        List[i] = named(new QListWidget(this), indexed("List", i));
        paint(List[i], colours::listBack, colours::windowText);
        place(List[i], places::list[i]);

        Text[i] = named(new QLineEdit(this), indexed("Text", i));
        paint(Text[i], colours::listBack, colours::windowText);
        place(Text[i], places::text[i]);

        dodaj[i] = named(new QPushButton(QStringLiteral("dodaj"), this), indexed("dodaj", i));
        zmien[i] = named(new QPushButton(QString::fromUtf8("zmień"), this), indexed("zmien", i));
        usun[i] = named(new QPushButton(QString::fromUtf8("usuń"), this), indexed("usun", i));
        for (QPushButton *b : {dodaj[i], zmien[i], usun[i]})
            paint(b, colours::buttonBack, colours::windowText, QPalette::Button);
        place(dodaj[i], places::dodaj[i]);
        place(zmien[i], places::zmien[i]);
        place(usun[i], places::usun[i]);
    }

    auto button = [this](const char *name, const QString &caption, const QRect &twips) {
        auto *b = named(new QPushButton(caption, this), QLatin1String(name));
        paint(b, colours::buttonBack, colours::windowText, QPalette::Button);
        place(b, twips);
        return b;
    };
    zapisztekst[0] = button("zapisztekst(0)", QStringLiteral("zapisz tekst"), places::zapisztekst[0]);
    zapisztekst[1] = button("zapisztekst(1)", QString::fromUtf8("usuń tekst"), places::zapisztekst[1]);
    linki = button("linki", QString::fromUtf8("spacje  zastąp"), places::linki);
    Przypom = button("Przypom", QStringLiteral("przypomnienia"), places::przypom);
    SzukajOpis = button("SzukajOpis", QStringLiteral("szukaj opis >>"), places::szukajOpis);
    SzukajTekst = button("SzukajTekst", QStringLiteral("szukaj tekst >>"), places::szukajTekst);

    Text2 = named(new QLineEdit(this), QStringLiteral("Text2"));
    paint(Text2, colours::listBack, colours::windowText);
    place(Text2, places::text2);
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    paint(Text1, colours::listBack, colours::windowText);
    place(Text1, places::text1);

    Auto = named(new QPushButton(QStringLiteral("AutoStart"), this), QStringLiteral("Auto"));
    paint(Auto, colours::windowBack, colours::windowText, QPalette::Button);
    place(Auto, places::autoButton);
    jezyk = named(new QCheckBox(this), QStringLiteral("jezyk"));
    jezyk->setChecked(true);
    paint(jezyk, colours::windowBack, colours::windowText, QPalette::Button);
    place(jezyk, places::jezyk);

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
    AutoA->hide();

    menu = named(new QMenu(this), QStringLiteral("menu"));
    mnuRestore = menu->addAction(QString::fromUtf8("Pokaż"));
    mnuRestore->setObjectName(QStringLiteral("mnuRestore"));
    menu->addSeparator()->setObjectName(QStringLiteral("mnulin1"));
    mnuUkryj = menu->addAction(QStringLiteral("Ukryj"));
    mnuUkryj->setObjectName(QStringLiteral("mnuUkryj"));
    menu->addSeparator()->setObjectName(QStringLiteral("mnuLin2"));
    mnuExit = menu->addAction(QString::fromUtf8("Zakończ"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    platform::fitCaptions(this);
}

void wexli::connectControls()
{
    for (int i = 1; i <= 3; ++i) {
        connect(List[i], &QListWidget::currentRowChanged, this, [this, i](int) {
            if (!m_inSelection)
                List_Click(i);
        });
        List[i]->installEventFilter(this);
        connect(dodaj[i], &QPushButton::clicked, this, [this, i] { dodaj_Click(i); });
        connect(zmien[i], &QPushButton::clicked, this, [this, i] { zmien_Click(i); });
        connect(usun[i], &QPushButton::clicked, this, [this, i] { usun_Click(i); });
    }
    for (int i = 0; i <= 1; ++i)
        connect(zapisztekst[i], &QPushButton::clicked, this, [this, i] { zapisztekst_Click(i); });
    connect(linki, &QPushButton::clicked, this, &wexli::linki_Click);
    connect(Przypom, &QPushButton::clicked, this, &wexli::Przypom_Click);
    connect(SzukajOpis, &QPushButton::clicked, this, &wexli::SzukajOpis_Click);
    connect(SzukajTekst, &QPushButton::clicked, this, &wexli::SzukajTekst_Click);
    // Enter in a search box runs its search; leaving the box ends a search.
    connect(Text2, &QLineEdit::returnPressed, this, &wexli::SzukajOpis_Click);
    connect(Text1, &QLineEdit::returnPressed, this, &wexli::SzukajTekst_Click);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    connect(Auto, &QPushButton::clicked, this, &wexli::Auto_Click);
    connect(jezyk, &QCheckBox::clicked, this, &wexli::jezyk_Click);
    connect(CheckA, &QCheckBox::clicked, this, &wexli::CheckA_Click);
    connect(okA, &QPushButton::clicked, this, &wexli::okA_Click);
    connect(Skrot, &QPushButton::clicked, this, &wexli::Skrot_Click);
    connect(zamA, &QPushButton::clicked, this, &wexli::zamA_Click);
    connect(mnuRestore, &QAction::triggered, this, &wexli::mnuRestore_Click);
    connect(mnuUkryj, &QAction::triggered, this, &wexli::mnuUkryj_Click);
    connect(mnuExit, &QAction::triggered, this, &wexli::mnuExit_Click);
}

bool wexli::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int i = 1; i <= 3; ++i)
            if (watched == List[i] && List_KeyDown(i, static_cast<QKeyEvent *>(event)->key()))
                return true;
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == Text1)
            Text1_LostFocus();
        else if (watched == Text2)
            Text2_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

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

QString wexli::databasePath() const
{
    return QDir(m_dataFolder).filePath(QStringLiteral("wexli.db"));
}

Form1 *wexli::form1()
{
    if (!m_form1) {
        m_form1 = new Form1(m_state, m_remindersFile, this);
        connect(m_alertTick, &AlertTick::checked, m_form1, &Form1::followToday);
        m_form1->writeCaptions(m_state.polish());
    }
    return m_form1;
}

void wexli::showReminder(const QString &text)
{
    info1 *p = popup();
    if (p->isUnloaded()) {
        // Closed moments ago and not yet deleted: a fresh window takes over.
        destroyPopup();
        p = popup();
    }
    const Module1::Settings &s = m_state.settings;
    const QPoint place(platform::Twips::toPixelsX(s.popupLeft), platform::Twips::toPixelsY(s.popupTop));
    // Over the open calendar the pop-up would take the clicks meant for its day list.
    const QPoint clear = p->isVisible() || !m_form1 ? place : m_form1->clearPlace(place, p->frameGeometry().size());
    p->showReminder(text, clear, s.popupOnTop);
}

void wexli::Przypom_Click()
{
    Form1 *calendar = form1();
    Module1::Settings &s = m_state.settings;
    if (calendar->isVisible()) {
        s.calendarLeft = platform::Twips::fromPixelsX(calendar->pos().x());
        s.calendarTop = platform::Twips::fromPixelsY(calendar->pos().y());
        calendar->hide();
    } else {
        const QPoint stored(platform::Twips::toPixelsX(s.calendarLeft), platform::Twips::toPixelsY(s.calendarTop));
        calendar->move(platform::onNearestScreen(stored, calendar->frameGeometry().size()));
        calendar->show();
        calendar->Wyswietl_Timer();
    }
    focusTeksty();
}

info1 *wexli::popup(bool create)
{
    if (!m_popup && create) {
        m_popup = new info1(m_state);
        connect(m_popup, &QObject::destroyed, this, [this] { m_popup = nullptr; });
        if (m_captionsWritten)
            popupTexts(m_popup);
    }
    return m_popup;
}

void wexli::destroyPopup()
{
    delete m_popup;
    m_popup = nullptr;
}

void wexli::focusTeksty()
{
    if (teksty->isVisible())
        teksty->setFocus();
}
