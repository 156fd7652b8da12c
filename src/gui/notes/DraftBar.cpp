// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/DraftBar.h"

#include "core/common/Captions.h"
#include "gui/platform/ControlLook.h"
#include "gui/platform/DesignColours.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using common::caption;
using platform::named;
using platform::paintControl;
namespace colours = platform::DesignColours;

// Lays a bar with a message and two buttons over the bottom edge of another widget. offer() stores
// the name and time, from which writeCaptions() can build the message again in either language. An
// event filter on the box moves the bar along with it. place() takes the box's geometry unchanged,
// so the box has to be a direct child of window, as the bar is.
DraftBar::DraftBar(QWidget *window, QWidget *box) : QFrame(window), m_box(box)
{
    setObjectName(QStringLiteral("draftBar"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    paintControl(this, colours::systemInfoBack, colours::windowText, QPalette::Window);
    m_text = named(new QLabel(this), QStringLiteral("draftText"));
    m_text->setWordWrap(true);
    paintControl(m_text, colours::systemInfoBack, colours::windowText, QPalette::Window);
    m_insert = named(new QPushButton(this), QStringLiteral("insertDraft"));
    m_close = named(new QPushButton(this), QStringLiteral("closeDraftBar"));
    for (QPushButton *b : {m_insert, m_close})
        paintControl(b, colours::buttonBack, colours::windowText, QPalette::Button);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_text, 1);
    row->addWidget(m_insert);
    row->addWidget(m_close);
    connect(m_insert, &QPushButton::clicked, this, [this] {
        // Hidden before the signal, so that a slot that calls offer() again does not have its bar
        // hidden afterwards.
        hide();
        emit insertRequested();
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    m_box->installEventFilter(this);
    hide();
}

void DraftBar::offer(const QString &descriptionName, const QDateTime &writtenAt)
{
    m_name = descriptionName;
    m_writtenAt = writtenAt;
    writeCaptions(m_polish);
    // The height depends on the wrapped message, so placing comes after the captions;
    // writeCaptions() does not place a bar that is still hidden.
    place();
    show();
    raise();
}

void DraftBar::writeCaptions(bool polish)
{
    m_polish = polish;
    const QString at = m_writtenAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    m_text->setText(
        caption(polish, "Opis „%1” ma niezapisany szkic z %2.", "The description “%1” has an unsaved draft from %2.")
            .arg(m_name, at));
    m_insert->setText(caption(polish, "Wstaw szkic", "Insert draft"));
    m_close->setText(caption(polish, "Zamknij", "Close"));
    setAccessibleName(m_text->text());
    // Another language can wrap to a different number of lines and so change the height.
    if (!isHidden())
        place();
}

bool DraftBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && !isHidden() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QFrame::eventFilter(watched, event);
}

void DraftBar::place()
{
    const QRect box = m_box->geometry();
    // The height for a width is not positive when the layout has none to give; the size hint then
    // serves. The bar never gets higher than the box. For a box from y 100 to 299 and a bar 30
    // high, the top is 299 + 1 - 30 = 270.
    const int height =
        qMin(heightForWidth(box.width()) > 0 ? heightForWidth(box.width()) : sizeHint().height(), box.height());
    setGeometry(box.x(), box.bottom() + 1 - height, box.width(), height);
}
