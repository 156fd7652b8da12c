// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/RemindersFile.h"
#include "core/platform/Clock.h"
#include "gui/app/wexli.h"
#include "support/WindowSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using calendar::RemindersFile;

namespace {

// The record of the one day these tests use; start() sets the clock to the same day.
const int march5 = RemindersFile::recordNumber(3, 5);

// Builds a whole kal.dat in memory in which only 5 March can hold text; with an empty argument
// that record stays zero bytes like the rest.
QByteArray kalWith(const QString &march5Text)
{
    // 372 records of 400 bytes, 31 for each of 12 months, which makes 148800 bytes.
    QByteArray file(372 * 400, '\0');
    // The file keeps its length only because an encoded record is exactly as long as the 400 bytes
    // it replaces; another length would shift each record after it.
    if (!march5Text.isEmpty())
        file.replace(RemindersFile::recordOffset(march5), 400, RemindersFile::encodeRecord(march5Text));
    return file;
}

// The ways text reaches the box without being typed.
enum class Way { AccessibleValue, AccessibleInsert, AccessibleReplace, PlainSetter, Document, Cursor };

// Puts text into the box by one route, without key events. Only AccessibleInsert and Cursor use
// the position; the other ways replace the whole content and ignore it.
void enter(QPlainTextEdit *box, Way way, const QString &text, int at)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
    switch (way) {
    case Way::AccessibleValue: a->setText(QAccessible::Value, text); break;
    case Way::AccessibleInsert: a->editableTextInterface()->insertText(at, text); break;
    case Way::AccessibleReplace:
        a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), text);
        break;
    case Way::PlainSetter: box->setPlainText(text); break;
    case Way::Document: box->document()->setPlainText(text); break;
    case Way::Cursor: {
        // A cursor made from the document is separate from the one the box shows, so this edit
        // does not pass through the box's own cursor.
        QTextCursor c(box->document());
        c.setPosition(at);
        c.insertText(text);
        break;
    }
    }
}

// One running program on its own data folder. The folder is declared before the program, so it is
// destroyed after it. The calendar and the box are plain pointers looked up from the main window
// and are valid only after start() has returned true.
struct Program {
    testsupport::DataFolder data;
    std::unique_ptr<wexli> main;
    QWidget *calendar = nullptr;
    QPlainTextEdit *box = nullptr;

    bool start(const QString &stored = {})
    {
        // The date and the file have to be in place before the program starts: the calendar then
        // opens on 5 March, and the box shows the stored text without a day being picked.
        platform::Clock::setNow(QDateTime(QDate(2017, 3, 5), QTime(12, 0)));
        testsupport::writeFile(data.file(QStringLiteral("kal.dat")), kalWith(stored));
        main = testsupport::startProgram();
        if (!main)
            return false;
        testsupport::click(testsupport::control<QPushButton>(main.get(), QStringLiteral("Przypom")));
        calendar = testsupport::control<QWidget>(main.get(), QStringLiteral("Form1"));
        box = testsupport::control<QPlainTextEdit>(calendar, QStringLiteral("TextKal"));
        return QTest::qWaitForWindowExposed(calendar);
    }
    void save() { testsupport::click(testsupport::control<QPushButton>(calendar, QStringLiteral("Command1"))); }
    // Reads the file from disk on each call, so a comparison sees what the save really wrote and
    // not what the program holds in memory.
    QByteArray record() const
    {
        return testsupport::readFile(data.file(QStringLiteral("kal.dat")))
            .mid(RemindersFile::recordOffset(march5), 400);
    }
};

// Expects lone line feeds, as toPlainText() gives them: "a\nb" becomes "a\r\nb", but a text that
// already had "\r\n" would end up with "\r\r\n".
QString crLf(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

// Lets the data table carry a Way as a column. The macro has to stand outside the namespace, after
// the enum.
Q_DECLARE_METATYPE(Way)

class TestReminderBoxInput final : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row as well, so the date set by start() does not carry over to the next
    // one.
    void cleanup() { platform::Clock::setNow(QDateTime()); }
    void savedIsShown_data();
    void savedIsShown();
    void insertedIntoStoredText_data();
    void insertedIntoStoredText();
    void undoNeverBringsBackWhatWasTakenOut();
    void storedTextIsShownAsItWillBeSaved();
    void longStoredTextIsShownWhole();
};

void TestReminderBoxInput::savedIsShown_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString foreign = QStringLiteral("Жaba 中");
    const QString tooLong(400, QLatin1Char('a'));
    const struct {
        const char *name;
        Way way;
    } ways[] = {{"accessible value", Way::AccessibleValue},
                {"accessible insert", Way::AccessibleInsert},
                {"accessible replace", Way::AccessibleReplace},
                {"plain setter", Way::PlainSetter},
                {"document", Way::Document},
                {"cursor", Way::Cursor}};
    // Six ways with two texts each give twelve rows. The box keeps 387 characters of the 400, and
    // the space between the dropped letters stays.
    for (const auto &w : ways) {
        QTest::addRow("%s, foreign letters", w.name) << w.way << foreign << QStringLiteral("aba ");
        QTest::addRow("%s, too long", w.name) << w.way << tooLong << QString(387, QLatin1Char('a'));
    }
    QTest::newRow("Polish") << Way::AccessibleValue << QStringLiteral("Zażółć gęślą jaźń")
                            << QStringLiteral("Zażółć gęślą jaźń");
    QTest::newRow("line breaks") << Way::AccessibleValue << QStringLiteral("a\r\nb\rc\nd")
                                 << QStringLiteral("a\nb\nc\nd");
    // The literals are split because a hex escape takes in all hex digits that follow: "\x01b"
    // would be one character. The tab is the control character that stays.
    QTest::newRow("control characters") << Way::AccessibleValue
                                        << QStringLiteral("a\x01"
                                                          "b\x1b"
                                                          "c\td")
                                        << QStringLiteral("abc\td");
    // The pair is two UTF-16 units, and both have to go; half of it must not stay behind.
    QTest::newRow("surrogate pair") << Way::AccessibleValue << QStringLiteral("x😀y") << QStringLiteral("xy");
    // A line break is stored as two characters.
    QString lines, fitting;
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("ab\n");
    // 96 lines of "ab" count 4 each with their break, and the last "ab" makes 386. One more break
    // would need 388, over the 387 that fit, so the text ends there.
    for (int i = 0; i < 96; ++i)
        fitting += QStringLiteral("ab\n");
    fitting += QStringLiteral("ab");
    QTest::newRow("too long in lines") << Way::AccessibleValue << lines << fitting;
    QTest::newRow("nothing to keep") << Way::AccessibleValue << QStringLiteral("中文") << QString();
}

