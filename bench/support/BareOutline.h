// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// The floor of every outline benchmark: the least a window needs to show
// what the main window shows. Three bare lists, each with a box showing the
// selected name, over a plain text editor, filled from the notes file
// through statements prepared once; selecting an entry fills the levels
// under it and shows the first note, as a user sees it in the program.
class BareOutline final : public QWidget {
public:
    // Opens the notes file at path with SQLite's defaults. Throws
    // std::runtime_error. Uses nothing of the program but Twips, so that the
    // start-up floor can be a program of Qt and SQLite alone.
    explicit BareOutline(const QString &path, QWidget *parent = nullptr);
    ~BareOutline() override;
    BareOutline(const BareOutline &) = delete;
    BareOutline &operator=(const BareOutline &) = delete;

    // Level 1 to 3, as the main window numbers its lists.
    QListWidget *list(int level) const { return m_lists[level]; }
    QPlainTextEdit *note() const { return m_note; }
    sqlite3 *handle() const { return m_db; }
    qint64 key(int level, int row) const { return m_keys[level][size_t(row)]; }

    // Fills the main subjects and selects the first, down to its first note.
    void fillMains();
    // Fills the list of a level (2 or 3) with the entries under parent,
    // nothing selected.
    void fill(int level, qint64 parent);
    // Shows the description with this key where it is in the outline, with
    // every occurrence of mark (any letter case) coloured.
    void showDescription(qint64 key, const QString &mark = QString());

private:
    void selected(int level, int row);
    void showNote(qint64 key, const QString &mark = QString());
    int rowOf(int level, qint64 key) const;

    sqlite3 *m_db = nullptr;
    // The rows of each level (1: all, 2 and 3: under a parent), the note
    // text of a description, and a description's secondary and main subject.
    sqlite3_stmt *m_rows[4] = {};
    sqlite3_stmt *m_text = nullptr;
    sqlite3_stmt *m_parents = nullptr;
    QListWidget *m_lists[4] = {};
    QLineEdit *m_names[4] = {};
    QPlainTextEdit *m_note = nullptr;
    std::vector<qint64> m_keys[4];
    // The subject whose entries a level shows.
    qint64 m_parent[4] = {-1, -1, -1, -1};
    bool m_filling = false;
};

} // namespace bench
