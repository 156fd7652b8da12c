// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/LayoutRules.h"

#include <QtGlobal>

namespace app {

namespace {

int right(const QRect &r)
{
    return r.x() + r.width();
}

int bottom(const QRect &r)
{
    return r.y() + r.height();
}

// A size the window system refuses; the rest of the run is skipped.
struct Refused { };

void setWidth(QRect &r, int width)
{
    if (width < 0)
        throw Refused{};
    r.setWidth(width);
}

void setHeight(QRect &r, int height)
{
    if (height < 0)
        throw Refused{};
    r.setHeight(height);
}

void setLeft(QRect &r, int left)
{
    r.moveLeft(left);
}

void setTop(QRect &r, int top)
{
    r.moveTop(top);
}

} // namespace

LaidOut layMainWindow(int w, int h, MainPlaces p)
{
    LaidOut out;
    try {
        // The note frame spans the window.
        setWidth(p.label, w - 230);
        out.rules = 1;
        // AutoStart keeps to the top right, left of the flag.
        setTop(p.autoButton, 0);
        setLeft(p.autoButton, w - p.autoButton.width() - 580);
        out.rules = 2;
        // The language flag keeps to the right edge.
        setLeft(p.jezyk, w - p.jezyk.width() - 250);
        out.rules = 3;
        // Three equal columns, 60 twips apart, each with its box, buttons and heading.
        for (int i = 1; i <= 3; ++i) {
            QRect &list = p.list[i];
            setWidth(list, qRound(w / 3.0) - 130);
            if (i > 1)
                setLeft(list, right(p.list[i - 1]) + 60);
            setLeft(p.text[i], list.x());
            setWidth(p.text[i], list.width());
            setLeft(p.dodaj[i], p.text[i].x());
            setLeft(p.usun[i], right(list) - p.usun[i].width());
            setTop(p.zmien[i], p.dodaj[i].y());
            setLeft(p.zmien[i], right(p.dodaj[i]) + 70);
            setLeft(p.heading[i], list.x());
        }
        out.rules = 4;
        // "spacje  zastąp" starts under the second column.
        setLeft(p.linki, p.dodaj[2].x());
        out.rules = 5;
        // "przypomnienia" ends where the second column ends.
        setLeft(p.przypom, right(p.usun[2]) - p.przypom.width());
        out.rules = 6;
        // The term boxes start right of the search buttons.
        setLeft(p.text1, right(p.szukajOpis) + 120);
        out.rules = 7;
        // Both term boxes reach to just before the third column.
        setLeft(p.text2, p.text1.x());
        setWidth(p.text2, p.text[3].x() - p.text2.x() - 80);
        setWidth(p.text1, p.text2.width());
        out.rules = 8;
        // "usuń tekst" ends under the end of the first list.
        setLeft(p.zapisztekst1, p.list[1].width() - p.zapisztekst1.width() + 10);
        out.rules = 9;
        // The note frame takes the height left under the search rows.
        setLeft(p.label, p.text[1].x());
        setTop(p.label, bottom(p.text1) + 50);
        setHeight(p.label, h - p.label.y() - 480);
        out.rules = 10;
        // The note text fills its frame inside a small margin.
        setLeft(p.teksty, p.label.x() + 140);
        setWidth(p.teksty, p.label.width() - 160);
        setTop(p.teksty, p.label.y() + 50);
        setHeight(p.teksty, p.label.height() - 70);
        out.rules = 11;
    } catch (const Refused &) {
    }
    out.places = p;
    return out;
}

QRect autoPanelPlace(const MainPlaces &p)
{
    QRect panel = p.autoPanel;
    panel.moveLeft(p.list[3].x() + qRound((p.list[3].width() - panel.width()) / 2.0));
    panel.moveTop(p.list[3].y() + 400);
    return panel;
}

} // namespace app
