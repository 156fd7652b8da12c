// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/RichTextView.h"
#include "gui/platform/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>

using platform::RichTextView;

namespace {

// Counts the pixels that match the colour exactly. Smoothed glyph edges are blends with the
// background and do not count, so text must have strokes thick enough to hold some pixels of the
// pure colour.
int pixelsOf(QWidget *widget, const QColor &color)
{
    widget->repaint();
    const QImage image = widget->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == color.rgb();
    return n;
}

} // namespace

// Checks the text, positions, search, selection and colours of RichTextView through its public
// methods. Two ways of counting run through the tests: text() and selText() give each line break
// as CR LF, while length(), find() and the selection count it as one position. Colours cannot be
// read back as text, so those tests show the view and count the pixels of its viewport.
class tst_richtextview final : public QObject {
    Q_OBJECT

private slots:
    void textRoundTrip_data();
    void textRoundTrip();
    void lineBreaksFromOtherSystems();
    void typedLineBreaksAreCrLf();
    void find_data();
    void find();
    void selection();
    void colorsAreDisplayOnly();
    void newTextDropsOldColors();
    void longUnbrokenPaste();
};

void tst_richtextview::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << QStringLiteral("notatka");
    QTest::newRow("lines") << QStringLiteral("pierwsza\r\ndruga\r\n\r\nczwarta");
    QTest::newRow("line break at the end") << QStringLiteral("14.03.2026\r\n");
    QTest::newRow("only line breaks") << QStringLiteral("\r\n\r\n");
    QTest::newRow("Polish letters") << QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    // QTextDocument's plain text turns a no-break space into an ordinary one, so this row fails if
    // the view hands that text on as it is.
    QTest::newRow("tab and no-break space") << QStringLiteral("a\tb") + QChar(0x00A0) + QStringLiteral("c");
    // Each of these two characters takes two QChars, a surrogate pair, and length() counts both
    // halves.
    QTest::newRow("outside the basic plane") << QStringLiteral("nuty \U0001D11E i \U0001F600");
}

void tst_richtextview::textRoundTrip()
{
    QFETCH(QString, text);
    RichTextView view;
    view.setText(text);
    QCOMPARE(view.text(), text);
    // A break counts once: the row "lines" has 26 characters with CR LF, but a length of 23. The
    // copy is needed because replace() changes the string it is called on.
    QCOMPARE(view.length(), int(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).size()));
}

void tst_richtextview::lineBreaksFromOtherSystems()
{
    // A lone LF or CR is a line break too, and comes back as CR LF.
    RichTextView view;
    view.setText(QStringLiteral("a\nb\rc"));
    QCOMPARE(view.text(), QStringLiteral("a\r\nb\r\nc"));
}

void tst_richtextview::typedLineBreaksAreCrLf()
{
    RichTextView view;
    view.show();
    QTest::keyClicks(&view, "ab");
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, "cd");
    // Qt stores this as a line separator character rather than a new paragraph, yet it must come
    // out as CR LF like the other break.
    QTest::keyClick(&view, Qt::Key_Return, Qt::ShiftModifier); // a line break within the paragraph
    QTest::keyClicks(&view, "ef");
    QCOMPARE(view.text(), QStringLiteral("ab\r\ncd\r\nef"));
    view.setSelStart(1);
    // With one position per break, the b is at 1 and the e at 6, so six positions take in b, a
    // break, c, d, a break and e.
    view.setSelLength(6);
    QCOMPARE(view.selText(), QStringLiteral("b\r\ncd\r\ne"));
}

void tst_richtextview::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("found");

    QTest::newRow("capitals, from 0") << "xKOTy"
                                      << "kot" << 0 << 1;
    // The only match begins at 1, before the start. The search does not wrap round to the
    // beginning.
    QTest::newRow("capitals, from 2") << "xKOTy"
                                      << "kot" << 2 << -1;
    QTest::newRow("Polish capitals, from 0") << "xBÓRy"
                                             << "bór" << 0 << 1;
    QTest::newRow("Polish capitals, from 2") << "xBÓRy"
                                             << "bór" << 2 << -1;
    QTest::newRow("Polish small letters for capitals") << "ŁÓDŹ"
                                                       << "łódź" << 0 << 0;
    QTest::newRow("capitals for small letters") << "gęś"
                                                << "GĘŚ" << 0 << 0;
    QTest::newRow("inside a word") << "pszczoła"
                                   << "CZO" << 0 << 3;
    // a is 0, b is 1 and the break is 2, so cd is found at 3 and not at 4.
    QTest::newRow("after a line break") << "ab\r\ncd"
                                        << "cd" << 0 << 3;
    // The CR LF in the searched text must match the single position that the break takes in the
    // view.
    QTest::newRow("across a line break") << "ab\r\ncd"
                                         << "b\r\nc" << 0 << 1;
    // Starting at 1 skips the match at 0, and the next one, in capitals, begins at 7.
    QTest::newRow("the second one") << "ala ma ALA"
                                    << "ala" << 1 << 7;
    QTest::newRow("not there") << "ala"
                               << "ola" << 0 << -1;
    QTest::newRow("start past the end") << "ala"
                                        << "a" << 10 << -1;
    // An empty search text counts as not found, not as a match at the start.
    QTest::newRow("nothing to find") << "ala"
                                     << "" << 0 << -1;
}

