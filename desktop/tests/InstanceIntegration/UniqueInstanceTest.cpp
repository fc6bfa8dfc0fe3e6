#include "TKE/IPC/UniqueInstance.h"

#include "DesktopTest/Child.h"
#include "InstanceArgs.h"
#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "UniqueObjectWin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using DesktopTest::Child;

namespace {

class InstanceGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        name = std::string("TkTest_") + info->name() + "_" + std::to_string(::getpid());
    }
    // The helper keeps its lock and socket in dir: XDG_RUNTIME_DIR is pointed there (or, set
    // empty, they go to the data folder's "run").
    std::unique_ptr<Child> start(std::vector<std::string> args = {}, const std::string& runtimeDir = "*")
    {
        std::vector<std::string> argv{DesktopTest::helperPath("desktop_instance_helper"), dir, name};
        argv.insert(argv.end(), args.begin(), args.end());
        return std::make_unique<Child>(argv, std::vector<std::string>{"XDG_RUNTIME_DIR=" +
                                                                      (runtimeDir == "*" ? dir : runtimeDir)});
    }
    std::string socketPath() const { return dir + "/" + TKE::IPC::UniqueInstance::queueName(name); }
    static mode_t modeOf(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

    TestSupport::TempDir tmp{"desktop-guard"};
    std::string dir = tmp.path;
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
    // Socket and lock belong to this user alone; nothing is made in the machine-wide /dev/shm.
    EXPECT_EQ(modeOf(socketPath()), 0600u);
    EXPECT_EQ(modeOf(dir + "/" + name + ".lock"), 0600u);
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm"))
        EXPECT_EQ(entry.path().filename().string().find(name), std::string::npos) << entry.path();
    first->stop();
}

// Anything at the socket's path when the first instance starts (what a killed run left, or a
// planted file) gives way to it; a queue of this user that an earlier version left in /dev/shm
// neither stops it nor stays.
TEST_F(InstanceGuard, WhatLiesAtTheRendezvousDoesNotStopTheStart)
{
    const std::string shmName = "/dev/shm/MQ_" + name + "_" + std::to_string(::getuid());
    const struct {
        const char* what;
        std::function<int()> plant; // a descriptor to close at the end, or -1
    } cases[] = {
        {"a file",
         [&] {
             std::ofstream(socketPath()) << "x";
             return -1;
         }},
        {"a folder", [&] { return ::mkdir(socketPath().c_str(), 0777) == 0 ? -1 : -2; }},
        {"a socket that listens",
         [&] {
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             std::strncpy(a.sun_path, socketPath().c_str(), sizeof a.sun_path - 1);
             if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 5) != 0) return -2;
             return fd;
         }},
        {"a queue in /dev/shm",
         [&] {
             std::ofstream(shmName) << "x";
             ::chmod(shmName.c_str(), 0666);
             return -1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int planted = c.plant();
        ASSERT_NE(planted, -2);
        auto first = start();
        ASSERT_EQ(first->readLine(), "LISTENING");
        auto second = start({"tallik://-t%20x"});
        EXPECT_EQ(second->readLine(), "SENT");
        EXPECT_EQ(second->wait(), 0);
        EXPECT_EQ(first->readLine(), "RECEIVED [tallik://-t%20x]");
        EXPECT_FALSE(std::filesystem::exists(shmName));
        first->stop();
        if (planted >= 0) ::close(planted);
        std::filesystem::remove(shmName);
        std::filesystem::remove(socketPath());
    }
}

// Without XDG_RUNTIME_DIR the lock and the socket live in a folder of the data folder that only
// this user may enter.
TEST_F(InstanceGuard, WithoutARuntimeFolderThePrivateRunFolderIsUsed)
{
    auto first = start({}, "");
    ASSERT_EQ(first->readLine(), "LISTENING");
    EXPECT_EQ(modeOf(dir + "/run"), 0700u);
    EXPECT_EQ(modeOf(dir + "/run/" + TKE::IPC::UniqueInstance::queueName(name)), 0600u);
    auto second = start({"tel:123"}, "");
    EXPECT_EQ(second->readLine(), "SENT");
    EXPECT_EQ(second->wait(), 0);
    EXPECT_EQ(first->readLine(), "RECEIVED [tel:123]");
    first->stop();
}

TEST_F(InstanceGuard, QueueLeftByAKilledInstanceIsReplaced)
{
    auto first = start();
    ASSERT_EQ(first->readLine(), "LISTENING");
    first->stop(SIGKILL);
    // Its socket stays behind, with no one listening.
    ASSERT_TRUE(std::filesystem::exists(socketPath()));
    TKE::IPC::MessageQueue dead(socketPath(), 100, 1);
    EXPECT_FALSE(dead.send("x"));

    auto next = start();
    ASSERT_EQ(next->readLine(), "LISTENING");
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

// A folder whose socket path is longer than a socket address holds still works (a deep data
// folder without XDG_RUNTIME_DIR).
TEST_F(InstanceGuard, ASocketPathLongerThanAnAddressStillWorks)
{
    const std::string deep = dir + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
    ASSERT_TRUE(std::filesystem::create_directories(deep));
    TKE::IPC::UniqueInstance guard(nullptr, deep);
    std::promise<std::string> got;
    guard.setHandOver([&](const std::string& text) { got.set_value(text); });
    ASSERT_GT(guard.queuePath(name).size(), sizeof(sockaddr_un::sun_path));
    ASSERT_TRUE(guard.startListening(name));
    ASSERT_TRUE(guard.queue()->waitCreated());
    TKE::IPC::MessageQueue sender(guard.queuePath(name), TKE::IPC::UniqueInstance::kMaxMessageSize, 1);
    EXPECT_TRUE(sender.send("tel:1"));
    EXPECT_EQ(got.get_future().get(), "tel:1");
    guard.stopListening();
    guard.close();
}

TEST_F(InstanceGuard, SendsAreRefusedWhenFullOrTooLong)
{
    TestSupport::LogCapture log;
    const std::string folder = UniqueObjectWin::lockDir(dir);
    TKE::IPC::UniqueInstance guard(std::make_unique<UniqueObjectWin>(name, dir), folder);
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
    TKE::IPC::UniqueInstance other(std::make_unique<UniqueObjectWin>(name, dir), folder);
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
    // The loop's end removes its socket.
    EXPECT_FALSE(std::filesystem::exists(guard.queuePath(name)));
    // The texts go by their sizes, inside the brackets of the lines.
    EXPECT_TRUE(log.has(Log::INF, "[MessageQueue] the message has been sent: [<3 bytes>]"));
    EXPECT_TRUE(log.has(Log::FLT, "TKE::IPC::MessageQueue couldn't send message: [<5 bytes>]"));
    EXPECT_TRUE(log.has(Log::INF, "TKE::IPC::MessageQueue message received: [<3 bytes>]"));
}
