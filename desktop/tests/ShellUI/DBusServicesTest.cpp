// Notifications and the sleep guard against fake desktop services on a private session bus.
#include "DBusNotifier.h"
#include "DesktopTest/Child.h"
#include "DesktopTest/QtPump.h"
#include "SleepGuard.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>

using DesktopTest::pumpQtUntil;

namespace {

// Answers Notify with increasing ids and Inhibit with cookie 77; records every call.
class FakeDesktop : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override
    {
        {
            std::lock_guard<std::mutex> g(lock);
            calls.push_back(m);
        }
        if (m.member() == "Notify") bus.send(m.createReply(QVariant::fromValue(uint(++lastId))));
        else if (m.member() == "Inhibit") bus.send(m.createReply(QVariant::fromValue(uint(77))));
        else if (m.member() == "UnInhibit") bus.send(m.createReply());
        else return false;
        return true;
    }
    std::vector<QDBusMessage> snapshot()
    {
        std::lock_guard<std::mutex> g(lock);
        return calls;
    }

    std::mutex lock;
    std::vector<QDBusMessage> calls;
    uint lastId = 40;
};

// A private dbus-daemon with the fake services on a connection served by a thread of its own.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        daemon = std::make_unique<DesktopTest::Child>(std::vector<std::string>{
            "/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"});
        address = QString::fromStdString(daemon->readLine());
        ASSERT_FALSE(address.isEmpty());
        serviceThread.start();
        fake.moveToThread(&serviceThread);
        QMetaObject::invokeMethod(&fake, [this] {
            QDBusConnection service = QDBusConnection::connectToBus(address, "fake-desktop");
            service.registerService("org.freedesktop.Notifications");
            service.registerService("org.freedesktop.ScreenSaver");
            service.registerVirtualObject("/org/freedesktop/Notifications", &fake);
            service.registerVirtualObject("/org/freedesktop/ScreenSaver", &fake);
        }, Qt::BlockingQueuedConnection);
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "client"));
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override
    {
        QMetaObject::invokeMethod(&fake, [] { QDBusConnection::disconnectFromBus("fake-desktop"); },
                                  Qt::BlockingQueuedConnection);
        serviceThread.quit();
        serviceThread.wait();
        client.reset();
        QDBusConnection::disconnectFromBus("client");
        daemon->stop(SIGTERM);
    }
    // The fake's connection emits a signal to every listener.
    void emitSignal(const char* name, const QVariantList& args)
    {
        QMetaObject::invokeMethod(&fake, [name, args] {
            QDBusMessage s = QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", name);
            s.setArguments(args);
            QDBusConnection("fake-desktop").send(s);
        }, Qt::BlockingQueuedConnection);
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
    auto calls = fake.snapshot();
    ASSERT_EQ(calls.size(), 1u);
    const QVariantList a = calls[0].arguments();
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(a[0].toString(), "Tallik");
    EXPECT_EQ(a[3].toString(), "Ann");
    EXPECT_EQ(a[4].toString(), "Hello there");
    EXPECT_EQ(a[5].toStringList(), (QStringList{"default", "Open"}));
    EXPECT_EQ(a[7].toInt(), 10000);
    const QVariantMap hints = qdbus_cast<QVariantMap>(a[6]);
    EXPECT_TRUE(hints.value("suppress-sound").toBool());

    notifier.notify("Bob", "Hi", false, 10000, [] {});
    calls = fake.snapshot();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(qdbus_cast<QVariantMap>(calls[1].arguments()[6]).contains("suppress-sound"));

    // Two clicks on the first; another action, and another program's notification, do nothing.
    emitSignal("ActionInvoked", {uint(41), QString("default")});
    emitSignal("ActionInvoked", {uint(41), QString("other")});
    emitSignal("ActionInvoked", {uint(99), QString("default")});
    emitSignal("ActionInvoked", {uint(41), QString("default")});
    ASSERT_TRUE(pumpQtUntil([&] { return clicks == 2; }));
    // Closed: later clicks are not ours any more.
    emitSignal("NotificationClosed", {uint(41), uint(2)});
    emitSignal("ActionInvoked", {uint(41), QString("default")});
    emitSignal("ActionInvoked", {uint(42), QString("default")}); // a marker that arrives after
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PrivateBus, TheSleepGuardInhibitsOnceAndReleasesItsCookie)
{
    {
        SleepGuard guard(*client);
        guard.set(true);
        guard.set(true);
        EXPECT_TRUE(guard.isOn());
        guard.set(false);
        EXPECT_FALSE(guard.isOn());
        guard.set(true);
    } // the destructor releases
    ASSERT_TRUE(pumpQtUntil([&] { return fake.snapshot().size() == 4; }));
    const auto calls = fake.snapshot();
    const char* members[] = {"Inhibit", "UnInhibit", "Inhibit", "UnInhibit"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(calls[i].member(), members[i]);
    EXPECT_EQ(calls[0].arguments()[0].toString(), "Tallik");
    EXPECT_EQ(calls[1].arguments()[0].toUInt(), 77u);
}
