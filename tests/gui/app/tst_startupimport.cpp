// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/StartupFixture.h"

#include "gui/platform/RichTextView.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace startuptest;
using testsupport::control;
using testsupport::dataPath;
using testsupport::items;
using testsupport::readFile;

namespace {

// The unit in which the cases below count offsets and cuts in the Access file: 100 * page is byte
// 409600.
constexpr qint64 page = 4096;

// Reads the file afresh on each call, so a case can cut or patch its own copy, and
// startUpShowsImportedOutline can compare the folder's file with the original.
QByteArray fixture()
{
    return readFile(dataPath(QStringLiteral("access-outline.mdb")));
}

// "ASCII" (description 20) names secondary subject 30, which is not there.
QByteArray fixtureWithOrphan()
{
    QByteArray bytes = fixture();
    // Byte 154329 of the file. The offset holds for this one fixture, so the old value, a
    // little-endian 1, is checked first and a changed fixture stops the run instead of being
    // patched in the wrong place.
    const qint64 parentOf20 = 37 * page + 2777;
    if (bytes.mid(parentOf20, 4) != QByteArray("\x01\0\0\0", 4))
        qFatal("fixture changed");
    // Four bytes replace four, so nothing behind them moves. The explicit length is needed because
    // the value contains zero bytes, which would end a plain C string.
    bytes.replace(parentOf20, 4, QByteArray("\x1e\0\0\0", 4));
    return bytes;
}

// %1 stands for the Access file and %2 for the new database. The counts are those of the fixture;
// the orphan rows expect the same ones, as an entry without a parent is still brought over and
// counted.
const QString polishSummary = QStringLiteral("Notatki z pliku %1 zostały przeniesione do pliku %2.\n"
                                             "Tematy główne: 3\nTematy podrzędne: 6\nOpisy: 16");
const QString englishSummary = QStringLiteral("The notes of %1 were brought over into %2.\n"
                                              "Main subjects: 3\nSecondary subjects: 6\nDescriptions: 16");

} // namespace

// Drives the import of an Access file into a new notes database, first through importNotes alone
// and then through a whole start. Each case lays out a StartupFolder, where a null byte array
// means that the file is absent, runs the import and compares the outcome, the messages shown and
// the files that changed. The language of the messages follows the settings file, with Polish when
// that file is missing or too short.
class tst_startupimport final : public QObject {
    Q_OBJECT

private slots:
    void reportsWhatCameOver_data();
    void reportsWhatCameOver();
    void damagedFileChangesNothing_data();
    void damagedFileChangesNothing();
    void nothingToImport_data();
    void nothingToImport();
    void cancelInProgressDialogLeavesNoDatabase();
    void startUpShowsImportedOutline();
    void startUpEndsOnDamagedFile();
};

void tst_startupimport::reportsWhatCameOver_data()
{
    QTest::addColumn<QByteArray>("mdb");
    QTest::addColumn<QByteArray>("settings"); // null: no settings file
    QTest::addColumn<QString>("message");

    QTest::newRow("no settings file: Polish") << fixture() << QByteArray() << polishSummary;
    QTest::newRow("settings in Polish") << fixture() << settingsWithLanguage(1) << polishSummary;
    QTest::newRow("settings in English") << fixture() << settingsWithLanguage(0) << englishSummary;
    // Forty bytes end well before the language at position 90, so the value cannot come from the
    // file and Polish applies. The filler is not zero, which would otherwise read as English.
    QTest::newRow("settings too short to hold the language") << fixture() << QByteArray(40, '\x7f') << polishSummary;
    QTest::newRow("an orphan, in Polish")
        << fixtureWithOrphan() << QByteArray()
        << polishSummary + QStringLiteral("\nWpisy bez tematu nadrzędnego: 1 (przeniesione, ale niewidoczne w spisie)");
    // The value 2 also gives English, so this row covers a language number other than 0 and 1.
    QTest::newRow("an orphan, in English") << fixtureWithOrphan() << settingsWithLanguage(2)
                                           << englishSummary
            + QStringLiteral("\nEntries whose parent is missing: 1 (brought over, but the outline does not show them)");
}

void tst_startupimport::reportsWhatCameOver()
{
    QFETCH(QByteArray, mdb);
    QFETCH(QByteArray, settings);
    QFETCH(QString, message);
    StartupFolder folder{{QStringLiteral("wexli.mdb"), mdb}, {QStringLiteral("wexli.dat"), settings}};
    QCOMPARE(folder.importNotes(), ImportOutcome::Imported);
    // arg with both paths fills the two places in one pass, so a "%2" that happened to be part of
    // the first path would not be replaced.
    QCOMPARE(
        folder.messages(),
        QStringList(message.arg(folder.shown(QStringLiteral("wexli.mdb")), folder.shown(QStringLiteral("wexli.db")))));
    // The notes database is new; nothing else changed.
    QVERIFY(!folder.entriesBefore().count(QStringLiteral("wexli.db")));
    // The new database counts as a change. The Access file and the settings must be as they were,
    // and a settings file that was absent must not have been created.
    QCOMPARE(folder.changed(), QStringList(QStringLiteral("wexli.db")));
}