void TestReminderBoxInput::savedIsShown()
{
    QFETCH(Way, way);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Program p;
    QVERIFY(p.start());
    enter(p.box, way, text, 0);
    QCOMPARE(p.box->toPlainText(), shown);
    p.save();
    // The same comparison as before the save: saving must not change what the box already shows.
    QCOMPARE(p.box->toPlainText(), shown);
    // An empty box is saved as a cleared record, not as a date stamp with no text after it.
    const QByteArray expected = shown.isEmpty()
        ? RemindersFile::clearedRecord()
        : RemindersFile::encodeRecord(QStringLiteral("2017-03-051") + crLf(shown));
    QCOMPARE(p.record(), expected);
}

void TestReminderBoxInput::insertedIntoStoredText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("inside") << QStringLiteral("Dentysta") << 3 << QStringLiteral("Ж!") << QStringLiteral("Den!tysta");
    QTest::newRow("at the end") << QStringLiteral("Dentysta") << 8 << QStringLiteral(" 中o 9")
                                << QStringLiteral("Dentysta o 9");
    // 380 characters held: seven more fit.
    QTest::newRow("little room") << QString(380, QLatin1Char('x')) << 0 << QStringLiteral("0123456789")
                                 << QStringLiteral("0123456") + QString(380, QLatin1Char('x'));
    // The break counts two and only one place is left, so it is dropped. The "z" alone would have
    // fitted, but nothing after the cut is taken.
    QTest::newRow("a line break in the last room")
        << QString(386, QLatin1Char('x')) << 386 << QStringLiteral("\nz") << QString(386, QLatin1Char('x'));
}

void TestReminderBoxInput::insertedIntoStoredText()
{
    QFETCH(QString, stored);
    QFETCH(int, at);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Program p;
    QVERIFY(p.start(QStringLiteral("2017-03-051") + stored));
    QCOMPARE(p.box->toPlainText(), stored);
    for (Way way : {Way::AccessibleInsert, Way::Cursor}) {
        // Sets the text back before each way; otherwise the second insertion would add to the
        // first and give "Den!!tysta".
        p.box->setPlainText(stored);
        enter(p.box, way, text, at);
        QCOMPARE(p.box->toPlainText(), shown);
    }
    p.save();
    QCOMPARE(p.record(), RemindersFile::encodeRecord(QStringLiteral("2017-03-051") + shown));
}

void TestReminderBoxInput::undoNeverBringsBackWhatWasTakenOut()
{
    Program p;
    QVERIFY(p.start());
    p.box->setFocus();
    QTest::keyClicks(p.box, QStringLiteral("ab"));
    enter(p.box, Way::AccessibleInsert, QStringLiteral("Жc"), 2);
    QCOMPARE(p.box->toPlainText(), QStringLiteral("abc"));
    // The undo must neither bring back the foreign letter nor take away the "c" or the typed "ab".
    QTest::keyClick(p.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.box->toPlainText(), QStringLiteral("abc"));
    // Typing after it is undone as usual.
    QTest::keyClicks(p.box, QStringLiteral("d"));
    QTest::keyClick(p.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.box->toPlainText(), QStringLiteral("abc"));
}

void TestReminderBoxInput::storedTextIsShownAsItWillBeSaved()
{
    // A damaged file may hold characters that cannot be typed: the box
    // leaves them out, and so does the next save.
    Program p;
    QVERIFY(p.start(QStringLiteral("2017-03-051a\x01"
                                   "b\r\nc")));
    QCOMPARE(p.box->toPlainText(), QStringLiteral("ab\nc"));
    p.save();
    // The break is one character in the box and becomes "\r\n" again in the record.
    QCOMPARE(p.record(), RemindersFile::encodeRecord(QStringLiteral("2017-03-051ab\r\nc")));
}

void TestReminderBoxInput::longStoredTextIsShownWhole()
{
    // Lone line breaks of a file from elsewhere count two characters in the
    // box: the text is shown whole all the same.
    QString stored;
    // 129 lines of three characters are 387 as stored, but 516 with each break counted as two, far
    // over what could be entered.
    for (int i = 0; i < 129; ++i)
        stored += QStringLiteral("ab\n");
    Program p;
    QVERIFY(p.start(QStringLiteral("2017-03-051") + stored));
    QCOMPARE(p.box->toPlainText(), stored);
}

QTEST_MAIN(TestReminderBoxInput)
#include "tst_reminderboxinput.moc"
