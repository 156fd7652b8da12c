// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/BareOutline.h"

#include "gui/platform/Twips.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace bench {

namespace {

// Fills three linked lists and a text box from one SQLite connection, through statements the
// constructor prepares and each use resets. Picking a row runs selected, which fills the next
// level and picks its first row; the signal this raises runs selected again, down to showNote at
// level 3. showDescription starts from a note's key instead, looks up its parents and sets the
// rows itself. Row i of a list belongs to entry i of that level's m_keys, so both change together
// while m_filling keeps the handler quiet.
sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); rc != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errstr(rc)) + ": " + sqlite3_errmsg(db));
    return stmt;
}

QString textOf(sqlite3_stmt *stmt, int column)
{
    // The length comes from SQLite, so a text is not cut at an embedded zero byte; a NULL column
    // gives a null pointer with length 0, which becomes a null QString.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

// Sets a flag for the length of a block.
class Busy {
public:
    // Puts back the value it found, not false, so that blocks can nest: fill, called from
    // showDescription, ends with the flag still true and the rows set after it stay quiet.
    explicit Busy(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Busy() { m_flag = m_old; }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

} // namespace

BareOutline::BareOutline(const QString &path, QWidget *parent) : QWidget(parent)
{
    // Without the create flag a missing file is an error instead of a new empty database. SQLite
    // may hand out a handle even when opening fails, so the message is copied before the handle is
    // closed.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        throw std::runtime_error(message);
    }
    m_rows[1] = prepare(m_db, "select identyfikator, nazwa1 from lista1 order by identyfikator");
    m_rows[2] = prepare(m_db, "select identyfikator, nazwa2 from lista2 where identyfikatorlisty1 = ?");
    m_rows[3] = prepare(m_db, "select identyfikator, nazwa3 from lista3 where identyfikatorlisty2 = ?");
    m_text = prepare(m_db, "select tekst from lista3 where identyfikator = ?");
    m_parents = prepare(m_db,
                        "select lista2.identyfikator, lista2.identyfikatorlisty1 from lista3, lista2 "
                        "where lista3.identyfikator = ? and lista2.identyfikator = lista3.identyfikatorlisty2");

    auto *layout = new QGridLayout(this);
    for (int level = 1; level <= 3; ++level) {
        m_lists[level] = new QListWidget(this);
        m_lists[level]->setUniformItemSizes(true);
        layout->addWidget(m_lists[level], 0, level - 1);
        m_names[level] = new QLineEdit(this);
        layout->addWidget(m_names[level], 1, level - 1);
        connect(m_lists[level], &QListWidget::currentRowChanged, this, [this, level](int row) {
            if (!m_filling && row >= 0)
                selected(level, row);
        });
    }
    m_note = new QPlainTextEdit(this);
    // The program's name for its note box, so that whatever finds the one finds the other.
    m_note->setObjectName(QStringLiteral("teksty"));
    layout->addWidget(m_note, 2, 0, 1, 3);
    // The main window's size, so that both paint the same area.
    resize(platform::Twips::toPixelsX(7605), platform::Twips::toPixelsY(8340));
}

BareOutline::~BareOutline()
{
    // The statements go before the connection, since sqlite3_close refuses while one is left. Slot
    // 0 of m_rows is null, which sqlite3_finalize ignores.
    for (sqlite3_stmt *stmt : m_rows)
        sqlite3_finalize(stmt);
    sqlite3_finalize(m_text);
    sqlite3_finalize(m_parents);
    sqlite3_close(m_db);
}

void BareOutline::fillMains()
{
    {
        // The flag is dropped at the end of this block, before the first row is picked, because
        // that pick has to reach selected to fill the levels below.
        Busy busy(m_filling);
        QListWidget *list = m_lists[1];
        list->clear();
        m_keys[1].clear();
        QStringList names;
        while (sqlite3_step(m_rows[1]) == SQLITE_ROW) {
            m_keys[1].push_back(sqlite3_column_int64(m_rows[1], 0));
            names << textOf(m_rows[1], 1);
        }
        sqlite3_reset(m_rows[1]);
        list->addItems(names);
    }
    if (m_lists[1]->count() > 0)
        m_lists[1]->setCurrentRow(0);
}

void BareOutline::fill(int level, qint64 parent)
{
    Busy busy(m_filling);
    sqlite3_stmt *stmt = m_rows[level];
    sqlite3_bind_int64(stmt, 1, parent);
    m_keys[level].clear();
    QStringList names;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        m_keys[level].push_back(sqlite3_column_int64(stmt, 0));
        names << textOf(stmt, 1);
    }
    sqlite3_reset(stmt);
    // Lets showDescription see that this level already holds the wanted entries and skip the
    // refill.
    m_parent[level] = parent;
    m_lists[level]->clear();
    m_lists[level]->addItems(names);
}

