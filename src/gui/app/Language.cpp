#include "gui/app/wexli.h"

#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "core/common/Captions.h"
#include "core/common/Module1.h"
#include "gui/notes/OutlinePanel.h"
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

void wexli::tekstyAnPol()
{
    ensureShell();
    const bool polish = common::polishInterface();

    setWindowTitle(caption(polish, "wexli", "note"));
    Label1[1]->setText(caption(polish, "tematy głowne", "main subjects"));
    Label1[2]->setText(caption(polish, "tematy podrzędne", "Second rate subjects"));
    Label1[3]->setText(caption(polish, "opis", "description"));
    m_outline->writeCaptions(polish);
    Skrot->setText(caption(polish, "skrót", "shortcut"));
    Przypom->setText(caption(polish, "przypomnienia", "reminders"));
    zamA->setText(caption(polish, "zamknij", "close"));
    platform::fitCaptions(this);
    mnuRestore->setText(caption(polish, "Pokaż", "Show"));
    mnuUkryj->setText(caption(polish, "Ukryj", "Hide"));
    mnuExit->setText(caption(polish, "Zakończ", "Exit"));
    menu->findChild<QAction *>(QStringLiteral("mnuKosz"))->setText(caption(polish, "Kosz…", "Trash…"));

    // Writing into the calendar creates it hidden; it is never shown here.
    form1()->writeCaptions(polish);
    m_captionsWritten = true;
    if (info1 *p = popup(false))
        popupTexts(p);

    setAccessibleNames(polish);
}

void wexli::popupTexts(info1 *p)
{
    p->writeCaptions(common::polishInterface());
}

void wexli::jezyk_Click()
{
    Module1::settings.language = jezyk->isChecked() ? 1 : 0;
    tekstyAnPol();
    focusTeksty();
}

// What a screen reader says for each control: headings name their lists,
// buttons say what they do. The outline's controls are named by the panel.
void wexli::setAccessibleNames(bool polish)
{
    m_outline->writeAccessibleNames(polish);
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