void tst_startupimport::damagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("mdb");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("message"); // %1: the Access file

    // Begins with a full stop because it is joined to the cause given in each row. It holds a
    // second %1; a single arg call fills both, since it replaces all occurrences of the lowest
    // marker.
    const QString polishAdvice = QStringLiteral(
        ".\n\nNiczego nie zmieniono; program zostanie zamknięty. Aby zacząć z pustym notatnikiem, przenieś plik %1 "
        "w inne miejsce. Jeśli plik zostanie na miejscu, program spróbuje ponownie przy następnym uruchomieniu.");
    const QString englishAdvice = QStringLiteral(
        ".\n\nNothing was changed; the program closes now. To start with an empty notebook, move %1 somewhere else. "
        "If the file stays where it is, the program tries again at the next start.");
    const QByteArray good = fixture();

    // 300000 is 73 whole pages and 992 bytes, so the length itself is already wrong.
    QTest::newRow("cut inside a page")
        << good.left(300000) << QByteArray()
        << QStringLiteral("Nie można przenieść notatek z pliku %1: plik jest krótszy, niż wynika z jego zawartości; "
                          "wygląda na niepełną kopię")
            + polishAdvice;
    // Ends exactly at byte 819200, between two pages, so the length gives nothing away. The damage
    // shows when a long text leads past the end, and the message names the table, column and row.
    QTest::newRow("cut between pages, inside a long text")
        << good.left(200 * page) << settingsWithLanguage(0)
        << QStringLiteral("The notes of %1 cannot be imported: the text in column tekst of the row with "
                          "identyfikator 19 in table lista3 cannot be read whole")
            + englishAdvice;
    // The pieces of this text lead back to one another, so the case also proves that reading comes
    // to an end instead of following the chain forever.
    QTest::newRow("chain of a long text that loops")
        << readFile(dataPath(QStringLiteral("access-memo-cycle.mdb"))) << settingsWithLanguage(1)
        << QStringLiteral(
               "Nie można przenieść notatek z pliku %1: tekstu w kolumnie tekst wiersza o identyfikatorze 15 "
               "tabeli lista3 nie da się odczytać w całości")
            + polishAdvice;
    // As long as the real file, so size cannot be what gives it away. The formula yields the same
    // bytes on every run: the first two are 0x01 and 0xDF.
    QByteArray garbage(good.size(), '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) >> 3);
    QTest::newRow("garbage") << garbage << settingsWithLanguage(1)
                             << QStringLiteral(
                                    "Nie można przenieść notatek z pliku %1: to nie jest baza danych programu Access")
            + polishAdvice;
}

void tst_startupimport::damagedFileChangesNothing()
{
    QFETCH(QByteArray, mdb);
    QFETCH(QByteArray, settings);
    QFETCH(QString, message);
    // kal.dat stands in the folder as a bystander, 148800 blanks long, to show that a failed
    // import leaves other data files alone too.
    StartupFolder folder{{QStringLiteral("wexli.mdb"), mdb},
                         {QStringLiteral("wexli.dat"), settings},
                         {QStringLiteral("kal.dat"), QByteArray(372 * 400, ' ')}};
    QCOMPARE(folder.importNotes(), ImportOutcome::Failed);
    QCOMPARE(folder.messages(), QStringList(message.arg(folder.shown(QStringLiteral("wexli.mdb")))));
    // An empty list also rules out a half-filled wexli.db, since a new file would be listed.
    QCOMPARE(folder.changed(), QStringList());
}

void tst_startupimport::nothingToImport_data()
{
    QTest::addColumn<bool>("withMdb");
    QTest::addColumn<QByteArray>("db"); // null: no wexli.db
    QTest::newRow("no Access file") << false << QByteArray();
    // Just the 16-byte header, with its closing zero kept by the explicit length. It is no usable
    // database, but its presence is enough to rule out an import.
    QTest::newRow("notes database already there") << true << QByteArray("SQLite format 3\0", 16);
    // Empty but not null, so the file is created with no bytes in it. Even that counts as a
    // database that is there and must not be replaced.
    QTest::newRow("empty notes database already there") << true << QByteArray("");
}

void tst_startupimport::nothingToImport()
{
    QFETCH(bool, withMdb);
    QFETCH(QByteArray, db);
    StartupFolder folder{{QStringLiteral("wexli.mdb"), withMdb ? fixture() : QByteArray()},
                         {QStringLiteral("wexli.db"), db}};
    QCOMPARE(folder.importNotes(), ImportOutcome::NotNeeded);
    QCOMPARE(folder.messages(), QStringList());
    QCOMPARE(folder.changed(), QStringList());
}

