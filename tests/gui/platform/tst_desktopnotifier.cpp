// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using platform::DesktopNotifier;

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

// A session bus of the test's own, so that no desktop's server answers,
// and without service files, so that none is started on demand either.
class PrivateBus {
public:
    PrivateBus()
    {
        if (!m_folder.isValid())
            return;
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<busconfig><type>session</type><listen>unix:dir=" + QFile::encodeName(m_folder.path())
                   + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>");
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted())
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead()) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString &name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    bool isUp() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString &name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// A notification server that records what it receives.
class FakeServer final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };
    QList<Received> received;
    QList<uint> closeRequests;
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    // Takes the calls and never answers them.
    bool silent = false;
    int capabilityQuestions = 0;

    explicit FakeServer(const QDBusConnection &bus) : m_bus(bus) { }
    bool start()
    {
        return m_bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(serviceName);
    }
    void emitSignal(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, name);
        signal.setArguments(arguments);
        m_bus.send(signal);
    }

public slots:
    QStringList GetCapabilities()
    {
        ++capabilityQuestions;
        if (silent)
            setDelayedReply(true);
        return capabilities;
    }
    uint Notify(const QString &app_name, uint replaces_id, const QString &app_icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expire_timeout)
    {
        received.append({app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout});
        return replaces_id != 0 ? replaces_id : uint(40 + received.size());
    }
    void CloseNotification(uint id) { closeRequests << id; }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

private:
    QDBusConnection m_bus;
};

} // namespace

class TestDesktopNotifier final : public QObject {
    Q_OBJECT
private slots:
    void serverReceivesTheReminder_data();
    void serverReceivesTheReminder();
    void defaultActionComesBackAsTheSignal();
    void closeAndReplaceTheOwnNotification();
    void withoutServerNothingWaits();
    void serverThatNeverAnswersHoldsNothing();
    void withoutBusNothingFails();
};

void TestDesktopNotifier::serverReceivesTheReminder_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");
    QTest::newRow("plain") << QStringList{"actions", "body"} << QStringLiteral("Dentysta\r\no 15:00")
                           << QStringLiteral("Dentysta\no 15:00");
    // A server that reads markup still shows the user's characters.
    QTest::newRow("markup") << QStringList{"actions", "body", "body-markup"} << QStringLiteral("<b>Ola</b> & Jaś\r\n")
                            << QStringLiteral("&lt;b&gt;Ola&lt;/b&gt; &amp; Jaś\n");
    QTest::newRow("markup-like text, no markup")
        << QStringList{"body"} << QStringLiteral("<i>x</i> &amp;") << QStringLiteral("<i>x</i> &amp;");
}

void TestDesktopNotifier::serverReceivesTheReminder()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, text);
    QFETCH(QString, body);
    PrivateBus bus;
    QVERIFY(bus.isUp());
    FakeServer server(bus.connect(QStringLiteral("server")));
    server.capabilities = capabilities;
    QVERIFY(server.start());
    DesktopNotifier notifier(bus.connect(QStringLiteral("program")), QStringLiteral("wexli"), QStringLiteral("wexli"));
    QSignalSpy shown(&notifier, &DesktopNotifier::shown);

    notifier.notify(QStringLiteral("Przypomnienie"), text, QStringLiteral("Pokaż"));
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(server.received.size(), 1);
    const FakeServer::Received &r = server.received.first();
    QCOMPARE(r.appName, QStringLiteral("wexli"));
    QCOMPARE(r.appIcon, QStringLiteral("wexli"));
    QCOMPARE(r.replacesId, 0u);
    QCOMPARE(r.summary, QStringLiteral("Przypomnienie"));
    QCOMPARE(r.body, body);
    QCOMPARE(r.actions, QStringList({QStringLiteral("default"), QStringLiteral("Pokaż")}));
    QCOMPARE(r.hints.keys(), QStringList{QStringLiteral("urgency")});
    QCOMPARE(r.hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
    QCOMPARE(r.hints.value(QStringLiteral("urgency")).value<uchar>(), uchar(1));
    QCOMPARE(r.expireTimeout, 0);
    QCOMPARE(shown.first().first().toUInt(), 41u);
    QCOMPARE(notifier.shownId(), 41u);
}

