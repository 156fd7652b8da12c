// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/AutoStart.h"
#include "gui/app/DailyBackup.h"
#include "gui/app/DayRestore.h"
#include "gui/app/DesignPlaces.h"
#include "gui/app/LayoutRules.h"
#include "gui/app/StartupImport.h"
#include "gui/app/StartupLanguage.h"
#include "gui/app/SecondStart.h"
#include "gui/app/StartupMessages.h"
#include "gui/app/wexli.h"

#include "gui/alerts/AlertTick.h"
#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "core/common/Captions.h"
#include "core/common/DateText.h"
#include "gui/notes/Links.h"
#include "gui/notes/OutlinePanel.h"
#include "core/notes/MdbImport.h"
#include "core/notes/Schema.h"
#include "core/platform/Clock.h"
#include "core/platform/DataDir.h"
#include "core/platform/FileSafety.h"
#include "gui/platform/DesignColours.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/Screens.h"
#include "gui/platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include <sqlite3.h>

using namespace notes;
using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;
using platform::Twips::toPixelsX;
using platform::Twips::toPixelsY;

namespace {
constexpr quint32 listFore = platform::DesignColours::listText;
const QStringList dataFiles = {QStringLiteral("wexli.db"), QStringLiteral("wexli.dat"), QStringLiteral("kal.dat"),
                               QStringLiteral("wexli.mdb")};
// What the engine opens beside the database: a pipe there would hold it.
const QStringList companionFiles = {QStringLiteral("wexli.db-journal"), QStringLiteral("wexli.db-wal"),
                                    QStringLiteral("wexli.db-shm")};
} // namespace

bool wexli::Form_Load()
{
    m_dataFolder = platform::dataFolder(QCoreApplication::applicationDirPath(), dataFiles);
    // Until the settings are read, start-up speaks the language the settings
    // file holds; with no settings file, the desktop's, as a first start does.
    const bool polish =
        app::storedPolish(QDir(m_dataFolder).filePath(QStringLiteral("wexli.dat"))).value_or(app::desktopPolish());

    if (!checkDataFolder(polish) || !takeLockOrHandOver(polish) || !checkDataFiles(polish))
        return false;
    beginRun();
    if (!openOutline(polish))
        return false;
    colourLists();
    if (!readSettings(polish))
        return false;
    placeAndShow();
    startReminders();
    scheduleBackup();
    return true;
}

// The data folder is private: nothing is written into a folder that others can change.
bool wexli::checkDataFolder(bool polish)
{
    const platform::FolderCheck folderCheck = platform::checkPrivateFolder(m_dataFolder);
    if (folderCheck.problem == platform::FolderCheck::Problem::None)
        return true;
    platform::MessageBox::show(nullptr, app::startupText::folder(folderCheck, m_dataFolder, polish));
    return false;
}

// This copy holds the folder's lock and answers second starts; or it has
// handed over to the copy that holds it (or said why it cannot) and ends.
bool wexli::takeLockOrHandOver(bool polish)
{
    // One instance per data folder (the default folder is per user).
    m_instance = std::make_unique<platform::SingleInstance>(QDir(m_dataFolder).filePath(QStringLiteral("wexli.lock")));
    if (!m_instance->acquire()) {
        // A second start hands over to the running copy, which shows its
        // window, and ends; a lock that no copy here can be holding, or one
        // that cannot be made at all, says which file to look at.
        if (m_instance->state() != platform::SingleInstance::State::RunningCopy)
            platform::MessageBox::show(nullptr, app::startupText::lock(*m_instance, polish));
        else if (!m_restoreDay.isNull())
            platform::MessageBox::show(nullptr, app::restoreWhileRunningText(polish));
        else if (!app::SecondStart::handOver(m_dataFolder))
            platform::MessageBox::show(nullptr, app::startupText::notAnswering(m_dataFolder, polish));
        return false;
    }
    m_secondStart = new app::SecondStart(this);
    connect(m_secondStart, &app::SecondStart::showRequested, this, &wexli::showFromTray);
    // Without its socket the program runs all the same; a second start then
    // says that it runs.
    m_secondStart->listen(m_dataFolder);
    return true;
}

