#pragma once

#include <QRect>

#include <array>

namespace app {

// Places of the main window's controls in twips; a QRect here is only
// left, top, width and height (never right() or bottom()). Arrays are
// indexed 1..3 like the outline levels.
struct MainPlaces {
    QRect label, autoButton, jezyk, autoPanel;
    std::array<QRect, 4> list, text, dodaj, zmien, usun, heading;
    QRect linki, przypom, szukajOpis, text1, text2, zapisztekst1, teksty;

    bool operator==(const MainPlaces &) const = default;
};

struct LaidOut {
    MainPlaces places;
    // The last rule carried out in full: 11 when every rule ran. A rule that
    // would give a control a negative size stops the run inside that rule.
    int rules = 0;
};

// The resize rules 1 to 11 of the main window, whose outer frame is
// width x height twips. Controls the rules do not name keep their places.
LaidOut layMainWindow(int width, int height, MainPlaces places);

// Rule 13: the AutoStart panel centred over List(3), 400 twips below its top.
QRect autoPanelPlace(const MainPlaces &places);

} // namespace app
