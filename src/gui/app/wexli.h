// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar/CatchUp.h"
#include "core/calendar/RemindersFile.h"
#include "core/calendar/YearlyMarks.h"
#include "core/common/AppState.h"
#include "core/common/SettingsFile.h"
#include "core/platform/Database.h"
#include "core/platform/SingleInstance.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace app {
class SecondStart;
}
namespace platform {
class DesktopNotifier;
}
class AlertTick;
class Form1;
class OutlinePanel;
class info1;

// The main window: the three outline lists over the note text (the outline
// panel's), the calendar button, the language flag and AutoStart.
class wexli final : public QWidget {
    Q_OBJECT
public:
    // A window over a state of its own.
    explicit wexli(QWidget *parent = nullptr);
    // A window over state, which must outlive it.
    explicit wexli(common::AppState &state, QWidget *parent = nullptr);
    ~wexli() override;

    // Start-up. False when the program is to end at once (a second
    // instance, or a start-up failure already reported).
    bool Form_Load();
    // Makes Form_Load put the backup of that day (yyyy-MM-dd) in place first.
    void setRestoreDay(const QString &day) { m_restoreDay = day; }
    // Ends the program: takes positions and writes the settings, removes
    // the tray icon. Also what the end of the session does.
    void exitProgram();
    // The day whose backup the user chose to go back to from the tray menu:
    // the program has ended and main() starts it again on that day's files
    // once this window, and with it the database and the lock, is gone.
    QString restartDay() const { return m_restartDay; }
    // The tray's "restore a day" (app/TrayRestore.cpp): lists the days, asks,
    // then ends the program for a start on the restored files.
    void mnuPrzywroc_Click();
    // Shows a due reminder in the pop-up; the alert check's reminderDue.
    void showReminder(const QString &text);
    // Shows, in a second pop-up beside the day's, the reminders due on the
    // days after lastDay and before today (none: nothing); at start-up, and
    // when the clock has jumped over days while running.
    void catchUp(const QDate &lastDay, const QDate &today);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    wexli(std::unique_ptr<common::AppState> own, common::AppState *state, QWidget *parent);
    // The settings, paths, reminders and alert flag this run shares with
    // the calendar, the pop-up and the alert check.
    std::unique_ptr<common::AppState> m_ownState;
    common::AppState &m_state;

    // Controls besides the outline panel's. The headings are indexed 1..3
    // like the outline levels; index 0 is unused.
    std::array<QLabel *, 4> Label1{};
    QPushButton *Auto = nullptr;
    QCheckBox *jezyk = nullptr;
    QFrame *AutoA = nullptr;
    QCheckBox *CheckA = nullptr;
    QPushButton *okA = nullptr;
    QPushButton *Skrot = nullptr;
    QPushButton *zamA = nullptr;
    QPushButton *Przypom = nullptr;
    QMenu *menu = nullptr;
    QAction *mnuRestore = nullptr;
    QAction *mnuUkryj = nullptr;
    QAction *mnuExit = nullptr;

    // The outline's lists, boxes, buttons and note text, and their handling.
    OutlinePanel *m_outline = nullptr;

    // Main-window state.
    bool exitRequested = false;

    // The calendar window, made when first shown; the pop-up, made when
    // first referred to; the alert check, made with the window.
    Form1 *form1();
    info1 *popup(bool create = true);
    void destroyPopup();

    QString dataFolder() const { return m_dataFolder; }
    QString databasePath() const;
    platform::Database *database() const { return m_db.get(); }

    // --- Start-up and shutdown (app/Startup.cpp) ---
    // Form_Load's steps, in their order; each false ends the start-up,
    // its reason already told.
    bool checkDataFolder(bool polish);
    bool takeLockOrHandOver(bool polish);
    bool checkDataFiles(bool polish);
    void beginRun();
    bool openOutline(bool polish);
    void colourLists();
    bool readSettings(bool polish);
    void placeAndShow();
    void startReminders();
    void scheduleBackup();
    void Form_Activate();
    void Form_Unload(bool &cancel);
    // --- Shell: layout, tray, language, autostart (app/) ---
    void Form_Resize();
    // Whether the desktop offers a system tray to hide into.
    bool trayAvailable() const;
    void minimize_to_tray();
    void removeTrayIcon();
    void mnuRestore_Click();
    void mnuUkryj_Click();
    void mnuExit_Click();
    void tekstyAnPol();
    void jezyk_Click();
    void Auto_Click();
    void CheckA_Click();
    void okA_Click();
    void Skrot_Click();
    void zamA_Click();

    // --- Calendar (calendar/) ---
    void Przypom_Click();

    void createControls();
    void connectControls();
    void focusTeksty();

    QString m_restartDay;
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<platform::Database> m_db;
    common::SettingsFile m_settingsFile;
    QString m_dataFolder;
    QString m_restoreDay;
    // Owned as a child window.
    Form1 *m_form1 = nullptr;
    info1 *m_popup = nullptr;
    AlertTick *m_alertTick = nullptr;
    // kal.dat, open from start-up on; its table is in m_state.
    calendar::RemindersFile m_remindersFile;

    // --- Reminders beyond the day's pop-up (app/ReminderAlerts.cpp) ---
    // lastRunDate as read, before start-up writes today into it.
    QString m_lastRunRead;
    // The "every year" marks (yearly.dat beside kal.dat).
    calendar::YearlyMarks m_yearlyMarks;
    QString yearlyMarksPath() const;
    void loadYearlyMarks(bool polish);
    // The catch-up pop-up while it exists, the reminders it lists, and the
    // text it last showed (what its notification brings back).
    info1 *m_catchUp = nullptr;
    QList<calendar::MissedReminder> m_missedListed;
    QString m_catchUpText;
    // The day's pop-up's last text, for its notification's action.
    QString m_reminderText;
    // One notification for the day's reminder and one for the catch-up.
    platform::DesktopNotifier *m_reminderNote = nullptr;
    platform::DesktopNotifier *m_catchUpNote = nullptr;
    void startNotifications();
    // The day's pop-up with text, at its place; no notification.
    void showDayPopup(const QString &text);
    void showCatchUp(const QString &text);
    // A notification's action: its pop-up again, and the calendar.
    void reminderNoteChosen();
    void catchUpNoteChosen();
    void showCalendar();
    // The alert check saw a new day: keep it in wexli.dat and catch up.
    void onDayChanged(const QDate &lastDay, const QDate &today);
    // Where a pop-up opens so that it covers neither the calendar nor the
    // other pop-up.
    QPoint popupPlace(const QPoint &wanted, const QSize &size, const QWidget *other, bool besideWanted) const;
    // Answers second starts; made once the lock is taken.
    app::SecondStart *m_secondStart = nullptr;

    // Shell state (app/).
    QSystemTrayIcon *m_tray = nullptr;
    bool m_ending = false;
    bool m_shellReady = false;
    // Whether the window lives in a tray (no taskbar entry, hides) or,
    // with no tray to hide into, minimises and keeps its taskbar entry.
    bool m_trayMode = false;
    QTimer *m_trayWatch = nullptr;
    QSize m_laidOutFrame;
    void ensureShell();
    void checkTray();
    void applyTrayMode(bool tray);
    void showFromTray();
    void onShellEvent(QEvent *event);
    void setAccessibleNames(bool polish);
    // Once the captions have been written, a pop-up made later takes them too.
    bool m_captionsWritten = false;
    void popupTexts(info1 *popup);
    void arrangeTabOrder();
};
