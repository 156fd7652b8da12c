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

// The controls behind each place, in one list so that reading and writing
// cannot drift apart.
template <typename Places, typename Window, typename F>
void eachPlace(Places &p, Window *w, F &&f)
{
    f(p.label, w->Label);
    f(p.autoButton, w->Auto);
    f(p.jezyk, w->jezyk);
    f(p.autoPanel, w->AutoA);
    for (int i = 1; i <= 3; ++i) {
        f(p.list[i], w->List[i]);
        f(p.text[i], w->Text[i]);
        f(p.dodaj[i], w->dodaj[i]);
        f(p.zmien[i], w->zmien[i]);
        f(p.usun[i], w->usun[i]);
        f(p.heading[i], w->Label1[i]);
    }
    f(p.linki, w->linki);
    f(p.przypom, w->Przypom);
    f(p.szukajOpis, w->SzukajOpis);
    f(p.text1, w->Text1);
    f(p.text2, w->Text2);
    f(p.zapisztekst1, w->zapisztekst[1]);
    f(p.teksty, w->teksty);
}

} // namespace

void wexli::Form_Resize()
{
    app::MainPlaces now;
    eachPlace(now, this, [](QRect &r, const QWidget *c) { r = twipsOf(c); });
    const QSize frame = frameGeometry().size();
    const app::LaidOut out = app::layMainWindow(fromPixelsX(frame.width()), fromPixelsY(frame.height()), now);
    app::MainPlaces places = out.places;
    places.autoPanel = now.autoPanel;
    eachPlace(places, this, [](const QRect &r, QWidget *c) { setTwips(c, r); });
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
