// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the outline's window tests: a started program over a
// fixture outline, its controls found by their names, what the lists show,
// and the rows the database holds.

#include "support/WindowSupport.h"

#include "gui/app/wexli.h"
#include "gui/platform/RichTextView.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace outlinetest {

using testsupport::control;

// The outline controls of a main window, found by their design names:
// List(1), Text(1), dodaj(1) and so on.
class MainWindow {
public:
    explicit MainWindow(const QWidget *window) : m_w(window) { }
    QListWidget *List(int level) const { return control<QListWidget>(m_w, QStringLiteral("List"), level); }
    QLineEdit *Text(int level) const { return control<QLineEdit>(m_w, QStringLiteral("Text"), level); }
    QPushButton *dodaj(int level) const { return control<QPushButton>(m_w, QStringLiteral("dodaj"), level); }
    QPushButton *zmien(int level) const { return control<QPushButton>(m_w, QStringLiteral("zmien"), level); }
    QPushButton *usun(int level) const { return control<QPushButton>(m_w, QStringLiteral("usun"), level); }
    QPushButton *zapisztekst(int i) const { return control<QPushButton>(m_w, QStringLiteral("zapisztekst"), i); }
    QPushButton *linki() const { return control<QPushButton>(m_w, QStringLiteral("linki")); }
    QPushButton *SzukajOpis() const { return control<QPushButton>(m_w, QStringLiteral("SzukajOpis")); }
    QPushButton *SzukajTekst() const { return control<QPushButton>(m_w, QStringLiteral("SzukajTekst")); }
    QLineEdit *Text1() const { return control<QLineEdit>(m_w, QStringLiteral("Text1")); }
    QLineEdit *Text2() const { return control<QLineEdit>(m_w, QStringLiteral("Text2")); }
    platform::RichTextView *teksty() const { return control<platform::RichTextView>(m_w, QStringLiteral("teksty")); }

private:
    const QWidget *m_w;
};

namespace detail {
inline sqlite3 *&caughtConnection()
{
    static sqlite3 *db = nullptr;
    return db;
}
inline int catchConnection(sqlite3 *db, const char **, const struct sqlite3_api_routines *)
{
    caughtConnection() = db;
    return SQLITE_OK;
}
} // namespace detail

// Runs start and gives the last SQLite connection opened during it: for a
// start of the program, its own connection to the notes file, for tests
// that watch or disturb the statements it runs.
template <typename F>
sqlite3 *connectionOpenedBy(F &&start)
{
    auto entry = reinterpret_cast<void (*)()>(&detail::catchConnection);
    detail::caughtConnection() = nullptr;
    sqlite3_auto_extension(entry);
    start();
    sqlite3_cancel_auto_extension(entry);
    return detail::caughtConnection();
}

// A fresh data folder holding a fixture outline, and the program started on
// it with every message box answered and recorded.
struct Program {
    testsupport::DataFolder folder;
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<wexli> w;
    // The program's connection to the notes file.
    sqlite3 *connection = nullptr;
    QString db() const { return folder.file(QStringLiteral("wexli.db")); }
    MainWindow ui() const { return MainWindow(w.get()); }
};

// fixture: a file of tests/data run as SQL; extraSql runs after it.
inline std::unique_ptr<Program> start(const QString &fixture, const QString &extraSql = {})
{
    auto p = std::make_unique<Program>();
    testsupport::execSql(p->db(), QString::fromUtf8(testsupport::readFile(testsupport::dataPath(fixture))) + extraSql);
    p->connection = connectionOpenedBy([&p] { p->w = testsupport::startProgram(); });
    // A layout run of the shown window selects the first main subject. The
    // window's first layout comes before it is visible, so run one more.
    if (p->w && p->w->isVisible() && p->ui().List(1)->currentRow() < 0) {
        const QSize size = p->w->size();
        p->w->resize(size + QSize(0, 1));
        p->w->resize(size);
    }
    return p;
}

// Each row of a query on a connection of its own, columns joined by '|'.
inline QStringList rows(const QString &dbPath, const QString &sql)
{
    QStringList out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        out << QStringLiteral("bad query: ") + QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                            sqlite3_column_bytes(stmt, i));
            out << fields.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// Every row of the outline, one string per row, in key order.
