// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor as a program of its own, linked with Qt Widgets and
// SQLite only, started as the program is: a bare window (BareOutline) that
// takes a lock in the data folder, creates the settings and reminders files
// when they are missing (a first start; the settings bytes come from
// WEXLI_BENCH_SETTINGS, as the program wrote them) or reads them (a later
// start), fills the same lists from the same file and shows the same note
// with the program's style, font and window icon.
#include "support/BareOutline.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLockFile>
#include <QSaveFile>
#include <QStyleFactory>

#include <cstdio>
#include <exception>

namespace {

constexpr qint64 remindersFileSize = 372 * 400;

QString dataFile(const char *name)
{
    return QDir(qEnvironmentVariable("WEXLI_DATA_DIR")).filePath(QLatin1String(name));
}

bool firstStartFiles()
{
    QSaveFile reminders(dataFile("kal.dat"));
    if (!reminders.open(QIODevice::WriteOnly))
        return false;
    reminders.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    reminders.write(QByteArray(remindersFileSize, '\0'));
    QFile settings(dataFile("wexli.dat"));
    if (!reminders.commit() || !settings.open(QIODevice::WriteOnly))
        return false;
    return settings.write(QByteArray::fromHex(qgetenv("WEXLI_BENCH_SETTINGS"))) >= 0;
}

bool readFiles()
{
    QFile reminders(dataFile("kal.dat"));
    QFile settings(dataFile("wexli.dat"));
    if (!reminders.open(QIODevice::ReadOnly) || !settings.open(QIODevice::ReadOnly))
        return false;
    return reminders.readAll().size() == remindersFileSize && !settings.readAll().isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wexli"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font = QApplication::font();
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
    QApplication::setQuitOnLastWindowClosed(false);
    QIcon icon;
    for (int size : {16, 22, 32, 48})
        icon.addFile(QStringLiteral(WEXLI_ICON_DIR "/wexli-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    QLockFile lock(dataFile("wexli.lock"));
    if (!lock.tryLock(0))
        return 1;
    if (!(QFile::exists(dataFile("wexli.dat")) ? readFiles() : firstStartFiles()))
        return 1;
    try {
        bench::BareOutline window(dataFile("wexli.db"));
        window.fillMains();
        window.show();
        return app.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
