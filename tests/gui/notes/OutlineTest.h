#pragma once

// Helpers shared by the outline's window tests: a started program over a
// fixture outline, what the lists show, and the rows the database holds.

#include "support/WindowSupport.h"

#include "gui/app/wexli.h"
#include "gui/platform/RichTextView.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace outlinetest {

// A fresh data folder holding a fixture outline, and the program started on
// it with every message box answered and recorded.
struct Program {
    testsupport::DataFolder folder;
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<wexli> w;
    QString db() const { return folder.file(QStringLiteral("wexli.db")); }
};

// fixture: a file of tests/data run as SQL; extraSql runs after it.
inline std::unique_ptr<Program> start(const QString &fixture, const QString &extraSql = {})
{
    auto p = std::make_unique<Program>();
    testsupport::execSql(p->db(), QString::fromUtf8(testsupport::readFile(testsupport::dataPath(fixture))) + extraSql);
    p->w = testsupport::startProgram();
    // A layout run of the shown window selects the first main subject. The
    // window's first layout comes before it is visible, so run one more.
    if (p->w && p->w->isVisible() && p->w->List[1]->currentRow() < 0) {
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
    return rows(dbPath, QStringLiteral("select '1', identyfikator, '', nazwa1, '' from lista1 union all "
                                       "select '2', identyfikator, identyfikatorlisty1, nazwa2, '' from lista2 "
                                       "union all select '3', identyfikator, identyfikatorlisty2, nazwa3, tekst "
                                       "from lista3 order by 1, 2"));
}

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
using testsupport::items;
using testsupport::selectedRow;
using testsupport::showsColor;
using testsupport::type;
using testsupport::typeText;

} // namespace outlinetest
