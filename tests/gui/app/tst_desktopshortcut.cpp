// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/AutoStart.h"
#include "gui/app/wexli.h"
#include "support/WindowSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace testsupport;

namespace {

// A fresh home whose desktop is set up by each case; the program file lies
// in a folder of its own and icons go to the home's data folder.
class Home {
public:
    Home()
    {
        // An unset variable is kept apart from one set to an empty value, so the destructor can
        // put back exactly what was there.
        m_oldDataHome =
            qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
        // Uses path(), and so the data member, which is already built when the constructor body
        // runs.
        qputenv("XDG_DATA_HOME", path(QStringLiteral(".local/share")).toUtf8());
        QDir().mkpath(path(QStringLiteral("programs")));
        program = path(QStringLiteral("programs/wexli"));
        writeFile(program, "#!/bin/sh\n");
        // Gives the program a known path to write into the launcher, in place of that of the test
        // binary.
        Module1::setProgramFile(program);
    }
    ~Home()
    {
        // Undone for the next case, since the program file and the environment belong to the whole
        // process and not to this object.
        Module1::setProgramFile({});
        m_oldDataHome ? qputenv("XDG_DATA_HOME", *m_oldDataHome) : qunsetenv("XDG_DATA_HOME");
    }
    QString path(const QString &relative) const { return data.home() + u'/' + relative; }
    // Writes the file in which the desktop folder can be configured. The text goes in as given, so
    // $HOME stays for the program to resolve.
    void userDirs(const QByteArray &text) const
    {
        QDir().mkpath(path(QStringLiteral(".config")));
        writeFile(path(QStringLiteral(".config/user-dirs.dirs")), text);
    }
    QStringList files() const { return filesUnder(data.home()); }

    // Declared first and so destroyed last: the home is still there while the destructor body
    // runs.
    DataFolder data;
    QString program;

private:
    std::optional<QByteArray> m_oldDataHome;
};

// Presses the shortcut button as a user would, opening its panel first. A failed check in here
// returns only from this helper, so callers check the outcome themselves.
void pressSkrot(wexli *w)
{
    auto *panel = control<QWidget>(w, QStringLiteral("AutoA"));
    // Auto is clicked only when the panel is hidden, so a panel that is already open is left
    // alone.
    if (panel->isHidden())
        click(control<QPushButton>(w, QStringLiteral("Auto")));
    QVERIFY(panel->isVisible());
    click(control<QPushButton>(w, QStringLiteral("Skrot")));
}

} // namespace

class TestDesktopShortcut final : public QObject {
    Q_OBJECT
private slots:
    void writtenWhereTheDesktopSays_data();
    void writtenWhereTheDesktopSays();
    void failureSaysWhere_data();
    void failureSaysWhere();
};

void TestDesktopShortcut::writtenWhereTheDesktopSays_data()
{
    QTest::addColumn<QByteArray>("userDirs"); // empty: no user-dirs.dirs
    QTest::addColumn<QString>("desktop");     // relative to the home, or absolute with %1 the home
    QTest::addColumn<bool>("existsBefore");
    QTest::newRow("~/Desktop without user dirs") << QByteArray() << "Desktop" << true;
    QTest::newRow("the configured folder") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n") << "Pulpit" << true;
    // A configured folder that is missing is expected to be made, and the entry must be found
    // among comments and other folders' entries.
    QTest::newRow("the configured folder, missing")
        << QByteArray("# xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Pobrane\"\nXDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n")
        << "Pulpit" << false;
    QTest::newRow("a configured folder two levels down, missing")
        << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Dokumenty/Mój pulpit\"\n") << "Dokumenty/Mój pulpit" << false;
    // The only row with %1 in the file's text: the home's path is known only once the case runs.
    QTest::newRow("an absolute configured folder, missing")
        << QByteArray("XDG_DESKTOP_DIR=\"%1/gdzie indziej/pulpit\"\n") << "gdzie indziej/pulpit" << false;
}

void TestDesktopShortcut::writtenWhereTheDesktopSays()
{
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, desktop);
    QFETCH(bool, existsBefore);
    Home home;
    // Goes through QString so that arg can put the home in for %1 and the Polish letters survive;
    // texts without %1 come out unchanged.
    if (!userDirs.isEmpty())
        home.userDirs(QString::fromUtf8(userDirs).arg(home.data.home()).toUtf8());
    const QString folder = home.path(desktop);
    if (existsBefore)
        QVERIFY(QDir().mkpath(folder));
    // Set up before the program starts, so a message shown during start-up would also fail the
    // check for none.
    MessageBoxRecorder boxes;
    auto w = startProgram();
    QVERIFY(w);
    pressSkrot(w.get());
    QCOMPARE(boxes.texts, QStringList());
    const QString launcher = folder + QStringLiteral("/wexli.desktop");
    QVERIFY(QFileInfo(launcher).isFile());
    // The newline is part of the match, so nothing may follow the program's path on the Exec line.
    QVERIFY(readFile(launcher).contains("Exec=" + home.program.toUtf8() + '\n'));
    // The launcher has to be executable by its owner, not merely readable.
    QVERIFY(QFile::permissions(launcher) & QFile::ExeOwner);
    // No other desktop folder appeared.
    if (desktop != QLatin1String("Desktop"))
        QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("Desktop"))));
}

