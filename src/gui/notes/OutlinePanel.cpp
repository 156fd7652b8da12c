// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlinePanel.h"

#include "core/common/Captions.h"
#include "gui/platform/ApplyCaptions.h"
#include "gui/notes/DraftBar.h"
#include "gui/notes/DraftKeeper.h"
#include "gui/platform/ControlLook.h"
#include "gui/platform/DesignColours.h"
#include "gui/platform/RichTextView.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

using common::caption;
using platform::indexedName;
using platform::named;
using platform::paintControl;
namespace colours = platform::DesignColours;

// The window given is both the QObject parent of this panel and the parent widget of its controls,
// so both are destroyed with it and nothing here is deleted by hand. The constructor reads no
// data; load() does that, and it can throw, so it is called separately.
OutlinePanel::OutlinePanel(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("outline"));
    // The order matters: connectControls() uses the pointers in c and m_draftBar, which are null
    // until createControls() has filled them.
    createControls();
    connectControls();
}

void OutlinePanel::createControls()
{
    QWidget *w = m_window;
    // The note frame and text come first so that they lie under the lists.
    c.Label = named(new QLabel(w), QStringLiteral("Label"));
    c.Label->setFrameShape(QFrame::Box);
    paintControl(c.Label, colours::listBack, colours::windowText, QPalette::Window);

    c.teksty = named(new platform::RichTextView(w), QStringLiteral("teksty"));
    c.teksty->setFrameShape(QFrame::NoFrame);
    paintControl(c.teksty, colours::listBack, colours::noteText);
    // Needs c.teksty to exist already. load() and zapisztekst_Click() use m_drafts without a null
    // check, so it has to be created here, before either can run.
    m_drafts = new DraftKeeper(c.teksty, this);

    // Counting starts at 1 to match the outline levels. Slot 0 of these arrays stays null, so a
    // loop over them must not start at 0.
    for (int i = 1; i <= 3; ++i) {
        c.List[i] = named(new QListWidget(w), indexedName("List", i));
        paintControl(c.List[i], colours::listBack, colours::windowText);

        c.Text[i] = named(new QLineEdit(w), indexedName("Text", i));
        paintControl(c.Text[i], colours::listBack, colours::windowText);

        c.dodaj[i] = named(new QPushButton(QStringLiteral("dodaj"), w), indexedName("dodaj", i));
        c.zmien[i] = named(new QPushButton(QString::fromUtf8("zmień"), w), indexedName("zmien", i));
        c.usun[i] = named(new QPushButton(QString::fromUtf8("usuń"), w), indexedName("usun", i));
        for (QPushButton *b : {c.dodaj[i], c.zmien[i], c.usun[i]})
            paintControl(b, colours::buttonBack, colours::windowText, QPalette::Button);
    }

    // The name is read as Latin-1, so it must stay plain ASCII, while the text comes as a QString
    // because it may hold Polish letters.
    auto button = [w](const char *name, const QString &text) {
        auto *b = named(new QPushButton(text, w), QLatin1String(name));
        paintControl(b, colours::buttonBack, colours::windowText, QPalette::Button);
        return b;
    };
    c.zapisztekst[0] = button("zapisztekst(0)", QStringLiteral("zapisz tekst"));
    c.zapisztekst[1] = button("zapisztekst(1)", QString::fromUtf8("usuń tekst"));
    c.linki = button("linki", QString::fromUtf8("spacje  zastąp"));
    c.SzukajOpis = button("SzukajOpis", QStringLiteral("szukaj opis >>"));
    c.SzukajTekst = button("SzukajTekst", QStringLiteral("szukaj tekst >>"));

    c.Text2 = named(new QLineEdit(w), QStringLiteral("Text2"));
    paintControl(c.Text2, colours::listBack, colours::windowText);
    c.Text1 = named(new QLineEdit(w), QStringLiteral("Text1"));
    paintControl(c.Text1, colours::listBack, colours::windowText);

    // Last, so that it lies over the note text.
    m_draftBar = new DraftBar(w, c.teksty);
}

