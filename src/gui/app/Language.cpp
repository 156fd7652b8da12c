// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"

#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "core/common/Captions.h"
#include "core/common/AppState.h"
#include "gui/notes/OutlinePanel.h"
#include "gui/platform/ApplyCaptions.h"
#include "gui/platform/DesignFont.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using common::caption;

// Writes the texts of the whole program in the current language. It can be called again at any
// time, as jezyk_Click() does after each change of language.
void wexli::tekstyAnPol()
{
    // Comes first, because the lines below use m_outline and the window's controls without testing
    // them.
    ensureShell();
    const bool polish = m_state.polish();

    platform::applyCaptions(this, common::captions::mainWindow, polish);
    m_outline->writeCaptions(polish);
    // Runs after the window's and the outline's captions are both written, so it works with the
    // new texts; the two languages differ in length.
    platform::fitCaptions(this);

    // A calendar not made yet takes them when it is.
    if (m_form1)
        m_form1->writeCaptions(polish);
    m_captionsWritten = true;
    // The popup may not exist, and then there is nothing to rewrite.
    if (info1 *p = popup(false))
        popupTexts(p);
    if (m_catchUp)
        popupTexts(m_catchUp);

    setAccessibleNames(polish);
}

void wexli::popupTexts(info1 *p)
{
    p->writeCaptions(m_state.polish());
}

void wexli::jezyk_Click()
{
    // Stored before the texts are written, because tekstyAnPol() takes the language from m_state
    // and not from the check box. A ticked box means Polish and is kept as 1.
    m_state.settings.language = jezyk->isChecked() ? 1 : 0;
    tekstyAnPol();
    focusTeksty();
}

// What a screen reader says for each control: headings name their lists,
// buttons say what they do. The outline's controls are named by the panel.
void wexli::setAccessibleNames(bool polish)
{
    m_outline->writeAccessibleNames(polish);
    // The arrays are used from 1 to 3, one for each outline level. As its buddy, the list takes
    // its spoken name from the heading, so it follows the heading's caption without a name of its
    // own here.
    for (int i = 1; i <= 3; ++i)
        Label1[i]->setBuddy(m_outline->controls().List[i]);
    Przypom->setAccessibleName(caption(polish, "pokaż lub ukryj przypomnienia", "show or hide reminders"));
    Auto->setAccessibleName(caption(polish, "pokaż lub ukryj ustawienia AutoStart", "show or hide AutoStart settings"));
    jezyk->setAccessibleName(caption(polish, "napisy po polsku", "Polish captions"));
    AutoA->setAccessibleName(caption(polish, "ustawienia AutoStart", "AutoStart settings"));
    CheckA->setAccessibleName(caption(polish, "AutoStart: uruchamiaj przy logowaniu", "AutoStart: start at logon"));
    okA->setAccessibleName(caption(polish, "zastosuj AutoStart", "apply AutoStart"));
    Skrot->setAccessibleName(caption(polish, "utwórz skrót na pulpicie", "create a desktop shortcut"));
    zamA->setAccessibleName(caption(polish, "zamknij ustawienia AutoStart", "close AutoStart settings"));
    menu->setAccessibleName(caption(polish, "menu zasobnika", "tray menu"));
}
