// Search over 100,000 descriptions of 1 KB each: the scan with our LIKE
// against SQLite's own on the same ASCII data, a first search press through
// the main window, and the next press, which runs no query.
#include "gui/app/wexli.h"
#include "core/notes/Schema.h"
#include "core/platform/Database.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int mains = 100;
constexpr int secondariesPerMain = 10;
constexpr int descriptionsPerSecondary = 100;
constexpr int textBytes = 1024;
// One note in this many holds the word the searches look for.
constexpr int markerEvery = 1000;

const char *const words[] = {"ala",    "kot",     "dom",   "praca", "plan",    "notatka", "spotkanie", "lista",
                             "zakupy", "projekt", "termin", "biuro", "rachunek", "telefon", "adres",     "ogrod",
                             "samochod", "szkola", "wakacje", "lekarz", "bank",  "remont",  "prezent",   "urodziny"};

void fill(sqlite3 *db)
{
    QRandomGenerator random(1234);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *m = nullptr;
    sqlite3_stmt *s = nullptr;
    sqlite3_stmt *d = nullptr;
    sqlite3_prepare_v2(db, "insert into lista1 (identyfikator, nazwa1) values (?, ?)", -1, &m, nullptr);
    sqlite3_prepare_v2(db, "insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values (?, ?, ?)", -1, &s,
                       nullptr);
    sqlite3_prepare_v2(db, "insert into lista3 (identyfikatorlisty2, nazwa3, tekst) values (?, ?, ?)", -1, &d, nullptr);
    int note = 0;
    QByteArray text;
    for (int i = 1; i <= mains; ++i) {
        const QByteArray name = "temat " + QByteArray::number(i);
        sqlite3_bind_int(m, 1, i);
        sqlite3_bind_text(m, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(m);
        sqlite3_reset(m);
        for (int j = 1; j <= secondariesPerMain; ++j) {
            const int secondary = (i - 1) * secondariesPerMain + j;
            const QByteArray sname = "podtemat " + QByteArray::number(secondary);
            sqlite3_bind_int(s, 1, secondary);
            sqlite3_bind_int(s, 2, i);
            sqlite3_bind_text(s, 3, sname.constData(), int(sname.size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
            sqlite3_reset(s);
            for (int k = 0; k < descriptionsPerSecondary; ++k, ++note) {
                text.clear();
                while (text.size() < textBytes) {
                    text += words[random.bounded(int(std::size(words)))];
                    text += random.bounded(12) == 0 ? ". " : " ";
                }
                if (note % markerEvery == markerEvery / 2)
                    text.replace(textBytes / 2, 6, " zebra");
                text.truncate(textBytes);
                const QByteArray dname = "opis " + QByteArray::number(note);
                sqlite3_bind_int(d, 1, secondary);
                sqlite3_bind_text(d, 2, dname.constData(), int(dname.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(d, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                sqlite3_step(d);
                sqlite3_reset(d);
            }
        }
    }
    sqlite3_finalize(m);
    sqlite3_finalize(s);
    sqlite3_finalize(d);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

// Steps through every row of a LIKE query, as the cursor does.
double scan(const platform::Database &db, const char *column, const QString &term, int *rows = nullptr)
{
    const QString sql = QStringLiteral("select identyfikator, identyfikatorlisty2, nazwa3 from lista3 where %1 like ?")
                            .arg(QLatin1String(column));
    return bench::medianMs(5, [&] {
        platform::Statement stmt = db.prepare(sql);
        platform::Database::bind(stmt.get(), {QLatin1Char('%') + term + QLatin1Char('%')});
        int n = 0;
        while (sqlite3_step(stmt.get()) == SQLITE_ROW)
            ++n;
        if (rows)
            *rows = n;
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // The program's data, settings and autostart entries stay in the
    // temporary folder.
    qputenv("WEXLI_DATA_DIR", dir.path().toUtf8());
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/.config")).toUtf8());
    QApplication app(argc, argv);

    const QString path = dir.filePath(QStringLiteral("wexli.db"));
    {
        auto db = notes::openNotesDatabase(path);
        fill(db->handle());
    }
    auto builtIn = platform::Database::open(path, false);
    auto ours = notes::openNotesDatabase(path);
    std::printf("%d descriptions of %d bytes\n", mains * secondariesPerMain * descriptionsPerSecondary, textBytes);

    // Warm the page cache on both connections.
    scan(*builtIn, "tekst", QStringLiteral("qqqq"));
    scan(*ours, "tekst", QStringLiteral("qqqq"));

    struct Case {
        const char *what;
        const char *column;
        QString term;
    };
    const Case cases[] = {
        {"text scan, term absent", "tekst", QStringLiteral("QQQZZ")},
        {"text scan, 100 matches", "tekst", QStringLiteral("ZEBRA")},
        {"text scan, common first letter", "tekst", QStringLiteral("anonim")},
        {"text scan, first letter k (kelvin sign)", "tekst", QStringLiteral("KOTEK")},
        {"text scan, two pieces", "tekst", QStringLiteral("zebra%kot")},
        {"name scan, 100 matches", "nazwa3", QStringLiteral("opis 99")},
    };
    const double floorAbsent = scan(*builtIn, "tekst", QStringLiteral("QQQZZ"));
    for (const Case &c : cases) {
        int ourRows = 0;
        int theirRows = 0;
        const double floor = scan(*builtIn, c.column, c.term, &theirRows);
        const double program = scan(*ours, c.column, c.term, &ourRows);
        if (ourRows != theirRows)
            std::printf("  rows differ: ours %d, built-in %d\n", ourRows, theirRows);
        bench::report(c.what, program, floor);
    }
    {
        // No built-in counterpart folds Polish letters; the floor is the
        // ASCII scan of an absent term.
        const double program = scan(*ours, "tekst", QStringLiteral("ŁÓDŹ"));
        bench::report("text scan, Polish term (floor: ASCII scan)", program, floorAbsent);
    }

    // Through the main window: a first press runs the query and shows the
    // first match; the next press moves on without a query.
    builtIn.reset();
    ours.reset();
    wexli w;
    if (!w.Form_Load()) {
        std::printf("start-up failed\n");
        return 1;
    }
    const double floor = [&] {
        auto db = platform::Database::open(path, false);
        return scan(*db, "tekst", QStringLiteral("ZEBRA"));
    }();
    auto *box = w.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *press = w.findChild<QPushButton *>(QStringLiteral("SzukajTekst"));
    // Leaving the box ends a search: the press after it starts anew.
    const auto leaveBox = [box] {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    };
    box->setText(QStringLiteral("ZEBRA"));
    const double first = bench::medianMs(5, [&] {
        leaveBox();
        press->click();
    });
    bench::report("text search, first press (floor: built-in scan)", first, floor);
    leaveBox();
    press->click();
    const double next = bench::medianMs(21, [&] { press->click(); });
    bench::report("text search, next press (floor: built-in scan)", next, floor);
    return 0;
}