void OutlinePanel::connectControls()
{
    for (int i = 1; i <= 3; ++i) {
        // The handler reads the row through listIndex(), so the signal's argument is ignored. When
        // selectMain() calls setListIndex(2, 0), the row changes with m_inSelection set, this
        // lambda does nothing, and setListIndex() then calls List_Click(2) itself. The level is
        // thus handled once, even if row 0 was already current and no signal came.
        connect(c.List[i], &QListWidget::currentRowChanged, this, [this, i](int) {
            if (!m_inSelection)
                List_Click(i);
        });
        c.List[i]->installEventFilter(this);
        connect(c.dodaj[i], &QPushButton::clicked, this, [this, i] { dodaj_Click(i); });
        connect(c.zmien[i], &QPushButton::clicked, this, [this, i] { zmien_Click(i); });
        connect(c.usun[i], &QPushButton::clicked, this, [this, i] { usun_Click(i); });
    }
    // The returned bool is dropped here because a failed write has already shown its message.
    for (int i = 0; i <= 1; ++i)
        connect(c.zapisztekst[i], &QPushButton::clicked, this, [this, i] { zapisztekst_Click(i); });
    // The click changes each occurrence of the selected text in the note, not just the selected
    // one: with "a b" selected, every "a b" becomes "a%20b".
    connect(c.linki, &QPushButton::clicked, this, &OutlinePanel::linki_Click);
    connect(c.SzukajOpis, &QPushButton::clicked, this, &OutlinePanel::SzukajOpis_Click);
    connect(c.SzukajTekst, &QPushButton::clicked, this, &OutlinePanel::SzukajTekst_Click);
    // Enter in a search box runs its search; leaving the box ends a search.
    connect(c.Text2, &QLineEdit::returnPressed, this, &OutlinePanel::SzukajOpis_Click);
    connect(c.Text1, &QLineEdit::returnPressed, this, &OutlinePanel::SzukajTekst_Click);
    c.Text1->installEventFilter(this);
    c.Text2->installEventFilter(this);
    // Ctrl+S stores the note as its button does; Ctrl+F goes to the text search.
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), m_window);
    // Going through the button keeps one path for both, and the shortcut does nothing while the
    // button is disabled.
    connect(save, &QShortcut::activated, c.zapisztekst[0], &QPushButton::click);
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), m_window);
    connect(find, &QShortcut::activated, this, [this] {
        c.Text1->setFocus(Qt::ShortcutFocusReason);
        // With the old term selected, typing replaces it at once.
        c.Text1->selectAll();
    });
    connect(m_draftBar, &DraftBar::insertRequested, this, &OutlinePanel::insertLeftDraft);
    connectKeepingMenus();
}

// Returning true swallows the event. That happens only for a key List_KeyDown() handled: in a list
// of three rows, Down on row 2 wraps to row 0 and must not reach the list as well, while Down on
// row 1 returns false and the list moves by itself.
bool OutlinePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int i = 1; i <= 3; ++i)
            if (watched == c.List[i] && List_KeyDown(i, static_cast<QKeyEvent *>(event)->key()))
                return true;
    } else if (event->type() == QEvent::FocusOut) {
        // Qt also sends FocusOut when the whole window loses activation, so switching to another
        // program runs these handlers too. The event is passed on, since the line edit needs it
        // for its own focus handling.
        if (watched == c.Text1)
            Text1_LostFocus();
        else if (watched == c.Text2)
            Text2_LostFocus();
    }
    return QObject::eventFilter(watched, event);
}