void TestDesktopShortcut::failureSaysWhere_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("polish");
    QTest::addColumn<QString>("message"); // %1 the home folder
    // One arg() call fills both places of %1. Unlike a configured folder, a missing ~/Desktop is
    // reported and not made.
    const QString noFolderPl =
        QStringLiteral("Nie można zapisać skrótu w pliku %1/Desktop/wexli.desktop: folder %1/Desktop nie istnieje.");
    const QString noFolderEn = QStringLiteral(
        "The shortcut cannot be written to %1/Desktop/wexli.desktop: the folder %1/Desktop does not exist.");
    QTest::newRow("no desktop folder") << "" << true << noFolderPl;
    QTest::newRow("no desktop folder, English") << "" << false << noFolderEn;
    // With no desktop entry, or with a relative one as in the next row, the place falls back to
    // ~/Desktop, and the message names that path.
    QTest::newRow("user dirs name no desktop") << "other dirs" << true << noFolderPl;
    QTest::newRow("a relative desktop in user dirs") << "relative" << true << noFolderPl;
    QTest::newRow("a folder where the launcher goes")
        << "launcher folder" << true << QStringLiteral("Nie można zapisać skrótu w pliku %1/Desktop/wexli.desktop.");
    QTest::newRow("a folder where the launcher goes, English")
        << "launcher folder" << false << QStringLiteral("The shortcut cannot be written to %1/Desktop/wexli.desktop.");
    // Here the configured folder cannot be made because a plain file has its name, so the message
    // names the launcher under Pulpit without saying that a folder is missing.
    QTest::newRow("a file where the configured folder goes")
        << "file for folder" << true << QStringLiteral("Nie można zapisać skrótu w pliku %1/Pulpit/wexli.desktop.");
    QTest::newRow("no home folder known")
        << "no home" << true << QStringLiteral("Nie można zapisać skrótu: nie wiadomo, gdzie jest pulpit.");
    QTest::newRow("no home folder known, English")
        << "no home" << false << QStringLiteral("The shortcut cannot be written: the desktop folder is not known.");
}

void TestDesktopShortcut::failureSaysWhere()
{
    QFETCH(QString, obstacle);
    QFETCH(bool, polish);
    QFETCH(QString, message);
    Home home;
    // An empty obstacle matches no branch: the bare home without a Desktop folder is the obstacle.
    // "no home" is not handled here either, but after start-up.
    if (obstacle == QLatin1String("other dirs"))
        home.userDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    else if (obstacle == QLatin1String("relative"))
        home.userDirs("XDG_DESKTOP_DIR=\"Pulpit\"\n");
    else if (obstacle == QLatin1String("launcher folder"))
        QVERIFY(QDir().mkpath(home.path(QStringLiteral("Desktop/wexli.desktop"))));
    else if (obstacle == QLatin1String("file for folder")) {
        home.userDirs("XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n");
        writeFile(home.path(QStringLiteral("Pulpit")), "not a folder");
    }
    MessageBoxRecorder boxes;
    auto w = startProgram();
    QVERIFY(w);
    // The button is checked for Polish, so it is clicked only if the language shown is not the one
    // the row asks for.
    auto *flag = control<QAbstractButton>(w.get(), QStringLiteral("jezyk"));
    if (flag->isChecked() != polish)
        QTest::mouseClick(flag, Qt::LeftButton);
    // Taken after start-up and the language switch, so files written by those do not count as
    // changes made by the shortcut.
    const QStringList before = home.files();
    // Noted separately from the files, to catch a Desktop folder made and left empty. In the
    // launcher folder rows it exists beforehand and must remain.
    const bool desktopBefore = QFileInfo::exists(home.path(QStringLiteral("Desktop")));
    if (obstacle == QLatin1String("no home")) {
        // Emptied only now, so that the program starts with a usable home and loses it just before
        // the button is pressed.
        qputenv("HOME", QByteArray());
        qputenv("XDG_CONFIG_HOME", QByteArray());
        qputenv("XDG_DATA_HOME", QByteArray());
    }
    pressSkrot(w.get());
    // Exactly one message is expected. The "no home" texts have no %1, so arg() leaves them as
    // they are.
    QCOMPARE(boxes.texts, QStringList{message.arg(home.data.home())});
    // Nothing was written and no folder made.
    QCOMPARE(home.files(), before);
    QCOMPARE(QFileInfo::exists(home.path(QStringLiteral("Desktop"))), desktopBefore);
    QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("Pulpit/wexli.desktop"))));
    // The panel stays open for another try.
    QVERIFY(control<QWidget>(w.get(), QStringLiteral("AutoA"))->isVisible());
}

QTEST_MAIN(TestDesktopShortcut)
#include "tst_desktopshortcut.moc"
