// SPDX-License-Identifier: GPL-3.0-or-later
// Every message follows the interface language: the Polish texts exactly as
// they are, each with its English one. The boxes a user meets most are
// shown by the real window; the rest come from the functions that make them.
#include "core/common/AppState.h"
#include "core/common/SettingsFile.h"
#include "core/common/SystemReason.h"
#include "core/notes/Outline.h"
#include "core/notes/Schema.h"
#include "core/notes/WriteFailure.h"
#include "core/platform/Backup.h"
#include "gui/notes/OutlineTest.h"

#include <QCheckBox>

#include <cerrno>
#include <functional>

#include <sqlite3.h>

using namespace outlinetest;

namespace {

// Stands for %1 in the expected texts and is handed to the functions that name a file, so both
// sides hold the same path. At namespace scope the captureless lambdas in the rows can use it.
const QString file = QStringLiteral("/home/ala/.local/share/wexli/wexli.db");

using Make = std::function<QString()>;

// The text is a marker that occurs in none of the expected messages, so a message that passed the
// engine's own words through would fail its row. Only the code varies between rows.
platform::DbError engineError(int code)
{
    return platform::DbError(QStringLiteral("engine text"), code, platform::DbError::Action::Write, file);
}

} // namespace

// Lets Qt Test store the function in a data column and fetch it again. The macro specialises a Qt
// template and must stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Make)

class tst_messages final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the function ending in _data first and then calls the slot of the same name
    // once for each row; the names must match or the rows are not used.
    void emptyNameBoxFollowsTheInterface_data();
    void emptyNameBoxFollowsTheInterface();
    void oddSchemaAtStartSaysWhatToDo_data();
    void oddSchemaAtStartSaysWhatToDo();
    void everyMessageHasBothLanguages_data();
    void everyMessageHasBothLanguages();
};

// English is tried for adding and renaming at all three levels, Polish for adding at all three and
// for renaming at level 2. The message is the same whichever box and button lead to it.
void tst_messages::emptyNameBoxFollowsTheInterface_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("rename");
    QTest::addColumn<bool>("polish");
    QTest::addColumn<QString>("message");
    const QString pl = QStringLiteral("Temat nie może być pusty. Popraw.");
    const QString en = QStringLiteral("The subject cannot be empty. Correct it.");
    for (int level = 1; level <= 3; ++level) {
        QTest::addRow("add, level %d", level) << level << false << true << pl;
        QTest::addRow("add, level %d, English", level) << level << false << false << en;
        QTest::addRow("rename, level %d, English", level) << level << true << false << en;
    }
    QTest::newRow("rename, level 2") << 2 << true << true << pl;
}

