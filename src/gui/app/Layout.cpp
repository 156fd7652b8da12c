// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/LayoutRules.h"
#include "gui/app/DesignPlaces.h"
#include "gui/app/wexli.h"

#include "gui/notes/OutlinePanel.h"

#include "gui/platform/RichTextView.h"
#include "gui/platform/Screens.h"
#include "gui/platform/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <exception>

using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;

namespace {

// The layout rules count in twips while Qt counts in pixels. Position and size are converted one
// by one, with separate factors across and down.
QRect twipsOf(const QWidget *w)
{
    const QRect g = w->geometry();
    return QRect(fromPixelsX(g.x()), fromPixelsY(g.y()), fromPixelsX(g.width()), fromPixelsY(g.height()));
}

void setTwips(QWidget *w, const QRect &r)
{
    const QRect g = platform::Twips::toPixels(r.x(), r.y(), r.width(), r.height());
    // The comparison is made in pixels, so a change in twips too small to reach another pixel
    // moves nothing.
    if (w->geometry() != g)
        w->setGeometry(g);
}

} // namespace

// Reads where the controls are, lets the layout rules compute new places for the current frame,
// and moves the controls there. The AutoStart panel is handled apart, at the very end. Each early
// return leaves the other controls already placed.
void wexli::Form_Resize()
{
    // The controls behind each place, in one list so that reading and writing
    // cannot drift apart.
    const OutlinePanel::Controls &o = m_outline->controls();
    // Takes the places and an action, and calls the action with each place and its control. The
    // places may be constant or not, so the same list serves the reading and the writing pass.
    // Index 0 of the arrays is skipped.
    const auto eachPlace = [this, &o](auto &p, auto &&f) {
        f(p.label, o.Label);
        f(p.autoButton, Auto);
        f(p.jezyk, jezyk);
        f(p.autoPanel, AutoA);
        for (int i = 1; i <= 3; ++i) {
            f(p.list[i], o.List[i]);
            f(p.text[i], o.Text[i]);
            f(p.dodaj[i], o.dodaj[i]);
            f(p.zmien[i], o.zmien[i]);
            f(p.usun[i], o.usun[i]);
            f(p.heading[i], Label1[i]);
        }
        f(p.linki, o.linki);
        f(p.przypom, Przypom);
        f(p.szukajOpis, o.SzukajOpis);
        f(p.text1, o.Text1);
        f(p.text2, o.Text2);
        f(p.zapisztekst1, o.zapisztekst[1]);
        f(p.teksty, o.teksty);
    };
    app::MainPlaces now;
    // The rules start from the present places, not from the design, so the result of one resize is
    // the input of the next.
    eachPlace(now, [](QRect &r, const QWidget *c) { r = twipsOf(c); });
    const QSize frame = frameGeometry().size();
    const app::LaidOut out = app::layMainWindow(fromPixelsX(frame.width()), fromPixelsY(frame.height()), now);
    app::MainPlaces places = out.places;
    // Puts the panel's present place back, so that the pass below does not move it. Its new place
    // is set only in the last line, when the run gets that far.
    places.autoPanel = now.autoPanel;
    eachPlace(places, [](const QRect &r, QWidget *c) { setTwips(c, r); });
    // Noted before the returns below, so a run that ends early still counts as laid out for this
    // frame.
    m_laidOutFrame = frame;
    // Too few of the rules were carried out for this frame size. smallestFrame() uses the same
    // limit to reject a size, so the two have to be changed together.
    if (out.rules < 11)
        return;

    // Showing the window with nothing selected selects the first main
    // subject; an empty list (or a hidden window, which cannot take the
    // focus) ends the run here.
    if (o.List[1]->count() == 0)
        return;
    // A row below zero means that nothing is selected. With a selection present, a resize leaves
    // both it and the focus alone.
    if (o.List[1]->currentRow() < 0) {
        if (!isVisible())
            return;
        try {
            // Selecting can throw. The exception ends the run here, with the controls placed but
            // the focus and the panel unchanged.
            m_outline->setListIndex(1, 0);
        } catch (const std::exception &) {
            return;
        }
        o.List[1]->setFocus();
    }

    // Computed from the new places of the other controls, so it has to follow them.
    setTwips(AutoA, app::autoPanelPlace(places));
}

// Keyboard order: the top-right controls and their panel, then each
// outline column top to bottom, the rows under the lists, the note text.
void wexli::arrangeTabOrder()
{
    const OutlinePanel::Controls &o = m_outline->controls();
    QList<QWidget *> order = {Auto, jezyk, CheckA, okA, Skrot, zamA};
    for (int i = 1; i <= 3; ++i)
        order << o.List[i] << o.Text[i] << o.dodaj[i] << o.zmien[i] << o.usun[i];
    order << o.zapisztekst[0] << o.zapisztekst[1] << o.linki << Przypom << o.SzukajOpis << o.Text2 << o.SzukajTekst
          << o.Text1 << o.teksty;
    // Each call puts one control right after the one before it, so the pairs must be linked from
    // front to back to form a single chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Finds the smallest window frame at which the controls still lie apart. It works on the designed
// places only and needs no window, so the answer does not depend on how a window was resized
// before.
QSize app::smallestFrame()
{
    namespace design = app::DesignPlaces;
    const auto pixels = [](const QRect &r) { return platform::Twips::toPixels(r.x(), r.y(), r.width(), r.height()); };
    // The search gets the designed size as its large end. At 15 twips to the pixel (96 dots per
    // inch), 7635 by 8340 twips make 509 by 556 pixels.
    const QSize large = pixels(QRect(QPoint(), design::window)).size();
    return platform::smallestApart(large, [&](const QSize &frame) -> std::optional<QList<QRect>> {
        // Each size tried starts again from the design, unlike Form_Resize(), so one try does not
        // affect the next.
        const LaidOut out =
            layMainWindow(fromPixelsX(frame.width()), fromPixelsY(frame.height()), design::mainPlaces());
        // No list at all tells the search that the rules could not be carried out at this size,
        // which is different from controls that overlap.
        if (out.rules < 11)
            return std::nullopt;
        // The headings and the note frame lie under other controls by design.
        const MainPlaces &p = out.places;
        // The last two entries come straight from the design because MainPlaces has no field for
        // them: the rules do not move them, yet other controls could be moved onto them. With the
        // five rows for each of the three columns added below, 26 rectangles are compared.
        QList<QRect> rects{p.autoButton,
                           p.jezyk,
                           p.linki,
                           p.przypom,
                           p.szukajOpis,
                           p.text1,
                           p.text2,
                           p.zapisztekst1,
                           p.teksty,
                           design::zapisztekst[0],
                           design::szukajTekst};
        for (int i = 1; i <= 3; ++i)
            rects << p.list[i] << p.text[i] << p.dodaj[i] << p.zmien[i] << p.usun[i];
        // Compared in pixels, as the controls are finally placed, so that rounding is part of the
        // test.
        for (QRect &r : rects)
            r = pixels(r);
        return rects;
    });
}