// What a killed import left is gone, and every data file is a regular file
// of the user's own, not a planted link.
bool wexli::checkDataFiles(bool polish)
{
    const QDir folder(m_dataFolder);
    // Only the holder of the lock may clear what a killed import left.
    notes::access::removeLeftovers(folder.filePath(QStringLiteral("wexli.db")));
    for (const QString &name : dataFiles + companionFiles) {
        const QString path = folder.filePath(name);
        const platform::FileCheck fileCheck = platform::checkDataFile(path);
        if (fileCheck.problem != platform::FileCheck::Problem::None) {
            platform::MessageBox::show(nullptr, app::startupText::file(fileCheck, path, polish));
            return false;
        }
    }
    // Nothing has the files open yet, and the lock keeps every other copy out.
    if (!m_restoreDay.isNull() && !app::restoreAtStart(m_dataFolder, m_restoreDay, polish))
        return false;
    return true;
}

// A fresh run: links open, no search under way, no alert shown yet today,
// the paths of the two files beside the database.
void wexli::beginRun()
{
    // Links in the note text open on a double click.
    Module1::HookLinks(m_outline->controls().teksty, this);
    exitRequested = false;
    m_state.alertShown = false;
    m_state.remindersFilePath = QDir(m_dataFolder).filePath(QStringLiteral("kal.dat"));
    m_state.settingsFilePath = QDir(m_dataFolder).filePath(QStringLiteral("wexli.dat"));
    // The design's client width; the height stays as created.
    resize(toPixelsX(7605), height());
}

// The Access notes are imported once, the database is open (or seeded when
// empty) and List(1) shows the main subjects; or the user is told why not.
bool wexli::openOutline(bool polish)
{
    try {
        // Notes of the Windows version come along once, before the outline is read.
        if (importAccessNotes(this, m_dataFolder) == ImportOutcome::Failed)
            return false;
        m_db = openNotesDatabase(databasePath(), m_dataFolder);
        m_outline->load(m_db.get());
    } catch (const NotesFileError &e) {
        platform::MessageBox::show(nullptr, e.text(polish));
        return false;
    } catch (const platform::DbError &e) {
        const int code = e.code();
        if (platform::isDamage(code))
            platform::MessageBox::show(
                nullptr, NotesFileError::damaged(databasePath(), NotesFileError::Damage::Pages).text(polish));
        else if (platform::isReadFailure(code))
            platform::MessageBox::show(
                nullptr,
                NotesFileError::fromEngine(NotesFileError::Problem::CannotRead, databasePath(), e).text(polish));
        else if (code == 0 || (e.action() == platform::DbError::Action::Prepare && (code & 0xff) == SQLITE_ERROR))
            // The engine read the file, but its tables lack what the outline
            // reads (a column, a row it names): not this program's notebook.
            platform::MessageBox::show(
                nullptr, NotesFileError(NotesFileError::Problem::NotANotebook, databasePath()).text(polish));
        else
            platform::MessageBox::show(
                nullptr, notOpenedMessage(failureReason(writeFailure(e), databasePath(), e, polish), polish));
        return false;
    }
    return true;
}

// The lists and their headings in the list colour.
void wexli::colourLists()
{
    for (int i = 1; i <= 3; ++i) {
        for (QWidget *w : {static_cast<QWidget *>(m_outline->controls().List[i]), static_cast<QWidget *>(Label1[i])}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Text, platform::winColor(listFore));
            p.setColor(QPalette::WindowText, platform::winColor(listFore));
            w->setPalette(p);
        }
    }
}

// The settings are in memory (from wexli.dat, or the defaults of a new
// one), the language is applied and today's date is stored; a file that
// cannot be written is said, and the program goes on.
bool wexli::readSettings(bool polish)
{
    const QString &path = m_state.settingsFilePath;
    bool existed = false;
    bool settingsWritten = true;
    if (!m_settingsFile.open(path, &existed)) {
        platform::MessageBox::show(
            nullptr,
            common::caption(polish, "Nie można otworzyć pliku ustawień %1.", "The settings file %1 cannot be opened.")
                .arg(path));
        return false;
    }
    // The defaults of a new file, also used for fields a short file lacks.
    Module1::Settings &s = m_state.settings;
    s = Module1::Settings();
    const QScreen *screen = QGuiApplication::primaryScreen();
    s.mainLeft = screen ? qRound(fromPixelsX(screen->geometry().width()) / 2.0) : 0;
    if (existed) {
        m_settingsFile.read(s);
        // The last day handled, for the catch-up; today overwrites it below.
        m_lastRunRead = s.lastRunDate;
        if (jezyk->isChecked() != m_state.polish()) {
            jezyk->setChecked(m_state.polish());
            jezyk_Click();
        }
    } else {
        // A first start speaks the desktop's language; the file then keeps
        // it as the flag does (1 Polish, 0 English).
        const bool desktop = app::desktopPolish();
        jezyk->setChecked(desktop);
        if (desktop != m_state.polish())
            jezyk_Click();
        settingsWritten = m_settingsFile.writeAll(s);
    }

    // The date of this start.
    const QString today = common::SettingsFile::fitDate(common::shortDate(platform::Clock::today()));
    if (s.lastRunDate != today) {
        s.lastRunDate = today;
        settingsWritten = m_settingsFile.write(common::SettingsField::LastRunDate, s) && settingsWritten;
    }
    // The program goes on with the settings in memory; the user knows they
    // will not be kept.
    if (!settingsWritten)
        platform::MessageBox::show(nullptr, common::SettingsFile::notWrittenMessage(path));
    return true;
}

