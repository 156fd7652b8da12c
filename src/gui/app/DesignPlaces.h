// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/app/LayoutRules.h"

#include <QRect>
#include <QSize>

#include <array>

// Where the window design puts each control of the main window: left, top,
// width and height in twips. The window creates its controls here, and the
// layout rules move them from these places. Arrays are indexed like the
// design's control arrays (1..3 for the outline levels, 0..1 for zapisztekst).
namespace app::DesignPlaces {

inline constexpr QSize window{7635, 8340};

inline constexpr std::array<QRect, 4> heading{QRect(), {40, 0, 1995, 255}, {2700, 0, 1995, 255}, {5200, 0, 1995, 255}};
inline constexpr QRect autoButton{6200, 0, 960, 225};
inline constexpr QRect jezyk{7245, 0, 300, 200};
inline constexpr QRect autoPanel{5460, 315, 1905, 855};
// Inside the AutoStart panel.
inline constexpr QRect checkA{105, 105, 1020, 255};
inline constexpr QRect okA{1155, 105, 540, 225};
inline constexpr QRect skrot{105, 420, 750, 225};
inline constexpr QRect zamA{945, 420, 750, 225};

inline constexpr std::array<QRect, 4> list{
    QRect(), {20, 200, 2415, 3180}, {2640, 200, 2415, 3180}, {5160, 200, 2415, 4155}};
inline constexpr std::array<QRect, 4> text{
    QRect(), {20, 3400, 2415, 285}, {2640, 3400, 2415, 285}, {5160, 4440, 2415, 285}};
inline constexpr std::array<QRect, 4> dodaj{
    QRect(), {20, 3750, 750, 255}, {2625, 3750, 750, 255}, {5145, 4800, 750, 255}};
inline constexpr std::array<QRect, 4> zmien{
    QRect(), {945, 3750, 750, 255}, {3465, 3750, 750, 255}, {5985, 4800, 750, 255}};
inline constexpr std::array<QRect, 4> usun{
    QRect(), {1785, 3750, 750, 255}, {4305, 3750, 750, 255}, {6825, 4800, 750, 255}};

inline constexpr std::array<QRect, 2> zapisztekst{QRect{20, 4080, 1170, 255}, QRect{1365, 4080, 1170, 255}};
inline constexpr QRect linki{2625, 4095, 1170, 255};
inline constexpr QRect przypom{3885, 4095, 1170, 255};
inline constexpr QRect szukajOpis{20, 4440, 1380, 275};
inline constexpr QRect text2{1440, 4440, 3615, 285};
inline constexpr QRect szukajTekst{20, 4800, 1380, 275};
inline constexpr QRect text1{1440, 4800, 3615, 285};
inline constexpr QRect label{15, 5160, 7575, 3120};
inline constexpr QRect teksty{240, 5280, 7185, 2985};

// The places the layout rules read, as designed.
inline MainPlaces mainPlaces()
{
    MainPlaces p;
    p.label = label;
    p.autoButton = autoButton;
    p.jezyk = jezyk;
    p.autoPanel = autoPanel;
    p.list = list;
    p.text = text;
    p.dodaj = dodaj;
    p.zmien = zmien;
    p.usun = usun;
    p.heading = heading;
    p.linki = linki;
    p.przypom = przypom;
    p.szukajOpis = szukajOpis;
    p.text1 = text1;
    p.text2 = text2;
    p.zapisztekst1 = zapisztekst[1];
    p.teksty = teksty;
    return p;
}

} // namespace app::DesignPlaces
