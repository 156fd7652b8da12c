// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/platform/Clock.h"
#include "gui/app/DailyBackup.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace outlinetest;

// An add or a rename that the file refuses says, in the interface language,
// which file and what to do; never the engine's own English text.

namespace {

bool ownMounts = false;

// The folder bound over itself read-only, as a folder whose write permission
// was taken away after the start (permissions alone do not stop root).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &folder) : m_path(QFile::encodeName(folder))
    {
        struct statvfs st { };
        if (statvfs(m_path.constData(), &st) != 0
            || mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        m_bound = true;
        unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
        if (st.f_flag & ST_NOSUID)
            flags |= MS_NOSUID;
        if (st.f_flag & ST_NODEV)
            flags |= MS_NODEV;
        if (st.f_flag & ST_NOEXEC)
            flags |= MS_NOEXEC;
        m_readOnly = mount(nullptr, m_path.constData(), nullptr, flags, nullptr) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_bound)
            umount2(m_path.constData(), MNT_DETACH);
    }
    bool made() const { return m_readOnly; }

private:
    QByteArray m_path;
    bool m_bound = false;
    bool m_readOnly = false;
};

enum Cause { DiskFull, ReadOnly, FolderDeleted };

// The engine's texts for these causes, none of which may reach the user.
const QStringList engineTexts = {QStringLiteral("database or disk is full"),
                                 QStringLiteral("unable to open database file"),
                                 QStringLiteral("attempt to write a readonly database"),
                                 QStringLiteral("disk I/O error"),
                                 QStringLiteral("Either BOF or EOF"),
                                 QStringLiteral("Item cannot be found")};

} // namespace

class tst_enginemessages final : public QObject {
    Q_OBJECT
public:
    static void initMain() { ownMounts = testsupport::enterOwnMountNamespace(); }

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }
    void refusedChangeSaysWhatToDo_data();
    void refusedChangeSaysWhatToDo();
};

void tst_enginemessages::refusedChangeSaysWhatToDo_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<bool>("rename"); // else an add
    QTest::addColumn<bool>("polish");
    QTest::addColumn<QString>("message"); // %1 is the database file

    const struct {
        Cause cause;
        const char *name;
        const char *pl, *en;
    } causes[] = {
        // A page limit on the program's connection fails as a full disk does.
        {DiskFull, "disk full", "dysk z plikiem %1 jest pełny; zwolnij na nim miejsce i spróbuj ponownie",
         "the disk holding %1 is full; free some space on it and try again"},
        {ReadOnly, "folder made read-only",
         "nie można otworzyć pliku %1 ani utworzyć obok niego dziennika zmian; sprawdź, czy folder danych istnieje i "
         "można w nim zapisywać, i spróbuj ponownie",
         "the file %1 cannot be opened, nor its journal made beside it; check that the data folder exists and can be "
         "written, and try again"},
        {FolderDeleted, "data folder deleted",
         "plik %1 został usunięty lub przeniesiony, gdy program działał; zakończ program, przywróć folder danych i "
         "uruchom program ponownie",
         "the file %1 was deleted or moved while the program was running; end the program, put the data folder back "
         "and start the program again"},
    };
    for (const auto &c : causes) {
        const QString pl = QString::fromUtf8(c.pl), en = QString::fromUtf8(c.en);
        QTest::addRow("%s, add", c.name) << int(c.cause) << false << true
                                         << "Dodawanie „Nowy” nie powiodło się: " + pl + ". Nazwa pozostaje w polu.";
        QTest::addRow("%s, add, English", c.name)
            << int(c.cause) << false << false << "Adding \"Nowy\" failed: " + en + ". The name stays in the box.";
        QTest::addRow("%s, rename", c.name)
            << int(c.cause) << true << true
            << "Zmiana nazwy na „Nowy” nie powiodła się: " + pl + ". Nazwa pozostaje w polu.";
        QTest::addRow("%s, rename, English", c.name)
            << int(c.cause) << true << false << "Renaming to \"Nowy\" failed: " + en + ". The name stays in the box.";
    }
}

void tst_enginemessages::refusedChangeSaysWhatToDo()
{
    QFETCH(int, cause);
    QFETCH(bool, rename);
    QFETCH(bool, polish);
    QFETCH(QString, message);
    if (cause == ReadOnly && !ownMounts && geteuid() == 0)
        QSKIP("running as root, and no mount namespace to make the folder read-only in");

    auto p = start(QStringLiteral("outline-small.sql"));
    QVERIFY(p->w);
    const MainWindow w = p->ui();
    if (!polish)
        QTest::mouseClick(control<QCheckBox>(p->w.get(), QStringLiteral("jezyk")), Qt::LeftButton);
    const QStringList before = outline(p->db());
    const QStringList shown = [&] {
        QStringList names;
        for (int i = 0; i < w.List(1)->count(); ++i)
            names << w.List(1)->item(i)->text();
        return names;
    }();

    // The day's backup, made after the first paint, is done with the folder.
    auto *backup = p->w->findChild<app::DailyBackup *>(QStringLiteral("dailyBackup"));
    QVERIFY(backup);
    QVERIFY(QTest::qWaitFor([&] { return backup->looks() > 0; }, 20000));
    p->boxes.texts.clear();

    std::unique_ptr<ReadOnlyFolder> readOnly;
    switch (Cause(cause)) {
    case DiskFull:
        // No room for one page more than the file has (the engine keeps the
        // limit at the file's size).
        QCOMPARE(sqlite3_exec(p->connection, "pragma max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        break;
    case ReadOnly:
        if (ownMounts) {
            readOnly = std::make_unique<ReadOnlyFolder>(p->folder.path());
            QVERIFY2(readOnly->made(), "mount refused");
        } else {
            QVERIFY(QFile::setPermissions(p->folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        break;
    case FolderDeleted: QVERIFY(QDir(p->folder.path()).removeRecursively()); break;
    }

    QString name = QStringLiteral("Nowy");
    if (cause == DiskFull) {
        // A name long enough to need pages the file may not have.
        name += QString(20000, QLatin1Char(' ')) + QStringLiteral("x");
        message.replace(QStringLiteral("„Nowy”"), QStringLiteral("„%2”"))
            .replace(QStringLiteral("\"Nowy\""), QStringLiteral("\"%2\""));
    }
    type(w.Text(1), QStringLiteral("Nowy"));
    if (name != QStringLiteral("Nowy"))
        w.Text(1)->setText(name);
    click(rename ? w.zmien(1) : w.dodaj(1));
    if (cause == ReadOnly && !ownMounts)
        QFile::setPermissions(p->folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QString expected = message.arg(p->db());
    if (expected.contains(QLatin1String("%2")))
        expected = expected.arg(name);
    QCOMPARE(p->boxes.texts, QStringList{expected});
    for (const QString &engine : engineTexts)
        QVERIFY2(!p->boxes.texts.first().contains(engine, Qt::CaseInsensitive), qPrintable(engine));
    // Nothing typed is lost, and the list shows what the file holds.
    QCOMPARE(w.Text(1)->text(), name);
    if (cause != FolderDeleted)
        QCOMPARE(outline(p->db()), before);
    if (rename) {
        QStringList names;
        for (int i = 0; i < w.List(1)->count(); ++i)
            names << w.List(1)->item(i)->text();
        QCOMPARE(names, shown);
    }
}

QTEST_MAIN(tst_enginemessages)
#include "tst_enginemessages.moc"