// The window is wholly on a screen at its stored place (never so small that
// controls overlap), in the tray, and shown unless AutoStart started it at
// logon into a tray.
void wexli::placeAndShow()
{
    const Module1::Settings &s = m_state.settings;
    platform::placeOnScreen(
        this, QPoint(toPixelsX(s.mainLeft), toPixelsY(s.mainTop)),
        QSize(toPixelsX(app::DesignPlaces::window.width()), toPixelsY(app::DesignPlaces::window.height())),
        app::smallestFrame());

    // Whether AutoStart is on decides whether the window shows.
    Module1::CheckStartupShortcut(m_state.autoStart);
    CheckA->setChecked(m_state.autoStart != 0);
    minimize_to_tray();
    if (!CheckA->isChecked() || !Module1::startedAtLogon() || !trayAvailable())
        show();
}

// The reminders are in memory and the alert check runs; from here on a
// second start's request is served.
void wexli::startReminders()
{
    m_remindersFile.open(m_state.remindersFilePath, m_state.ReminderTable);
    loadYearlyMarks(m_state.polish());
    m_alertTick->setYearlyMarks(&m_yearlyMarks);
    startNotifications();
    m_alertTick->start();
    m_secondStart->setReady();
    // The days since the last run; today's own reminder comes with the first tick.
    const QDate today = platform::Clock::today();
    catchUp(calendar::lastHandledDay(m_lastRunRead, today), today);
}

// Once the window is up: the day's backup, if it has none yet.
void wexli::scheduleBackup()
{
    (new app::DailyBackup(m_dataFolder, this))->start();
}

void wexli::Form_Activate()
{
    tekstyAnPol();
}

void wexli::Form_Unload(bool &cancel)
{
    if (m_state.autoStart == 0)
        exitRequested = true;
    if (!exitRequested) {
        minimize_to_tray();
        cancel = true;
        return;
    }
    // Unsaved typing is the user's to save or drop; a cancel or a failed
    // save keeps the program running with the text in its box.
    if (!m_outline->mayEnd()) {
        exitRequested = false;
        cancel = true;
        return;
    }
    cancel = false;
    exitProgram();
}

void wexli::exitProgram()
{
    // From here on the program ends, whoever asked. Typing nobody was
    // asked about (the end of a session) stays as a draft.
    exitRequested = true;
    m_outline->keepTyping();
    Module1::Settings &s = m_state.settings;
    if (m_form1)
        m_form1->storePlace();
    else if (!common::SettingsFile::writeCalendarPlace(m_state.settingsFilePath, s.calendarLeft, s.calendarTop))
        platform::MessageBox::show(nullptr, common::SettingsFile::notWrittenMessage(m_state.settingsFilePath));
    Module1::UnhookLinks();
    s.mainLeft = fromPixelsX(pos().x());
    s.mainTop = fromPixelsY(pos().y());
    if (m_popup && m_popup->isVisible()) {
        s.popupLeft = fromPixelsX(m_popup->pos().x());
        s.popupTop = fromPixelsY(m_popup->pos().y());
    }
    using common::SettingsField;
    bool written = true;
    for (SettingsField f : {SettingsField::MainLeft, SettingsField::MainTop, SettingsField::PopupOnTop,
                            SettingsField::PopupLeft, SettingsField::PopupTop, SettingsField::Language})
        written = m_settingsFile.write(f, s) && written;
    if (!written)
        platform::MessageBox::show(nullptr, common::SettingsFile::notWrittenMessage(m_state.settingsFilePath));
    removeTrayIcon();
    m_ending = true;
    m_alertTick->stop();
    if (m_form1)
        m_form1->hide();
    destroyPopup();
    delete m_catchUp;
    hide();
    QCoreApplication::quit();
}
