// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/DesktopNotifier.h"
#include "support/NotificationServer.h"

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
using testsupport::FakeServer;
using testsupport::PrivateBus;

// Runs a DesktopNotifier against a FakeServer on a private D-Bus, each on a connection of its own,
// so no real desktop is involved. The notifier asks for the server's capabilities, sends the
// reminder in a form that suits them and reports the outcome through signals. Since the answers
// come through the event loop, the tests attach their QSignalSpy objects before calling notify()
// and then wait with the QTRY macros. Other cases take away the server's answers, the server or
// the bus, and check that the caller is not held up.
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
    // The CR LF of the text must reach the server as a single LF.
    QTest::newRow("plain") << QStringList{"actions", "body"} << QStringLiteral("Dentysta\r\no 15:00")
                           << QStringLiteral("Dentysta\no 15:00");
    // A server that reads markup still shows the user's characters.
    QTest::newRow("markup") << QStringList{"actions", "body", "body-markup"} << QStringLiteral("<b>Ola</b> & Jaś\r\n")
                            << QStringLiteral("&lt;b&gt;Ola&lt;/b&gt; &amp; Jaś\n");
    // Without body-markup the characters go out as they are. Escaping them would make the server
    // show a literal &amp;amp; to the user.
    QTest::newRow("markup-like text, no markup")
        << QStringList{"body"} << QStringLiteral("<i>x</i> &amp;") << QStringLiteral("<i>x</i> &amp;");
}

void TestDesktopNotifier::serverReceivesTheReminder()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, text);
    QFETCH(QString, body);
    // Declared first and so destroyed last, after the server and the notifier that use it.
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
    // In the notification protocol 0 asks for a new notification, and any other number replaces
    // the one with that id.
    QCOMPARE(r.replacesId, 0u);
    QCOMPARE(r.summary, QStringLiteral("Przypomnienie"));
    QCOMPARE(r.body, body);
    // Actions travel as a flat list of key and label in turn, so this is a single action.
    QCOMPARE(r.actions, QStringList({QStringLiteral("default"), QStringLiteral("Pokaż")}));
    QCOMPARE(r.hints.keys(), QStringList{QStringLiteral("urgency")});
    // The protocol defines urgency as a byte. An int of the same value would travel as another
    // D-Bus type, so the type is checked apart from the value.
    QCOMPARE(r.hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
    QCOMPARE(r.hints.value(QStringLiteral("urgency")).value<uchar>(), uchar(1));
    // A timeout of 0 means that the notification does not expire by itself.
    QCOMPARE(r.expireTimeout, 0);
    // 41 is the id that the fake server gives to the first notification.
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
    // The one signal that counts is sent last. A sender's messages arrive in order, so once it is
    // seen, the three before it have been handled and were ignored.
    server.emitSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(closed.size(), 0);

    server.emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
    QTRY_COMPARE(closed.size(), 1);
    // The server's reason code is passed on unchanged.
    QCOMPARE(closed.first().first().toUInt(), 2u);
    // 0 means that nothing is shown; it is never a valid id in the protocol.
    QCOMPARE(notifier.shownId(), 0u);
    // Once closed, a late action of it does nothing.
    server.emitSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    server.emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
    // A round trip through the bus lets the late signals arrive first.
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("next"), QStringLiteral("Show"));
    QTRY_COMPARE(shown.size(), 2);
    // Both counts are unchanged, so neither late signal was taken for a live notification.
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
    // The second call carries the id of the first, and the server answers with that same id, so
    // shownId() stays 41.
    QCOMPARE(server.received.at(1).replacesId, 41u);
    QCOMPARE(notifier.shownId(), 41u);
    // Two reminders, one question: the capabilities are kept after the first answer.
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
    // The signal carries a reason as text, which must not be empty.
    QVERIFY(!notShown.first().first().toString().isEmpty());
    QCOMPARE(shown.size(), 0);
    QCOMPARE(notifier.shownId(), 0u);
    // Nothing is shown at this point, so this checks that close() can be called without a
    // notification.
    notifier.close();
}

void TestDesktopNotifier::serverThatNeverAnswersHoldsNothing()
{
    PrivateBus bus;
    QVERIFY(bus.isUp());
    FakeServer server(bus.connect(QStringLiteral("server")));
    // Set before start(), so that not even the first question gets an answer.
    server.silent = true;
    QVERIFY(server.start());
    DesktopNotifier notifier(bus.connect(QStringLiteral("program")), QStringLiteral("wexli"), QStringLiteral("wexli"));
    QSignalSpy shown(&notifier, &DesktopNotifier::shown);
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("Dentist"), QStringLiteral("Show"));
    // The call went out and the program's events go on while it is unanswered.
    bool ticked = false;
    // A zero timer fires only when control is back in the event loop, so a notify() that blocked
    // on the answer would delay it.
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    QTRY_VERIFY(server.capabilityQuestions == 1 && ticked);
    QCOMPARE(shown.size(), 0);
    // The reminder itself waits for the capabilities, since they decide how its body is written.
    // Without that answer it is not sent.
    QCOMPARE(server.received.size(), 0);
}

void TestDesktopNotifier::withoutBusNothingFails()
{
    // The socket does not exist, so this yields a connection object that is not connected.
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    QVERIFY(!none.isConnected());
    DesktopNotifier notifier(none, QStringLiteral("wexli"), QStringLiteral("wexli"));
    QSignalSpy notShown(&notifier, &DesktopNotifier::notShown);
    notifier.notify(QStringLiteral("Reminder"), QStringLiteral("Dentist"), QStringLiteral("Show"));
    // Even with no bus at all, the failure is reported later through the event loop, as in the
    // case without a server, so callers meet only one order of events.
    QCOMPARE(notShown.size(), 0);
    QTRY_COMPARE(notShown.size(), 1);
    notifier.close();
    QCOMPARE(notifier.shownId(), 0u);
    // Qt keeps named connections in a register of its own until they are removed by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

QTEST_MAIN(TestDesktopNotifier)
#include "tst_desktopnotifier.moc"
