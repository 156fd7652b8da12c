// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/RichTextView.h"
#include "support/WindowSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

using platform::RichTextView;

namespace {

// Checks which paragraphs carry the formats a decorator gives them, and how points in the viewport
// map to characters. Each test starts from a new, shown view and sets its own text, and where
// needed a decorator such as underlineWord. The tests bring a paragraph into view and then ask
// underlined, which reads the block layout's formats, not pixels. Positions are taken from
// toPlainText, where a line break is one character, and not from the CR LF form that text()
// returns.
const QString word = QStringLiteral("link");

// Underlines every occurrence of the word in a paragraph.
QList<QTextLayout::FormatRange> underlineWord(QStringView paragraph)
{
    QList<QTextLayout::FormatRange> look;
    // Starts are offsets within the paragraph: "link link" gives the ranges 0 to 4 and 5 to 9. The
    // search ends when indexOf returns -1.
    for (qsizetype at = paragraph.indexOf(word); at >= 0; at = paragraph.indexOf(word, at + 1)) {
        QTextLayout::FormatRange r;
        r.start = int(at);
        r.length = int(word.size());
        r.format.setFontUnderline(true);
        look << r;
    }
    return look;
}

bool underlined(RichTextView &view, int position)
{
    const QTextBlock block = view.document()->findBlock(position);
    // Layout formats count from the start of their block, so the document position is made local
    // first. Ranges are half open: for a word at 19 with length 4, offset 22 is inside and 23 is
    // not.
    const int local = position - block.position();
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (local >= r.start && local < r.start + r.length && r.format.fontUnderline())
            return true;
    return false;
}

// Lines "wiersz N", with the word on the lines given.
QString lines(int count, const QList<int> &withWord)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << (withWord.contains(i) ? QStringLiteral("wiersz %1 ze słowem link").arg(i)
                                     : QStringLiteral("wiersz %1").arg(i));
    // There is no break after the last line, and the breaks are CR LF, so the result can be
    // compared directly with what text() returns.
    return out.join(QStringLiteral("\r\n"));
}

void bringIntoView(RichTextView &view, int position)
{
    view.setSelStart(position);
    // repaint paints at once instead of queueing an update, and the event loop then runs whatever
    // is pending, so the formats are read after the paragraph has been painted.
    view.viewport()->repaint();
    QCoreApplication::processEvents();
}

} // namespace

class tst_richtextviewlook final : public QObject {
    Q_OBJECT

    std::unique_ptr<RichTextView> view;

private slots:
    void init()
    {
        view = std::make_unique<RichTextView>();
        // At this size only a few lines fit, so in the long notes a paragraph like number 15000 is
        // well outside the view when the text is set.
        view->resize(400, 200);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup() { view.reset(); }

    // A long note gets its look wherever the user looks, not only at the top.
    void everyParagraphInViewHasItsLook()
    {
        view->setDecorator(underlineWord);
        const QString text = lines(20000, {0, 15000});
        view->setText(text);
        // In "wiersz 0 ze słowem link" the word starts at 19, so first - 1 is the space before it
        // and must stay plain.
        const int first = int(view->toPlainText().indexOf(word));
        const int far = int(view->toPlainText().lastIndexOf(word));
        QVERIFY(underlined(*view, first));
        QVERIFY(!underlined(*view, first - 1));

        bringIntoView(*view, far);
        QVERIFY(underlined(*view, far));
        // far + 3 is the last letter of the word. far + 4 is the line break after it, which still
        // belongs to the same block, so this checks the exact end of the range.
        QVERIFY(underlined(*view, far + 3));
        QVERIFY(!underlined(*view, far + 4));
        QCOMPARE(view->text(), text);
    }

    void editedParagraphGetsItsLookAgain()
    {
        view->setDecorator(underlineWord);
        view->setText(lines(3000, {}));
        // The line break in the pattern keeps "wiersz 10" from matching. Adding 8, the length of
        // "wiersz 1", puts the position at the end of that line.
        const int end = int(view->toPlainText().indexOf(QStringLiteral("wiersz 1\n")) + 8);
        view->setSelStart(end);
        view->setFocus();
        QTest::keyClicks(view.get(), " link");
        QVERIFY(underlined(*view, end + 1));

        // Broken up, it is no longer the word.
        view->setSelStart(end + 3);
        // The caret stands between "i" and "n", so the line becomes "wiersz 1 li-nk" and the "l"
        // at end + 1 must lose its underline.
        QTest::keyClick(view.get(), Qt::Key_Minus);
        QVERIFY(!underlined(*view, end + 1));

        // Pasted lines come into view with their look.
        QApplication::clipboard()->setText(QStringLiteral("a\r\nb link\r\nc"));
        view->setSelStart(view->length());
        view->paste();
        bringIntoView(*view, view->length());
        QVERIFY(underlined(*view, int(view->toPlainText().lastIndexOf(word))));
    }

    void emptyDecoratorTakesTheLookOffEveryParagraph()
    {
        view->setDecorator(underlineWord);
        view->setText(lines(20000, {0, 15000}));
        const int first = int(view->toPlainText().indexOf(word));
        const int far = int(view->toPlainText().lastIndexOf(word));
        // Both paragraphs are visited first, so each has a look to lose. When the decorator is
        // removed, the far one is off screen.
        bringIntoView(*view, far);
        bringIntoView(*view, first);
        QVERIFY(underlined(*view, first) && underlined(*view, far));

        view->setDecorator({});
        QVERIFY(!underlined(*view, first));
        QVERIFY(!underlined(*view, far));
        // Scrolling back must not bring the old look back either.
        bringIntoView(*view, far);
        QVERIFY(!underlined(*view, far));
    }

    // The characters under a point, in a note scrolled into its middle.
    void characterUnderAPoint()
    {
        view->setText(lines(5000, {}));
        const int line = int(view->toPlainText().indexOf(QStringLiteral("wiersz 2500\n")));
        bringIntoView(*view, line);
        for (int p : {line, line + 3, line + 10})
            QCOMPARE(view->characterAt(testsupport::pointOf(view.get(), p)), p);
        // Past the end of the line there is no character.
        const QPoint last = testsupport::pointOf(view.get(), line + 10);
        // This point has the height of the line's last character, index 10 of "wiersz 2500", but
        // lies 3 pixels from the right edge, beyond the text.
        QCOMPARE(view->characterAt(QPoint(view->viewport()->width() - 3, last.y())), -1);

        // Nor below a short text.
        view->setText(QStringLiteral("krótki"));
        QCOMPARE(view->characterAt(QPoint(5, view->viewport()->height() - 3)), -1);
        QCOMPARE(view->characterAt(testsupport::pointOf(view.get(), 2)), 2);
    }
};

QTEST_MAIN(tst_richtextviewlook)
#include "tst_richtextviewlook.moc"
