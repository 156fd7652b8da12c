// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DesktopShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#ifdef WEXLI_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace platform {
namespace DesktopShell {

namespace {

// Reads and writes desktop entry files, finds the user's XDG folders, installs icons and keeps
// windows off the taskbar. An entry is written in two layers, execArgument quoting each word of
// the command and escapeValue then escaping the whole value; entryValue and execWords undo them in
// reverse order. Files go through writeWhole, which replaces the target in one step. The folder
// functions build on baseFolder and give an empty string when no base is known, which callers must
// check. The taskbar wish is stored in a TaskbarHint owned by the window and applied at each show
// event.
QString home()
{
    return qEnvironmentVariable("HOME");
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are to be ignored), else the fallback under the home folder.
QString baseFolder(const char *variable, const QString &underHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (value.startsWith(u'/'))
        return QDir::cleanPath(value);
    // Without this test an unknown home would give a folder under the root, such as "/.config".
    if (home().isEmpty())
        return {};
    return QDir::cleanPath(home() + u'/' + underHome);
}

// A string value of an entry; false when the text holds a character that
// the format cannot carry at all.
bool escapeValue(const QString &text, QString &out)
{
    out.clear();
    // An unpaired surrogate has no UTF-8 form, so toUtf8 would silently change the text.
    if (!text.isValidUtf16())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        // Only a leading space needs the escape, since readers strip blanks after the equals sign:
        // " a b" becomes "\sa b".
        case ' ': out += i == 0 ? QLatin1String("\\s") : QLatin1String(" "); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return false;
            out += c;
        }
    }
    return true;
}

bool escapedEntry(const Launcher &l, QByteArray &bytes)
{
    // The command is quoted first and escaped as a value afterwards. The argument a$b becomes
    // "a\$b" in quotes here, and escapeValue then doubles the backslash to "a\\$b". In the other
    // order a reader would undo the wrong layer first.
    QString command = execArgument(l.program);
    for (const QString &argument : l.arguments)
        command += u' ' + execArgument(argument);
    QString name, exec, path, icon, comment, categories;
    // All values are checked before bytes is touched, so a failure leaves the caller's array as it
    // was.
    if (!escapeValue(l.name, name) || !escapeValue(command, exec) || !escapeValue(l.workingFolder, path)
        || !escapeValue(l.icon, icon) || !escapeValue(l.comment, comment) || !escapeValue(l.categories, categories))
        return false;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + name + u'\n';
    if (!l.comment.isEmpty())
        text += QStringLiteral("Comment=") + comment + u'\n';
    text += QStringLiteral("Exec=") + exec + u'\n';
    if (!l.workingFolder.isEmpty())
        text += QStringLiteral("Path=") + path + u'\n';
    if (!l.icon.isEmpty())
        text += QStringLiteral("Icon=") + icon + u'\n';
    if (!l.categories.isEmpty())
        text += QStringLiteral("Categories=") + categories + u'\n';
    text += QStringLiteral("Terminal=false\n");
    bytes = text.toUtf8();
    return true;
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and renames it over path in commit, so a failure at any
    // point leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString autostartFolder()
{
    const QString config = baseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
}

DesktopFolder desktop()
{
    const QString homeFolder = home();
    if (homeFolder.isEmpty())
        return {};
    // Stands unless a usable line turns up below; configured stays false to tell callers that this
    // is the fallback.
    DesktopFolder found{QDir::cleanPath(homeFolder + QStringLiteral("/Desktop")), false};
    QFile dirs(baseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/user-dirs.dirs"));
    if (!dirs.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    static const QLatin1String key("XDG_DESKTOP_DIR=");
    // Shell assignments, the last one counting, as xdg-user-dir sources them.
    while (!dirs.atEnd()) {
        const QString line = QString::fromUtf8(dirs.readLine()).trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // The slash is part of the test so that a variable such as $HOMEPAGE does not pass for
        // $HOME.
        const bool underHome = value == QLatin1String("$HOME") || value.startsWith(QLatin1String("$HOME/"));
        // Drops the five characters of $HOME and keeps the slash: "$HOME/Desk" leaves "/Desk",
        // ready to follow the home folder.
        if (underHome)
            value = value.mid(5);
        // Any other relative value would depend on the working folder.
        else if (!value.startsWith(u'/'))
            continue;
        // A quoted shell word: a backslash keeps the next character.
        static const QRegularExpression escaped(QStringLiteral(R"(\\(.))"));
        value.replace(escaped, QStringLiteral("\\1"));
        // There is no break here, so that a later assignment overrides this one.
        found = {QDir::cleanPath(underHome ? homeFolder + value : value), true};
    }
    return found;
}

QString desktopFolder()
{
    return desktop().path;
}

QString dataHome()
{
    return baseFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument has to be written as a pair of quotes, or it would vanish between the
    // blanks.
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        quote = quote || reserved.contains(c);
    QString out;
    if (quote) {
        out += u'"';
        for (QChar c : argument) {
            // Inside quotes just these four characters need a backslash; the other reserved ones
            // are covered by the quotes.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out += u'"';
    } else {
        out = argument;
    }
    // A single % would start a field code such as %f. Doubling applies inside quotes too: 50% off
    // becomes "50%% off" with its quotes.
    out.replace(u'%', QLatin1String("%%"));
    return out;
}

QStringList execWords(const QString &exec)
{
    QStringList words;
    QString word;
    // inWord is kept apart from word being empty, so that a pair of quotes with nothing between
    // them yields an empty word while a run of blanks yields none.
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // Tested before the quoting state because execArgument doubles % inside quotes as well. A
        // single % falls through and is kept, so a field code such as %u comes out as written.
        if (c == u'%' && i + 1 < exec.size() && exec.at(i + 1) == u'%') {
            word += u'%';
            inWord = true;
            ++i;
        } else if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            quoted = inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The closing quote is missing, so the words found so far are dropped too instead of giving
    // half a command.
    if (quoted)
        return {};
    if (inWord)
        words << word;
    return words;
}

QString entryValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = false;
    // With the equals sign in the prefix, a search for Name does not stop at a translated
    // "Name[de]=" line.
    const QString prefix = key + u'=';
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Each group header switches the flag, so the same key in another group, such as an
        // action's own Exec, is passed over.
        if (line.startsWith(u'['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.startsWith(prefix)) {
            QString value;
            const QString raw = line.mid(prefix.size());
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (raw.at(i) == u'\\' && i + 1 < raw.size()) {
                    const QChar n = raw.at(++i);
                    // Any other escaped character stands for itself, which turns a doubled
                    // backslash back into one.
                    value += n == u's' ? QChar(u' ')
                        : n == u'n'    ? QChar(u'\n')
                        : n == u't'    ? QChar(u'\t')
                        : n == u'r'    ? QChar(u'\r')
                                       : n;
                } else {
                    value += raw.at(i);
                }
            }
            // A key with nothing after the equals sign gives an empty but non-null string, so
            // callers can tell it from a missing key with isNull.
            return value.isNull() ? QStringLiteral("") : value;
        }
    }
    return {};
}

bool programExists(const QString &program)
{
    if (program.isEmpty())
        return false;
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        // A relative path with a slash is refused, as its meaning would depend on the working
        // folder.
        return info.isAbsolute() && info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QByteArray entryText(const Launcher &launcher)
{
    QByteArray bytes;
    // On failure bytes stays empty, and that is what the caller gets.
    escapedEntry(launcher, bytes);
    return bytes;
}

bool writeEntry(const QString &path, const Launcher &launcher, bool executable)
{
    QByteArray bytes;
    if (!escapedEntry(launcher, bytes) || QFileInfo(path).isDir())
        return false;
    if (!writeWhole(path, bytes))
        return false;
    // This is mode 0644, or 0755 with the bits below. The mode is set as a whole, so rewriting an
    // executable entry with executable false also takes its execute bits away.
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable)
        mode |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(path, mode);
    return true;
}

QString iconPath(const QString &name, int size)
{
    const QString data = dataHome();
    if (data.isEmpty() || name.isEmpty())
        return {};
    // Name "clock" and size 48 give icons/hicolor/48x48/apps/clock.png under the data folder; one
    // arg call fills both places marked %2.
    return QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png").arg(data).arg(size).arg(name);
}

QString installIcon(const QString &name, int size, const QByteArray &png)
{
    const QString path = iconPath(name, size);
    if (path.isEmpty() || png.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    QFile existing(path);
    // An identical icon is left alone, so its modification time does not change.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == png)
        return path;
    existing.close();
    return writeWhole(path, png) ? path : QString();
}

namespace {

#ifdef WEXLI_HAVE_XCB
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // Waits for the server's answer. The 0 lets the server create an atom it does not know yet;
    // the reply is allocated by xcb and must be freed here.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// Adds or removes _NET_WM_STATE_SKIP_TASKBAR in the state of an unmapped
// window; the window manager reads it when the window is mapped, and Qt
// keeps states it does not manage itself.
void applySkipTaskbar(QWidget *window, bool skip)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // windowHandle is tested before winId is called below, because winId would create a native
    // window where there is none.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection()
        || !window->windowHandle())
        return;
    xcb_connection_t *c = x11->connection();
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    // The list is rebuilt without the skip atom and gets it back at most once, so repeated calls
    // add no duplicates and other states survive the replacement.
    QList<xcb_atom_t> atoms;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < n; ++i)
            if (values[i] != skipTaskbar)
                atoms << values[i];
        std::free(reply);
    }
    if (skip)
        atoms << skipTaskbar;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.constData());
    // xcb buffers requests; the flush sends the change off before the window is mapped.
    xcb_flush(c);
}
#endif