void BareOutline::selected(int level, int row)
{
    m_names[level]->setText(m_lists[level]->item(row)->text());
    if (level == 3) {
        showNote(m_keys[3][size_t(row)]);
        return;
    }
    fill(level + 1, m_keys[level][size_t(row)]);
    if (m_lists[level + 1]->count() > 0) {
        m_lists[level + 1]->setCurrentRow(0);
        return;
    }
    // An empty level leaves nothing to show under it.
    Busy busy(m_filling);
    for (int below = level + 1; below <= 3; ++below)
        m_names[below]->clear();
    // fill has already emptied the list just below, so this starts one further down: for level 1
    // it clears list 3, for level 2 it does nothing. The parent -1 makes showDescription fill the
    // level again.
    for (int below = level + 2; below <= 3; ++below) {
        m_lists[below]->clear();
        m_keys[below].clear();
        m_parent[below] = -1;
    }
    m_note->clear();
}

void BareOutline::showNote(qint64 key, const QString &mark)
{
    sqlite3_bind_int64(m_text, 1, key);
    QString text;
    if (sqlite3_step(m_text) == SQLITE_ROW)
        text = textOf(m_text, 0);
    sqlite3_reset(m_text);
    // Stored line breaks are CR LF; the editor breaks lines at LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_note->setPlainText(text);

    QList<QTextEdit::ExtraSelection> marks;
    if (!mark.isEmpty()) {
        QTextEdit::ExtraSelection marked;
        marked.format.setForeground(QColor(0, 128, 0));
        // Each search starts at the end of the match before, so matches do not overlap: "aa" in
        // "aaaa" is marked twice, at 0 and at 2.
        for (QTextCursor found = m_note->document()->find(mark); !found.isNull();
             found = m_note->document()->find(mark, found)) {
            marked.cursor = found;
            marks << marked;
        }
    }
    m_note->setExtraSelections(marks);
}

int BareOutline::rowOf(int level, qint64 key) const
{
    const auto &keys = m_keys[level];
    const auto at = std::find(keys.begin(), keys.end(), key);
    return at == keys.end() ? -1 : int(at - keys.begin());
}

void BareOutline::showDescription(qint64 key, const QString &mark)
{
    sqlite3_bind_int64(m_parents, 1, key);
    // Looked up before anything is touched, so a key that is not found leaves the window as it
    // was.
    if (sqlite3_step(m_parents) != SQLITE_ROW) {
        sqlite3_reset(m_parents);
        return;
    }
    const qint64 secondary = sqlite3_column_int64(m_parents, 0);
    const qint64 main = sqlite3_column_int64(m_parents, 1);
    sqlite3_reset(m_parents);

    // Unguarded, picking a main subject would run selected, which loads the first entries below it
    // and their note before the wanted one.
    Busy busy(m_filling);
    m_lists[1]->setCurrentRow(rowOf(1, main));
    if (m_parent[2] != main)
        fill(2, main);
    m_lists[2]->setCurrentRow(rowOf(2, secondary));
    if (m_parent[3] != secondary)
        fill(3, secondary);
    m_lists[3]->setCurrentRow(rowOf(3, key));
    for (int level = 1; level <= 3; ++level)
        m_names[level]->setText(m_lists[level]->currentItem()->text());
    showNote(key, mark);
    m_note->setFocus();
}

} // namespace bench