void OutlinePanel::load(const platform::Database *db)
{
    // An empty outline is seeded and start-up goes on with it.
    if (!m_outline.open(db)) {
        m_outline.seed();
        for (int i = 1; i <= 3; ++i)
            c.List[i]->clear();
    }
    eraseOldTrash();
    // The names are read before the list is cleared, so an exception while reading does not empty
    // a filled list.
    const QStringList names = m_outline.loadMainSubjects();
    c.List[1]->clear();
    c.List[1]->addItems(names);
    m_drafts->setDatabase(db);
    offerLeftDraft();
}

void OutlinePanel::focusTeksty()
{
    // Qt remembers a focus request made to a hidden widget and grants it when the widget is shown;
    // the check keeps such a late focus change from happening.
    if (c.teksty->isVisible())
        c.teksty->setFocus();
}

void OutlinePanel::writeCaptions(bool polish)
{
    m_polish = polish;
    platform::applyCaptions(m_window, common::captions::outline, polish);
    m_draftBar->writeCaptions(polish);
}

// What a screen reader says for each control: lists and boxes after their
// headings and purpose, buttons after what they do.
void OutlinePanel::writeAccessibleNames(bool polish)
{
    // In each pair element 0 is Polish and element 1 English, the order caption() is given them in
    // below.
    struct Level {
        const char *list[2], *name[2], *add[2], *rename[2], *remove[2];
    };
    // Indexed by level like the control arrays, so entry 0 is an empty filler whose pointers are
    // null and must not be read.
    static const Level levels[4] = {
        {},
        {{"tematy główne", "main subjects"},
         {"nazwa tematu głównego", "main subject name"},
         {"dodaj temat główny", "add main subject"},
         {"zmień nazwę tematu głównego", "rename main subject"},
         {"usuń temat główny", "remove main subject"}},
        {{"tematy podrzędne", "secondary subjects"},
         {"nazwa tematu podrzędnego", "secondary subject name"},
         {"dodaj temat podrzędny", "add secondary subject"},
         {"zmień nazwę tematu podrzędnego", "rename secondary subject"},
         {"usuń temat podrzędny", "remove secondary subject"}},
        {{"opisy", "descriptions"},
         {"nazwa opisu", "description name"},
         {"dodaj opis", "add description"},
         {"zmień nazwę opisu", "rename description"},
         {"usuń opis", "remove description"}},
    };
    for (int i = 1; i <= 3; ++i) {
        const Level &l = levels[i];
        c.List[i]->setAccessibleName(caption(polish, l.list[0], l.list[1]));
        c.Text[i]->setAccessibleName(caption(polish, l.name[0], l.name[1]));
        // The add buttons of all three levels are created with the same text, "dodaj", so the
        // spoken name has to tell the level: for i = 2 in English it is "add secondary subject".
        c.dodaj[i]->setAccessibleName(caption(polish, l.add[0], l.add[1]));
        c.zmien[i]->setAccessibleName(caption(polish, l.rename[0], l.rename[1]));
        c.usun[i]->setAccessibleName(caption(polish, l.remove[0], l.remove[1]));
    }
    c.zapisztekst[0]->setAccessibleName(caption(polish, "zapisz tekst notatki", "save note text"));
    c.zapisztekst[1]->setAccessibleName(caption(polish, "usuń tekst notatki", "remove note text"));
    c.linki->setAccessibleName(
        caption(polish, "zastąp spacje w zaznaczonym adresie", "replace spaces in the selected address"));
    c.SzukajOpis->setAccessibleName(caption(polish, "szukaj następnego opisu", "find next description"));
    c.Text2->setAccessibleName(caption(polish, "szukany opis", "description to find"));
    c.SzukajTekst->setAccessibleName(caption(polish, "szukaj w tekstach notatek", "find in note texts"));
    c.Text1->setAccessibleName(caption(polish, "szukany tekst", "text to find"));
    // The label is a bare frame with no text of its own that could be read out.
    c.Label->setAccessibleName(caption(polish, "ramka tekstu notatki", "note text frame"));
    c.teksty->setAccessibleName(caption(polish, "tekst notatki", "note text"));
}
