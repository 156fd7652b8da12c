// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DesktopNotifier.h"

#include "core/platform/LineBreaks.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace platform {

namespace {

// Shows one notification at a time over D-Bus and reports what becomes of it through signals. The
// first notify asks the server for its capabilities and sends only when the answer is in; later
// calls use the remembered m_markup and send at once. The id in the server's reply is kept in
// m_id, which ties the rest together: send passes it on to replace the notification, close names
// it, and the two slots drop server signals that carry another id. Failed calls end in notShown.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");
// Normal urgency, as the hint's byte.
constexpr uchar normalUrgency = 1;
// Kept until the user dismisses it, where the server allows.
constexpr int neverExpires = 0;

// A server that reads markup in the body would take a reminder's "<b>" or
// "&amp;" for markup; the user's text is shown as written.
QString bodyText(const QString &text, bool markup)
{
    const QString plain = LineBreaks::toLf(text);
    return markup ? plain.toHtmlEscaped() : plain;
}

} // namespace

DesktopNotifier::DesktopNotifier(const QString &appName, const QString &iconName, QObject *parent)
    : DesktopNotifier(QDBusConnection::sessionBus(), appName, iconName, parent)
{
}

DesktopNotifier::DesktopNotifier(const QDBusConnection &bus, const QString &appName, const QString &iconName,
                                 QObject *parent)
    : QObject(parent), m_bus(bus), m_appName(appName), m_iconName(iconName)
{
    setObjectName(QStringLiteral("desktopNotifier"));
    if (!m_bus.isConnected())
        return;
    // SLOT names the slots as text, so a renamed slot or changed parameter type still compiles and
    // fails only at run time. The parameters must also match the types the server sends.
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifier::notify(const QString &summary, const QString &body, const QString &actionLabel)
{
    if (!m_bus.isConnected()) {
        // Told from the event loop, as a failed call would be.
        QMetaObject::invokeMethod(
            this, [this] { emit notShown(QStringLiteral("no session bus")); }, Qt::QueuedConnection);
        return;
    }
    if (m_markup.has_value()) {
        send(summary, body, actionLabel);
        return;
    }
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    // The texts are captured by value because notify has returned by the time the answer comes. As
    // a child of this object the watcher goes with it, so no answer reaches a deleted notifier.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, summary, body, actionLabel] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> reply = *watcher;
        // m_markup stays unset after an error, so the next notify asks again.
        if (reply.isError()) {
            emit notShown(reply.error().message());
            return;
        }
        // Must be set before send, which reads it to decide whether the body is escaped.
        m_markup = reply.value().contains(QStringLiteral("body-markup"));
        send(summary, body, actionLabel);
    });
}

void DesktopNotifier::send(const QString &summary, const QString &body, const QString &actionLabel)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(normalUrgency)}};
    // The order and the C++ types form the call's D-Bus signature, so m_id must stay unsigned and
    // the timeout a signed int. An m_id of 0 asks for a new notification. The action list holds
    // pairs of key and label.
    call << m_appName << m_id << m_iconName << summary << bodyText(body, m_markup.value_or(false))
         << QStringList{defaultAction, actionLabel} << hints << neverExpires;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            emit notShown(reply.error().message());
            return;
        }
        m_id = reply.value();
        emit shown(m_id);
    });
}

void DesktopNotifier::close()
{
    if (m_id == 0 || !m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    call << m_id;
    // No answer is awaited; the server's NotificationClosed clears the id.
    m_bus.call(call, QDBus::NoBlock);
}

void DesktopNotifier::onActionInvoked(uint id, const QString &actionKey)
{
    // The subscription is not limited to one id, so signals about other programs' notifications
    // can arrive here too. The test for 0 keeps an id of 0 from matching the idle state.
    if (id != 0 && id == m_id && actionKey == defaultAction)
        emit activated();
}

void DesktopNotifier::onNotificationClosed(uint id, uint reason)
{
    if (id == 0 || id != m_id)
        return;
    // Cleared before the signal, so that a handler that reads shownId or calls notify finds no
    // notification left.
    m_id = 0;
    emit closed(reason);
}

} // namespace platform