class TaskbarHint final : public QObject {
public:
    explicit TaskbarHint(QWidget *window) : QObject(window)
    {
        setObjectName(QStringLiteral("taskbarHint"));
        // The window is both parent and watched object, so the hint lives as long as the window
        // and needs no removal.
        window->installEventFilter(this);
    }
    bool skip = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The show event comes after the native window exists and before it is mapped.
        if (event->type() == QEvent::Show && watched == parent()) {
#ifdef WEXLI_HAVE_XCB
            applySkipTaskbar(static_cast<QWidget *>(watched), skip);
#endif
        }
        // The event is only observed; returning true would keep it from the window.
        return false;
    }
};

TaskbarHint *hintOf(const QWidget *window)
{
    // TaskbarHint has no Q_OBJECT macro, so it is looked up by object name and checked with
    // dynamic_cast. Only direct children count, which keeps a child dialog's hint from being taken
    // for this window's.
    return dynamic_cast<TaskbarHint *>(
        window->findChild<QObject *>(QStringLiteral("taskbarHint"), Qt::FindDirectChildrenOnly));
}

} // namespace

void setTaskbarEntry(QWidget *window, bool shown)
{
    TaskbarHint *hint = hintOf(window);
    // An existing hint is reused, so a window never gets a second filter with a conflicting wish.
    if (!hint)
        hint = new TaskbarHint(window);
    hint->skip = !shown;
}

bool hasTaskbarEntry(const QWidget *window)
{
    const TaskbarHint *hint = hintOf(window);
    return !hint || !hint->skip;
}

} // namespace DesktopShell
} // namespace platform
