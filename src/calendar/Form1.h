#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class QPlainTextEdit;
class wexli;

namespace platform {
class DayGrid;
}
class MonthPicture;
class ImageButton;

// The reminders calendar: the month picture, the day list and the editor of
// the selected day's reminder. Created hidden at start-up; only shown and
// hidden afterwards. It also owns the one-second alert timer.
class Form1 final : public QWidget {
    Q_OBJECT
public:
    explicit Form1(wexli *main);
    ~Form1() override;

    wexli *mainWindow() const { return m_main; }

    // Controls.
    platform::DayGrid *grid1 = nullptr;
    QWidget *Impkl = nullptr;
    QWidget *Imokl = nullptr;
    QWidget *Imnkl = nullptr;
    MonthPicture *picMonth = nullptr;
    QLabel *LabelData = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QLabel *Labeldat = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *TextKal = nullptr;
    QTimer *Timer2 = nullptr;

    // The calendar's current (selected) date.
    QDate currentDate;
    qint16 cellWidth = 0;
    qint16 cellHeight = 0;

    // Reminders file and table (calendar/).
    void ladowanie_wydarzen();
    // Calendar window (calendar/).
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload(bool &cancel);
    void Wyswietl_Timer();
    // Month picture (calendar/).
    void SetNewDate(const QDate &newDate);
    void zmiana();
    void Impkl_Click();
    void Imokl_Click();
    void Imnkl_Click();
    // Day list and editor (calendar/).
    void FillDayList();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();

    // Alert check (alerts/).
    void Timer2_Timer();
    QString todayYear;
    QString todayMonth;
    QString todayDay;
    QString todayStamp;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    wexli *m_main;
};
