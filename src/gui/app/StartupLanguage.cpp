// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/StartupLanguage.h"

#include "core/common/SettingsFile.h"

#include <QFile>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

std::optional<bool> storedPolish(const QString &settingsPath)
{
    using common::SettingsLayout::fileSize;
    const qint64 language = common::SettingsLayout::field(common::SettingsField::Language).position;
    // O_NONBLOCK keeps the open from waiting for a writer on a named pipe. The type is then
    // checked with fstat on the open descriptor, so the file that was checked is the one that is
    // read.
    const int fd = ::open(QFile::encodeName(settingsPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes(fileSize, '\0');
    struct stat st = {};
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        got = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    ::close(fd);
    // The read must reach the language byte: at position 10 it takes 11 bytes. The -1 of a failed
    // or skipped read ends here too.
    if (got < language + 1)
        return std::nullopt;
    Module1::Settings settings;
    common::SettingsFile::parse(bytes.left(got), settings);
    return settings.language == 1;
}

bool desktopPolish()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Polish;
}

} // namespace app
