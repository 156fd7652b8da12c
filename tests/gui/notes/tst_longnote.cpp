// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

using namespace outlinetest;
using testsupport::control;

namespace {

constexpr int noteLines = 20000;

// "Zakupy" (key 4) becomes a long note: 20,000 lines, the last with an address.
const QString longNoteSql =
    QStringLiteral("update lista3 set tekst = replace(hex(zeroblob(%1)), '00', 'wiersz notatki' || char(13, 10))"
                   " || 'koniec: http://example.com/koniec' where identyfikator = 4;")
        .arg(noteLines);

// Must match longNoteSql character for character: there hex(zeroblob(n)) gives n pairs "00", and
// each pair becomes one line with its CR LF.
QString longNote()
{
    QString s;
    for (int i = 0; i < noteLines; ++i)
        s += QStringLiteral("wiersz notatki\r\n");
    return s + QStringLiteral("koniec: http://example.com/koniec");
}

} // namespace

class tst_longnote final : public QObject {
    Q_OBJECT

private slots:
    // At the end of a long note, as at its start: typing goes in where the
    // caret is, the save stores it, and the address there opens.
    void typeAndOpenAtTheEnd()
    {
        auto p = start(QStringLiteral("outline-small.sql"), longNoteSql);
        QVERIFY(p->w);
        auto *view = control<platform::RichTextView>(p->w.get(), QStringLiteral("teksty"));
        click(control<QListWidget>(p->w.get(), QStringLiteral("List"), 3), 1);
        QCOMPARE(view->text(), longNote());

        view->setFocus();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Return);
        typeText(view, QStringLiteral("dopisek ąę"));
        click(control<QPushButton>(p->w.get(), QStringLiteral("zapisztekst"), 0));
        const QString expected = longNote() + QStringLiteral("\r\ndopisek ąę");
        QCOMPARE(rows(p->db(), QStringLiteral("select tekst from lista3 where identyfikator = 4")),
                 QStringList{expected});

        UrlRecorder desktop({QStringLiteral("http")});
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const int at = int(view->toPlainText().indexOf(QStringLiteral("example.com/koniec")));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, pointOf(view, at + 2));
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("http://example.com/koniec"))});
    }
};

QTEST_MAIN(tst_longnote)
#include "tst_longnote.moc"