void TestDesktopNotifier::defaultActionComesBackAsTheSignal()
{
    PrivateBus bus;
    QVERIFY(bus.isUp());
    FakeServer server(bus.connect(QStringLiteral("server")));
    QVERIFY(server.start());
    DesktopNotifier notifier(bus.connect(QStringLiteral("program")), QStringLiteral("wexli"), QStringLiteral("wexli"));
    QSignalSpy shown(&notifier, &DesktopNotifier::shown);
    QSignalSpy activated(&notifier, &DesktopNotifier::activated);
    QSignalSpy closed(&notifier, &DesktopNotifier::closed);
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("Dentist"), QStringLiteral("Show"));
    QTRY_COMPARE(shown.size(), 1);
    const uint id = notifier.shownId();

    // Another program's notification, or another action of ours, is not ours to act on.
    server.emitSignal(QStringLiteral("ActionInvoked"), {id + 1, QStringLiteral("default")});
    server.emitSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("snooze")});
    server.emitSignal(QStringLiteral("NotificationClosed"), {id + 1, 2u});
    server.emitSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(closed.size(), 0);

    server.emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(closed.first().first().toUInt(), 2u);
    QCOMPARE(notifier.shownId(), 0u);
    // Once closed, a late action of it does nothing.
    server.emitSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    server.emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
    // A round trip through the bus lets the late signals arrive first.
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("next"), QStringLiteral("Show"));
    QTRY_COMPARE(shown.size(), 2);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(closed.size(), 1);
}

void TestDesktopNotifier::closeAndReplaceTheOwnNotification()
{
    PrivateBus bus;
    QVERIFY(bus.isUp());
    FakeServer server(bus.connect(QStringLiteral("server")));
    QVERIFY(server.start());
    DesktopNotifier notifier(bus.connect(QStringLiteral("program")), QStringLiteral("wexli"), QStringLiteral("wexli"));
    QSignalSpy shown(&notifier, &DesktopNotifier::shown);
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("one"), QStringLiteral("Show"));
    QTRY_COMPARE(shown.size(), 1);
    // A second reminder while the first is shown takes its place.
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("two"), QStringLiteral("Show"));
    QTRY_COMPARE(shown.size(), 2);
    QCOMPARE(server.received.at(1).replacesId, 41u);
    QCOMPARE(notifier.shownId(), 41u);
    QCOMPARE(server.capabilityQuestions, 1);
    notifier.close();
    QTRY_COMPARE(server.closeRequests, QList<uint>{41u});
}

void TestDesktopNotifier::withoutServerNothingWaits()
{
    PrivateBus bus;
    QVERIFY(bus.isUp());
    DesktopNotifier notifier(bus.connect(QStringLiteral("program")), QStringLiteral("wexli"), QStringLiteral("wexli"));
    QSignalSpy notShown(&notifier, &DesktopNotifier::notShown);
    QSignalSpy shown(&notifier, &DesktopNotifier::shown);
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("Dentist"), QStringLiteral("Show"));
    // Returned before any answer: the bus says no later, through the event loop.
    QCOMPARE(notShown.size(), 0);
    QTRY_COMPARE(notShown.size(), 1);
    QVERIFY(!notShown.first().first().toString().isEmpty());
    QCOMPARE(shown.size(), 0);
    QCOMPARE(notifier.shownId(), 0u);
    notifier.close();
}

void TestDesktopNotifier::serverThatNeverAnswersHoldsNothing()
{
    PrivateBus bus;
    QVERIFY(bus.isUp());
    FakeServer server(bus.connect(QStringLiteral("server")));
    server.silent = true;
    QVERIFY(server.start());
    DesktopNotifier notifier(bus.connect(QStringLiteral("program")), QStringLiteral("wexli"), QStringLiteral("wexli"));
    QSignalSpy shown(&notifier, &DesktopNotifier::shown);
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("Dentist"), QStringLiteral("Show"));
    // The call went out and the program's events go on while it is unanswered.
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    QTRY_VERIFY(server.capabilityQuestions == 1 && ticked);
    QCOMPARE(shown.size(), 0);
    QCOMPARE(server.received.size(), 0);
}

void TestDesktopNotifier::withoutBusNothingFails()
{
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    QVERIFY(!none.isConnected());
    DesktopNotifier notifier(none, QStringLiteral("wexli"), QStringLiteral("wexli"));
    QSignalSpy notShown(&notifier, &DesktopNotifier::notShown);
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("Dentist"), QStringLiteral("Show"));
    QCOMPARE(notShown.size(), 0);
    QTRY_COMPARE(notShown.size(), 1);
    notifier.close();
    QCOMPARE(notifier.shownId(), 0u);
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

QTEST_MAIN(TestDesktopNotifier)
#include "tst_desktopnotifier.moc"
