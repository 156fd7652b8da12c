#pragma once

#include "core/calendar/RemindersFile.h"
#include "core/common/AppState.h"
#include "core/common/SettingsFile.h"
#include "core/platform/Cursor.h"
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
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace app {
class SecondStart;
}
namespace platform {
class RichTextView;
}
class AlertTick;
class Form1;
class info1;

// The main window: the three outline lists over the note text. Handlers are
// defined in the folder of the subsystem they belong to (notes/, app/).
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
    // Ends the program: takes positions and writes the settings, removes
    // the tray icon. Also what the end of the session does.
    void exitProgram();
    // Shows a due reminder in the pop-up; the alert check's reminderDue.
    void showReminder(const QString &text);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    wexli(std::unique_ptr<common::AppState> own, common::AppState *state, QWidget *parent);
    // The settings, paths, reminders and alert flag this run shares with
    // the calendar, the pop-up and the alert check.
    std::unique_ptr<common::AppState> m_ownState;
    common::AppState &m_state;

    // Controls. Arrays are indexed as the window's design numbers them
    // (1..3 for the outline levels, 0..1 for zapisztekst); index 0 of the
    // level arrays is unused.
    std::array<QLabel *, 4> Label1{};
    QPushButton *Auto = nullptr;
    QCheckBox *jezyk = nullptr;
    QFrame *AutoA = nullptr;
    QCheckBox *CheckA = nullptr;
    QPushButton *okA = nullptr;
    QPushButton *Skrot = nullptr;
    QPushButton *zamA = nullptr;
    std::array<QListWidget *, 4> List{};
    std::array<QLineEdit *, 4> Text{};
    std::array<QPushButton *, 4> dodaj{};
    std::array<QPushButton *, 4> zmien{};
    // The delete buttons (the calendar's Form1::usun is a string routine).
    std::array<QPushButton *, 4> usun{};
    std::array<QPushButton *, 2> zapisztekst{};
    // "spacje  zastąp": puts %20 for the spaces of the selected address; no list of links.
    QPushButton *linki = nullptr;
    QPushButton *Przypom = nullptr;
    QPushButton *SzukajOpis = nullptr;
    // The name search's term (Text1 is the text search's; the pop-up's Text1 is its reminder).
    QLineEdit *Text2 = nullptr;
    QPushButton *SzukajTekst = nullptr;
    QLineEdit *Text1 = nullptr;
    // The frame around the note text, not a caption.
    QLabel *Label = nullptr;
    platform::RichTextView *teksty = nullptr;
    QMenu *menu = nullptr;
    QAction *mnuRestore = nullptr;
    QAction *mnuUkryj = nullptr;
    QAction *mnuExit = nullptr;

    // The two database cursors over the notes database: notka for the
    // lists and the note text, notka2 for the search's result.
    platform::Cursor notka;
    platform::Cursor notka2;

    // Main-window state.
    qint64 currentMainId = 0;
    qint64 currentSecondaryId = 0;
    qint64 currentDescriptionId = 0;
    bool autoSelectDescription = true;
    bool exitRequested = false;
    bool textSearchContinues = false;
    bool descriptionSearchContinues = false;
    QString searchText;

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
    void dodaj0();
    // Row writers shared by the adds and the seeding (notes/Adding.cpp).
    void writeMainRow(const QString &name);
    void writeSecondaryRow(qint64 mainId, const QString &name);
    void writeDescriptionRow(qint64 secondaryId, const QString &name, const QString &text);

    // --- Outline navigation, note text, adding, renaming, deleting (notes/) ---
    void List_Click(int index);
    // True when the key was handled here.
    bool List_KeyDown(int index, int key);
    // Selects an entry from code; runs the level's handling exactly once.
    void setListIndex(int index, int position);
    int listIndex(int index) const;
    void zapisztekst_Click(int index);
    void dodaj_Click(int index);
    void zmien_Click(int index);
    void usun_Click(int index);

    // --- Search and links (notes/) ---
    void SzukajOpis_Click();
    void SzukajTekst_Click();
    void Text1_LostFocus();
    void Text2_LostFocus();
    void wybieraj();
    void zaznacz();
    void linki_Click();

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
    bool openNotes();
    void fillMainList();
    void focusTeksty();

    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<platform::Database> m_db;
    common::SettingsFile m_settingsFile;
    QString m_dataFolder;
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

    // Outline state (notes/).
    bool m_inSelection = false;
    // The description whose note text teksty shows; a save writes only there.
    qint64 m_shownDescriptionId = 0;
    void selectMain();
    void selectSecondary();
    void selectDescription();
    // Refills List(index) from the rows of notka, reading column nameColumn.
    void fillList(int index, int nameColumn);
    void removeFromList(int index, int position);
    void setEntryText(int index, const QString &name);
    void addMain(const QString &name);
    void addSecondary(const QString &name);
    void addDescription(const QString &name);
    void emptyNameEnding(int index);
    void deleteMain();
    void deleteSecondary();
    void deleteDescription();
    // Deletes the one row of a key through notka; a row already gone is skipped.
    void deleteRowOf(const QString &query, qint64 key);

    // Search and link state (notes/).
    enum class SearchKind { None, Descriptions, Texts };
    // The search and term whose result notka2 holds. Continuing needs both
    // to be the step's own; after another search, a deletion or a new term
    // the step starts as a new search.
    SearchKind m_searchResultKind = SearchKind::None;
    QString m_searchResultTerm;
    void searchStep(SearchKind kind);
    void searchOnce(SearchKind kind);
    // Position from 0 of the row with key in query's rows; 0 when none has it.
    int walkTo(const QString &query, qint64 key);
};
