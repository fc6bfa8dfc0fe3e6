// Notifications and the sleep guard against fake desktop services on a private session bus.
#include "DBusNotifier.h"
#include "DesktopTest/Child.h"
#include "TestSupport/QtPump.h"
#include "SleepGuard.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>

using TestSupport::pumpQtUntil;

namespace {

// Answers Notify with increasing ids (or holds the answers until released), GetCapabilities with
// its list and Inhibit with cookie 77; records every call.
class FakeDesktop : public QDBusVirtualObject {
public:
    // No interface description is offered; the calls are handled by name in handleMessage.
    QString introspect(const QString&) const override { return {}; }
    // Each call is recorded before it is dispatched, so one that gets no proper answer, such as
    // CloseNotification, can still be found with snapshot(). Returning false makes Qt answer the
    // caller with a D-Bus error.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override
    {
        std::lock_guard<std::mutex> g(lock);
        calls.push_back(m);
        // The id is taken when the call arrives, even if its answer is held. lastId starts at 40
        // and is incremented first, so a test's first notification is 41 and its second 42.
        if (m.member() == "Notify" && hold)
            held.push_back(m.createReply(QVariant::fromValue(uint(++lastId))));
        else if (m.member() == "Notify")
            bus.send(m.createReply(QVariant::fromValue(uint(++lastId))));
        else if (m.member() == "GetCapabilities")
            bus.send(m.createReply(QVariant::fromValue(capabilities)));
        else if (m.member() == "Inhibit")
            bus.send(m.createReply(QVariant::fromValue(uint(77))));
        else if (m.member() == "UnInhibit")
            bus.send(m.createReply());
        else
            return false;
        return true;
    }
    // The calls of one member (all when empty).
    std::vector<QDBusMessage> snapshot(const QString& member = {})
    {
        // The result is a copy made under the lock, so a test can examine it while the service
        // thread goes on recording.
        std::lock_guard<std::mutex> g(lock);
        std::vector<QDBusMessage> out;
        for (const QDBusMessage& m : calls)
            if (member.isEmpty() || m.member() == member) out.push_back(m);
        return out;
    }
    // Service thread: sends the held answers.
    void release()
    {
        std::lock_guard<std::mutex> g(lock);
        // Holding ends here, so a test that wants to hold another answer has to set the flag
        // again.
        hold = false;
        for (const QDBusMessage& r : held) QDBusConnection("fake-desktop").send(r);
        held.clear();
    }

    // Guards the fields below, which the service thread uses in handleMessage while the test
    // thread reads or changes them.
    std::mutex lock;
    std::vector<QDBusMessage> calls;
    std::vector<QDBusMessage> held;
    QStringList capabilities{"actions", "body", "body-markup"};
    bool hold = false;
    uint lastId = 40;
};

// A private dbus-daemon with the fake services on a connection served by a thread of its own.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // --nofork keeps the daemon as the direct child, so that stop() reaches it, and
        // --print-address=1 writes the bus address to standard output, where readLine() picks it
        // up.
        daemon = std::make_unique<DesktopTest::Child>(std::vector<std::string>{
            "/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"});
        address = QString::fromStdString(daemon->readLine());
        ASSERT_FALSE(address.isEmpty());
        // The thread must be running before the blocking call below, which would otherwise wait
        // forever for an event loop.
        serviceThread.start();
        fake.moveToThread(&serviceThread);
        // Runs on the thread that now owns the fake and returns when the names and objects are
        // registered, so the client cannot call a service that is not there yet.
        QMetaObject::invokeMethod(
            &fake,
            [this] {
                QDBusConnection service = QDBusConnection::connectToBus(address, "fake-desktop");
                service.registerService("org.freedesktop.Notifications");
                service.registerService("org.freedesktop.ScreenSaver");
                service.registerVirtualObject("/org/freedesktop/Notifications", &fake);
                service.registerVirtualObject("/org/freedesktop/ScreenSaver", &fake);
            },
            Qt::BlockingQueuedConnection);
        // A second connection under its own name, so requests and signals really travel through
        // the daemon.
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "client"));
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override
    {
        // The fake's connection is closed on its own thread while that thread's loop still runs;
        // after quit() this blocking call would never return.
        QMetaObject::invokeMethod(
            &fake, [] { QDBusConnection::disconnectFromBus("fake-desktop"); }, Qt::BlockingQueuedConnection);
        serviceThread.quit();
        serviceThread.wait();
        // The test's handle goes before the named connection is dropped, since Qt closes a
        // connection when its last reference is gone. The daemon stops last, after both sides have
        // disconnected.
        client.reset();
        QDBusConnection::disconnectFromBus("client");
        daemon->stop(SIGTERM);
    }
    // The fake's connection emits a signal to every listener.
    void emitSignal(const char* name, const QVariantList& args)
    {
        // Blocks until the signal has been sent, not until the client has received it. Tests
        // therefore still pump their own loop, but signals sent one after another keep their
        // order.
        QMetaObject::invokeMethod(
            &fake,
            [name, args] {
                QDBusMessage s =
                    QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", name);
                s.setArguments(args);
                QDBusConnection("fake-desktop").send(s);
            },
            Qt::BlockingQueuedConnection);
    }

    std::unique_ptr<DesktopTest::Child> daemon;
    QString address;
    QThread serviceThread;
    FakeDesktop fake;
    std::unique_ptr<QDBusConnection> client;
};

} // namespace

