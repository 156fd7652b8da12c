// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/RichTextView.h"

#include <QTest>

using platform::RichTextView;

namespace {

QString withChar(const char *before, char16_t c, const char *after)
{
    // The character is added as a UTF-16 unit because a NUL would end the C string and a lone
    // surrogate has no valid UTF-8 form.
    return QString::fromUtf8(before) + QChar(c) + QString::fromUtf8(after);
}

} // namespace

// What the view gives to be stored: a note shown and not changed as it came,
// whatever its line breaks; an edited one keeps them outside the edit.
class tst_storedtext final : public QObject {
    Q_OBJECT

private slots:
    void unchangedComesBackAsGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length"); // in the view's characters, as before

        QTest::newRow("lone CR") << QStringLiteral("a\rb") << 3;
        QTest::newRow("lone LF") << QStringLiteral("a\nb") << 3;
        // A lone CR followed by CR LF makes two breaks, so with both letters the length is 4.
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << 4;
        QTest::newRow("line separator") << withChar("a", 0x2028, "b") << 3;
        QTest::newRow("paragraph separator") << withChar("a", 0x2029, "b") << 3;
        QTest::newRow("frame mark") << withChar("a", 0xFDD0, "b") << 3;
        QTest::newRow("CR at the end") << QStringLiteral("koniec\r") << 7;
        // Seven breaks and four letters: LF CR is two breaks, as is CR CR LF, while CR LF is one.
        QTest::newRow("mixed") << QStringLiteral("\na\r\nb\rc\n\rd\r\r\n") << 11;
        QTest::newRow("NUL and byte order mark") << withChar("a", 0, "") + QChar(0xFEFF) << 3;
        QTest::newRow("lone surrogate") << withChar("a", 0xDC00, "b") << 3;
    }
    void unchangedComesBackAsGiven()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        RichTextView view;
        view.resize(300, 200);
        view.show();
        view.setText(text);
        QCOMPARE(view.length(), length);
        QCOMPARE(view.storedText(), text);

        // Colours are no change of the text.
        view.colorAll(0x5A0054);
        // Selects the second character, which in several rows is the line break itself.
        view.setSelStart(1);
        view.setSelLength(1);
        view.setSelColor(0x8000);
        view.setSelLength(0);
        QCOMPARE(view.storedText(), text);
        view.colorAll(0x5A0054);
        QCOMPARE(view.storedText(), text);

        // Typed and taken back is unchanged too.
        view.setFocus();
        view.setSelStart(view.length());
        // The document has been edited twice by the end of this, yet the text is the same again,
        // so having been edited is not enough to give up the original form.
        QTest::keyClick(&view, Qt::Key_X);
        QTest::keyClick(&view, Qt::Key_Backspace);
        QCOMPARE(view.storedText(), text);
    }

    void editKeepsTheLineBreaksAroundIt()
    {
        RichTextView view;
        view.show();
        view.setText(QStringLiteral("jeden\rdwa\ntrzy\r\r\ncztery"));
        view.setFocus();
        // The caret goes right behind "trzy", position 14. The new break is stored as CR LF, and
        // the old CR CR LF moves behind "i pol" untouched.
        view.setSelStart(int(view.toPlainText().indexOf(QStringLiteral("trzy"))) + 4);
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClicks(&view, "i pol");
        QCOMPARE(view.storedText(), QStringLiteral("jeden\rdwa\ntrzy\r\ni pol\r\r\ncztery"));
        // The CR LF form is still there for everything else.
        QCOMPARE(view.text(), QStringLiteral("jeden\r\ndwa\r\ntrzy\r\ni pol\r\n\r\ncztery"));
    }

    void newTextIsTheNewStoredForm()
    {
        RichTextView view;
        view.setText(QStringLiteral("a\rb"));
        view.setText(QStringLiteral("c\nd"));
        QCOMPARE(view.storedText(), QStringLiteral("c\nd"));
        QPlainTextEdit *base = &view;
        // setPlainText isn't virtual, so this goes past the view's setText. The lone CR is not
        // remembered, and the stored form falls back to CR LF.
        base->setPlainText(QStringLiteral("e\rf"));
        QCOMPARE(view.storedText(), QStringLiteral("e\r\nf"));
    }
};

QTEST_MAIN(tst_storedtext)
#include "tst_storedtext.moc"
