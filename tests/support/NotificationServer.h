// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A session bus of a test's own and a notification server on it that
// records what it receives.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace testsupport {

// Lets a test talk to a notification service over real D-Bus without touching the desktop's own.
// PrivateBus starts a dbus-daemon on a socket in a temporary folder and opens named connections to
// it. FakeServer exports its slots on such a connection once start is called, keeps the calls it
// receives in public lists and can send signals back. A failed bus start shows only as an empty
// address, so isUp should be checked before connecting.
inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

// A session bus of the test's own, so that no desktop's server answers,
// and without service files, so that none is started on demand either.
class PrivateBus {
public:
    // Each step that fails returns early and leaves m_address empty, which is what isUp reports.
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
        // Closing writes out the buffered text, so the daemon finds a complete file when it
        // starts.
        file.close();
        // With --nofork the daemon stays the direct child of m_daemon, so the destructor's kill
        // reaches it. The address is printed to descriptor 1, standard output, where it can be
        // read below.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted())
            return;
        // The address may arrive in pieces, so this waits for a whole line. waitForReadyRead
        // returns false on a timeout or when the daemon exits, which ends the loop.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead()) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // QtDBus keeps a named connection open until it is disconnected by name, so all of them
        // are closed before the daemon is killed.
        for (const QString &name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    bool isUp() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // The name is Qt's own label for the connection, not a name on the bus. Two separate clients
    // need two different names, because connectToBus returns the existing connection for a name
    // already in use.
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
        // The object is registered before the service name, so a client that sees the name appear
        // can call it at once. If the object fails, the name is not claimed.
        return m_bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(serviceName);
    }
    void emitSignal(const QString &name, const QVariantList &arguments)
    {
        // The service name doubles as the interface name here. The arguments must already have the
        // D-Bus types the receiver expects, such as uint for an id.
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, name);
        signal.setArguments(arguments);
        m_bus.send(signal);
    }

public slots:
    QStringList GetCapabilities()
    {
        // The question is counted before the silent check, so unanswered ones count too.
        ++capabilityQuestions;
        // A delayed reply makes QtDBus ignore the return value, and since nothing sends a reply
        // later, the caller is left waiting.
        if (silent)
            setDelayedReply(true);
        return capabilities;
    }
    uint Notify(const QString &app_name, uint replaces_id, const QString &app_icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expire_timeout)
    {
        received.append({app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout});
        // The call is already in the list, so the first new notification gets 41. Replacing 41
        // returns 41 but still lengthens the list, so the next new one gets 43.
        return replaces_id != 0 ? replaces_id : uint(40 + received.size());
    }
    void CloseNotification(uint id) { closeRequests << id; }
    // QtDBus treats the non-const references as output arguments, so the reply holds four strings
    // with the returned name first.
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

} // namespace testsupport
