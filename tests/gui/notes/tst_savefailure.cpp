// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/common/DateText.h"
#include "core/platform/Clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace outlinetest;

// A note save or remove that cannot reach the file says why, and keeps the
// typed text and the selection for another try.

namespace {

const QString typed = QStringLiteral("Nowa treść\r\nz drugim wierszem");
const QString zakupy = QStringLiteral("mleko, chleb");

// Whether the test has a mount namespace of its own, in which it may mount a
// small file system or make a file read-only where no other process looks.
bool ownMounts = false;

// A mount made for one case, taken away when the case ends.
class Mount {
public:
    explicit Mount(const QString &target) : m_target(QFile::encodeName(target)) { }
    ~Mount() { umount2(m_target.constData(), MNT_DETACH); }
    Mount(const Mount &) = delete;
    Mount &operator=(const Mount &) = delete;

private:
    QByteArray m_target;
};

std::unique_ptr<Mount> smallFileSystem(const QString &folder)
{
    if (mount("wexli-test", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=1m,mode=0700") != 0)
        return nullptr;
    return std::make_unique<Mount>(folder);
}

// The file itself, bound over itself read-only: the program opens it as a
// user opens a file without write permission. The flags a bind mount keeps
// from its origin have to be given again.
std::unique_ptr<Mount> readOnlyFile(const QString &file)
{
    const QByteArray path = QFile::encodeName(file);
    struct statvfs st { };
    if (statvfs(path.constData(), &st) != 0
        || mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return nullptr;
    auto bound = std::make_unique<Mount>(file);
    unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
    if (st.f_flag & ST_NOSUID)
        flags |= MS_NOSUID;
    if (st.f_flag & ST_NODEV)
        flags |= MS_NODEV;
    if (st.f_flag & ST_NOEXEC)
        flags |= MS_NOEXEC;
    if (mount(nullptr, path.constData(), nullptr, flags, nullptr) != 0)
        return nullptr;
    return bound;
}

// Fills the file system of folder until it has no room left.
void fill(const QString &folder)
{
    QFile f(QDir(folder).filePath(QStringLiteral("filler")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size() && f.flush()) {
    }
}

QString noteOf(const QString &db, int key)
{
    const QStringList r = rows(db, QStringLiteral("select tekst from lista3 where identyfikator = %1").arg(key));
    return r.isEmpty() ? QStringLiteral("(no row)") : r.first();
}

void typeNote(platform::RichTextView *view, const QString &text)
{
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(view, Qt::Key_Return);
        typeText(view, lines[i]);
    }
}

enum Cause { Locked, DiskFull, ReadOnly, FolderDeleted };

} // namespace

class tst_savefailure final : public QObject {
    Q_OBJECT

    // The program over outline-small.sql. A full disk is a real full file
    // system where the test may mount one; a read-only file is opened so
    // from the start, as the program finds a file it may not write.
    struct Case {
        std::unique_ptr<Program> p;
        std::unique_ptr<Mount> mount;
    };
    Case start(Cause cause, bool realFileSystem)
    {
        Case c;
        c.p = std::make_unique<Program>();
        Program *p = c.p.get();
        if (cause == DiskFull && realFileSystem)
            c.mount = smallFileSystem(p->folder.path());
        testsupport::execSql(p->db(),
                             QString::fromUtf8(testsupport::readFile(testsupport::dataPath("outline-small.sql"))));
        if (cause == ReadOnly && ownMounts)
            c.mount = readOnlyFile(p->db());
        else if (cause == ReadOnly)
            QFile::setPermissions(p->db(), QFile::ReadOwner);
        p->connection = connectionOpenedBy([p] { p->w = testsupport::startProgram(); });
        if (p->w && p->w->isVisible() && p->ui().List(1)->currentRow() < 0) {
            const QSize size = p->w->size();
            p->w->resize(size + QSize(0, 1));
            p->w->resize(size);
        }
        return c;
    }

public:
    static void initMain() { ownMounts = testsupport::enterOwnMountNamespace(); }

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }
    void failedWriteSaysWhy_data();
    void failedWriteSaysWhy();
    void noSelectionStaysSilent_data();
    void noSelectionStaysSilent();
};

void tst_savefailure::failedWriteSaysWhy_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("polish");
    QTest::addColumn<QString>("message");  // %1 is the database file
    QTest::addColumn<bool>("retryStores"); // once the cause is gone

    const struct {
        Cause cause;
        const char *name;
        const char *pl, *en;
        bool retry;
    } causes[] = {
        {Locked, "locked by another program",
         "baza danych %1 jest używana przez inny program; zakończ tamten program i spróbuj ponownie",
         "the database %1 is in use by another program; end that program and try again", true},
        {DiskFull, "disk full", "dysk z plikiem %1 jest pełny; zwolnij na nim miejsce i spróbuj ponownie",
         "the disk holding %1 is full; free some space on it and try again", true},
        // The connection stays read-only, and the file it writes is gone:
        // another try fails again, and says so again.
        {ReadOnly, "read-only file",
         "plik %1 jest tylko do odczytu; zezwól na zapis pliku i jego folderu, a potem uruchom program ponownie",
         "the file %1 is read-only; allow writing to the file and its folder, then start the program again", false},
        {FolderDeleted, "data folder deleted",
         "plik %1 został usunięty lub przeniesiony, gdy program działał; zakończ program, przywróć folder danych i "
         "uruchom program ponownie",
         "the file %1 was deleted or moved while the program was running; end the program, put the data folder back "
         "and start the program again",
         false},
    };
    for (const auto &c : causes) {
        const QString pl = QString::fromUtf8(c.pl), en = QString::fromUtf8(c.en);
        QTest::addRow("%s, save", c.name)
            << int(c.cause) << 0 << true
            << "Tekst nie został zapisany: " + pl + ". Tekst pozostaje w polu i można go zapisać ponownie." << c.retry;
        QTest::addRow("%s, remove", c.name)
            << int(c.cause) << 1 << true << "Tekst nie został usunięty: " + pl + ". Tekst w polu pozostaje bez zmian."
            << c.retry;
        QTest::addRow("%s, save, English", c.name)
            << int(c.cause) << 0 << false
            << "The text was not saved: " + en + ". The text stays in the box and can be saved again." << c.retry;
        QTest::addRow("%s, remove, English", c.name)
            << int(c.cause) << 1 << false
            << "The text was not removed: " + en + ". The text in the box stays as it was." << c.retry;
    }
}

void tst_savefailure::failedWriteSaysWhy()
{
    QFETCH(int, cause);
    QFETCH(int, button);
    QFETCH(bool, polish);
    QFETCH(QString, message);
    QFETCH(bool, retryStores);

    // Without a file system to fill, the program's connection is given a
    // page limit, which fails the same way (SQLITE_FULL, "database or disk
    // is full").
    const bool realFileSystem = ownMounts;
    if (cause == DiskFull && !realFileSystem && button == 1)
        QSKIP("a page limit fails only a write that makes the file larger, and a date stamp does not");
    // Permissions do not stop root: it needs a read-only mount.
    if (cause == ReadOnly && !ownMounts && geteuid() == 0)
        QSKIP("running as root, and no mount namespace to make the file read-only in");

    Case c = start(Cause(cause), realFileSystem);
    Program &p = *c.p;
    if (cause == ReadOnly) {
        // A file that cannot be written is reported once, at start-up, and
        // the program does not go on to lose typing at the first save.
        QVERIFY(!p.w);
        QCOMPARE(p.boxes.texts.size(), 1);
        QVERIFY2(p.boxes.texts.first().contains(p.db()), qPrintable(p.boxes.texts.first()));
        return;
    }
    QVERIFY(p.w);
    if ((cause == DiskFull && realFileSystem) || (cause == ReadOnly && ownMounts))
        QVERIFY2(c.mount, "mount refused");
    const MainWindow w = p.ui();
    if (!polish)
        QTest::mouseClick(control<QCheckBox>(p.w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
    click(w.List(3), 1); // "Zakupy", key 4
    typeNote(w.teksty(), typed);
    p.boxes.texts.clear();

    std::unique_ptr<OtherProgram> other;
    qint64 pageLimit = 0;
    switch (Cause(cause)) {
    case Locked:
        other = std::make_unique<OtherProgram>(p.db(), Writing);
        QVERIFY(other->holding());
        break;
    case DiskFull:
        if (realFileSystem) {
            fill(p.folder.path());
        } else {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(p.connection, "pragma page_count", -1, &stmt, nullptr);
            QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
            pageLimit = sqlite3_column_int64(stmt, 0);
            sqlite3_finalize(stmt);
            QCOMPARE(sqlite3_exec(p.connection,
                                  QByteArray("pragma max_page_count = " + QByteArray::number(pageLimit)).constData(),
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            // A longer text, pasted, needs a page more than the file may have.
            QApplication::clipboard()->setText(QString(8000, QLatin1Char('x')));
            QTest::keyClick(w.teksty(), Qt::Key_V, Qt::ControlModifier);
        }
        break;
    case ReadOnly: break;
    case FolderDeleted: QVERIFY(QDir(p.folder.path()).removeRecursively()); break;
    }
    const QString shown = w.teksty()->text();
    const QString expected = message.contains(QLatin1String("%1")) ? message.arg(p.db()) : message;

    click(w.zapisztekst(button));
    QCOMPARE(p.boxes.texts, QStringList{expected});
    QCOMPARE(p.boxes.buttons, QList<platform::MessageBox::Buttons>{platform::MessageBox::Buttons::Ok});
    QCOMPARE(w.teksty()->text(), shown);
    QCOMPARE(selectedRow(w.List(3)), 1);
    QCOMPARE(w.Text(3)->text(), QStringLiteral("Zakupy"));
    if (cause != FolderDeleted)
        QCOMPARE(noteOf(p.db(), 4), zakupy);

    p.boxes.texts.clear();
    if (!retryStores) {
        click(w.zapisztekst(button));
        QCOMPARE(p.boxes.texts, QStringList{expected});
        QCOMPARE(w.teksty()->text(), shown);
        return;
    }
    if (other)
        other->release();
    if (cause == DiskFull) {
        if (realFileSystem)
            QVERIFY(QFile::remove(QDir(p.folder.path()).filePath(QStringLiteral("filler"))));
        else
            sqlite3_exec(p.connection, "pragma max_page_count = 1000000", nullptr, nullptr, nullptr);
    }
    click(w.zapisztekst(button));
    QCOMPARE(p.boxes.texts, QStringList());
    const QString stored = button == 0 ? shown : common::dateStamp();
    QCOMPARE(noteOf(p.db(), 4), stored);
    QCOMPARE(w.teksty()->text(), stored);
    QCOMPARE(selectedRow(w.List(3)), 1);
}

// With nothing selected there is nothing a save could be for: no message,
// even while the file cannot be written.
void tst_savefailure::noSelectionStaysSilent_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("save") << 0;
    QTest::newRow("remove") << 1;
}

void tst_savefailure::noSelectionStaysSilent()
{
    QFETCH(int, button);
    Case c = start(Locked, false);
    Program &p = *c.p;
    const MainWindow w = p.ui();
    click(w.List(2), 1);
    clearCurrent(w.List(3));
    typeNote(w.teksty(), typed);
    const QStringList before = outline(p.db());
    OtherProgram other(p.db(), Writing);
    QVERIFY(other.holding());
    p.boxes.texts.clear();
    click(w.zapisztekst(button));
    QCOMPARE(p.boxes.texts, QStringList());
    QCOMPARE(w.teksty()->text(), typed);
    other.release();
    QCOMPARE(outline(p.db()), before);
}

QTEST_MAIN(tst_savefailure)
#include "tst_savefailure.moc"
