#include "gui/app/wexli.h"

#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "core/common/Captions.h"
#include "core/common/AppState.h"
#include "gui/platform/ApplyCaptions.h"
#include "gui/platform/DesignFont.h"
#include "gui/platform/RichTextView.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using common::caption;

void wexli::tekstyAnPol()
{
    ensureShell();
    const bool polish = m_state.polish();

    platform::applyCaptions(this, common::captions::mainWindow, polish);
    platform::applyCaptions(this, common::captions::outline, polish);
    platform::fitCaptions(this);

    // A calendar not made yet takes them when it is.
    if (m_form1)
        m_form1->writeCaptions(polish);
    m_captionsWritten = true;
    if (info1 *p = popup(false))
        popupTexts(p);

    setAccessibleNames(polish);
}

void wexli::popupTexts(info1 *p)
{
    p->writeCaptions(m_state.polish());
}

void wexli::jezyk_Click()
{
    m_state.settings.language = jezyk->isChecked() ? 1 : 0;
    tekstyAnPol();
    focusTeksty();
}

// What a screen reader says for each control: lists and boxes after their
// headings and purpose, buttons after what they do.
void wexli::setAccessibleNames(bool polish)
{
    struct Level {
        const char *list[2], *name[2], *add[2], *rename[2], *remove[2];
    };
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
        List[i]->setAccessibleName(caption(polish, l.list[0], l.list[1]));
        Label1[i]->setBuddy(List[i]);
        Text[i]->setAccessibleName(caption(polish, l.name[0], l.name[1]));
        dodaj[i]->setAccessibleName(caption(polish, l.add[0], l.add[1]));
        zmien[i]->setAccessibleName(caption(polish, l.rename[0], l.rename[1]));
        usun[i]->setAccessibleName(caption(polish, l.remove[0], l.remove[1]));
    }
    zapisztekst[0]->setAccessibleName(caption(polish, "zapisz tekst notatki", "save note text"));
    zapisztekst[1]->setAccessibleName(caption(polish, "usuń tekst notatki", "remove note text"));
    linki->setAccessibleName(
        caption(polish, "zastąp spacje w zaznaczonym adresie", "replace spaces in the selected address"));
    Przypom->setAccessibleName(caption(polish, "pokaż lub ukryj przypomnienia", "show or hide reminders"));
    SzukajOpis->setAccessibleName(caption(polish, "szukaj następnego opisu", "find next description"));
    Text2->setAccessibleName(caption(polish, "szukany opis", "description to find"));
    SzukajTekst->setAccessibleName(caption(polish, "szukaj w tekstach notatek", "find in note texts"));
    Text1->setAccessibleName(caption(polish, "szukany tekst", "text to find"));
    Label->setAccessibleName(caption(polish, "ramka tekstu notatki", "note text frame"));
    teksty->setAccessibleName(caption(polish, "tekst notatki", "note text"));
    Auto->setAccessibleName(caption(polish, "pokaż lub ukryj ustawienia AutoStart", "show or hide AutoStart settings"));
    jezyk->setAccessibleName(caption(polish, "napisy po polsku", "Polish captions"));
    AutoA->setAccessibleName(caption(polish, "ustawienia AutoStart", "AutoStart settings"));
    CheckA->setAccessibleName(caption(polish, "AutoStart: uruchamiaj przy logowaniu", "AutoStart: start at logon"));
    okA->setAccessibleName(caption(polish, "zastosuj AutoStart", "apply AutoStart"));
    Skrot->setAccessibleName(caption(polish, "utwórz skrót na pulpicie", "create a desktop shortcut"));
    zamA->setAccessibleName(caption(polish, "zamknij ustawienia AutoStart", "close AutoStart settings"));
    menu->setAccessibleName(caption(polish, "menu zasobnika", "tray menu"));
}
