// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A reminder also shown through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), for desktops where
// the pop-up lies behind another window or on another workspace. Every call
// is asynchronous: without a service, or with one that never answers,
// nothing waits and the pop-up alone shows.
class DesktopNotifier final : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(const QString &appName, const QString &iconName, QObject *parent = nullptr);
    // On a given bus (the tests' own).
    DesktopNotifier(const QDBusConnection &bus, const QString &appName, const QString &iconName,
                    QObject *parent = nullptr);

    // Shows summary and body (a stored text: CR LF breaks, any characters),
    // replacing this notifier's notification still shown; actionLabel names
    // the default action. Returns at once.
    void notify(const QString &summary, const QString &body, const QString &actionLabel);
    // Withdraws the notification still shown, if any.
    void close();
    // The server's id of the notification shown, 0 when none.
    uint shownId() const { return m_id; }

signals:
    // The user chose the notification (its default action).
    void activated();
    // The server accepted a notification and gave it id.
    void shown(uint id);
    // The notification was not shown: no service, no bus, an error reply.
    void notShown(const QString &reason);
    // The notification shown went away (expired, dismissed, withdrawn).
    void closed(uint reason);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void send(const QString &summary, const QString &body, const QString &actionLabel);
    QDBusConnection m_bus;
    QString m_appName;
    QString m_iconName;
    // Whether the server reads markup in the body, once it has said so.
    std::optional<bool> m_markup;
    uint m_id = 0;
};

} // namespace platform
