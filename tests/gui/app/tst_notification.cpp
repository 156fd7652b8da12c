// SPDX-License-Identifier: GPL-3.0-or-later
// A reminder that pops up also goes to the desktop's notification service:
// what a server of the test's own receives, its action bringing back the
// pop-up and the calendar, and the pop-up alone where no server answers.
#include "gui/app/wexli.h"
#include "gui/calendar/CalendarSupport.h"
#include "core/calendar/RemindersFile.h"
#include "core/common/AppState.h"
#include "core/platform/Clock.h"
#include "gui/platform/DesktopNotifier.h"
#include "support/NotificationServer.h"
#include "support/WindowSupport.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace testsupport;
using calendartest::topLevel;

namespace {

const QDate monday(2026, 12, 21);

QByteArray kalWith(const QList<std::pair<QDate, QString>> &reminders)
{
    using calendar::RemindersFile;
    QByteArray kal(372 * 400, '\0');
    for (const auto &[day, cell] : reminders)
        kal.replace(RemindersFile::recordOffset(RemindersFile::recordNumber(day.month(), day.day())), 400,
                    RemindersFile::encodeRecord(cell));
    return kal;
}

QString dueOn(const QDate &day, const QString &text)
{
    return day.toString(Qt::ISODate) + QLatin1Char('1') + text;
}

QWidget *shown(const char *name)
{
    QWidget *w = topLevel(QLatin1String(name));
    return w && w->isVisible() ? w : nullptr;
}

QString textOf(const QWidget *popup)
{
    return control<QPlainTextEdit>(popup, QStringLiteral("Text1"))->toPlainText();
}

// The program over a data folder of the test's, its alert check stopped so
// that the test gives the ticks.
struct Program : TickedProgram {
    platform::DesktopNotifier *notifier(const char *name) const
    {
        return control<platform::DesktopNotifier>(main.get(), QLatin1String(name));
    }
};

} // namespace

class TestNotification final : public QObject {
    Q_OBJECT

    // One bus for the whole run: the program's session bus is made once.
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<FakeServer> m_server;

    // Brings the program to its pop-up, the day's reminder or the catch-up.
    static bool bringUp(Program &p, bool catchUp)
    {
        if (catchUp) {
            // Last run on Monday; Tuesday's reminder is missed and shown on Thursday.
            if (!p.start(monday))
                return false;
            p.exit();
            return p.start(monday.addDays(3));
        }
        if (!p.start(monday.addDays(1)))
            return false;
        p.tick();
        return true;
    }

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateBus>();
        if (!m_bus->isUp())
            QSKIP("dbus-daemon is not installed");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }
    void init()
    {
        m_server = std::make_unique<FakeServer>(m_bus->connect(QStringLiteral("server")));
        QVERIFY(m_server->start());
    }
    void cleanup()
    {
        m_server.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        platform::Clock::setNow({});
    }

    void serverReceivesWhatPopsUp_data()
    {
        QTest::addColumn<bool>("catchUp");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("summary");
        QTest::newRow("the day's reminder") << false << "info1" << QStringLiteral("Przypomnienie");
        QTest::newRow("the catch-up") << true << "catchUp" << QStringLiteral("Zaległe przypomnienia");
    }
    void serverReceivesWhatPopsUp()
    {
        QFETCH(bool, catchUp);
        QFETCH(QString, popup);
        QFETCH(QString, summary);
        Program p;
        writeFile(
            p.data.file(QStringLiteral("kal.dat")),
            kalWith({{monday.addDays(1), dueOn(monday.addDays(1), QStringLiteral("Zadzwoń <b>\r\no 10 & już"))}}));
        QVERIFY(bringUp(p, catchUp));
        QWidget *w = shown(qPrintable(popup));
        QVERIFY(w);
        QTRY_COMPARE(m_server->received.size(), 1);
        const FakeServer::Received &r = m_server->received.first();
        QCOMPARE(r.appName, QStringLiteral("wexli"));
        QCOMPARE(r.appIcon, QStringLiteral("io.github.wexli.Wexli"));
        QCOMPARE(r.summary, summary);
        // What the pop-up shows, written as it is (this server reads no markup).
        QCOMPARE(r.body, textOf(w));
        QVERIFY(r.body.contains(QStringLiteral("Zadzwoń <b>\no 10 & już")));
        QCOMPARE(r.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Pokaż")}));
        QCOMPARE(r.hints.value(QStringLiteral("urgency")).toInt(), 1);
        QCOMPARE(r.expireTimeout, 0);
    }

    void actionShowsThePopupAndTheCalendar_data()
    {
        QTest::addColumn<bool>("catchUp");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("notifier");
        QTest::newRow("the day's reminder") << false << "info1"
                                            << "reminderNotifier";
        QTest::newRow("the catch-up") << true << "catchUp"
                                      << "catchUpNotifier";
    }
    void actionShowsThePopupAndTheCalendar()
    {
        QFETCH(bool, catchUp);
        QFETCH(QString, popup);
        QFETCH(QString, notifier);
        Program p;
        writeFile(p.data.file(QStringLiteral("kal.dat")),
                  kalWith({{monday.addDays(1), dueOn(monday.addDays(1), QStringLiteral("urodziny Ani"))}}));
        QVERIFY(bringUp(p, catchUp));
        QSignalSpy note(p.notifier(qPrintable(notifier)), &platform::DesktopNotifier::shown);
        QTRY_COMPARE(note.size(), 1);
        const uint id = note.first().first().toUInt();
        QWidget *w = shown(qPrintable(popup));
        QVERIFY(w);
        const QString text = textOf(w);
        // The user closes the pop-up, or never saw it behind another window.
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(!topLevel(popup));
        QVERIFY(!calendartest::calendarWindow() || !calendartest::calendarWindow()->isVisible());

        m_server->emitSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
        QTRY_VERIFY(shown(qPrintable(popup)));
        QCOMPARE(textOf(shown(qPrintable(popup))), text);
        QVERIFY(shown("Form1"));
        // Nothing else is sent for it: the action shows what was notified.
        QCOMPARE(m_server->received.size(), 1);
    }

    void withoutServerThePopupShowsAlone_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("no server on the bus") << false;
        QTest::newRow("a server that never answers") << true;
    }
    void withoutServerThePopupShowsAlone()
    {
        QFETCH(bool, silent);
        if (silent)
            m_server->silent = true;
        else
            cleanup();
        Program p;
        writeFile(p.data.file(QStringLiteral("kal.dat")),
                  kalWith({{monday.addDays(1), dueOn(monday.addDays(1), QStringLiteral("dentysta"))}}));
        QVERIFY(p.start(monday.addDays(1)));
        QSignalSpy refused(p.notifier("reminderNotifier"), &platform::DesktopNotifier::notShown);
        p.tick();
        // The pop-up is up when the tick returns; the program goes on.
        QWidget *w = shown("info1");
        QVERIFY(w);
        QCOMPARE(textOf(w), QStringLiteral("dentysta"));
        if (!silent)
            QTRY_COMPARE(refused.size(), 1);
        p.tick();
        QVERIFY(p.boxes.texts.isEmpty());
        p.exit();
    }
};

QTEST_MAIN(TestNotification)
#include "tst_notification.moc"