TEST_F(PrivateBus, NotifyCarriesTheTextsTheDefaultActionAndSilenceAndItsClicksComeBack)
{
    DBusNotifier notifier(*client);
    int clicks = 0;
    notifier.notify("Ann", "Hello there", true, 10000, [&] { ++clicks; });
    // The notification counts as open once the reply with its id has been handled, which needs the
    // Qt loop to run.
    ASSERT_TRUE(pumpQtUntil([&] { return notifier.openCount() == 1; }));
    auto calls = fake.snapshot("Notify");
    ASSERT_EQ(calls.size(), 1u);
    const QVariantList a = calls[0].arguments();
    // The Notify call has eight arguments. Those checked here are the program name at 0, title at
    // 3, body at 4, actions at 5, hints at 6 and timeout in milliseconds at 7.
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(a[0].toString(), "Tallik");
    EXPECT_EQ(a[3].toString(), "Ann");
    EXPECT_EQ(a[4].toString(), "Hello there");
    // Actions are a flat list of key and label pairs; the key "default" comes back in
    // ActionInvoked when the notification is clicked.
    EXPECT_EQ(a[5].toStringList(), (QStringList{"default", "Open"}));
    EXPECT_EQ(a[7].toInt(), 10000);
    // The map arrives as a QDBusArgument still to be unpacked, so a plain toMap() would not do.
    const QVariantMap hints = qdbus_cast<QVariantMap>(a[6]);
    EXPECT_TRUE(hints.value("suppress-sound").toBool());

    notifier.notify("Bob", "Hi", false, 10000, [] {});
    ASSERT_TRUE(pumpQtUntil([&] { return notifier.openCount() == 2; }));
    calls = fake.snapshot("Notify");
    ASSERT_EQ(calls.size(), 2u);
    // With sound wanted the hint is left out altogether, not sent as false.
    EXPECT_FALSE(qdbus_cast<QVariantMap>(calls[1].arguments()[6]).contains("suppress-sound"));

    // Two clicks on the first; another action, and another program's notification, do nothing.
    emitSignal("ActionInvoked", {uint(41), QString("default")});
    emitSignal("ActionInvoked", {uint(41), QString("other")});
    emitSignal("ActionInvoked", {uint(99), QString("default")});
    emitSignal("ActionInvoked", {uint(41), QString("default")});
    // Of the four signals, the first and the last count; the key "other" and the unknown id 99 are
    // ignored.
    ASSERT_TRUE(pumpQtUntil([&] { return clicks == 2; }));
    // Closed: later clicks are not ours any more.
    emitSignal("NotificationClosed", {uint(41), uint(2)});
    emitSignal("ActionInvoked", {uint(41), QString("default")});
    emitSignal("ActionInvoked", {uint(42), QString("default")}); // a marker that arrives after
    // There is no condition to wait for when nothing should happen, so the loop is given a fixed
    // number of turns to deliver late signals.
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 2);
}

