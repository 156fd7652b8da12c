/*
 * Builds a borderless tool window that deletes itself when closed, so pointers to it must not
 * outlive the close.
 */
#include "alerts/info1.h"

#include <QLabel>
#include <QPlainTextEdit>

info1::info1(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("info1"));
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
}

info1::~info1() = default;

namespace Module1 {
void SetTopmost(QWidget *, qint16 &) {}
} // namespace Module1
