// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the start-up tests share: a data folder holding the files a test puts
// in it, the messages a start shows, and what the start changed in the folder.
#include "gui/app/StartupImport.h"
#include "gui/app/wexli.h"
#include "support/WindowSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace startuptest {

// Every entry of a folder by name: a file by its bytes, a link by where it
// points (never followed), anything else by its kind.
using Entries = std::map<QString, QByteArray>;

inline Entries entriesOf(const QString &folder)
{
    Entries out;
    for (const QFileInfo &info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (info.isSymLink())
            out[info.fileName()] = "-> " + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            out[info.fileName()] = "<folder>";
        else
            out[info.fileName()] = info.isFile() ? testsupport::readFile(info.filePath()) : QByteArray("<not a file>");
    }
    return out;
}

// A settings file of the full size, zero but for its language field.
inline QByteArray settingsWithLanguage(qint16 language)
{
    QByteArray bytes(91, '\0');
    bytes[89] = char(language & 0xff);
    bytes[90] = char((language >> 8) & 0xff);
    return bytes;
}

// A fresh data folder (WEXLI_DATA_DIR while it lives) that answers and
// records every message box.
class StartupFolder final {
public:
    // Files by name; a null QByteArray (not an empty one) puts no file, so a
    // table's column can leave a file out.
    using Files = std::initializer_list<std::pair<QString, QByteArray>>;

    explicit StartupFolder(Files files = {})
    {
        for (const auto &[name, bytes] : files)
            put(name, bytes);
    }

    QString path() const { return m_data.path(); }
    QString file(const QString &name) const { return m_data.file(name); }
    // A file's path as the program's messages spell it.
    QString shown(const QString &name) const { return QDir::toNativeSeparators(file(name)); }

    void put(const QString &name, const QByteArray &bytes)
    {
        if (!bytes.isNull())
            testsupport::writeFile(file(name), bytes);
    }

    // The real start-up on this folder; null when it ended the program.
    std::unique_ptr<wexli> start()
    {
        before();
        return testsupport::startProgram();
    }
    // The same over a state of the test's own, which outlives the window.
    std::unique_ptr<wexli> start(common::AppState &state)
    {
        before();
        return testsupport::startProgram(state);
    }
    // A start and, when the program runs, its end as its Exit ends it;
    // whether it ran.
    bool startAndExit()
    {
        auto w = start();
        if (!w)
            return false;
        w->exitProgram();
        return true;
    }
    // The import of an Access file at start-up, on its own.
    ImportOutcome importNotes()
    {
        before();
        return importAccessNotes(nullptr, path());
    }

    // The texts of the message boxes since the last start or import began.
    const QStringList &messages() const { return m_boxes.texts; }
    // The folder as the last start or import found it.
    const Entries &entriesBefore() const { return m_before; }
    // The entries the last start or import added, removed or changed, by name.
    QStringList changed() const
    {
        const Entries now = entriesOf(path());
        QStringList names;
        for (const auto &[name, bytes] : now)
            if (!m_before.count(name) || m_before.at(name) != bytes)
                names << name;
        for (const auto &[name, bytes] : m_before)
            if (!now.count(name))
                names << name;
        names.sort();
        return names;
    }
    // The names of the folder's entries, hidden ones included.
    QStringList names() const
    {
        QStringList out;
        for (const auto &[name, bytes] : entriesOf(path()))
            out << name;
        return out;
    }

private:
    void before()
    {
        m_boxes.texts.clear();
        m_boxes.buttons.clear();
        m_before = entriesOf(path());
    }

    testsupport::DataFolder m_data;
    testsupport::MessageBoxRecorder m_boxes;
    Entries m_before;
};

} // namespace startuptest
