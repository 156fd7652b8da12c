#include "gui/app/wexli.h"

#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "core/common/Module1.h"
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

namespace {

// The controls of the other windows may not exist in every build of them.
template <typename W>
void setCaption(W *w, const QString &text)
{
    if (w)
        w->setText(text);
}

void setTip(QWidget *w, const QString &text)
{
    if (w)
        w->setToolTip(text);
}

} // namespace

void wexli::tekstyAnPol()
{
    ensureShell();
    const bool polish = Module1::settings.language == 1;
    auto t = [polish](const char *pl, const char *en) { return QString::fromUtf8(polish ? pl : en); };

    setWindowTitle(t("wexli", "note"));
    Label1[1]->setText(t("tematy głowne", "main subjects"));
    Label1[2]->setText(t("tematy podrzędne", "Second rate subjects"));
    Label1[3]->setText(t("opis", "description"));
    zapisztekst[0]->setText(t("zapisz tekst", "save text"));
    zapisztekst[1]->setText(t("usuń tekst", "remove text"));
    SzukajTekst->setText(t("szukaj tekst >>", "look for text >>"));
    SzukajOpis->setText(t("szukaj opis >>", "look for des.>>"));
    Skrot->setText(t("skrót", "shortcut"));
    Przypom->setText(t("przypomnienia", "reminders"));
    linki->setText(t("spacje zastąp", "replace space"));
    for (int i = 1; i <= 3; ++i) {
        usun[i]->setText(t("usuń", "remove"));
        dodaj[i]->setText(t("dodaj", "addit"));
        zmien[i]->setText(t("zmiana", "change"));
    }
    zamA->setText(t("zamknij", "close"));
    platform::fitCaptions(this);
    mnuRestore->setText(t("Pokaż", "Show"));
    mnuUkryj->setText(t("Ukryj", "Hide"));
    mnuExit->setText(t("Zakończ", "Exit"));

    // Writing into the calendar creates it hidden; it is never shown here.
    Form1 *calendar = form1();
    calendar->setWindowTitle(t("Przypomnienia i notatki", "reminders as or note"));
    setCaption(calendar->Command1, t("zapisz", "save"));
    setCaption(calendar->Command3, t("usuń", "remove"));
    setCaption(calendar->Command4, t("usuń <<", "remove <<"));
    setTip(calendar->Command4, t("Usuń wcześniejsze.", "remove previous"));
    setCaption(calendar->Label2, t("Tekst notatki (przypomnienia)", "Text note (reminders)"));
    m_captionsWritten = true;
    if (info1 *p = popup(false))
        popupTexts(p);

    setAccessibleNames(polish);
}

void wexli::popupTexts(info1 *p)
{
    const bool polish = Module1::settings.language == 1;
    setTip(p->Image3, QString::fromUtf8(polish ? "Zawsze na wierzchu." : "always on top"));
}

void wexli::jezyk_Click()
{
    Module1::settings.language = jezyk->isChecked() ? 1 : 0;
    tekstyAnPol();
    focusTeksty();
}

// What a screen reader says for each control: lists and boxes after their
// headings and purpose, buttons after what they do.
void wexli::setAccessibleNames(bool polish)
{
    auto t = [polish](const char *pl, const char *en) { return QString::fromUtf8(polish ? pl : en); };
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
        List[i]->setAccessibleName(t(l.list[0], l.list[1]));
        Label1[i]->setBuddy(List[i]);
        Text[i]->setAccessibleName(t(l.name[0], l.name[1]));
        dodaj[i]->setAccessibleName(t(l.add[0], l.add[1]));
        zmien[i]->setAccessibleName(t(l.rename[0], l.rename[1]));
        usun[i]->setAccessibleName(t(l.remove[0], l.remove[1]));
    }
    zapisztekst[0]->setAccessibleName(t("zapisz tekst notatki", "save note text"));
    zapisztekst[1]->setAccessibleName(t("usuń tekst notatki", "remove note text"));
    linki->setAccessibleName(t("zastąp spacje w zaznaczonym adresie", "replace spaces in the selected address"));
    Przypom->setAccessibleName(t("pokaż lub ukryj przypomnienia", "show or hide reminders"));
    SzukajOpis->setAccessibleName(t("szukaj następnego opisu", "find next description"));
    Text2->setAccessibleName(t("szukany opis", "description to find"));
    SzukajTekst->setAccessibleName(t("szukaj w tekstach notatek", "find in note texts"));
    Text1->setAccessibleName(t("szukany tekst", "text to find"));
    Label->setAccessibleName(t("ramka tekstu notatki", "note text frame"));
    teksty->setAccessibleName(t("tekst notatki", "note text"));
    Auto->setAccessibleName(t("pokaż lub ukryj ustawienia AutoStart", "show or hide AutoStart settings"));
    jezyk->setAccessibleName(t("napisy po polsku", "Polish captions"));
    AutoA->setAccessibleName(t("ustawienia AutoStart", "AutoStart settings"));
    CheckA->setAccessibleName(t("AutoStart: uruchamiaj przy logowaniu", "AutoStart: start at logon"));
    okA->setAccessibleName(t("zastosuj AutoStart", "apply AutoStart"));
    Skrot->setAccessibleName(t("utwórz skrót na pulpicie", "create a desktop shortcut"));
    zamA->setAccessibleName(t("zamknij ustawienia AutoStart", "close AutoStart settings"));
    menu->setAccessibleName(t("menu zasobnika", "tray menu"));
}
