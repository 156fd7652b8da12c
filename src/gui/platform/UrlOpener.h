// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace platform::UrlOpener {

// What a file: address points at, as far as opening it from a note goes.
enum class FileKind {
    Openable,      // a folder, a document, or nothing yet (the desktop says so)
    Relative,      // no absolute path: it would depend on the current folder
    OtherComputer, // names a host: a file somewhere else
    Program,       // a file the user may execute, or a program the desktop hands to Wine or Java
    Launcher,      // a desktop entry, which starts a program
    Special,       // a device, a pipe or a socket
    Unprintable,   // the decoded path holds a control character (a line break, a tab)
};

struct FileTarget {
    FileKind kind = FileKind::Openable;
    // The path the address names: decoded, its "." and ".." steps taken
    // (written as %2e%2e too), and for an existing file with its links followed.
    QString path;
    // What goes to the desktop when the kind is Openable: that path, without
    // the address's query and fragment, which a desktop's file layer would
    // read as more of the path.
    QUrl url;
};

// Where a file: address leads; nothing is opened.
FileTarget fileTarget(const QUrl &url);

// Hands url to the desktop's default handler for its kind. Nothing is run
// through a shell or a command line made from the address. A file: address
// goes over only when it is openable, as its resolved path alone, so that
// what is opened is what was checked. False when the address is not valid, is
// refused, or the desktop refuses it.
bool open(const QUrl &url);

} // namespace platform::UrlOpener
