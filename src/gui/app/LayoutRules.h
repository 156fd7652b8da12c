// SPDX-License-Identifier: GPL-3.0-or-later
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
    // How many of the eleven placing steps were carried out in full: 11 when
    // every one ran. A step that would give a control a negative size stops
    // the run inside that step.
    int rules = 0;
};

// Places the main window's controls for an outer frame of
// width x height twips. Controls the rules do not name keep their places.
LaidOut layMainWindow(int width, int height, MainPlaces places);

// The AutoStart panel, centred over List(3), 400 twips below its top.
QRect autoPanelPlace(const MainPlaces &places);

// The smallest size of the main window, in pixels at the screen's scale, at
// which every rule runs and no two controls overlap that the design keeps
// apart (the rules read the outer frame, so a framed window has some room).
QSize smallestFrame();

} // namespace app