void tst_richtextview::find()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, found);
    RichTextView view;
    view.setText(text);
    QCOMPARE(view.find(what, start), found);
}

void tst_richtextview::selection()
{
    RichTextView view;
    view.setText(QStringLiteral("ab\r\ncdef"));
    // A start beyond the end is pulled back to the end: two letters, one break and four letters
    // make 7.
    view.setSelStart(view.length() + 1);
    QCOMPARE(view.selStart(), view.length());
    QCOMPARE(view.selLength(), 0);
    QCOMPARE(view.length(), 7);

    view.setSelStart(1);
    view.setSelLength(3);
    QCOMPARE(view.selStart(), 1);
    QCOMPARE(view.selLength(), 3);
    QCOMPARE(view.selText(), QStringLiteral("b\r\nc"));
    view.setSelLength(100); // up to the end
    QCOMPARE(view.selText(), QStringLiteral("b\r\ncdef"));
    // A length of 0 drops the selection but leaves its start where it was.
    view.setSelLength(0);
    QCOMPARE(view.selText(), QString());
    QCOMPARE(view.selStart(), 1);
}

void tst_richtextview::colorsAreDisplayOnly()
{
    RichTextView view;
    QFont font = view.font();
    // Large bold letters give strokes wide enough for pixels of the pure colour.
    font.setPointSize(20);
    font.setBold(true);
    view.setFont(font);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString text = QStringLiteral("MMMM WWWW\r\nMMMM");
    view.setText(text);
    // The view is given the plain numbers, so the expected colours go through winColor to be
    // comparable with pixels.
    const QColor note = platform::winColor(0x5A0054), mark = platform::winColor(0x008000);

    view.colorAll(0x5A0054);
    // Colouring everything must not leave the text selected.
    QCOMPARE(view.selStart(), 0);
    QCOMPARE(view.selLength(), 0);
    QVERIFY(pixelsOf(view.viewport(), note) > 0);

    // Positions 5 to 8 are the word WWWW, so the M letters around it keep the first colour and
    // both can be counted.
    view.setSelStart(5);
    view.setSelLength(4);
    view.setSelColor(0x008000);
    // The selection is dropped before counting, because selected text is painted in the highlight
    // colours instead of its own.
    view.setSelLength(0);
    QVERIFY(pixelsOf(view.viewport(), mark) > 0);
    QVERIFY(pixelsOf(view.viewport(), note) > 0);
    QCOMPARE(view.text(), text);

    // Colouring all of it again takes the marks away.
    view.colorAll(0x5A0054);
    QCOMPARE(pixelsOf(view.viewport(), mark), 0);
    // So does colouring a selection of the whole text.
    view.setSelStart(0);
    view.setSelLength(view.length());
    view.setSelColor(0x008000);
    view.setSelLength(0);
    QCOMPARE(pixelsOf(view.viewport(), note), 0);
    QVERIFY(pixelsOf(view.viewport(), mark) > 0);
    QCOMPARE(view.text(), text);
}

void tst_richtextview::newTextDropsOldColors()
{
    RichTextView view;
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QColor mark = platform::winColor(0x008000);
    view.setText(QStringLiteral("MMMMMMMM"));
    view.setSelStart(0);
    view.setSelLength(4);
    view.setSelColor(0x008000);
    view.setSelStart(0); // the caret stands on the coloured part
    view.setText(QStringLiteral("WWWWWWWW"));
    // New text inserted at a caret can take over the format found there, which would paint these
    // letters in the old colour.
    QCOMPARE(pixelsOf(view.viewport(), mark), 0);
}

void tst_richtextview::longUnbrokenPaste()
{
    // Word wrapping lays a long word out in quadratic time; a pasted blob of
    // a few megabytes must not freeze the view.
    RichTextView view;
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString blob(2'000'000, QLatin1Char('Q'));
    QApplication::clipboard()->setText(blob);
    // The short text comes first and the caret goes to its end, so the paste has to append rather
    // than replace.
    view.setText(QStringLiteral("przed "));
    view.setSelStart(view.length());
    view.paste();
    // However the view lays the blob out, no character of it may be lost and no line break may be
    // added.
    QCOMPARE(view.text(), QStringLiteral("przed ") + blob);
}

// Widgets and the clipboard need a full application object, which this macro creates before it
// runs the tests.
QTEST_MAIN(tst_richtextview)
#include "tst_richtextview.moc"
