// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar/RemindersFile.h"
#include "core/common/AppState.h"
#include "core/common/SettingsFile.h"
#include "core/platform/Database.h"
#include "core/platform/SingleInstance.h"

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
