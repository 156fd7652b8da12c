// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/CommandLine.h"

#include <QFile>

#include <functional>

#ifndef WEXLI_VERSION
// Turns the program's arguments into a CommandLine value and builds the help and version texts.
// The options sit in one table whose rows hold a name, an optional value name, a help text and a
// function that changes the result; parsing and the help listing both walk it. parse takes the
// arguments in turn, applies the matching row, steps over Qt's own options and returns a Usage
// result at the first mistake. The argc/argv overload only decodes the arguments and passes them
// on.
#define WEXLI_VERSION "0"
#endif

namespace common {

namespace {

using Action = CommandLine::Action;

struct Option {
    const char *name;
    const char *valueName; // null: the option takes no value
    const char *help;
    // Called with the result being built; value is empty for an option that takes none.
    std::function<void(CommandLine &, const QString &value)> apply;
};

// One row per option; a new option is one more row.
const std::vector<Option> &options()
{
    // Built on the first call and kept until the program ends, so the row pointers that parse
    // takes stay valid.
    static const std::vector<Option> table = {
        {"--help", nullptr, "show these options and exit",
         [](CommandLine &c, const QString &) { c.action = Action::Help; }},
        {"--version", nullptr, "show the version and exit",
         [](CommandLine &c, const QString &) { c.action = Action::Version; }},
        {"--data-dir", "DIR", "use DIR as the data folder (as WEXLI_DATA_DIR does)",
         [](CommandLine &c, const QString &v) { c.dataFolder = v; }},
        {"--export", "DIR",
         "write the notes as Markdown files and the reminders as reminders.ics into DIR (new or empty) and exit",
         [](CommandLine &c, const QString &v) {
             c.action = Action::Export;
             c.exportFolder = v;
         }},
        {"--restore", "YYYY-MM-DD", "put that day's backup in place of the data files, then start on it",
         [](CommandLine &c, const QString &v) { c.restoreDay = v; }},
        {"--autostart", nullptr, "start hidden in the tray when AutoStart is on (the autostart entry passes it)",
         [](CommandLine &c, const QString &) { c.atLogon = true; }},
    };
    return table;
}

// QApplication's own options; those in the first list take a value.
const QStringList qtOptionsWithValue = {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("display"),
    QStringLiteral("geometry"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("session"),
    QStringLiteral("name"),
    QStringLiteral("title"),
    QStringLiteral("visual"),
};
const QStringList qtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                             QStringLiteral("dograb"), QStringLiteral("sync")};

// -name or --name (with the value after '=' or in the next argument).
bool isQtOption(const QString &argument, bool *takesValue)
{
    // Drops one or two leading hyphens, then cuts at the first '='. -style=fusion gives the name
    // style with its value inline, while -style alone reports that the next argument belongs to
    // it.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const bool inline_ = name.contains(u'=');
    name = name.section(u'=', 0, 0);
    *takesValue = !inline_ && qtOptionsWithValue.contains(name);
    // A flag must stand alone: -sync is recognised, but -sync=1 is not and ends as an unknown
    // option.
    return qtOptionsWithValue.contains(name) || (!inline_ && qtFlags.contains(name));
}

// Starts from a fresh value, so nothing set by earlier options is carried into the Usage result.
CommandLine wrong(const QString &error)
{
    CommandLine c;
    c.action = Action::Usage;
    c.error = error;
    return c;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine c;
    bool help = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // -h is not in the table. It only raises the flag and the scan goes on, so a mistake in a
        // later argument still gives Usage instead of the help.
        if (argument == QLatin1String("-h")) {
            help = true;
            continue;
        }
        const QString name = argument.section(u'=', 0, 0);
        const Option *found = nullptr;
        for (const Option &o : options())
            if (name == QLatin1String(o.name))
                found = &o;
        if (!found) {
            bool takesValue = false;
            if (argument.startsWith(u'-') && argument.size() > 1 && isQtOption(argument, &takesValue)) {
                // Steps over the option's value too, which would otherwise be refused as an
                // unexpected argument. If the value is absent, the loop simply ends.
                i += takesValue ? 1 : 0;
                continue;
            }
            return wrong(argument.startsWith(u'-') ? QStringLiteral("unknown option %1").arg(argument)
                                                   : QStringLiteral("unexpected argument %1").arg(argument));
        }
        QString value;
        if (found->valueName) {
            // An argument longer than its name has an '=' after it. Only the first one splits, so
            // --data-dir=/a=b gives the value /a=b. Without an '=' the next argument is taken as
            // the value, even when it starts with a hyphen.
            if (argument.size() > name.size()) {
                value = argument.mid(name.size() + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments.at(++i);
            } else {
                return wrong(QStringLiteral("%1 needs a folder: %1 %2").arg(name, QLatin1String(found->valueName)));
            }
            // Reached by --data-dir= as well as by an empty next argument. An empty dataFolder
            // stands for an option that was not given, so it cannot be accepted as a value.
            if (value.isEmpty())
                return wrong(QStringLiteral("%1 needs a folder: %1 %2").arg(name, QLatin1String(found->valueName)));
        } else if (argument.size() > name.size()) {
            return wrong(QStringLiteral("%1 takes no value").arg(name));
        }
        const Action before = c.action;
        found->apply(c, value);
        if (c.action == Action::Help)
            help = true;
        // --version and --export each end the program: one of them at a time.
        else if (before != Action::Start && before != Action::Help)
            return wrong(QStringLiteral("%1 cannot be combined with another option that ends the program").arg(name));
    }
    // Help wins over the action set last: --help --version leaves Version in c.action, and this
    // turns it back into Help.
    if (help)
        c.action = Action::Help;
    return c;
}

CommandLine CommandLine::parse(int argc, char **argv)
{
    QStringList arguments;
    // Decodes the way Qt decodes file names, which suits the options that name a folder.
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return parse(arguments);
}

QString CommandLine::helpText(const QString &program)
{
    // Lines of at most 79 columns, the option's text beside its name.
    const auto row = [](const QString &left, const QString &help) {
        QString text = QStringLiteral("  %1").arg(left, -18);
        int column = 20;
        for (const QString &word : help.split(u' ')) {
            // Counts the blank before the word as well: at column 70 a word of eight letters still
            // fits, since 70 + 1 + 8 is 79, and one of nine starts a new line.
            if (column + 1 + word.size() > 79) {
                text += u'\n' + QString(20, u' ');
                column = 20;
            } else if (column > 20) {
                text += u' ';
                ++column;
            }
            text += word;
            column += int(word.size());
        }
        return text + u'\n';
    };
    QString text = QStringLiteral("Usage: %1 [OPTION]...\n"
                                  "A notebook of notes in three levels and a reminders calendar, in the tray.\n\n")
                       .arg(program);
    for (const Option &o : options())
        text += row(QLatin1String(o.name) + (o.valueName ? u' ' + QLatin1String(o.valueName) : QString()),
                    QLatin1String(o.help));
    // parse handles -h outside the table, so its row has to be added by hand.
    text += row(QStringLiteral("-h"), QStringLiteral("the same as --help"));
    text += QStringLiteral("\nWithout an option the windows open; they need a display.\n"
                           "Exit status: 0 done, 1 the export could not do its work, 2 a wrong command\n"
                           "line. See man wexli.\n");
    return text;
}

QString CommandLine::versionText()
{
    // The version is joined to the text by literal concatenation, so WEXLI_VERSION must be defined
    // as a quoted string.
    return QStringLiteral("wexli " WEXLI_VERSION "\n");
}

} // namespace common
