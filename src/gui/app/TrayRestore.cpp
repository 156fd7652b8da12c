// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/TrayRestore.h"
#include "gui/app/wexli.h"

#include "core/common/Captions.h"
#include "core/platform/Backup.h"
#include "core/platform/Restore.h"
#include "gui/platform/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QMenu>
#include <QProcess>

namespace {

// Empty unless setRestoreDayChooser has put a function in; chooseDay then asks that function
// instead of showing a dialog.
app::DayChooser &chooser()
{
    static app::DayChooser f;
    return f;
}

QString chooseDay(QWidget *parent, const QString &prompt, const QStringList &days)
{
    if (chooser())
        return chooser()(parent, prompt, days);
    bool ok = false;
    // The first day is preselected and the list cannot be edited. On a cancel getItem can still
    // return a text, so ok decides, and a cancel becomes an empty string.
    const QString day = QInputDialog::getItem(parent, QApplication::applicationName(), prompt, days, 0, false, &ok);
    return ok ? day : QString();
}

} // namespace

// The entry goes directly before the given action. wexli::ensureShell adds it after the export
// entry with the same action, so the menu reads export, restore, Exit.
void app::addRestoreEntry(wexli *window, QMenu *menu, QAction *before)
{
    auto *entry = new QAction(menu);
    entry->setObjectName(QStringLiteral("mnuPrzywroc"));
    menu->insertAction(before, entry);
    const auto caption = [entry] { entry->setText(common::caption("Przywróć dzień…", "Restore a day…")); };
    caption();
    // ensureShell connects the flag to jezyk_Click before it calls this function, and Qt calls
    // slots in the order of connection, so the caption is set after that handler has run.
    if (auto *flag = window->findChild<QCheckBox *>(QStringLiteral("jezyk")))
        QObject::connect(flag, &QCheckBox::toggled, entry, caption);
    QObject::connect(menu, &QMenu::aboutToShow, entry, caption);
    QObject::connect(entry, &QAction::triggered, window, [window] { window->mnuPrzywroc_Click(); });
}

void app::setRestoreDayChooser(DayChooser f)
{
    chooser() = std::move(f);
}

// The new process outlives this one. False means that it could not be started. The day is passed
// as an argument of its own, so no quoting is needed.
bool app::startOnDay(const QString &day)
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--restore"), day});
}

// The running program holds the database open and the data folder's lock,
// so it cannot put files in their place itself: it ends as its Exit does,
// and main() starts it again with --restore, which moves the current files
// aside, puts the day's copies in place, checks them and opens them.
void wexli::mnuPrzywroc_Click()
{
    using common::caption;
    QWidget *parent = isVisible() ? this : nullptr;
    const QString backups = QDir::toNativeSeparators(platform::backup::folder(m_dataFolder));
    QStringList days;
    // The ISO form, such as 2024-03-09, is used throughout: in the list, in the check of the
    // answer and in the question.
    for (const QDate &day : platform::restore::days(m_dataFolder))
        days << day.toString(Qt::ISODate);
    if (days.isEmpty()) {
        platform::MessageBox::show(parent,
                                   caption("W folderze %1 nie ma jeszcze kopii zapasowych. Program robi "
                                           "kopię raz dziennie.",
                                           "The folder %1 holds no backups yet. The program makes one a day.")
                                       .arg(backups));
        return;
    }
    const QString day = chooseDay(
        parent, caption("Dzień, którego kopię zapasową przywrócić:", "The day whose backup to restore:"), days);
    // Besides a cancel, this turns away an answer that is not in the list, which a replaced
    // chooser could give.
    if (day.isEmpty() || !days.contains(day))
        return;
    const QString question =
        caption("Przywrócić notatki, przypomnienia i ustawienia z dnia %1? Program zakończy się i uruchomi ponownie "
                "na plikach z tego dnia. Obecne pliki zostaną przeniesione do nowego folderu w %2; nic nie zostanie "
                "usunięte. Niezapisane zmiany przepadną.",
                "Restore the notes, the reminders and the settings of %1? The program ends and starts again on "
                "that day's files. The current files move into a new folder in %2; nothing is deleted. Unsaved "
                "changes are lost.")
            .arg(day, QDir::toNativeSeparators(m_dataFolder));
    if (platform::MessageBox::show(parent, question, platform::MessageBox::Buttons::OkCancel)
        != platform::MessageBox::Answer::Ok)
        return;
    // Set only after the user has agreed, and before exitProgram(), so that the day is already
    // known while the program ends.
    m_restartDay = day;
    exitProgram();
}
