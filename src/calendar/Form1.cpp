/*
 * Sets up the calendar window and routes Qt's events to its Form_ handlers. A close request goes
 * through closeEvent to Form_Unload, which hides the window and cancels the close, so the object
 * and its timer live on.
 */
#include "calendar/Form1.h"

#include "app/wexli.h"

#include <QCloseEvent>
#include <QTimer>

Form1::Form1(wexli *main) : QWidget(main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("Form1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // Setting the interval does not start the timer; ticks come only after a start().
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);
}

Form1::~Form1() = default;

void Form1::ladowanie_wydarzen() {}
void Form1::Form_Load() {}
void Form1::Form_Activate() {}
void Form1::Form_Resize() {}
void Form1::Form_Unload(bool &cancel)
{
    hide();
    cancel = true;
}
void Form1::Wyswietl_Timer() {}
void Form1::SetNewDate(const QDate &) {}
void Form1::zmiana() {}
void Form1::Impkl_Click() {}
void Form1::Imokl_Click() {}
void Form1::Imnkl_Click() {}
void Form1::FillDayList() {}
void Form1::Command1_Click() {}
void Form1::Command3_Click() {}
void Form1::Command4_Click() {}

bool Form1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    Form_Unload(cancel);
    // Form_Unload answers through cancel; ignoring the event stops Qt from completing the close.
    if (cancel)
        event->ignore();
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void wexli::Przypom_Click() {}