inline QStringList outline(const QString &dbPath)
{
    return rows(dbPath,
                QStringLiteral("select '1', identyfikator, '', nazwa1, '' from lista1 union all "
                               "select '2', identyfikator, identyfikatorlisty1, nazwa2, '' from lista2 "
                               "union all select '3', identyfikator, identyfikatorlisty2, nazwa3, tekst "
                               "from lista3 order by 1, 2"));
}

// The first column of the first row of sql, name bound to its one
// parameter, as a key; 0 when there is no row.
inline qint64 firstKey(const QString &dbPath, const QString &sql, const QString &name)
{
    sqlite3 *db = nullptr;
    qint64 key = 0;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray bound = name.toUtf8();
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_bind_text(stmt, 1, bound.constData(), int(bound.size()), SQLITE_STATIC) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            key = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return key;
}

// The keys, as the database holds them, of the entries the window shows
// chosen at each level. That is the entry selected in List(level), found by
// its position among the rows under the entry chosen above (the lists show
// rows in key order); where no row there carries the name shown, or the
// list selects nothing, the first row named as the entry or, for no
// selection, as Text(level). 0 where no row fits.
inline QList<qint64> chosenKeys(const QWidget *window, const QString &dbPath)
{
    const MainWindow ui(window);
    QList<qint64> keys;
    qint64 parent = 0;
    for (int level = 1; level <= 3; ++level) {
        const QString table = QStringLiteral("lista%1").arg(level);
        const QString nameColumn = QStringLiteral("nazwa%1").arg(level);
        const QListWidget *list = ui.List(level);
        const int row = testsupport::selectedRow(list);
        const QString name = row >= 0 ? list->item(row)->text() : ui.Text(level)->text();
        qint64 key = 0;
        if (row >= 0) {
            const QString under = level == 1 ? QStringLiteral("1")
                                             : QStringLiteral("identyfikatorlisty%1 = %2").arg(level - 1).arg(parent);
            key = firstKey(dbPath,
                           QStringLiteral("select identyfikator from (select identyfikator, %1 from %2 where %3 "
                                          "order by identyfikator limit 1 offset %4) where %1 = ?")
                               .arg(nameColumn, table, under)
                               .arg(row),
                           name);
        }
        if (!key)
            key = firstKey(dbPath,
                           QStringLiteral("select identyfikator from %1 where %2 = ? order by identyfikator")
                               .arg(table, nameColumn),
                           name);
        keys << key;
        parent = key;
    }
    return keys;
}

// Replaces the note text with a marker and saves it; the key of the
// description that took it, 0 for none. Where a save goes tells the
// secondary subject the program stands on and the description it shows.
inline int savedInto(const Program &p)
{
    const MainWindow w = p.ui();
    w.teksty()->setFocus();
    QTest::keyClick(w.teksty(), Qt::Key_A, Qt::ControlModifier);
    testsupport::typeText(w.teksty(), QStringLiteral("znacznik"));
    testsupport::click(w.zapisztekst(0));
    const QStringList keys = rows(p.db(), QStringLiteral("select identyfikator from lista3 where tekst = 'znacznik'"));
    return keys.size() == 1 ? keys.first().toInt() : 0;
}

// Leaves a list with no current entry and nothing selected, as the program
// leaves a list it has just filled, without the program hearing of it. No
// user action leaves a filled list so.
inline void clearCurrent(QListWidget *list)
{
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(QModelIndex());
}

// What another program holds on the file: a write lock, an exclusive lock,
// or an open read.
enum Hold { Writing, WritingExclusively, Reading };

// Another program's transaction on the file, held until released.
class OtherProgram {
public:
    OtherProgram(const QString &db, Hold hold)
    {
        sqlite3_open_v2(db.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        const char *sql = hold == Writing ? "begin immediate"
            : hold == WritingExclusively  ? "begin exclusive"
                                          : "begin; select count(*) from lista3;";
        m_holding = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OtherProgram() { release(); }
    bool holding() const { return m_holding; }
    void release()
    {
        if (m_db) {
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
            sqlite3_close(m_db);
        }
        m_db = nullptr;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_holding = false;
};

inline void exec(const QString &dbPath, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qWarning("SQL failed: %s", error);
    sqlite3_free(error);
    sqlite3_close(db);
}

using testsupport::click;
using testsupport::clickPath;
using testsupport::items;
using testsupport::pointOf;
using testsupport::selectedRow;
using testsupport::selectedText;
using testsupport::showsColor;
using testsupport::type;
using testsupport::typeText;
using testsupport::UrlRecorder;

} // namespace outlinetest
