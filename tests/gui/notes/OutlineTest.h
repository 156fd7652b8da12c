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

inline QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The row selected as the user sees it, -1 for none.
inline int selectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.size() == 1 ? list->row(selected.first()) : -1;
}

// Clicks a list entry with the mouse.
inline void click(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY2(item, "no such entry");
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

inline void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types text into the focused widget, key by key; letters beyond ASCII
// come as the text of a key press, as an input method sends them.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the text of an edit box as a user does: select all, type.
inline void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        typeText(edit, text);
}

// Whether any pixel of the widget shows exactly this colour.
inline bool showsColor(QWidget *widget, const QColor &color)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb())
                return true;
    return false;
}

} // namespace outlinetest