void tst_messages::emptyNameBoxFollowsTheInterface()
{
    QFETCH(int, level);
    QFETCH(bool, rename);
    QFETCH(bool, polish);
    QFETCH(QString, message);
    auto p = start(QStringLiteral("outline-small.sql"));
    QVERIFY(p->w);
    const MainWindow w = p->ui();
    // The program starts in Polish here, so only the English rows click the flag. The caption
    // check that follows makes sure the switch has happened before a message is judged.
    if (!polish)
        QTest::mouseClick(control<QCheckBox>(p->w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
    // The flag's own caption shows the language taken.
    QCOMPARE(w.dodaj(1)->text(), polish ? QStringLiteral("dodaj") : QStringLiteral("addit"));
    // Cleared first so that the three spaces are all the box holds. They show that a name of
    // blanks only is refused like an empty one.
    w.Text(level)->clear();
    type(w.Text(level), QStringLiteral("   "));
    click(rename ? w.zmien(level) : w.dodaj(level));
    // Compares the whole list, so a second box would fail the test as well as a wrong text.
    QCOMPARE(p->boxes.texts, QStringList{message});
}

// A notebook whose tables lack what the outline reads ends the start with a
// message that names the file and what to do, in the settings' language.
void tst_messages::oddSchemaAtStartSaysWhatToDo_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("withSettings");
    QTest::addColumn<bool>("polish");
    QTest::addColumn<QString>("message"); // %1 is the database file
    const QString pl = QStringLiteral("Baza danych %1 nie zawiera notatnika. Pozostawiono ją bez zmian; aby zacząć z "
                                      "pustym notatnikiem, przenieś ją w inne miejsce.");
    const QString en = QStringLiteral("The database %1 does not hold a notebook. It was left as it is; move it away to "
                                      "start with an empty notebook.");
    const QString noName =
        QStringLiteral("create table lista1 (identyfikator integer primary key);"
                       "create table lista2 (identyfikator integer primary key, identyfikatorlisty1, "
                       "nazwa2);"
                       "create table lista3 (identyfikator integer primary key, identyfikatorlisty2, "
                       "nazwa3, tekst);"
                       "insert into lista1 values (1);");
    QTest::newRow("a list without its name column") << noName << true << true << pl;
    QTest::newRow("a list without its name column, English") << noName << true << false << en;
    // No settings file yet: the desktop's language (Polish here, as ctest sets LANG).
    QTest::newRow("no settings file, a Polish desktop") << noName << false << true << pl;
}

void tst_messages::oddSchemaAtStartSaysWhatToDo()
{
    QFETCH(QString, sql);
    QFETCH(bool, withSettings);
    QFETCH(bool, polish);
    QFETCH(QString, message);
    testsupport::DataFolder data;
    // The language must be in the settings file before the start, as no window exists yet in which
    // to click the flag. 1 means Polish and 0 English. The file is closed before the program opens
    // it.
    if (withSettings) {
        Module1::Settings s;
        s.language = polish ? 1 : 0;
        common::SettingsFile settings;
        QVERIFY(settings.open(data.file(QStringLiteral("wexli.dat")), nullptr));
        settings.writeAll(s);
        settings.close();
    }
    sqlite3 *db = nullptr;
    // sqlite3_open creates the database in the empty data folder, and sqlite3_exec then runs the
    // tables and the stamp as one string of statements.
    QCOMPARE(sqlite3_open(QFile::encodeName(data.file(QStringLiteral("wexli.db"))).constData(), &db), SQLITE_OK);
    // Stamped with this version's layout: nothing is upgraded first.
    const QByteArray stamp = QByteArray("pragma application_id = ") + QByteArray::number(notes::applicationId)
        + "; pragma user_version = " + QByteArray::number(notes::schemaVersion) + ';';
    QCOMPARE(sqlite3_exec(db, (sql.toUtf8() + stamp).constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Read only after the connection is closed, so the bytes are those the program will find. The
    // comparison at the end holds the message to its word that the file was left as it is.
    const QByteArray before = testsupport::readFile(data.file(QStringLiteral("wexli.db")));
    testsupport::MessageBoxRecorder boxes;
    auto w = testsupport::startProgram();
    // A start that is refused gives no window. The recorder was set up before the start so that it
    // catches the box shown during it.
    QVERIFY(!w);
    // The path is filled in here and not in the data function, because the data folder is made
    // anew for each row.
    QCOMPARE(boxes.texts, QStringList{message.arg(data.file(QStringLiteral("wexli.db")))});
    QCOMPARE(testsupport::readFile(data.file(QStringLiteral("wexli.db"))), before);
}

// A row keeps the function that makes a message and not the finished text, since the language is
// only chosen when the test calls it. One row can then be run in both languages.
void tst_messages::everyMessageHasBothLanguages_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("polish");
    QTest::addColumn<QString>("english");
    using namespace notes;
    // Puts the path in place of %1 in both texts, so the rows can be written as plain literals.
    // They hold Polish letters and are therefore read as UTF-8.
    const auto row = [](const char *name, Make make, const char *pl, const char *en) {
        QTest::newRow(name) << make << QString::fromUtf8(pl).arg(file) << QString::fromUtf8(en).arg(file);
    };
    // "R" takes the place of the reason in this and the following rows, so that they pin only the
    // sentence around it, including its closing full stop. The reasons themselves have rows of
    // their own further down.
    row(
        "add failed", [] { return entryNotAddedMessage(QStringLiteral("Nowy"), QStringLiteral("R")); },
        "Dodawanie „Nowy” nie powiodło się: R. Nazwa pozostaje w polu.",
        "Adding \"Nowy\" failed: R. The name stays in the box.");
    row(
        "rename failed", [] { return entryNotRenamedMessage(QStringLiteral("Nowy"), QStringLiteral("R")); },
        "Zmiana nazwy na „Nowy” nie powiodła się: R. Nazwa pozostaje w polu.",
        "Renaming to \"Nowy\" failed: R. The name stays in the box.");
    row(
        "not read", [] { return notReadMessage(QStringLiteral("R")); }, "Nie można odczytać notatek: R.",
        "The notes cannot be read: R.");
    row(
        "text not saved", [] { return textNotSavedMessage(QStringLiteral("R")); },
        "Tekst nie został zapisany: R. Tekst pozostaje w polu i można go zapisać ponownie.",
        "The text was not saved: R. The text stays in the box and can be saved again.");
    row(
        "text not removed", [] { return textNotRemovedMessage(QStringLiteral("R")); },
        "Tekst nie został usunięty: R. Tekst w polu pozostaje bez zmian.",
        "The text was not removed: R. The text in the box stays as it was.");
    row(
        "nothing deleted", [] { return nothingDeletedMessage(QStringLiteral("R")); }, "Nic nie zostało usunięte: R.",
        "Nothing was deleted: R.");
    row(
        "settings not written", [] { return common::SettingsFile::notWrittenMessage(file); },
        "Nie można zapisać ustawień w pliku %1: miejsca okien, przypięcie okienka i język nie zostaną zapamiętane.",
        "The settings could not be written to %1: the window places, the pop-up's pin and the language are not kept.");
    // The engine's failures by their code: never its English text.
    row(
        "no current row", [] { return failureReason(WriteFailure::Other, file, engineError(0)); },
        "plik %1 nie zawiera już tego, co pokazują listy (mógł go zmienić inny program); zakończ program i uruchom go "
        "ponownie",
        "the file %1 no longer holds what the lists show (another program may have changed it); end the program and "
        "start it again");
    // The kind of failure is worked out by writeFailure from SQLITE_CANTOPEN, whose value is the
    // 14 passed in the second error. The row thus covers the sorting of the code as well as the
    // wording.
    row(
        "cannot open", [] { return failureReason(writeFailure(engineError(SQLITE_CANTOPEN)), file, engineError(14)); },
        "nie można otworzyć pliku %1 ani utworzyć obok niego dziennika zmian; sprawdź, czy folder danych istnieje i "
        "można w nim zapisywać, i spróbuj ponownie",
        "the file %1 cannot be opened, nor its journal made beside it; check that the data folder exists and can be "
        "written, and try again");
    // SQLITE_IOERR_READ is an extended code, 10 + 256 = 266, whose low byte is the plain
    // SQLITE_IOERR. The text expected is the general one for read and write errors. The language
    // is asked for inside the lambda, so it is looked up at each call.
    row(
        "notes file unreadable at start",
        [] {
            return NotesFileError::fromEngine(NotesFileError::Problem::CannotRead, file, engineError(SQLITE_IOERR_READ))
                .text(common::polishInterface());
        },
        "Nie można odczytać pliku notatek %1: system zgłosił błąd odczytu lub zapisu. Sprawdź plik i dysk, na którym "
        "leży, i uruchom program ponownie.",
        "The notes file %1 cannot be read: the system reported a read or write error. Check the file and the disk it "
        "lies on, and start the program again.");
    row(
        "notes not opened", [] { return notOpenedMessage(QStringLiteral("R"), common::polishInterface()); },
        "Nie można otworzyć notatek: R. Program zostanie zamknięty.",
        "The notes cannot be opened: R. The program ends.");
    // The system's reasons, which the locale would give in its own language.
    row(
        "disk full", [] { return common::systemReason(ENOSPC); }, "na dysku nie ma miejsca",
        "the disk has no room left");
    row(
        "read-only file system", [] { return common::systemReason(EROFS); },
        "system plików jest zamontowany tylko do odczytu", "the file system is read-only");
    row(
        "permission", [] { return common::systemReason(EACCES); }, "brak uprawnień do zapisu", "permission denied");
    // EPROTO has no wording of its own and falls back to the number. 71 is its value on Linux, so
    // the expected text is tied to that platform.
    row(
        "other system error", [] { return common::systemReason(EPROTO); }, "system zgłosił błąd 71",
        "the system reported error 71");
    // A backup's reasons, inside the sentence of its own language.
    row(
        "backup, folder not made",
        [] {
            return common::backupReason({platform::backup::Failure::Kind::NotMade, file, {}, ENOSPC});
        },
        "folderu %1 nie można utworzyć (na dysku nie ma miejsca)",
        "the folder %1 cannot be made (the disk has no room left)");
    row(
        "backup, copy not written",
        [] {
            return common::backupReason({platform::backup::Failure::Kind::System, file, {}, EIO});
        },
        "%1: błąd odczytu lub zapisu dysku", "%1: the disk reported an input/output error");
    // For an engine failure the last field holds an SQLite code and not an errno: SQLITE_FULL is
    // 13, which the message gives as a number.
    row(
        "backup, engine",
        [] {
            return common::backupReason({platform::backup::Failure::Kind::Engine, file, {}, SQLITE_FULL});
        },
        "baza danych %1 zgłosiła błąd 13", "the database %1 reported error 13");
    // The third field carries the group's name, which the other kinds leave empty, and the error
    // number is 0 because no call has failed.
    row(
        "backup, group can write",
        [] {
            return common::backupReason(
                {platform::backup::Failure::Kind::WritableByGroup, file, QStringLiteral("users"), 0});
        },
        "do folderu %1 może zapisywać grupa users; odbierz jej prawo zapisu (chmod 700)",
        "the group users can write into the folder %1; take that right away (chmod 700)");
}

void tst_messages::everyMessageHasBothLanguages()
{
    QFETCH(Make, make);
    QFETCH(QString, polish);
    QFETCH(QString, english);
    // Only the language in this state changes between the two calls, so the function must look it
    // up each time. A text kept from the first call would fail the second comparison.
    common::AppState state;
    state.settings.language = 1;
    QCOMPARE(make(), polish);
    state.settings.language = 0;
    QCOMPARE(make(), english);
}

QTEST_MAIN(tst_messages)
#include "tst_messages.moc"
