// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"

#include "core/notes/Queries.h"
#include "gui/platform/DesignColours.h"
#include "gui/platform/RichTextView.h"

#include <QLineEdit>

#include <exception>

namespace {

constexpr quint32 textColour = platform::DesignColours::noteText;
constexpr quint32 markColour = platform::DesignColours::searchMark;

// The term is bound, never written into the query text.
const QString descriptionQuery = QStringLiteral("select  * from lista3 Where lista3.nazwa3 like ?");
const QString textQuery = QStringLiteral("select  * from lista3 Where lista3.tekst like ?");
// Whether a description is still in the file under subjects that are: only
// such a match can be shown as itself.
const QString reachableQuery = QStringLiteral(
    "select lista3.identyfikator from lista3 join lista2 on lista2.identyfikator = lista3.identyfikatorlisty2 "
    "join lista1 on lista1.identyfikator = lista2.identyfikatorlisty1 where lista3.identyfikator = ?");

// Passes over the matches that are gone since the search ran, or whose
// subject is: the walk would find no place for them and show another entry.
void skipUnreachable(platform::Cursor &results, const platform::Database &db)
{
    while (!results.atEnd() && !db.scalar(reachableQuery, {results.field(0).toLongLong()}).isValid())
        results.moveNext();
}

// Sets the flag again however the block is left.
class RestoreAutoSelect final {
public:
    explicit RestoreAutoSelect(bool &flag) : m_flag(flag) { }
    ~RestoreAutoSelect() { m_flag = true; }
    RestoreAutoSelect(const RestoreAutoSelect &) = delete;
    RestoreAutoSelect &operator=(const RestoreAutoSelect &) = delete;

private:
    bool &m_flag;
};

} // namespace

void wexli::SzukajOpis_Click()
{
    searchStep(SearchKind::Descriptions);
}

void wexli::SzukajTekst_Click()
{
    searchStep(SearchKind::Texts);
}

void wexli::Text1_LostFocus()
{
    textSearchContinues = false;
}

void wexli::Text2_LostFocus()
{
    descriptionSearchContinues = false;
}

void wexli::searchStep(SearchKind kind)
{
    bool &continues = kind == SearchKind::Texts ? textSearchContinues : descriptionSearchContinues;
    // A step that fails runs once more as a new search; when that fails as
    // well the step ends, leaving the search idle.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            searchOnce(kind);
            return;
        } catch (const std::exception &) {
            continues = false;
            m_searchResultKind = SearchKind::None;
        }
    }
}

void wexli::searchOnce(SearchKind kind)
{
    const bool texts = kind == SearchKind::Texts;
    QLineEdit *box = texts ? Text1 : Text2;
    bool &continues = texts ? textSearchContinues : descriptionSearchContinues;
    const QString &query = texts ? textQuery : descriptionQuery;

    // At most twice: once more from the first match after the last one.
    for (;;) {
        searchText = box->text().trimmed().toLower();
        if (searchText.isEmpty() || searchText.contains(QLatin1Char('[')) || searchText.contains(QLatin1Char('\''))) {
            box->clear();
            box->setFocus();
            return;
        }
        if (texts)
            teksty->colorAll(textColour);

        if (continues
            && (m_searchResultKind != kind || m_searchResultTerm != searchText || notka2.recordSource() != query))
            continues = false;

        if (continues) {
            notka2.moveNext();
            skipUnreachable(notka2, *database());
            if (notka2.atEnd()) {
                continues = false;
                continue;
            }
        } else {
            m_searchResultKind = SearchKind::None;
            notka2.setRecordSource(query, {QLatin1Char('%') + searchText + QLatin1Char('%')});
            notka2.refresh();
            // The matches stay those of this press: the next presses step
            // through them without running the query again, whatever is
            // written in between.
            notka2.readAll();
            m_searchResultKind = kind;
            m_searchResultTerm = searchText;
            skipUnreachable(notka2, *database());
            if (notka2.atEnd()) {
                box->setFocus();
                return;
            }
        }
        break;
    }

    wybieraj();
    if (texts)
        zaznacz();
    continues = true;
}

int wexli::walkTo(const QString &query, qint64 key)
{
    // The key is the first column at every level.
    static_assert(notes::MainColumn::key == notes::SecondaryColumn::key
                  && notes::SecondaryColumn::key == notes::DescriptionColumn::key);
    constexpr int keyColumn = notes::MainColumn::key;
    notka.setRecordSource(query);
    notka.refresh();
    for (int position = 0; !notka.atEnd(); notka.moveNext(), ++position)
        if (notka.field(keyColumn).toLongLong() == key)
            return position;
    return 0;
}

void wexli::wybieraj()
{
    teksty->setText(notka2.field(notes::DescriptionColumn::text).toString());
    const qint64 descriptionId = notka2.field(notes::DescriptionColumn::key).toLongLong();
    const qint64 secondaryId = notka2.field(notes::DescriptionColumn::secondaryKey).toLongLong();

    // A secondary subject that is gone leaves no main subject: the walks
    // below then stop at the first row.
    notka.setRecordSource(notes::Query::withKey(notes::Query::secondaryById, secondaryId));
    notka.refresh();
    const qint64 mainId = notka.atEnd() ? 0 : notka.field(notes::SecondaryColumn::mainKey).toLongLong();

    const int mainPosition = walkTo(notes::Query::mainSubjects, mainId);
    const int secondaryPosition = walkTo(notes::Query::withKey(notes::Query::secondaryOf, mainId), secondaryId);
    const int descriptionPosition =
        walkTo(notes::Query::withKey(notes::Query::descriptionsOf, secondaryId), descriptionId);

    RestoreAutoSelect restore(autoSelectDescription);
    autoSelectDescription = false;
    setListIndex(1, mainPosition);
    setListIndex(2, secondaryPosition);
    autoSelectDescription = true;
    setListIndex(3, descriptionPosition);
}

void wexli::zaznacz()
{
    const int length = int(searchText.size());
    int start = 0;
    int at;
    // The next look starts one character past the end of an occurrence, so
    // one that follows at once stays unmarked.
    while (length > 0 && (at = teksty->find(searchText, start)) >= 0) {
        teksty->setSelStart(at);
        teksty->setSelLength(length);
        teksty->setSelColor(markColour);
        start = at + length + 1;
    }
    focusTeksty();
}
