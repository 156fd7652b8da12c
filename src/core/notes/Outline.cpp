// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/Outline.h"

#include "core/common/DateText.h"
#include "core/notes/NoteVersions.h"
#include "core/notes/Queries.h"
#include "core/notes/Trash.h"
#include "core/platform/Transaction.h"

#include <exception>
#include <functional>

namespace notes {

namespace {

// The term is bound, never written into the query text.
const QString descriptionQuery = QStringLiteral("select  * from lista3 Where lista3.nazwa3 like ?");
const QString textQuery = QStringLiteral("select  * from lista3 Where lista3.tekst like ?");
// Whether a description is still in the file under subjects that are: only
// such a match can be shown as itself.
const QString reachableQuery = QStringLiteral(
    "select lista3.identyfikator from lista3 join lista2 on lista2.identyfikator = lista3.identyfikatorlisty2 "
    "join lista1 on lista1.identyfikator = lista2.identyfikatorlisty1 where lista3.identyfikator = ?");

// Moves the cursor to the row at a list position: the first row, then on.
void goToPosition(platform::Cursor &cursor, int position)
{
    cursor.moveFirst();
    cursor.move(position);
}

// Deletes every row of query, one row at a time through cursor.
void deleteAll(platform::Cursor &cursor, const QString &query)
{
    cursor.setRecordSource(query);
    cursor.refresh();
    for (; !cursor.atEnd(); cursor.moveNext())
        cursor.deleteRow();
}

// Passes over the matches that are gone since the search ran, or whose
// subject is: the walk would find no place for them and show another entry.
void skipUnreachable(platform::Cursor &results, const platform::Database &db)
{
    while (!results.atEnd() && !db.scalar(reachableQuery, {results.field(0).toLongLong()}).isValid())
        results.moveNext();
}

void requireOpen(const platform::Database *db)
{
    if (!db)
        throw platform::DbError(QStringLiteral("The notes database is not open."));
}

} // namespace

QString failureReason(const Failure &failure)
{
    return failureReason(failure.kind, failure.file, failure.error);
}

Failure Outline::failureOf(const platform::DbError &error) const
{
    if (!m_db)
        return {error, WriteFailure::Other, QString()};
    return {error, writeFailure(*m_db, error), m_db->path()};
}

bool Outline::open(const platform::Database *db)
{
    m_db = db;
    m_notka.setConnection(db);
    m_notka2.setConnection(db);
    m_notka.setRecordSource(Query::mainSubjects);
    m_notka.refresh();
    m_notka2.setRecordSource(Query::mainSubjects);
    m_notka2.refresh();
    return m_notka.recordCount() > 0;
}

void Outline::seed()
{
    writeMainRow(QStringLiteral("notka"));
    m_notka.moveFirst();
    m_mainId = m_notka.field(MainColumn::key).toLongLong();
    writeSecondaryRow(m_mainId, QStringLiteral("notka2"));
    m_secondaryId = m_notka.field(SecondaryColumn::key).toLongLong();
    writeDescriptionRow(m_secondaryId, QStringLiteral("notka3"), QString());
}

QStringList Outline::loadMainSubjects()
{
    m_notka.setRecordSource(Query::mainSubjects);
    m_notka.refresh();
    m_mainId = m_notka.field(MainColumn::key).toLongLong();
    return m_notka.texts(MainColumn::name);
}

MainSelection Outline::selectMain(int position)
{
    MainSelection result;
    try {
        m_notka.setRecordSource(Query::mainSubjects);
        m_notka.refresh();
        goToPosition(m_notka, position);
        m_mainId = m_notka.field(MainColumn::key).toLongLong();

        m_notka.setRecordSource(Query::withKey(Query::secondaryOf, m_mainId));
        m_notka.refresh();
        result.secondaryNames = m_notka.texts(SecondaryColumn::name);
        m_notka.moveFirst(); // fails for a main subject without secondary subjects
        m_secondaryId = m_notka.field(SecondaryColumn::key).toLongLong();
        result.hasSecondary = true;
    } catch (const platform::DbError &e) {
        result.failure = failureOf(e);
    }
    return result;
}

SecondarySelection Outline::selectSecondary(int position)
{
    SecondarySelection result;
    try {
        m_notka.setRecordSource(Query::withKey(Query::secondaryOf, m_mainId));
        m_notka.refresh();
        goToPosition(m_notka, position);
        m_secondaryId = m_notka.field(SecondaryColumn::key).toLongLong();

        m_notka.setRecordSource(Query::withKey(Query::descriptionsOf, m_secondaryId));
        m_notka.refresh();
        // Fails for a secondary subject without descriptions, which leaves
        // the descriptions listed as they were.
        m_notka.moveFirst();
        result.descriptionNames = m_notka.texts(DescriptionColumn::name);
        m_notka.moveFirst();
        m_descriptionId = m_notka.field(DescriptionColumn::key).toLongLong();
    } catch (const platform::DbError &e) {
        result.failure = failureOf(e);
    }
    return result;
}

DescriptionSelection Outline::selectDescription(int position)
{
    DescriptionSelection result;
    try {
        m_notka.setRecordSource(Query::withKey(Query::descriptionsOf, m_secondaryId));
        m_notka.refresh();
        goToPosition(m_notka, position);
        m_descriptionId = m_notka.field(DescriptionColumn::key).toLongLong();
        result.found = true;
        result.text = m_notka.field(DescriptionColumn::text).toString();
        m_shownDescriptionId = m_descriptionId;
    } catch (const platform::DbError &e) {
        result.failure = failureOf(e);
    }
    return result;
}

// Writes one row through the level's query: the main subjects, or the
// parent's joined rows, which store into the first-named table. The row
// written is the cursor's current row.
void Outline::writeMainRow(const QString &name)
{
    m_notka.setRecordSource(Query::mainSubjects);
    m_notka.refresh();
    m_notka.addNew();
    m_notka.setField(MainColumn::nazwa1, name);
    m_notka.update();
}

void Outline::writeSecondaryRow(qint64 mainId, const QString &name)
{
    m_notka.setRecordSource(Query::withKey(Query::secondaryJoined, mainId));
    m_notka.refresh();
    m_notka.addNew();
    m_notka.setField(SecondaryColumn::IdentyfikatorListy1, mainId);
    m_notka.setField(SecondaryColumn::nazwa2, name);
    m_notka.update();
}

void Outline::writeDescriptionRow(qint64 secondaryId, const QString &name, const QString &text)
{
    m_notka.setRecordSource(Query::withKey(Query::descriptionsJoined, secondaryId));
    m_notka.refresh();
    m_notka.addNew();
    m_notka.setField(DescriptionColumn::IdentyfikatorListy2, secondaryId);
    m_notka.setField(DescriptionColumn::nazwa3, name);
    m_notka.setField(DescriptionColumn::Tekst, text);
    m_notka.update();
}

// Each add gives its level's rows as the file holds them, read again after
// the write: the list may have held another subject's entries after a
// failed selection, or missed rows another program added. An add writes
// its rows in one transaction: when any of them is refused none is stored,
// the current keys stay and no names come back, so the window stays as it
// was.
Added Outline::addMain(const QString &name)
{
    return addRows([&](Added &result) {
        writeMainRow(name);
        m_mainId = m_notka.field(MainColumn::key).toLongLong();
        m_notka.setRecordSource(Query::mainSubjects);
        m_notka.refresh();
        const QStringList names = m_notka.texts(MainColumn::name);

        writeSecondaryRow(m_mainId, name + QLatin1Char('2'));
        m_secondaryId = m_notka.field(SecondaryColumn::key).toLongLong();
        writeDescriptionRow(m_secondaryId, name + QLatin1Char('3'), result.stamp);
        return names;
    });
}

Added Outline::addSecondary(const QString &name)
{
    return addRows([&](Added &result) {
        writeSecondaryRow(m_mainId, name);
        m_secondaryId = m_notka.field(SecondaryColumn::key).toLongLong();
        m_notka.setRecordSource(Query::withKey(Query::secondaryOf, m_mainId));
        m_notka.refresh();
        const QStringList names = m_notka.texts(SecondaryColumn::name);

        writeDescriptionRow(m_secondaryId, name + QLatin1Char('3'), result.stamp);
        return names;
    });
}

Added Outline::addDescription(const QString &name)
{
    return addRows([&](Added &result) {
        writeDescriptionRow(m_secondaryId, name, result.stamp);
        m_notka.setRecordSource(Query::withKey(Query::descriptionsOf, m_secondaryId));
        m_notka.refresh();
        return m_notka.texts(DescriptionColumn::name);
    });
}

Added Outline::addRows(const std::function<QStringList(Added &)> &write)
{
    Added result;
    result.stamp = common::dateStamp();
    const qint64 mainId = m_mainId, secondaryId = m_secondaryId;
    std::optional<platform::Transaction> transaction;
    try {
        requireOpen(m_db);
        transaction.emplace(*m_db);
        QStringList names = write(result);
        transaction->commit();
        result.names = std::move(names);
    } catch (const platform::DbError &e) {
        // Classified while the error is still the connection's last.
        result.failure = failureOf(e);
        transaction.reset();
        m_mainId = mainId;
        m_secondaryId = secondaryId;
    }
    return result;
}

std::optional<Place> Outline::placeOf(qint64 descriptionKey)
{
    requireOpen(m_db);
    if (!m_db->scalar(reachableQuery, {descriptionKey}).isValid())
        return std::nullopt;
    const qint64 secondaryId =
        m_db->scalar(QStringLiteral("select identyfikatorlisty2 from lista3 where identyfikator = ?"), {descriptionKey})
            .toLongLong();
    const qint64 mainId =
        m_db->scalar(QStringLiteral("select identyfikatorlisty1 from lista2 where identyfikator = ?"), {secondaryId})
            .toLongLong();
    Place place;
    place.mainPosition = walkTo(Query::mainSubjects, mainId);
    place.secondaryPosition = walkTo(Query::withKey(Query::secondaryOf, mainId), secondaryId);
    place.descriptionPosition = walkTo(Query::withKey(Query::descriptionsOf, secondaryId), descriptionKey);
    return place;
}

// Only the row changes; keys, children and the current entries stay.
std::optional<Failure> Outline::rename(int level, int position, const QString &name)
{
    try {
        int nameColumn = MainColumn::name;
        if (level == 1) {
            m_notka.setRecordSource(Query::mainSubjects);
        } else if (level == 2) {
            m_notka.setRecordSource(Query::withKey(Query::secondaryOf, m_mainId));
            nameColumn = SecondaryColumn::name;
        } else {
            m_notka.setRecordSource(Query::withKey(Query::descriptionsOf, m_secondaryId));
            nameColumn = DescriptionColumn::name;
        }
        m_notka.refresh();
        m_notka.moveFirst();
        m_notka.move(position);
        m_notka.setField(nameColumn, name);
        m_notka.update();
    } catch (const platform::DbError &e) {
        return failureOf(e);
    }
    return std::nullopt;
}

std::optional<Failure> Outline::remove(int level)
{
    std::optional<platform::Transaction> transaction;
    try {
        requireOpen(m_db);
        transaction.emplace(*m_db);
        // The rows go to the trash first, in the same transaction.
        trash::keep(*m_db, level, level == 1 ? m_mainId : level == 2 ? m_secondaryId : m_descriptionId);
        const trash::CopiedElsewhere copied(*m_db);
        if (level == 1)
            removeMain();
        else if (level == 2)
            removeSecondary();
        else
            removeDescription();
        transaction->commit();
    } catch (const platform::DbError &e) {
        // Classified while the error is still the connection's last; the
        // rollback comes after.
        Failure failure = failureOf(e);
        transaction.reset();
        return failure;
    }
    return std::nullopt;
}

int Outline::positionAfterRemove(int position, int count)
{
    // The entry that moves into the deleted one's place, or the new last one.
    if (count <= 0)
        return -1;
    return position < count ? position : count - 1;
}

QString Outline::replacementName(int level, const QString &mainNameBox)
{
    if (level == 1)
        return QStringLiteral("notka");
    const QString mainName = trimBlanks(mainNameBox).isEmpty() ? QStringLiteral("notka") : mainNameBox;
    return mainName + QString::number(level);
}

// The one step of a delete that may fail harmlessly: the row of a key that is
// no longer there (another program deleted it, or it never was) leaves
// nothing to delete, and the delete goes on. Any other failure ends it.
void Outline::deleteRowOf(const QString &query, qint64 key)
{
    m_notka.setRecordSource(Query::withKey(query, key));
    m_notka.refresh();
    if (!m_notka.atEnd())
        m_notka.deleteRow();
}

// The secondary subjects are walked with the search's cursor, which no step
// inside touches; the other carries the deletes. A search then starts anew.
void Outline::removeMain()
{
    const qint64 mainId = m_mainId;
    m_notka2.setRecordSource(Query::withKey(Query::secondaryOf, mainId));
    m_notka2.refresh();
    for (; !m_notka2.atEnd(); m_notka2.moveNext()) {
        const qint64 secondaryId = m_notka2.field(SecondaryColumn::key).toLongLong();
        deleteAll(m_notka, Query::withKey(Query::descriptionsOf, secondaryId));
        deleteRowOf(Query::secondaryById, secondaryId);
    }
    deleteRowOf(Query::mainById, mainId);
}

void Outline::removeSecondary()
{
    const qint64 secondaryId = m_secondaryId;
    deleteAll(m_notka, Query::withKey(Query::descriptionsOfOneBlank, secondaryId));
    deleteRowOf(Query::secondaryById, secondaryId);
}

void Outline::removeDescription()
{
    deleteRowOf(Query::descriptionById, m_descriptionId);
}

TextChange Outline::storeText(int position, const QString &text)
{
    return changeText(position, true, text);
}

TextChange Outline::removeText(int position)
{
    return changeText(position, false, QString());
}

TextChange Outline::changeText(int position, bool store, const QString &text)
{
    TextChange result;
    result.stamp = common::dateStamp();
    if (position < 0) {
        result.outcome = TextChange::Outcome::NoDescription;
        return result;
    }
    std::optional<platform::Transaction> transaction;
    try {
        // The descriptions are read again rather than taken from whatever
        // the cursor last held: after a rename it holds another level's
        // rows, and the save would fail without a word.
        m_notka.setRecordSource(Query::withKey(Query::descriptionsOf, m_secondaryId));
        m_notka.refresh();
        // Never write one note's text into another description.
        bool found = !m_notka.atEnd();
        if (found) {
            m_notka.moveFirst();
            m_notka.move(position);
            found = !m_notka.atEnd();
        }
        if (!found || m_notka.field(DescriptionColumn::key).toLongLong() != m_shownDescriptionId) {
            result.outcome = TextChange::Outcome::NoDescription;
            return result;
        }
        // The text replaced stays as a version; both or neither reach the file.
        const QString newText = store ? text : result.stamp;
        requireOpen(m_db);
        transaction.emplace(*m_db);
        // An unchanged text replaces nothing; the row as read tells.
        const bool changed = m_notka.field(DescriptionColumn::text).toString() != newText;
        if (changed)
            versions::keep(*m_db, m_shownDescriptionId);
        const trash::CopiedElsewhere copied(*m_db);
        m_notka.setField(DescriptionColumn::text, newText);
        m_notka.update();
        if (changed)
            versions::prune(*m_db, m_shownDescriptionId);
        transaction->commit();
    } catch (const platform::DbError &e) {
        result.outcome = TextChange::Outcome::Failed;
        result.failure = failureOf(e);
        transaction.reset();
    }
    return result;
}

void Outline::endSearch(SearchKind kind)
{
    (kind == SearchKind::Texts ? m_textSearchContinues : m_descriptionSearchContinues) = false;
}

SearchStep Outline::search(SearchKind kind, const QString &box)
{
    bool &continues = kind == SearchKind::Texts ? m_textSearchContinues : m_descriptionSearchContinues;
    // A step that fails runs once more as a new search; when that fails as
    // well the step ends, leaving the search idle.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            return searchOnce(kind, box);
        } catch (const std::exception &) {
            continues = false;
            m_searchResultKind = SearchKind::None;
        }
    }
    SearchStep failed;
    failed.outcome = SearchStep::Outcome::Failed;
    failed.term = box.trimmed().toLower();
    return failed;
}

