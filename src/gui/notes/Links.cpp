// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/Links.h"

#include "gui/notes/OutlinePanel.h"
#include "core/common/Captions.h"
#include "core/notes/LinkDetector.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/RichTextView.h"
#include "gui/platform/UrlOpener.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

bool openable(const notes::LinkSpan &span)
{
    return span.length <= notes::maxLinkLength;
}

// Underlines the addresses of a paragraph. The underline lies over the
// text's own formats, so the note keeps its colours and the search marks.
QList<QTextLayout::FormatRange> linkLook(QStringView paragraph)
{
    QList<QTextLayout::FormatRange> look;
    for (const notes::LinkSpan &span : notes::findLinks(paragraph))
        if (openable(span)) {
            QTextLayout::FormatRange range;
            range.start = int(span.start);
            range.length = int(span.length);
            range.format.setFontUnderline(true);
            look.append(range);
        }
    return look;
}

// Why a file: link was not opened, naming what it points at; empty when it may be.
QString refusal(const platform::UrlOpener::FileTarget &target)
{
    using Kind = platform::UrlOpener::FileKind;
    switch (target.kind) {
    case Kind::Openable: return {};
    case Kind::Relative:
        return common::caption("Odsyłacz wskazuje „%1” bez pełnej ścieżki, więc nie wiadomo, który to plik. Nie "
                               "został otwarty.",
                               "The link points at \"%1\" without a full path, so which file it means is unknown. "
                               "It was not opened.")
            .arg(target.path);
    case Kind::OtherComputer:
        return common::caption("Odsyłacz wskazuje plik na innym komputerze: %1. Nie został otwarty.",
                               "The link points at a file on another computer: %1. It was not opened.")
            .arg(target.path);
    case Kind::Program:
        return common::caption("Odsyłacz wskazuje program: %1. Programy nie są uruchamiane z notatek.",
                               "The link points at a program: %1. Programs are not started from notes.")
            .arg(target.path);
    case Kind::Launcher:
        return common::caption("Odsyłacz wskazuje plik uruchamiający program: %1. Programy nie są uruchamiane "
                               "z notatek.",
                               "The link points at a program launcher: %1. Programs are not started from notes.")
            .arg(target.path);
    case Kind::Special:
        return common::caption("Odsyłacz wskazuje urządzenie lub łącze, a nie dokument ani folder: %1. Nie został "
                               "otwarty.",
                               "The link points at a device or a pipe, not a document or a folder: %1. It was not "
                               "opened.")
            .arg(target.path);
    case Kind::Unprintable:
        return common::caption("Ścieżka odsyłacza zawiera znak sterujący (na przykład koniec wiersza): %1. Nie "
                               "został otwarty.",
                               "The link's path holds a control character (a line break, for example): %1. It was "
                               "not opened.")
            .arg(target.path);
    }
    return {};
}

// The link handling of the note text box: the link look, the pointing hand
// over an address and the double click that opens it. Every event is passed
// on, so the box still selects the word that was double-clicked.
class LinkHook final : public QObject {
public:
    LinkHook(platform::RichTextView *text, QWidget *messageOwner)
        : m_text(text),
          m_owner(messageOwner),
          m_viewport(text->viewport()),
          m_cursor(m_viewport->cursor()),
          m_tracking(m_viewport->hasMouseTracking())
    {
        text->setDecorator(linkLook);
        m_viewport->setMouseTracking(true);
        m_viewport->installEventFilter(this);
        connect(text, &QObject::destroyed, this, [this] {
            m_textGone = true;
            delete this;
        });
    }

    ~LinkHook() override
    {
        if (m_textGone)
            return;
        if (m_viewport) {
            m_viewport->removeEventFilter(this);
            m_viewport->setMouseTracking(m_tracking);
            m_viewport->setCursor(m_cursor);
        }
        if (m_text)
            m_text->setDecorator({});
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_viewport || !m_text)
            return false;
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QString address = addressAt(mouse->position());
                if (!address.isEmpty())
                    open(notes::linkTarget(address));
            }
        } else if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool overLink = !addressAt(mouse->position()).isEmpty();
            m_viewport->setCursor(overLink ? QCursor(Qt::PointingHandCursor) : m_cursor);
        }
        return false;
    }

private:
    // A file: link that leads to a program, or to no definite file, opens
    // nothing: one double click must not run code.
    void open(const QUrl &url) const
    {
        if (url.isLocalFile()) {
            const QString why = refusal(platform::UrlOpener::fileTarget(url));
            if (!why.isEmpty()) {
                platform::MessageBox::show(m_owner ? m_owner.data() : m_text->window(), why);
                return;
            }
        }
        platform::UrlOpener::open(url);
    }

    // The openable address under a point of the viewport, or an empty text.
    QString addressAt(QPointF point) const
    {
        const int hit = m_text->characterAt(point);
        if (hit < 0)
            return {};
        const QTextBlock block = m_text->document()->findBlock(hit);
        if (!block.isValid())
            return {};
        const int position = hit - block.position();
        const QString text = block.text();
        for (const notes::LinkSpan &span : notes::findLinks(text))
            if (position >= span.start && position < span.start + span.length)
                return openable(span) ? text.mid(span.start, span.length) : QString();
        return {};
    }

    QPointer<platform::RichTextView> m_text;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_viewport;
    QCursor m_cursor;
    bool m_tracking = false;
    bool m_textGone = false;
};

// Installed or not is told by this pointer alone.
QPointer<LinkHook> installedHook;

} // namespace

namespace Module1 {

void HookLinks(platform::RichTextView *text, QWidget *messageOwner)
{
    if (installedHook || !text)
        return;
    installedHook = new LinkHook(text, messageOwner);
}

void UnhookLinks()
{
    delete installedHook.data();
}

} // namespace Module1

void OutlinePanel::linki_Click()
{
    const QString selected = c.teksty->selText();
    QString converted = selected;
    converted.replace(QLatin1Char(' '), QLatin1String("%20"));
    QString all = c.teksty->text();
    // An empty selection changes no character, but the text is still set anew.
    if (!selected.isEmpty())
        all.replace(selected, converted, Qt::CaseSensitive);
    // The box would give the new text the format at the caret, a search
    // mark perhaps; the text is to come back in its plain colour.
    c.teksty->setCurrentCharFormat(QTextCharFormat());
    // Typing like any other: saved only by "zapisz tekst".
    c.teksty->setTypedText(all);
    c.teksty->setSelLength(0);
}
