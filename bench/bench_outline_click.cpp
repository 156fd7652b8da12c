// What a click in the outline costs against the SQL it needs: a click on a
// main subject with its whole cascade down to a note text, and a click on a
// description among 5,000, each with note texts of 20 KB and of 200 bytes.
// The lists never read the note texts under them. Last, once, the delete of
// the secondary subject of 5,000 descriptions, against one SQL delete.

#include "support/BenchSupport.h"
#include "support/Generator.h"

#include "gui/app/wexli.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/RichTextView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int descriptions = 5000;
constexpr int runs = 31;

// Steps through every row of a query, touching each column as a reader
// would; gives the first column of the row at position.
qint64 readAll(sqlite3 *db, const char *sql, qint64 key = -1, int position = 0)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (key >= 0)
        sqlite3_bind_int64(stmt, 1, key);
    volatile qint64 sink = 0;
    qint64 wanted = -1;
    for (int row = 0; sqlite3_step(stmt) == SQLITE_ROW; ++row) {
        if (row == position)
            wanted = sqlite3_column_int64(stmt, 0);
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            sink = sink + (sqlite3_column_type(stmt, i) == SQLITE_INTEGER ? sqlite3_column_int64(stmt, i)
                                                                           : sqlite3_column_bytes(stmt, i));
    }
    sqlite3_finalize(stmt);
    return wanted;
}

const char mainsSql[] = "select identyfikator, nazwa1 from lista1 order by identyfikator";
const char secondariesSql[] = "select identyfikator, identyfikatorlisty1, nazwa2 from lista2 where identyfikatorlisty1 = ?";
const char descriptionsSql[] =
    "select identyfikator, identyfikatorlisty2, nazwa3 from lista3 where identyfikatorlisty2 = ?";
const char noteSql[] = "select tekst from lista3 where identyfikator = ?";

void measure(int textBytes)
{
    QTemporaryDir dir;
    qputenv("WEXLI_DATA_DIR", dir.path().toUtf8());
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home/.config")).toUtf8());
    QDir(dir.path()).mkpath(QStringLiteral("home/.config"));
    // Two main subjects of one secondary subject with 5,000 descriptions each.
    bench::generateOutline(dir.filePath(QStringLiteral("wexli.db")), {2, 1, descriptions, textBytes, true});
    QFile::copy(dir.filePath(QStringLiteral("wexli.db")), dir.filePath(QStringLiteral("floor.db")));

    wexli w;
    if (!w.Form_Load()) {
        std::printf("start-up failed\n");
        return;
    }
    // The clicks go through the lists' own selection, as a mouse's do.
    auto *mains = w.findChild<QListWidget *>(QStringLiteral("List(1)"));
    auto *descriptionList = w.findChild<QListWidget *>(QStringLiteral("List(3)"));
    mains->setCurrentRow(0);
    sqlite3 *db = nullptr;
    sqlite3_open(dir.filePath(QStringLiteral("wexli.db")).toUtf8().constData(), &db);
    const QString size = textBytes >= 1000 ? QStringLiteral("%1 KB").arg(textBytes / 1000)
                                           : QStringLiteral("%1 B").arg(textBytes);

    // A click on a main subject, alternating between the two.
    int main = 0;
    const double click1 = bench::medianMs(runs, [&] { mains->setCurrentRow(++main % 2); });
    // The SQL it needs: each list's rows once, and one note text.
    int floorMain = 0;
    const double floor1 = bench::medianMs(runs, [&] {
        const qint64 mainId = readAll(db, mainsSql, -1, ++floorMain % 2);
        const qint64 secondaryId = readAll(db, secondariesSql, mainId);
        readAll(db, noteSql, readAll(db, descriptionsSql, secondaryId));
    });
    bench::report(qPrintable(QStringLiteral("main subject click, 5000 x %1").arg(size)), click1, floor1);

    // A click on a description of the 5,000 shown.
    int position = 0;
    const double click3 =
        bench::medianMs(runs, [&] { descriptionList->setCurrentRow(position = (position + 997) % descriptions); });
    const qint64 secondaryId = readAll(db, secondariesSql, readAll(db, mainsSql, -1, main % 2));
    const double floor3 = bench::medianMs(runs, [&] {
        position = (position + 997) % descriptions;
        readAll(db, noteSql, readAll(db, descriptionsSql, secondaryId, position));
    });
    bench::report(qPrintable(QStringLiteral("description click, 5000 x %1").arg(size)), click3, floor3);
    std::printf("  (note shown: %d characters)\n", w.findChild<platform::RichTextView *>(QStringLiteral("teksty"))->length());

    // Every row goes in a statement of its own, each on disk when it returns.
    const double deleting = bench::medianMs(1, [&] { w.findChild<QPushButton *>(QStringLiteral("usun(2)"))->click(); });
    sqlite3 *copy = nullptr;
    sqlite3_open(dir.filePath(QStringLiteral("floor.db")).toUtf8().constData(), &copy);
    const double deletingFloor = bench::medianMs(1, [&] {
        readAll(copy, "delete from lista3 where identyfikatorlisty2 = ?", secondaryId);
        readAll(copy, "delete from lista2 where identyfikator = ?", secondaryId);
    });
    sqlite3_close(copy);
    bench::report(qPrintable(QStringLiteral("deleting 5000 descriptions of %1").arg(size)), deleting, deletingFloor);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::MessageBox::setHandler([](const QString &text, platform::MessageBox::Buttons) {
        std::printf("message: %s\n", qPrintable(text));
        return platform::MessageBox::Answer::Ok;
    });
    for (int bytes : {20'000, 200})
        measure(bytes);
    return 0;
}
