// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"
#include "gui/notes/Links.h"
#include "gui/platform/RichTextView.h"
#include "gui/platform/Twips.h"
#include "support/WindowSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

using namespace testsupport;

namespace {

// Drives the note box of a running program with simulated mouse events and checks which addresses
// reach the desktop, how links look, and how the "linki" button turns blanks in a selected path
// into %20. Each test gets a new data folder, a new window and a new recorder that collects the
// opened addresses. A test usually fills the box with show(), finds a piece of text by its
// document position, clicks the matching point and reads the recorder.
const QStringList schemes{"http", "https", "ftp", "file", "mailto", "news"};

// Gives the first occurrence, or -1 when there is none. The plain text counts a line break as one
// character, as cursor positions do, so the index stays right on later lines: after "Pierwsza
// linia" (14 characters) the second line starts at 15.
int positionOf(platform::RichTextView *t, const QString &what)
{
    return int(t->document()->toPlainText().indexOf(what));
}

// Looks in the block's layout, where a syntax highlighter puts its formats; the document's own
// character formats do not contain them. Ranges there count from the start of the block, hence the
// local position, and their end is exclusive.
bool underlined(platform::RichTextView *t, int position)
{
    const QTextBlock block = t->document()->findBlock(position);
    const int local = position - block.position();
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (local >= r.start && local < r.start + r.length && r.format.fontUnderline())
            return true;
    return false;
}

// Whether any character carries a colour of its own.
bool coloured(platform::RichTextView *t)
{
    // Walks the document's own formats, so what the highlighter lays over them does not count. A
    // colour counts by being set at all, whatever its value.
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush))
                return true;
    return false;
}

// The colour the character at position is drawn in: its own, or the box's.
QColor colourAt(platform::RichTextView *t, int position)
{
    QTextCursor c(t->document());
    // A cursor reports the format of the character before it, so it has to stand one past the
    // character asked about.
    c.setPosition(position + 1);
    const QTextCharFormat f = c.charFormat();
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : t->palette().color(QPalette::Text);
}

} // namespace

// Qt Test runs the private slots as tests, so the helpers stand above that section to stay out of
// the run.
class TestLinks final : public QObject {
    Q_OBJECT

    std::unique_ptr<DataFolder> data;
    // Works on the data folder, so it is created after the folder and destroyed before it.
    std::unique_ptr<wexli> w;
    std::unique_ptr<UrlRecorder> desktop;

    // Looks the box up on each call instead of keeping a pointer, so it stays right when a test
    // replaces the window.
    platform::RichTextView *teksty() const
    {
        return control<platform::RichTextView>(w.get(), QStringLiteral("teksty"));
    }

    // Gives each test the same base colour, which linkLookKeepsColours later expects on unmarked
    // characters.
    void show(const QString &text)
    {
        teksty()->setText(text);
        teksty()->colorAll(0x5A0054);
        QCoreApplication::processEvents(); // the highlighter's first pass is queued
    }

    // The offset counts from the start of the first match; the default 2 lands inside the word,
    // not on its edge. If the text is missing, the failure is recorded and no click is sent.
    void doubleClickAt(const QString &what, int offset = 2, Qt::MouseButton button = Qt::LeftButton)
    {
        const int p = positionOf(teksty(), what);
        QVERIFY2(p >= 0, qPrintable(what));
        QTest::mouseDClick(teksty()->viewport(), button, {}, pointOf(teksty(), p + offset));
    }

private slots:
    void init()
    {
        data = std::make_unique<DataFolder>();
        w = startProgram();
        QVERIFY(w);
        // Created last, so it records only what happens once the window is up.
        desktop = std::make_unique<UrlRecorder>(schemes);
    }
    void cleanup()
    {
        // Takes things down in the reverse order of init(), so the folder outlives the window that
        // uses it.
        desktop.reset();
        w.reset();
        data.reset();
    }

    void doubleClickOpensThatAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clickOn");
        QTest::addColumn<QString>("expected");

