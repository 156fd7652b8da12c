// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// Every caption that follows the interface language, in one place: the
// control's object name (empty for the window itself), the property it
// sets, the Polish and the English text (UTF-8). The window that owns the
// controls applies its rows (platform::applyCaptions); change a caption here.
namespace common {

struct Caption {
    const char *object;
    const char *property;
    const char *polish;
    const char *english;
};

namespace captions {

// The outline's headings and buttons.
inline constexpr Caption outline[] = {
    {"Label1(1)", "text", "tematy głowne", "main subjects"},
    {"Label1(2)", "text", "tematy podrzędne", "Second rate subjects"},
    {"Label1(3)", "text", "opis", "description"},
    {"zapisztekst(0)", "text", "zapisz tekst", "save text"},
    {"zapisztekst(1)", "text", "usuń tekst", "remove text"},
    {"SzukajTekst", "text", "szukaj tekst >>", "look for text >>"},
    {"SzukajOpis", "text", "szukaj opis >>", "look for des.>>"},
    {"linki", "text", "spacje zastąp", "replace space"},
    {"usun(1)", "text", "usuń", "remove"},
    {"usun(2)", "text", "usuń", "remove"},
    {"usun(3)", "text", "usuń", "remove"},
    {"dodaj(1)", "text", "dodaj", "addit"},
    {"dodaj(2)", "text", "dodaj", "addit"},
    {"dodaj(3)", "text", "dodaj", "addit"},
    {"zmien(1)", "text", "zmiana", "change"},
    {"zmien(2)", "text", "zmiana", "change"},
    {"zmien(3)", "text", "zmiana", "change"},
};

// The main window's own: its title, the AutoStart panel, the calendar
// button and the tray menu.
inline constexpr Caption mainWindow[] = {
    {"", "windowTitle", "wexli", "note"},
    {"Skrot", "text", "skrót", "shortcut"},
    {"Przypom", "text", "przypomnienia", "reminders"},
    {"zamA", "text", "zamknij", "close"},
    {"mnuRestore", "text", "Pokaż", "Show"},
    {"mnuUkryj", "text", "Ukryj", "Hide"},
    {"mnuKosz", "text", "Kosz…", "Trash…"},
    {"mnuExit", "text", "Zakończ", "Exit"},
};

inline constexpr Caption calendar[] = {
    {"", "windowTitle", "Przypomnienia i notatki", "reminders as or note"},
    {"Command1", "text", "zapisz", "save"},
    {"Command3", "text", "usuń", "remove"},
    {"Command4", "text", "usuń <<", "remove <<"},
    {"Command4", "toolTip", "Usuń wcześniejsze.", "remove previous"},
    {"Label2", "text", "Tekst notatki (przypomnienia)", "Text note (reminders)"},
    {"everyYear", "text", "co roku", "every year"},
};

inline constexpr Caption popup[] = {
    {"Image3", "toolTip", "Zawsze na wierzchu.", "always on top"},
};

} // namespace captions
} // namespace common
