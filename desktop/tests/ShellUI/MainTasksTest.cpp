/*
 * Posts tasks in bulk from another thread and counts the wake-ups they cause on the GUI thread.
 * The application's main-thread tasks wake it with a drain event, while a window's queue wakes its
 * UI with a method call over the channel. In both, the first post of a busy period sends the
 * wake-up, later posts join it, and draining the queue arms the next one.
 */
#include "Channel/QueuedMessenger.h"
#include "CommandWindow.h"
#include "DesktopApplication.h"
#include "TestSupport/QtPump.h"
#include "TKD/UxQueue.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using TestSupport::pumpQtUntil;

namespace {

// Counts the drain events the GUI thread receives.
class DrainCounter : public QObject {
public:
    // A filter on the application object sees the events of every object in the GUI thread, so the
    // receiver need not be known.
    DrainCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~DrainCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == CommandWindow::kDrainEvent) ++count;
        // The base filter returns false, so the event still reaches its receiver and the tasks
        // run.
        return QObject::eventFilter(o, e);
    }
};

// A recorder of what reaches the UI side of a channel.
class NoWindows : public WinChannel::Windows {
public:
    bool hideWindow(uint32_t) override { return false; }
    bool closeWindow(uint32_t) override { return false; }
    void createWindow(const std::string&, const std::string&) override {}
};

} // namespace

TEST(MainThreadTasks, ThousandPostsFromAnotherThreadWakeOnceAndRunInOrder)
{
    DesktopApplication app;
    app.createCommandWindow();
    DrainCounter drains;
    std::vector<int> ran;
    // The GUI thread is busy (it does not pump) while another thread posts.
    std::thread poster([&] {
        for (int i = 0; i < 1000; ++i) app.postToMain([&ran, i] { ran.push_back(i); });
    });
    // Joining before pumping puts the thousand posts into one busy period. The vector needs no
    // lock, since the tasks run on the GUI thread.
    poster.join();
    ASSERT_TRUE(pumpQtUntil([&] { return ran.size() == 1000; }));
    EXPECT_EQ(drains.count, 1);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ran[i], i);

    // The next busy period wakes again.
    app.postToMain([&ran] { ran.push_back(-1); });
    ASSERT_TRUE(pumpQtUntil([&] { return ran.size() == 1001; }));
    EXPECT_EQ(drains.count, 2);
}

TEST(MainThreadTasks, TasksPostedBeforeTheCommandObjectExistsRunOnceItDoes)
{
    DesktopApplication app;
    int ran = 0;
    // With no command object to wake yet, these tasks have to be kept until createCommandWindow()
    // makes one.
    app.postToMain([&ran] { ++ran; });
    app.postToMain([&ran] { ++ran; });
    app.createCommandWindow();
    EXPECT_TRUE(pumpQtUntil([&] { return ran == 2; }));
}

TEST(WindowQueue, ThousandPostsSendOneWakeUpOverTheChannel)
{
    DesktopApplication app;
    app.createCommandWindow();
    TKE::Application::resetRunningForTests();
    NoWindows windows;
    auto channel = WinChannel::Ptr::adopt(new WinChannel(2, windows));
    int wakeUps = 0;
    Channel::QueuedMessenger host([](Channel::QueuedMessenger::Task t) {
        // A queued call delivers each message from the event loop, not inside the sender's call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(t), Qt::QueuedConnection);
    });
    Channel::QueuedMessenger ui([](Channel::QueuedMessenger::Task t) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(t), Qt::QueuedConnection);
    });
    Channel::QueuedMessenger::connect(host, ui);
    Channel::MethodChannel uiChannel(ui, "tallik");
    uiChannel.setHandler([&](const Channel::MethodCall& call) {
        // The handler only counts and does not drain the queue, so the test decides when a busy
        // period ends.
        if (call.method == "wakeUpQueue") ++wakeUps;
        return Channel::Reply::success();
    });
    channel->init(host);
    TKE::UIQueue::Ptr queue = makeRef<TKD::UxQueue>(channel);
    std::thread poster([&] {
        for (int i = 0; i < 1000; ++i) queue->post([] {});
    });
    poster.join();
    ASSERT_TRUE(pumpQtUntil([&] { return wakeUps == 1; }));
    // Further rounds of the event loop would bring in any extra wake-up still on its way.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(wakeUps, 1);
    queue->runAll();
    // Drained: the next post wakes the UI again.
    queue->post([] {});
    ASSERT_TRUE(pumpQtUntil([&] { return wakeUps == 2; }));
    channel->close();
}