        // The full stop that ends the sentence is not part of the address, while the query with
        // its ? and = is.
        QTest::newRow("web address in a sentence") << "Plan jest na http://example.com/plan?rok=2026. Reszta potem."
                                                   << "example"
                                                   << "http://example.com/plan?rok=2026";
        // The brackets and the full stop are left out, and the missing scheme is put in front.
        QTest::newRow("www opens as http") << "Zobacz (www.example.org/a)."
                                           << "example"
                                           << "http://www.example.org/a";
        // The %20 must arrive unchanged, neither decoded to a blank nor encoded again to %2520.
        QTest::newRow("file with encoded blanks") << "file:///home/jan/Moje%20dane/plan.txt"
                                                  << "Moje"
                                                  << "file:///home/jan/Moje%20dane/plan.txt";
        QTest::newRow("mail on the second line") << "Pierwsza linia\r\nnapisz: mailto:jan@example.com"
                                                 << "jan@"
                                                 << "mailto:jan@example.com";
        // This row and the next share one text and differ only in the place clicked: position 10
        // lies in the first address, position 32 in the second.
        QTest::newRow("first of two addresses") << "https://a.example.com https://b.example.com"
                                                << "a.ex"
                                                << "https://a.example.com";
        QTest::newRow("second of two addresses") << "https://a.example.com https://b.example.com"
                                                 << "b.ex"
                                                 << "https://b.example.com";
    }
    void doubleClickOpensThatAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, clickOn);
        QFETCH(QString, expected);
        show(text);
        doubleClickAt(clickOn);
        // Comparing the whole list also catches an address that was opened twice.
        QCOMPARE(desktop->encoded(), QStringList{expected});
    }

    void nothingOpens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clickOn");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("button");

        QTest::newRow("single click on an address") << "http://example.com"
                                                    << "example" << 2 << true << int(Qt::LeftButton);
        QTest::newRow("double click on plain text") << "tekst http://example.com"
                                                    << "tekst" << 2 << false << int(Qt::LeftButton);
        // Offset 0 hits position 18, the first character after the 18 of the address, so an end
        // counted one too far would open it.
        QTest::newRow("double click on the full stop after it") << "http://example.com. Dalej"
                                                                << ". Dalej" << 0 << false << int(Qt::LeftButton);
        QTest::newRow("right button double click") << "http://example.com"
                                                   << "example" << 2 << false << int(Qt::RightButton);
        // 19 characters of address plus 1100 more make 1119, over the limit.
        QTest::newRow("address longer than 1024 characters")
            << "http://example.com/" + QString(1100, u'x') << "example" << 2 << false << int(Qt::LeftButton);
    }
    void nothingOpens()
    {
        QFETCH(QString, text);
        QFETCH(QString, clickOn);
        QFETCH(int, offset);
        QFETCH(bool, single);
        QFETCH(int, button);
        show(text);
        const int p = positionOf(teksty(), clickOn);
        const QPoint at = pointOf(teksty(), p + offset);
        if (single)
            QTest::mouseClick(teksty()->viewport(), Qt::MouseButton(button), {}, at);
        else
            QTest::mouseDClick(teksty()->viewport(), Qt::MouseButton(button), {}, at);
        QCOMPARE(desktop->encoded(), QStringList{});
    }

    void emptyPartOfTheLineOpensNothing()
    {
        show(QStringLiteral("http://example.com\r\nnext"));
        const QPoint end = pointOf(teksty(), positionOf(teksty(), QStringLiteral("com")) + 2);
        // Takes the height of the address line but a point near the right edge. The nearest caret
        // position there is still the end of the address, so looking up the position alone is not
        // enough to tell a hit.
        QTest::mouseDClick(teksty()->viewport(), Qt::LeftButton, {},
                           QPoint(teksty()->viewport()->width() - 5, end.y()));
        QCOMPARE(desktop->encoded(), QStringList{});
    }

    void otherBoxesOpenNothing()
    {
        QLineEdit *box = control<QLineEdit>(w.get(), QStringLiteral("Text"), 1);
        box->setText(QStringLiteral("http://example.com"));
        // The box holds an address too, so this shows that the hook belongs to the note box and
        // not to the whole window.
        QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(20, box->height() / 2));
        QCOMPARE(desktop->encoded(), QStringList{});
    }

    // Addresses are underlined over the note's own colours, search marks
    // included, and the pointer turns into a hand over them.
    void linkLookKeepsColours()
    {
        show(QStringLiteral("Adres: http://example.com/a i dalej."));
        const int start = positionOf(teksty(), QStringLiteral("http"));
        teksty()->setSelStart(start + 7);
        teksty()->setSelLength(7);
        teksty()->setSelColor(0x8000);
        teksty()->setSelLength(0);
        // Lets any highlighting queued by the colour change run before the formats are read.
        QCoreApplication::processEvents();

        // The address starts at 7 and is 20 characters long, so 7 and 26 must be underlined while
        // 6 and 27, the blanks around it, must not.
        QVERIFY(!underlined(teksty(), start - 1));
        QVERIFY(underlined(teksty(), start));
        QVERIFY(underlined(teksty(), start + int(QStringLiteral("http://example.com/a").size()) - 1));
        QVERIFY(!underlined(teksty(), start + int(QStringLiteral("http://example.com/a").size())));
        QCOMPARE(colourAt(teksty(), start), platform::winColor(0x5A0054));
        // Position start + 8 is the "x" of "example", inside the mark, so the link look must not
        // have replaced its colour.
        QCOMPARE(colourAt(teksty(), start + 8), platform::winColor(0x8000));

        QWidget *viewport = teksty()->viewport();
        // The move is built by hand and sent straight to the viewport, so the result does not
        // depend on where the real pointer is.
        QMouseEvent overLink(QEvent::MouseMove, pointOf(teksty(), start + 3), viewport->mapToGlobal(QPoint()),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &overLink);
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        // Moving on to plain text must bring the text pointer back; the hand may not stick.
        QMouseEvent overText(QEvent::MouseMove, pointOf(teksty(), 2), viewport->mapToGlobal(QPoint()), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &overText);
        QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
    }

    void hookAndUnhookAreIdempotent()
    {
        // Start-up has hooked already; a second hook must not open twice.
        Module1::HookLinks(teksty(), w.get());
        show(QStringLiteral("http://example.com"));
        doubleClickAt(QStringLiteral("example"));
        // Two hooks at work would record the address twice.
        QCOMPARE(desktop->opened.size(), 1);

        // The second call finds nothing hooked and must do nothing.
        Module1::UnhookLinks();
        Module1::UnhookLinks();
        // Emptied so that the next comparison sees only what opens after the unhooking.
        desktop->opened.clear();
        show(QStringLiteral("http://example.com"));
        doubleClickAt(QStringLiteral("example"));
        QCOMPARE(desktop->encoded(), QStringList{});
        // Position 3 is inside "http", so unhooking has to take away the link look as well as the
        // clicks.
        QVERIFY(!underlined(teksty(), 3));
        QCOMPARE(teksty()->viewport()->cursor().shape(), Qt::IBeamCursor);

        // Unhooking is not final: the same box can be hooked again and regains both underline and
        // clicks.
        Module1::HookLinks(teksty(), w.get());
        show(QStringLiteral("http://example.com"));
        QVERIFY(underlined(teksty(), 3));
        doubleClickAt(QStringLiteral("example"));
        QCOMPARE(desktop->encoded(), QStringList{"http://example.com"});
    }

    // A window closed without unhooking takes its hook along; the next
    // window can be hooked.
    void hookFollowsTheWindow()
    {
        w.reset();
        // The hooked box is already gone here, so the call must cope with a hook whose window no
        // longer exists.
        Module1::UnhookLinks();
        // No explicit hooking follows, as starting the program hooks its own note box.
        w = startProgram();
        QVERIFY(w);
        show(QStringLiteral("www.example.com"));
        doubleClickAt(QStringLiteral("example"));
        QCOMPARE(desktop->encoded(), QStringList{"http://www.example.com"});
    }

    void blanksBecomePercent20_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("expected");

        QTest::newRow("two blanks, every occurrence")
            << "Plik file:///home/jan/Moje dane/plan roku.txt\r\ni znów file:///home/jan/Moje dane/plan roku.txt."
            << "file:///home/jan/Moje dane/plan roku.txt"
            << "Plik file:///home/jan/Moje%20dane/plan%20roku.txt\r\ni znów "
               "file:///home/jan/Moje%20dane/plan%20roku.txt.";
        // The match inside "xa by" is replaced too, but the blank after the comma stays because it
        // is not part of any "a b".
        QTest::newRow("occurrences inside longer text too") << "a b, xa by"
                                                            << "a b"
                                                            << "a%20b, xa%20by";
        QTest::newRow("comparison is case-sensitive") << "a b A B"
                                                      << "a b"
                                                      << "a%20b A B";
        QTest::newRow("selection without blanks") << "abc abc"
                                                  << "abc"
                                                  << "abc abc";
        // With no selection there is nothing to search for, so the text must come back as it was.
        QTest::newRow("nothing selected") << "a b c"
                                          << ""
                                          << "a b c";
    }
    void blanksBecomePercent20()
    {
        QFETCH(QString, text);
        QFETCH(QString, select);
        QFETCH(QString, expected);
        show(text);
        // Marks as a search leaves them, the selection or caret inside one.
        const int at = select.isEmpty() ? 1 : positionOf(teksty(), select);
        // The first mark runs from the start to two characters past the selection's start, and the
        // second covers the selection itself. With nothing selected the caret stands at 1 inside a
        // mark over 0 to 2.
        teksty()->setSelStart(0);
        teksty()->setSelLength(at + 2);
        teksty()->setSelColor(0x8000);
        teksty()->setSelStart(at);
        teksty()->setSelLength(int(select.size()));
        teksty()->setSelColor(0x8000);
        // Makes sure the colouring has left the selection alone, since the button works on what is
        // selected.
        QCOMPARE(teksty()->selText(), select);

        QTest::mouseClick(control<QPushButton>(w.get(), QStringLiteral("linki")), Qt::LeftButton);
        QCOMPARE(teksty()->text(), expected);
        // The button leaves no selection and no marks behind, even in the rows where the text does
        // not change.
        QCOMPARE(teksty()->selLength(), 0);
        QVERIFY(!coloured(teksty()));
    }

    void joinedPathOpensAsOneLink()
    {
        show(QStringLiteral("file:///home/jan/Moje dane/plan roku.txt"));
        teksty()->setSelStart(0);
        // The text is a single line, so its length equals the number of characters to select.
        teksty()->setSelLength(int(teksty()->text().size()));
        QTest::mouseClick(control<QPushButton>(w.get(), QStringLiteral("linki")), Qt::LeftButton);
        QCoreApplication::processEvents();
        // "roku" comes after both former blanks, so the click opens the full path only if the
        // joined text is seen as one address.
        doubleClickAt(QStringLiteral("roku"));
        QCOMPARE(desktop->encoded(), QStringList{"file:///home/jan/Moje%20dane/plan%20roku.txt"});
    }
};

// Supplies main() with an application object and runs the slots. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLinks)
#include "tst_links.moc"
