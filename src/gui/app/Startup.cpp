#include "gui/app/AutoStart.h"
#include "gui/app/StartupImport.h"
#include "gui/app/wexli.h"

#include "gui/alerts/info1.h"
#include "gui/calendar/Form1.h"
#include "core/common/DateText.h"
#include "gui/notes/Links.h"
#include "core/notes/Queries.h"
#include "core/notes/Schema.h"
#include "core/platform/Clock.h"
#include "core/platform/DataDir.h"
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

using namespace notes;
using platform::Twips::fromPixelsX;
using platform::Twips::fromPixelsY;
using platform::Twips::toPixelsX;
using platform::Twips::toPixelsY;

namespace {
constexpr quint32 listFore = 0x006A0000;
const QStringList dataFiles = {QStringLiteral("wexli.db"), QStringLiteral("wexli.dat"), QStringLiteral("kal.dat"),
                               QStringLiteral("wexli.mdb")};
} // namespace

bool wexli::openNotes()
{
    m_db = openNotesDatabase(databasePath());
    notka.setConnection(m_db.get());
    notka2.setConnection(m_db.get());
    notka.setRecordSource(Query::mainSubjects);
    notka.refresh();
    notka2.setRecordSource(Query::mainSubjects);
    notka2.refresh();
    return notka.recordCount() > 0;
}

void wexli::fillMainList()
{
    notka.moveFirst();
    const int n = notka.recordCount();
    List[1]->clear();
    for (int i = 1; i <= n; ++i) {
        List[1]->insertItem(i - 1, notka.field(1).toString());
        notka.moveNext();
    }
}

bool wexli::Form_Load()
{
    m_dataFolder = platform::dataFolder(QCoreApplication::applicationDirPath(), dataFiles);

    // 1. One instance per data folder (the default folder is per user).
    m_instance = std::make_unique<platform::SingleInstance>(QDir(m_dataFolder).filePath(QStringLiteral("wexli.lock")));
    if (!m_instance->acquire()) {
        // A second start ends quietly; a lock that cannot be written at all
        // (full disk, read-only folder) would otherwise end it without a word.
        if (!m_instance->heldElsewhere())
            platform::MessageBox::show(nullptr, tr("The program cannot start: the file %1 cannot be written. Is the "
                                                   "disk full, or the data folder read-only?")
                                                    .arg(m_instance->path()));
        return false;
    }

    // 2.
    Module1::HookLinks(teksty, this);
    // 3.
    autoSelectDescription = true;
    exitRequested = false;
    Module1::alertShown = false;
    // 4.
    Module1::remindersFilePath = QDir(m_dataFolder).filePath(QStringLiteral("kal.dat"));
    Module1::settingsFilePath = QDir(m_dataFolder).filePath(QStringLiteral("wexli.dat"));
    // 5.
    resize(toPixelsX(7605), height());
    // 6.
    textSearchContinues = false;
    descriptionSearchContinues = false;

    try {
        // 7. Notes of the Windows version come along once, before the outline is read.
        if (importAccessNotes(this, m_dataFolder) == ImportOutcome::Failed)
            return false;
        // 8. An empty outline is seeded and start-up goes on with it.
        if (!openNotes()) {
            dodaj0();
            for (int i = 1; i <= 3; ++i)
                List[i]->clear();
            notka.setRecordSource(Query::mainSubjects);
            notka.refresh();
        }
        currentMainId = notka.field(0).toLongLong();
        // 9.
        fillMainList();
    } catch (const platform::DbError &e) {
        platform::MessageBox::show(nullptr, e.message());
        return false;
    }

    // 10.
    for (int i = 1; i <= 3; ++i) {
        for (QWidget *w : {static_cast<QWidget *>(List[i]), static_cast<QWidget *>(Label1[i])}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Text, platform::winColor(listFore));
            p.setColor(QPalette::WindowText, platform::winColor(listFore));
            w->setPalette(p);
        }
    }

    // 11. The settings file.
    bool existed = false;
    if (!m_settingsFile.open(Module1::settingsFilePath, &existed)) {
        platform::MessageBox::show(nullptr, tr("The settings file %1 cannot be opened.").arg(Module1::settingsFilePath));
        return false;
    }
    // The defaults of a new file, also used for fields a short file lacks.
    Module1::Settings &s = Module1::settings;
    s = Module1::Settings();
    const QScreen *screen = QGuiApplication::primaryScreen();
    s.mainLeft = screen ? qRound(fromPixelsX(screen->geometry().width()) / 2.0) : 0;
    if (existed) {
        m_settingsFile.read(s);
        if (jezyk->isChecked() != (s.language == 1)) {
            jezyk->setChecked(s.language == 1);
            jezyk_Click();
        }
    } else {
        jezyk->setChecked(true);
        m_settingsFile.writeAll(s);
    }

    // 12.
    const QString today = common::SettingsFile::fitDate(common::shortDate(platform::Clock::today()));
    if (s.lastRunDate != today) {
        s.lastRunDate = today;
        m_settingsFile.write(common::SettingsField::LastRunDate, s);
    }

    // 13. A place off every screen is brought back onto the nearest one.
    move(platform::onNearestScreen(QPoint(toPixelsX(s.mainLeft), toPixelsY(s.mainTop)), frameGeometry().size()));

    // 14.
    Module1::CheckStartupShortcut();
    CheckA->setChecked(Module1::autoStart != 0);
    // 15.
    minimize_to_tray();
    // 16.
    if (!CheckA->isChecked() || !trayAvailable())
        show();
    // 17.
    form1()->ladowanie_wydarzen();
    // 18.
    form1()->Timer2->start();
    return true;
}

void wexli::Form_Activate()
{
    tekstyAnPol();
}

void wexli::Form_Unload(bool &cancel)
{
    if (Module1::autoStart == 0)
        exitRequested = true;
    if (!exitRequested) {
        minimize_to_tray();
        cancel = true;
        return;
    }
    cancel = false;
    exitProgram();
}

void wexli::exitProgram()
{
    Module1::Settings &s = Module1::settings;
    if (m_form1) {
        bool cancelled = false;
        m_form1->Form_Unload(cancelled);
    }
    Module1::UnhookLinks();
    s.mainLeft = fromPixelsX(pos().x());
    s.mainTop = fromPixelsY(pos().y());
    if (m_popup && m_popup->isVisible()) {
        s.popupLeft = fromPixelsX(m_popup->pos().x());
        s.popupTop = fromPixelsY(m_popup->pos().y());
    }
    using common::SettingsField;
    for (SettingsField f : {SettingsField::MainLeft, SettingsField::MainTop, SettingsField::PopupOnTop,
                            SettingsField::PopupLeft, SettingsField::PopupTop, SettingsField::Language})
        m_settingsFile.write(f, s);
    removeTrayIcon();
    m_ending = true;
    if (m_form1)
        m_form1->Timer2->stop();
    destroyPopup();
    if (m_form1)
        m_form1->hide();
    hide();
    QCoreApplication::quit();
}
