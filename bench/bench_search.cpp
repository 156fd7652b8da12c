// SPDX-License-Identifier: GPL-3.0-or-later
// Search over 100,000 descriptions of 1 KB each. First the scan alone: the
// program's LIKE against SQLite's own on the same ASCII data. Then a user's
// text search, painted: the first press in a freshly started program (a new
// process, so a new connection with an empty cache, as a user meets it after
// start-up; the file itself is in the system's cache), and the next presses,
// which move on to the next match without a query. Its floor is a bare
// window (support/BareOutline.h) with a search box and button: the first
// press scans with SQLite's LIKE for the matches' keys and shows the first,
// each next press shows the next one; showing one is filling the lists it
// lies in, selecting it, its note with the term coloured.
#include "core/notes/Schema.h"
#include "core/platform/Database.h"
#include "support/BareOutline.h"
#include "support/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int mains = 100;
constexpr int secondariesPerMain = 10;
constexpr int descriptionsPerSecondary = 100;
constexpr int textBytes = 1024;
// One note in this many holds the word the searches look for.
constexpr int markerEvery = 1000;

const char *const words[] = {"ala",       "kot",     "dom",    "praca",   "plan",     "notatka",
                             "spotkanie", "lista",   "zakupy", "projekt", "termin",   "biuro",
                             "rachunek",  "telefon", "adres",  "ogrod",   "samochod", "szkola",
                             "wakacje",   "lekarz",  "bank",   "remont",  "prezent",  "urodziny"};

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

// What one press costs: the first, cold, and the median of the next ones;
// printed with the description shown last, for the parent to compare.
constexpr int nextPresses = 21;
const QString term = QStringLiteral("zebra");

[[noreturn]] void tell(double first, double next, const QString &shown)
{
    std::printf("ready %.3f %.3f %s\n", first, next, qPrintable(shown));
    std::fflush(stdout);
    // The figures are taken; tearing down is not part of them.
    _exit(0);
}

// Times the presses of a search button in a window already painted.
[[noreturn]] void pressAll(QWidget *window, QPushButton *button, QListWidget *descriptions)
{
    const auto press = [&] {
        return bench::onceMs([&] {
            QTest::mouseClick(button, Qt::LeftButton);
            bench::paintNow(window);
        });
    };
    const double first = press();
    std::vector<double> next;
    for (int i = 0; i < nextPresses; ++i)
        next.push_back(press());
    const QListWidgetItem *shown = descriptions->currentItem();
    tell(first, bench::median(next), shown ? shown->text() : QStringLiteral("-"));
}

int searchInProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::useProgramLook();
    std::unique_ptr<QWidget> window = bench::startProgram();
    if (!window)
        return 1;
    auto *box = bench::control<QLineEdit>(window.get(), QStringLiteral("Text1"));
    box->setFocus();
    QTest::keyClicks(box, term);
    bench::paintNow(window.get());
    pressAll(window.get(), bench::control<QPushButton>(window.get(), QStringLiteral("SzukajTekst")),
             bench::control<QListWidget>(window.get(), QStringLiteral("List"), 3));
}

int searchInFloor(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::useProgramLook();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bare =
        new bench::BareOutline(QDir(qEnvironmentVariable("WEXLI_DATA_DIR")).filePath(QStringLiteral("wexli.db")));
    auto *box = new QLineEdit;
    auto *button = new QPushButton(QStringLiteral("szukaj tekst >>"));
    layout->addWidget(bare);
    layout->addWidget(box);
    layout->addWidget(button);
    window.resize(bare->size());

    sqlite3_stmt *scan = nullptr;
    sqlite3_prepare_v2(bare->handle(), "select identyfikator from lista3 where tekst like ?", -1, &scan, nullptr);
    std::vector<qint64> matches;
    QString searched;
    size_t at = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        const QString wanted = box->text().trimmed();
        if (wanted != searched) {
            searched = wanted;
            matches.clear();
            at = 0;
            const QByteArray pattern = ('%' + wanted + '%').toUtf8();
            sqlite3_bind_text(scan, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(scan) == SQLITE_ROW)
                matches.push_back(sqlite3_column_int64(scan, 0));
            sqlite3_reset(scan);
        } else if (!matches.empty()) {
            at = (at + 1) % matches.size();
        }
        if (!matches.empty())
            bare->showDescription(matches[at], wanted);
    });

    bare->fillMains();
    window.show();
    bench::paintNow(&window);
    box->setFocus();
    QTest::keyClicks(box, term);
    bench::paintNow(&window);
    pressAll(&window, button, bare->list(3));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "program") == 0)
        return searchInProgram(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "floor") == 0)
        return searchInFloor(argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // The program's data, settings and autostart entries stay in the
    // temporary folder.
    bench::isolate(dir.path());
    QCoreApplication app(argc, argv);

    const QString path = dir.filePath(QStringLiteral("wexli.db"));
    {
        auto db = notes::openNotesDatabase(path);
        fill(db->handle());
    }
    std::printf("%d descriptions of %d bytes\n", mains * secondariesPerMain * descriptionsPerSecondary, textBytes);
    {
        auto builtIn = platform::Database::open(path, false);
        auto ours = notes::openNotesDatabase(path);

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
    }

    // A user's search, each run in fresh processes, the two sides in turn.
    // The first start makes the program's settings and reminders files; it
    // is not counted.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    bench::runSelf({QStringLiteral("program")}, env);
    constexpr int runs = 7;
    std::vector<double> programFirst, programNext, floorFirst, floorNext;
    for (int run = 0; run < runs; ++run) {
        const QList<QByteArray> p = bench::runSelf({QStringLiteral("program")}, env).split(' ');
        const QList<QByteArray> f = bench::runSelf({QStringLiteral("floor")}, env).split(' ');
        if (p.size() < 4 || f.size() < 4 || p.first() != "ready" || f.first() != "ready") {
            std::printf("a search run failed\n");
            return 1;
        }
        if (p.mid(3) != f.mid(3))
            std::printf("  (the sides end on different descriptions: %s, %s)\n", p.mid(3).join(' ').constData(),
                        f.mid(3).join(' ').constData());
        programFirst.push_back(p[1].toDouble());
        programNext.push_back(p[2].toDouble());
        floorFirst.push_back(f[1].toDouble());
        floorNext.push_back(f[2].toDouble());
    }
    bench::report("text search, first press after start-up, painted", bench::median(programFirst),
                  bench::median(floorFirst));
    bench::report("text search, next press, painted", bench::median(programNext), bench::median(floorNext));
    return 0;
}