SearchStep Outline::searchOnce(SearchKind kind, const QString &box)
{
    const bool texts = kind == SearchKind::Texts;
    bool &continues = texts ? m_textSearchContinues : m_descriptionSearchContinues;
    const QString &query = texts ? textQuery : descriptionQuery;
    requireOpen(m_db);

    SearchStep step;
    // At most twice: once more from the first match after the last one.
    for (;;) {
        step.term = box.trimmed().toLower();
        const QString &term = step.term;
        if (term.isEmpty() || term.contains(QLatin1Char('[')) || term.contains(QLatin1Char('\''))) {
            step.outcome = SearchStep::Outcome::Refused;
            return step;
        }
        if (continues && (m_searchResultKind != kind || m_searchResultTerm != term || m_notka2.recordSource() != query))
            continues = false;

        if (continues) {
            m_notka2.moveNext();
            skipUnreachable(m_notka2, *m_db);
            if (m_notka2.atEnd()) {
                continues = false;
                continue;
            }
        } else {
            m_searchResultKind = SearchKind::None;
            m_notka2.setRecordSource(query, {QLatin1Char('%') + term + QLatin1Char('%')});
            m_notka2.refresh();
            // The matches stay those of this press: the next presses step
            // through them without running the query again, whatever is
            // written in between.
            m_notka2.readAll();
            m_searchResultKind = kind;
            m_searchResultTerm = term;
            skipUnreachable(m_notka2, *m_db);
            if (m_notka2.atEnd()) {
                step.outcome = SearchStep::Outcome::NoMatch;
                return step;
            }
        }
        break;
    }

    step.text = m_notka2.field(DescriptionColumn::text).toString();
    const qint64 descriptionId = m_notka2.field(DescriptionColumn::key).toLongLong();
    const qint64 secondaryId = m_notka2.field(DescriptionColumn::secondaryKey).toLongLong();

    // A secondary subject that is gone leaves no main subject: the walks
    // below then stop at the first row.
    m_notka.setRecordSource(Query::withKey(Query::secondaryById, secondaryId));
    m_notka.refresh();
    const qint64 mainId = m_notka.atEnd() ? 0 : m_notka.field(SecondaryColumn::mainKey).toLongLong();

    step.mainPosition = walkTo(Query::mainSubjects, mainId);
    step.secondaryPosition = walkTo(Query::withKey(Query::secondaryOf, mainId), secondaryId);
    step.descriptionPosition = walkTo(Query::withKey(Query::descriptionsOf, secondaryId), descriptionId);
    step.outcome = SearchStep::Outcome::Found;
    continues = true;
    return step;
}

int Outline::walkTo(const QString &query, qint64 key)
{
    // The key is the first column at every level.
    static_assert(MainColumn::key == SecondaryColumn::key && SecondaryColumn::key == DescriptionColumn::key);
    constexpr int keyColumn = MainColumn::key;
    m_notka.setRecordSource(query);
    m_notka.refresh();
    for (int position = 0; !m_notka.atEnd(); m_notka.moveNext(), ++position)
        if (m_notka.field(keyColumn).toLongLong() == key)
            return position;
    return 0;
}

} // namespace notes
