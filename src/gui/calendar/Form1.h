// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar/RemindersFile.h"
#include "core/calendar/YearlyMarks.h"
#include "core/common/AppState.h"

#include <QDate>
#include <QString>
#include <QWidget>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QPlainTextEdit;

namespace platform {
class DayGrid;
}
class MonthPicture;
class ImageButton;

// The reminders calendar: the month picture, the day list and the editor of
// the selected day's reminder. Made when it is first shown; only shown and
// hidden afterwards.
class Form1 final : public QWidget {
    Q_OBJECT
public:
    // A child window of parent (the main window), which owns it. state,
    // remindersFile (kal.dat, open, its table loaded into state) and
    // yearlyMarks (loaded from yearlyPath) must outlive it.
    Form1(common::AppState &state, calendar::RemindersFile &remindersFile, calendar::YearlyMarks &yearlyMarks,
          const QString &yearlyPath, QWidget *parent = nullptr);
    ~Form1() override;

    // Each second of the alert check: after a change of day the calendar
    // goes to today, as soon as no unsaved typing would be lost.
    void followToday(bool stampChanged);
    // Keeps the window's place in the settings, in memory and in wexli.dat,
    // and hides the window: what closing it does.
    void storePlace();
    // The captions that follow the interface language.
    void writeCaptions(bool polish);
    // Writes the date line of the selected day; the main window calls it
    // when it shows the calendar.
    void Wyswietl_Timer();
    // The top-left corner for a window of the given size that wants place:
    // beside this window when it is shown and place would cover it, so that
    // its list keeps the clicks meant for it; else place unchanged.
    QPoint clearPlace(const QPoint &place, const QSize &size) const;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    common::AppState &m_state;

    // Controls.
    platform::DayGrid *grid1 = nullptr;
    QWidget *Impkl = nullptr;
    QWidget *Imokl = nullptr;
    QWidget *Imnkl = nullptr;
    MonthPicture *picMonth = nullptr;
    // The month and year over the buttons (not Labeldat, the hidden date).
    QLabel *LabelData = nullptr;
    // "zapisz": stores the reminder (there is no Command2).
    QPushButton *Command1 = nullptr;
    // "usuń": clears the selected day.
    QPushButton *Command3 = nullptr;
    // "usuń <<": clears every day before the selected one.
    QPushButton *Command4 = nullptr;
    // Hidden: the selected day as short-date text, never parsed back.
    QLabel *Labeldat = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *TextKal = nullptr;
    // "co roku": the selected day's reminder comes back every year.
    QCheckBox *everyYear = nullptr;

    // The calendar's current (selected) date.
    QDate currentDate;
    // The month the day list shows, which a key move in the picture leaves behind.
    int listMonth = 0;
    qint16 cellWidth = 0;
    qint16 cellHeight = 0;

    // The open kal.dat, shared by every writer.
    calendar::RemindersFile &remindersFile;
    // The "every year" marks and their file.
    calendar::YearlyMarks &m_yearly;
    QString m_yearlyPath;
    // The mark column of a day with the alert on: "X", or the yearly mark.
    QString markText(int month, int day) const;
    // Whether a day slot holds a reminder marked yearly.
    bool yearlyOn(int month, int day) const;
    void everyYear_Click();
    // Sets the day's mark and writes the file when it changed; tells the
    // user when the file could not be written.
    void storeYearly(int month, int day, bool marked);
    bool saveYearly();
    // Calendar window (calendar/).
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload(bool &cancel);
    // Month picture (calendar/).
    void SetNewDate(const QDate &newDate);
    void zmiana();
    void Impkl_Click();
    void Imokl_Click();
    void Imnkl_Click();
    // Draws the whole month again.
    void picMonth_Paint();
    void DrawSelectionBox(bool bSelected);
    void picMonth_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void picMonth_Click();
    void picMonth_KeyDown(QKeyEvent *event);
    // Day list and editor (calendar/).
    void FillDayList();
    void grid1_SelChange();
    void grid1_DblClick();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    // Inserts co into cel before the 1-based position gdzie.
    static void wstaw(QString &cel, const QString &co, int gdzie);
    // Removes ile characters of cel from the 1-based position gdzie (a
    // string routine, not the main window's usun buttons).
    static void usun(QString &cel, int ile, int gdzie);
    // TextKal's text as stored (CR LF line breaks), and back.
    QString reminderText() const;
    void setReminderText(const QString &text);

    // Going to today replaces TextKal's text; typing not yet saved must stay.
    bool unsavedTyping() const;
    // The day has changed and the calendar is still to go to today. It
    // waits while TextKal holds typing not yet saved for heldDay, and stays
    // where the user takes it when they pick another day first.
    bool calendarBehind = false;
    QDate heldDay;

    void createControls();
    void nameControls();
    void computeCells();
    // The day list as activation leaves it: current row, mark, widths, header.
    void layoutDayList();
    // From a showing to the activation that follows it.
    bool m_opening = false;
    // Writes one record; tells the user when it did not reach the file.
    bool writeRecord(int record, const QString &content, bool cleared);
};
