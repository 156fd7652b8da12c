// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/Captions.h"
#include "core/notes/WriteFailure.h"
#include "core/platform/Cursor.h"
#include "core/platform/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The outline of notes: three levels (main subjects, secondary subjects,
// descriptions with their note text) over the notes database.
namespace notes {

// The colour of a note text, a Windows colour value (0x00BBGGRR).
constexpr quint32 noteTextColor = 0x005A0054;

// Shown when an entry would get an empty name.
inline QString emptyNameMessage()
{
    return common::caption("Temat nie może być pusty. Popraw.", "The subject cannot be empty. Correct it.");
}

// Leading and trailing blanks go; other white space is part of a name.
inline QString trimBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// Why an operation stopped: the engine's error, and what it meant for the
// file, read while the error was still the connection's latest.
struct Failure {
    platform::DbError error;
    WriteFailure kind = WriteFailure::Other;
    QString file;
};

// The reason of a failure as the end of a sentence, without its full stop.
QString failureReason(const Failure &failure);

// Each operation does its steps in order and stops at the first that fails;
// a result holds what the steps before it gave, and the failure. The window
// shows what there is, then the failure.
struct MainSelection {
    std::optional<QStringList> secondaryNames; // the secondary subjects to list
    bool hasSecondary = false;                 // the first of them is current
    std::optional<Failure> failure;
};

struct SecondarySelection {
    std::optional<QStringList> descriptionNames; // the descriptions to list
    std::optional<Failure> failure;
};

struct DescriptionSelection {
    bool found = false;          // the position's row is current
    std::optional<QString> text; // its note text
    std::optional<Failure> failure;
};

struct Added {
    std::optional<QStringList> names; // the level's rows, with the new one last
    QString stamp;                    // the note text of the new description
    std::optional<Failure> failure;
};

struct TextChange {
    enum class Outcome { Done, NoDescription, Failed };
    Outcome outcome = Outcome::Done;
    QString stamp; // what a removal wrote
    std::optional<Failure> failure;
};

struct SearchStep {
    enum class Outcome {
        Refused, // no usable term: the box is to be emptied
        NoMatch, // nothing (further) to show
        Found,   // the positions below are to be selected
        Failed,  // the step failed twice; the search is idle
    };
    Outcome outcome = Outcome::NoMatch;
    QString term; // the term as searched: trimmed, in lower case
    QString text; // the match's note text
    int mainPosition = 0;
    int secondaryPosition = 0;
    int descriptionPosition = 0;
};

enum class SearchKind { None, Descriptions, Texts };

// Where a description stands: its list positions at each level.
struct Place {
    int mainPosition = 0;
    int secondaryPosition = 0;
    int descriptionPosition = 0;
};

// The outline's operations over one notes database, through two cursors:
// one for the lists and the note text, one for the search's result (and the
// walk over a main subject's children while it is deleted). It keeps the
// current key of each level; positions are the window's list positions.
class Outline final {
public:
    Outline() = default;
    Outline(const Outline &) = delete;
    Outline &operator=(const Outline &) = delete;

    // Start-up. These throw DbError; the caller tells a damaged file from a
    // locked one. open() says whether there are main subjects.
    bool open(const platform::Database *db);
    // Writes one entry per level into an empty outline.
    void seed();
    // The main subjects to list; the first is current.
    QStringList loadMainSubjects();

    const platform::Database *database() const { return m_db; }

    MainSelection selectMain(int position);
    SecondarySelection selectSecondary(int position);
    DescriptionSelection selectDescription(int position);

    // Adds a main subject with a secondary subject name+"2" and a
    // description name+"3" under it; a secondary subject with a description
    // name+"3"; a description. The name is used as given. All the rows of
    // an add are stored, or none.
    Added addMain(const QString &name);
    Added addSecondary(const QString &name);
    Added addDescription(const QString &name);

    // Where the description of that key is listed, when it is in the file
    // under subjects that are. Throws DbError.
    std::optional<Place> placeOf(qint64 descriptionKey);

    // Names the entry at position of a level.
    std::optional<Failure> rename(int level, int position, const QString &name);

    // Deletes the current entry of a level with everything under it, in one
    // transaction: on failure nothing is deleted.
    std::optional<Failure> remove(int level);
    // Where the selection goes after the entry at position went, among count
    // left; -1 when the level is empty and needs a replacement entry.
    static int positionAfterRemove(int position, int count);
    // The name of the entry that refills an emptied level, given the main
    // subject's name box.
    static QString replacementName(int level, const QString &mainNameBox);

    // Stores text as the note of the description at position, or replaces
    // it by a date stamp; only when that description is the one shown.
    TextChange storeText(int position, const QString &text);
    TextChange removeText(int position);

    // One press of a search button with the term box's text. Continues from
    // the last match while the same search runs with the same term.
    SearchStep search(SearchKind kind, const QString &box);
    // Leaving the term box ends that search.
    void endSearch(SearchKind kind);

    qint64 mainId() const { return m_mainId; }
    qint64 secondaryId() const { return m_secondaryId; }
    qint64 descriptionId() const { return m_descriptionId; }
    // The description whose note text was last read by selectDescription.
    qint64 shownDescriptionId() const { return m_shownDescriptionId; }

private:
    Failure failureOf(const platform::DbError &error) const;
    void writeMainRow(const QString &name);
    void writeSecondaryRow(qint64 mainId, const QString &name);
    void writeDescriptionRow(qint64 secondaryId, const QString &name, const QString &text);
    Added addRows(const std::function<QStringList(Added &)> &write);
    void deleteRowOf(const QString &query, qint64 key);
    void removeMain();
    void removeSecondary();
    void removeDescription();
    TextChange changeText(int position, bool store, const QString &text);
    SearchStep searchOnce(SearchKind kind, const QString &box);
    int walkTo(const QString &query, qint64 key);

    const platform::Database *m_db = nullptr;
    platform::Cursor m_notka;
    platform::Cursor m_notka2;
    qint64 m_mainId = 0;
    qint64 m_secondaryId = 0;
    qint64 m_descriptionId = 0;
    qint64 m_shownDescriptionId = 0;

    bool m_textSearchContinues = false;
    bool m_descriptionSearchContinues = false;
    // The search and term whose result m_notka2 holds. Continuing needs both
    // to be the step's own; after another search, a deletion or a new term
    // the step starts as a new search.
    SearchKind m_searchResultKind = SearchKind::None;
    QString m_searchResultTerm;
};

} // namespace notes
