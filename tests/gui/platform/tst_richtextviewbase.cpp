// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/RichTextView.h"

#include <QTest>

using platform::RichTextView;

namespace {

template <typename T>
constexpr bool hasSetText = requires(T &t)
{
    t.setText(QString());
};

// The editor the view is built on has no setText that the view's could hide.
static_assert(!hasSetText<QPlainTextEdit>);
static_assert(hasSetText<RichTextView>);

} // namespace

class tst_richtextviewbase final : public QObject {
    Q_OBJECT

private slots:
    // Text put in through the editor's own operation still counts each line
    // break as one character and comes back with CR LF.
    void textThroughTheBaseClass()
    {
        RichTextView view;
        QPlainTextEdit *base = &view;
        base->setPlainText(QStringLiteral("a\rb\r\nc\nd"));
        QCOMPARE(view.text(), QStringLiteral("a\r\nb\r\nc\r\nd"));
        QCOMPARE(view.length(), 7);
        QCOMPARE(view.find(QStringLiteral("b\r\nc")), 2);
        view.setSelStart(2);
        view.setSelLength(3);
        QCOMPARE(view.selText(), QStringLiteral("b\r\nc"));

        view.setText(QStringLiteral("x\r\ny"));
        base->setPlainText(QStringLiteral("p\rq"));
        QCOMPARE(view.text(), QStringLiteral("p\r\nq"));
    }
};

QTEST_MAIN(tst_richtextviewbase)
#include "tst_richtextviewbase.moc"
