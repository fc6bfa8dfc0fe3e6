#include "TKE/IPC/UniqueInstance.h"

#include "DesktopTest/Child.h"
#include "InstanceArgs.h"
#include "UniqueObjectWin.h"

#include <boost/interprocess/ipc/message_queue.hpp>
#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>

using DesktopTest::Child;

namespace {

class InstanceGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/desktop-guard-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        dir = tmpl;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        name = std::string("TkTest_") + info->name() + "_" + std::to_string(::getpid());
    }
    void TearDown() override
    {
        boost::interprocess::message_queue::remove(TKE::IPC::UniqueInstance::queueName(name).c_str());
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The helper keeps its lock in dir: XDG_RUNTIME_DIR is pointed there.
    std::unique_ptr<Child> start(std::vector<std::string> args = {})
    {
        std::vector<std::string> argv{DesktopTest::helperPath("desktop_instance_helper"), dir, name};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::make_unique<Child>(argv, std::vector<std::string>{"XDG_RUNTIME_DIR=" + dir});
    }
    static mode_t modeOf(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

    std::string dir;
    std::string name;
};

} // namespace

TEST_F(InstanceGuard, SecondStartHandsItsCommandLineToTheFirst)
{
    auto first = start();
    ASSERT_EQ(first->readLine(), "LISTENING");
    const struct {
        std::vector<std::string> args;
        const char* received;
    } cases[] = {
        {{"tallik://-t%20123456"}, "RECEIVED [tallik://-t%20123456]"},
        {{}, "RECEIVED []"},
        {{"tallik://x--separate-instance", "two"}, "RECEIVED [tallik://x--separate-instance two]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        auto second = start(c.args);
        EXPECT_EQ(second->readLine(), "SENT");
        int status = second->wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(first->readLine(), c.received);
    }
    // Queue and lock belong to this user alone.
    EXPECT_EQ(modeOf("/dev/shm/" + TKE::IPC::UniqueInstance::queueName(name)), 0600u);
    EXPECT_EQ(modeOf(dir + "/" + name + ".lock"), 0600u);
    first->stop();
}

TEST_F(InstanceGuard, QueueLeftByAKilledInstanceIsReplaced)
{
    auto first = start();
    ASSERT_EQ(first->readLine(), "LISTENING");
    first->stop(SIGKILL);
    std::string queueFile = "/dev/shm/" + TKE::IPC::UniqueInstance::queueName(name);
    ASSERT_TRUE(std::filesystem::exists(queueFile));
    struct stat before {};
    ASSERT_EQ(::stat(queueFile.c_str(), &before), 0);

    auto next = start();
    ASSERT_EQ(next->readLine(), "LISTENING");
    struct stat after {};
    ASSERT_EQ(::stat(queueFile.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    auto second = start({"tallik://-t%20abc"});
    EXPECT_EQ(second->readLine(), "SENT");
    EXPECT_EQ(second->wait(), 0);
    EXPECT_EQ(next->readLine(), "RECEIVED [tallik://-t%20abc]");
    next->stop();
}

TEST_F(InstanceGuard, SeparateInstanceSkipsTheGuard)
{
    auto first = start();
    ASSERT_EQ(first->readLine(), "LISTENING");
    auto separate = start({"--separate-instance"});
    EXPECT_EQ(separate->readLine(), "SEPARATE");
    EXPECT_EQ(separate->wait(), 0);
    first->stop();
}

TEST(InstanceArgs, OnlyAWholeArgumentAsksForASeparateInstance)
{
    const struct {
        std::vector<std::string> args;
        bool separate;
    } cases[] = {
        {{"tallik"}, false},
        {{"tallik", "--separate-instance"}, true},
        {{"tallik", "tallik://x", "--separate-instance"}, true},
        {{"tallik", "tallik://-t%20--separate-instance"}, false},
        {{"tallik", "--separate-instance2"}, false},
        {{"--separate-instance"}, false}, // the program name itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(commandLineText(c.args));
        EXPECT_EQ(separateInstanceRequested(c.args), c.separate);
    }
}

// Owners of other data folders (another home) keep queues of their own, so a later start hands its
// command line to the owner of its own folder, never to whichever owner started last.
TEST(HandOverQueue, KeyIsStablePerDataFolderAndDiffersBetweenFolders)
{
    const std::string a = handOverQueueKey("App", "/home/ann/.tk");
    EXPECT_EQ(a, handOverQueueKey("App", "/home/ann/.tk"));
    EXPECT_EQ(a.rfind("App_", 0), 0u);
    EXPECT_EQ(a.size(), std::string("App_").size() + 16);
    EXPECT_NE(a, handOverQueueKey("App", "/home/bob/.tk"));
    EXPECT_NE(a, handOverQueueKey("App", "/home/ann/.tk2"));
}

TEST_F(InstanceGuard, SendsAreRefusedWhenFullOrTooLong)
{
    TKE::IPC::UniqueInstance guard(std::make_unique<UniqueObjectWin>(name, dir));
    std::promise<void> inHandOver, release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::string> got;
    guard.setHandOver([&](const std::string& text) {
        got.push_back(text);
        if (got.size() == 1) {
            inHandOver.set_value();
            released.wait();
        }
    });
    ASSERT_TRUE(guard.startListening(name));
    ASSERT_TRUE(guard.queue()->waitCreated());
    // A second guard of the same name is no owner; its sends go to the first.
    TKE::IPC::UniqueInstance other(std::make_unique<UniqueObjectWin>(name, dir));
    EXPECT_FALSE(other.startListening(name));
    EXPECT_FALSE(other.sendMessage(std::string(65536, 'x')));
    EXPECT_TRUE(other.sendMessage("one"));
    inHandOver.get_future().wait();
    EXPECT_TRUE(other.sendMessage("two"));
    EXPECT_FALSE(other.sendMessage("three")); // one message waits already
    release.set_value();
    guard.stopListening();
    guard.close();
    // "two" may still arrive before the loop sees the stop; "three" never does.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "one");
    EXPECT_LE(got.size(), 2u);
}
