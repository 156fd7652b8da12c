// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/LayoutRules.h"
#include "gui/app/wexli.h"

#include "gui/platform/RichTextView.h"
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

QRect twipsOf(const QWidget *w)
{
    const QRect g = w->geometry();
    return QRect(fromPixelsX(g.x()), fromPixelsY(g.y()), fromPixelsX(g.width()), fromPixelsY(g.height()));
}

void setTwips(QWidget *w, const QRect &r)
{
    const QRect g = platform::Twips::toPixels(r.x(), r.y(), r.width(), r.height());
    if (w->geometry() != g)
        w->setGeometry(g);
}

} // namespace

void wexli::Form_Resize()
{
    // The controls behind each place, in one list so that reading and writing
    // cannot drift apart.
    const auto eachPlace = [this](auto &p, auto &&f) {
        f(p.label, Label);
        f(p.autoButton, Auto);
        f(p.jezyk, jezyk);
        f(p.autoPanel, AutoA);
        for (int i = 1; i <= 3; ++i) {
            f(p.list[i], List[i]);
            f(p.text[i], Text[i]);
            f(p.dodaj[i], dodaj[i]);
            f(p.zmien[i], zmien[i]);
            f(p.usun[i], usun[i]);
            f(p.heading[i], Label1[i]);
        }
        f(p.linki, linki);
        f(p.przypom, Przypom);
        f(p.szukajOpis, SzukajOpis);
        f(p.text1, Text1);
        f(p.text2, Text2);
        f(p.zapisztekst1, zapisztekst[1]);
        f(p.teksty, teksty);
    };
    app::MainPlaces now;
    eachPlace(now, [](QRect &r, const QWidget *c) { r = twipsOf(c); });
    const QSize frame = frameGeometry().size();
    const app::LaidOut out = app::layMainWindow(fromPixelsX(frame.width()), fromPixelsY(frame.height()), now);
    app::MainPlaces places = out.places;
    places.autoPanel = now.autoPanel;
    eachPlace(places, [](const QRect &r, QWidget *c) { setTwips(c, r); });
    m_laidOutFrame = frame;
    if (out.rules < 11)
        return;

    // Showing the window with nothing selected selects the first main
    // subject; an empty list (or a hidden window, which cannot take the
    // focus) ends the run here.
    if (List[1]->count() == 0)
        return;
    if (List[1]->currentRow() < 0) {
        if (!isVisible())
            return;
        try {
            setListIndex(1, 0);
        } catch (const std::exception &) {
            return;
        }
        List[1]->setFocus();
    }

    setTwips(AutoA, app::autoPanelPlace(places));
}

// Keyboard order: the top-right controls and their panel, then each
// outline column top to bottom, the rows under the lists, the note text.
void wexli::arrangeTabOrder()
{
    QList<QWidget *> order = {Auto, jezyk, CheckA, okA, Skrot, zamA};
    for (int i = 1; i <= 3; ++i)
        order << List[i] << Text[i] << dodaj[i] << zmien[i] << usun[i];
    order << zapisztekst[0] << zapisztekst[1] << linki << Przypom << SzukajOpis << Text2 << SzukajTekst << Text1
          << teksty;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
