// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/TrayExport.h"
#include "gui/app/wexli.h"

#include "core/common/Captions.h"
#include "core/export/Console.h"
#include "core/export/Export.h"
#include "gui/platform/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>

namespace {

// Holds the replacement for the folder dialog. It is made on first use and handed out by
// reference, so that setExportFolderChooser can change it; while it is empty, the real dialog is
// used.
app::FolderChooser &chooser()
{
    static app::FolderChooser f;
    return f;
}

QString chooseFolder(QWidget *parent, const QString &caption)
{
    if (chooser())
        return chooser()(parent, caption);
    return QFileDialog::getExistingDirectory(parent, caption, QDir::homePath());
}

// Runs the export from the choice of the folder to the closing message; a cancelled choice ends it
// silently.
void exportNotes(wexli *window)
{
    const QString folder =
        chooseFolder(window,
                     common::caption("Wybierz nowy albo pusty folder na eksport notatek i przypomnień",
                                     "Choose a new or empty folder for the export of the notes and reminders"));
    if (folder.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const exporting::ExportResult result = exporting::exportNotes(exporting::dataFolder(), folder);
    // Each setOverrideCursor needs its restoreOverrideCursor. It comes before the message box,
    // which would otherwise show the wait cursor.
    QApplication::restoreOverrideCursor();
    const QString message = result.ok
        ? common::caption("Notatki (opisów: %1) i przypomnienia (%2) zapisano w folderze %3.",
                          "The notes (%1 descriptions) and the reminders (%2) were written to %3.")
              .arg(result.descriptions)
              .arg(result.reminders)
              .arg(QDir::toNativeSeparators(folder))
        : result.error(common::polishInterface());
    // The menu also works while the window is hidden in the tray; the message then gets no parent,
    // so that it does not depend on a hidden window.
    platform::MessageBox::show(window->isVisible() ? window : nullptr, message);
}

} // namespace

void app::addExportEntry(wexli *window, QMenu *menu, QAction *before)
{
    auto *entry = new QAction(menu);
    entry->setObjectName(QStringLiteral("mnuEksport"));
    menu->insertAction(before, entry);
    const auto caption = [entry] { entry->setText(common::caption("Eksportuj notatki…", "Export the notes…")); };
    caption();
    // After the flag's own handler has switched the language.
    if (auto *flag = window->findChild<QCheckBox *>(QStringLiteral("jezyk")))
        QObject::connect(flag, &QCheckBox::toggled, entry, caption);
    // Setting the text again whenever the menu opens also covers a language change that did not
    // come through the flag, and a window in which no such check box was found.
    QObject::connect(menu, &QMenu::aboutToShow, entry, caption);
    QObject::connect(entry, &QAction::triggered, window, [window] { exportNotes(window); });
}

void app::setExportFolderChooser(FolderChooser f)
{
    chooser() = std::move(f);
}