void tst_startupimport::cancelInProgressDialogLeavesNoDatabase()
{
    StartupFolder folder{{QStringLiteral("wexli.mdb"), fixture()}};

    QString label;
    // importNotes does not return until the import is over, so the click has to come from inside
    // it. A timer with interval 0 fires whenever the import lets events run, and looks for the
    // dialog each time.
    QTimer clicker;
    clicker.setInterval(0);
    connect(&clicker, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QProgressDialog *>(w);
            // A dialog that exists but is not yet on screen is passed over; the timer simply tries
            // again.
            if (!dialog || !dialog->isVisible())
                continue;
            // Kept for the check after the import, when the dialog may no longer exist.
            label = dialog->labelText();
            auto *cancel = dialog->findChild<QPushButton *>();
            // A failed check in here leaves the lambda, not the test function, though the case is
            // still marked as failed.
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Anuluj"));
            QTest::mouseClick(cancel, Qt::LeftButton);
            clicker.stop();
        }
    });
    // Has to be started before the import, because nothing after that call runs until it returns.
    clicker.start();

    QCOMPARE(folder.importNotes(), ImportOutcome::Failed);
    const QString mdb = folder.shown(QStringLiteral("wexli.mdb"));
    QCOMPARE(label, QStringLiteral("Przenoszenie notatek z pliku %1…").arg(mdb));
    QCOMPARE(folder.messages(),
             QStringList(QStringLiteral("Przenoszenie notatek z pliku %1 zostało przerwane. Niczego "
                                        "nie zmieniono; program zostanie zamknięty, a przy następnym "
                                        "uruchomieniu spróbuje ponownie.")
                             .arg(mdb)));
    // The Access file alone remains: neither a database nor a temporary file was left behind.
    QCOMPARE(folder.names(), QStringList(QStringLiteral("wexli.mdb")));
}

void tst_startupimport::startUpShowsImportedOutline()
{
    StartupFolder folder{{QStringLiteral("wexli.mdb"), fixture()}};
    const std::unique_ptr<wexli> w = folder.start();
    QVERIFY(w);
    QCOMPARE(folder.messages().size(), 1);
    QVERIFY(folder.messages().first().startsWith(QStringLiteral("Notatki z pliku")));
    QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("wexli.db"))));
    // The import reads its source and keeps it, byte for byte.
    QCOMPARE(readFile(folder.file(QStringLiteral("wexli.mdb"))), fixture());

    auto *mainList = control<QListWidget>(w.get(), QStringLiteral("List"), 1);
    auto *secondaryList = control<QListWidget>(w.get(), QStringLiteral("List"), 2);
    auto *teksty = control<platform::RichTextView>(w.get(), QStringLiteral("teksty"));
    QCOMPARE(items(mainList),
             QStringList({QStringLiteral("Dom"), QStringLiteral("Praca"), QStringLiteral("Zażółć gęślą jaźń")}));

    // A click on a main subject brings its first secondary subject's first description.
    const struct {
        int row;
        QStringList secondary;
        QString text;
    } clicks[] = {
        {2, {QStringLiteral("ĄĆĘŁŃÓŚŹŻ"), QStringLiteral("Źdźbło żółwia")}, QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ")},
        {1,
         {QStringLiteral("Projekt Wexli"), QStringLiteral("Spotkania")},
         QStringLiteral("Etap 1\r\nEtap 2\r\n\r\nEtap 3 — koniec")},
    };
    for (const auto &click : clicks) {
        // The rectangle is in the coordinates of the viewport, which is also the widget that
        // receives the mouse, so the click goes there and not to the list itself.
        const QRect place = mainList->visualItemRect(mainList->item(click.row));
        QTest::mouseClick(mainList->viewport(), Qt::LeftButton, {}, place.center());
        // Compared straight after the click without waiting, so the list and the text must be
        // filled while the click is being handled.
        QCOMPARE(items(secondaryList), click.secondary);
        QCOMPARE(teksty->text(), click.text);
    }
}

void tst_startupimport::startUpEndsOnDamagedFile()
{
    // A cut between pages again, this time through a whole start: no window may come back, and the
    // one message has to name the file. The exact wording is covered by damagedFileChangesNothing.
    StartupFolder folder{{QStringLiteral("wexli.mdb"), fixture().left(100 * page)}};
    QVERIFY(!folder.start());
    QCOMPARE(folder.messages().size(), 1);
    QVERIFY(folder.messages().first().contains(folder.shown(QStringLiteral("wexli.mdb"))));
    QCOMPARE(folder.changed(), QStringList());
}

QTEST_MAIN(tst_startupimport)
#include "tst_startupimport.moc"
