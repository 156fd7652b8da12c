// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/Tray.h"
#include "gui/app/TrayExport.h"
#include "gui/app/wexli.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Goes by way of the window's menu object to the action in it, so the tests trigger the same entry
// a user would pick, without opening the menu on screen.
QAction *exportEntry(const wexli *w)
{
    return control<QAction>(control<QMenu>(w, QStringLiteral("menu")), QStringLiteral("mnuEksport"));
}

} // namespace

// Runs the export through its menu entry with a function in place of the folder dialog and a
// recorder in place of the message boxes. The two hooks it sets live outside the window, so init()
// and cleanup() set and clear them around each case.
class TestTrayExport final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The answer is fixed to true, so the outcome does not hang on the desktop the tests run
        // on.
        app::setTrayProbe([] { return true; });
    }
    void cleanup()
    {
        app::setTrayProbe({});
        // The chooser holds references to local variables of the test that set it; left in place,
        // a later call would reach variables that are gone.
        app::setExportFolderChooser({});
    }

    // The tray's export asks for a folder and says what it did.
    void exportsIntoTheChosenFolder_data()
    {
        QTest::addColumn<QString>("choice"); // "new", "cancel", "not empty"
        QTest::addColumn<QString>("message");
        QTest::newRow("a new folder") << "new"
                                      << "Notatki (opisów: 1) i przypomnienia (0) zapisano w folderze %1.";
        // An empty message means that no box may appear at all.
        QTest::newRow("cancelled") << "cancel"
                                   << "";
        QTest::newRow("a folder that is not empty")
            << "not empty"
            << "Folder %1 nie jest pusty. Eksport zapisuje tylko do nowego albo pustego folderu.";
    }
    void exportsIntoTheChosenFolder()
    {
        QFETCH(QString, choice);
        QFETCH(QString, message);
        DataFolder data;
        QTemporaryDir out;
        // The folder is only named here. For "new" and "cancel" it does not exist yet, so the
        // export has to make it in the first case and must leave it unmade in the second.
        const QString folder = out.path() + QStringLiteral("/eksport");
        if (choice == QLatin1String("not empty")) {
            QVERIFY(QDir().mkpath(folder));
            writeFile(folder + QStringLiteral("/moje.txt"), "moje");
        }
        QString asked;
        app::setExportFolderChooser([&](QWidget *, const QString &caption) {
            asked = caption;
            return choice == QLatin1String("cancel") ? QString() : folder;
        });
        // Created before the program starts, so a box shown during start-up would be recorded too
        // and make the comparison of texts fail.
        MessageBoxRecorder boxes;
        auto w = startProgram();
        QVERIFY(w);
        QCOMPARE(exportEntry(w.get())->text(), QStringLiteral("Eksportuj notatki…"));
        exportEntry(w.get())->trigger();
        QVERIFY(asked.contains(QStringLiteral("pusty folder")));
        // The whole list is compared: one box with %1 replaced by the folder, or none for the
        // cancelled case.
        QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message.arg(folder)});
        if (choice == QLatin1String("new")) {
            // The seeded outline, as the program shows it.
            QCOMPARE(readFile(folder + QStringLiteral("/notka/notka2/notka3.md")), QByteArray());
            QVERIFY(QFileInfo(folder + QStringLiteral("/index.md")).isFile());
            QVERIFY(QFileInfo(folder + QStringLiteral("/reminders.ics")).isFile());
        } else if (choice == QLatin1String("cancel")) {
            QVERIFY(!QFileInfo::exists(folder));
        } else {
            // The file that was there is still the only one, so the refusal came before anything
            // was written.
            QCOMPARE(filesUnder(folder), QStringList{QStringLiteral("moje.txt")});
        }
    }

    void captionFollowsTheLanguage()
    {
        DataFolder data;
        auto w = startProgram();
        QVERIFY(w);
        // The first click switches to English and the second back to Polish; the entry must follow
        // both times in the running window.
        QTest::mouseClick(control<QCheckBox>(w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
        QCOMPARE(exportEntry(w.get())->text(), QStringLiteral("Export the notes…"));
        QTest::mouseClick(control<QCheckBox>(w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
        QCOMPARE(exportEntry(w.get())->text(), QStringLiteral("Eksportuj notatki…"));
    }
};

QTEST_MAIN(TestTrayExport)
#include "tst_trayexport.moc"