// A message's text is outside text: markup in it reaches a server that reads markup escaped, and
// one that does not as it is; the title is never markup.
TEST_F(PrivateBus, NotificationBodiesAreEscapedForServersThatReadMarkup)
{
    // The text holds all four characters that get escaped: the two angle brackets, the ampersand
    // and the double quote.
    const QString text = "<b>bold</b> & <a href=\"https://x.test\">link</a> <img src=\"file:///etc/passwd\">";
    const struct {
        QStringList capabilities;
        QString body;
    } cases[] = {
        {{"actions", "body", "body-markup"},
         "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;a href=&quot;https://x.test&quot;&gt;link&lt;/a&gt; &lt;img "
         "src=&quot;file:///etc/passwd&quot;&gt;"},
        {{"actions", "body"}, text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capabilities.join(",").toStdString());
        {
            // Both changes come before the notifier is created, so it learns this case's
            // capabilities, and the cleared list lets the count below be 1 in both cases.
            std::lock_guard<std::mutex> g(fake.lock);
            fake.capabilities = c.capabilities;
            fake.calls.clear();
        }
        DBusNotifier notifier(*client);
        // Whether to escape depends on the server's capabilities, so notify() must not be called
        // before they have arrived.
        ASSERT_TRUE(pumpQtUntil([&] { return notifier.capabilitiesKnown(); }));
        notifier.notify("<i>Ann</i>", text, false, 10000, [] {});
        ASSERT_TRUE(pumpQtUntil([&] { return notifier.openCount() == 1; }));
        const auto calls = fake.snapshot("Notify");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arguments()[3].toString(), "<i>Ann</i>");
        EXPECT_EQ(calls[0].arguments()[4].toString(), c.body);
    }
}

// Notify does not wait for the server: it returns while the answer is held, and the click works
// once the id comes back.
TEST_F(PrivateBus, NotifyReturnsBeforeTheServerAnswers)
{
    DBusNotifier notifier(*client);
    {
        std::lock_guard<std::mutex> g(fake.lock);
        fake.hold = true;
    }
    int clicks = 0;
    notifier.notify("Ann", "Hello", false, 10000, [&] { ++clicks; });
    // Checked without pumping: notify() has returned, but no id is known yet.
    EXPECT_EQ(notifier.openCount(), 0u);
    // The call must have reached the fake before release(), or there would be no held answer to
    // send.
    ASSERT_TRUE(pumpQtUntil([&] { return fake.snapshot("Notify").size() == 1; }));
    // release() sends on the fake's connection, so it runs on the service thread.
    QMetaObject::invokeMethod(
        &fake, [this] { fake.release(); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(pumpQtUntil([&] { return notifier.openCount() == 1; }));
    emitSignal("ActionInvoked", {uint(41), QString("default")});
    ASSERT_TRUE(pumpQtUntil([&] { return clicks == 1; }));

    // Withdrawn before its id came back: closed as soon as it comes.
    {
        std::lock_guard<std::mutex> g(fake.lock);
        fake.hold = true;
    }
    notifier.notify("Bob", "Hi", false, 10000, [] {});
    ASSERT_TRUE(pumpQtUntil([&] { return fake.snapshot("Notify").size() == 2; }));
    // The id, 42, is still held at this point, so closeAll() cannot name it to the server yet.
    notifier.closeAll();
    QMetaObject::invokeMethod(
        &fake, [this] { fake.release(); }, Qt::BlockingQueuedConnection);
    // After the release the client learns id 42 and must ask for it to be closed. The fake has no
    // answer for CloseNotification, but its record is enough.
    ASSERT_TRUE(pumpQtUntil([&] {
        for (const QDBusMessage& m : fake.snapshot("CloseNotification"))
            if (m.arguments()[0].toUInt() == 42) return true;
        return false;
    }));
    // The withdrawn notification never counts as open, and the first one, 41, was closed by the
    // same closeAll().
    EXPECT_EQ(notifier.openCount(), 0u);
}

TEST_F(PrivateBus, TheSleepGuardInhibitsOnceAndReleasesItsCookie)
{
    {
        SleepGuard guard(*client);
        guard.set(true);
        // Repeating the same state must send nothing; a second Inhibit would upset the order
        // checked below.
        guard.set(true);
        EXPECT_TRUE(guard.isOn());
        guard.set(false);
        EXPECT_FALSE(guard.isOn());
        // Left switched on, so that the destructor has an inhibition to release.
        guard.set(true);
    } // the destructor releases
    // Four calls come from five steps: on, off, on and the destructor each send one, and the
    // repeated on sends none.
    ASSERT_TRUE(pumpQtUntil([&] { return fake.snapshot().size() == 4; }));
    const auto calls = fake.snapshot();
    const char* members[] = {"Inhibit", "UnInhibit", "Inhibit", "UnInhibit"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(calls[i].member(), members[i]);
    EXPECT_EQ(calls[0].arguments()[0].toString(), "Tallik");
    // The release must carry 77, the cookie the fake gave in its answer to Inhibit.
    EXPECT_EQ(calls[1].arguments()[0].toUInt(), 77u);
}
