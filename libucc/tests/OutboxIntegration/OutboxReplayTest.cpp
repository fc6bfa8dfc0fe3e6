// A text written while the service is down survives the client: alice's client is torn down with
// the message unsent, the service and a new client on the same data folder start, and the service
// gets the message exactly once; its acknowledgement empties the outbox. What was edited or deleted
// while offline goes out as it was left. A full disk keeps them pending in memory. The file is
// written and synced off the UI thread.
#include "ChatPairSupport/ChatPairFixture.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/Outbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace ClientTest;
using ZAZ::UI::AChat;
using ZAZ::UI::Outbox;

namespace {

class OutboxReplay : public ChatPairFixture {
protected:
    void SetUp() override
    {
        withBob = false;
        ChatPairFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(std::filesystem::create_directory(clientDir));
        a.w.ui.run([&] { a.client->setOutboxFolder(clientDir); });
    }
    void TearDown() override
    {
        again.stop();
        ChatPairFixture::TearDown();
    }

    // alice's outbox once every change handed on is written (UI thread's outcomes applied).
    void flushed()
    {
        a.w.ui.run([&] {
            if (Outbox* box = a.client->outbox()) box->flush();
        });
    }
    size_t stored() const
    {
        Outbox box(clientDir + "/outbox-" + std::to_string(alice.id));
        box.load();
        return box.entries().size();
    }
    // A new client of alice on the data folder, reconnecting by itself.
    void startAgain()
    {
        const std::string url = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        again.w.ui.run([&] {
            again.client = std::make_unique<RecordingClient>(again.w.io.loop, again.w.ui, again.w.clock, 3);
            again.client->setOutboxFolder(clientDir);
            again.client->init(alice.id);
            again.client->connect(chatLogin(url, alice.login, alice.token), true);
        });
    }
    // How many messages with the text the service approved in the new client's chat with bob (UI
    // thread).
    size_t approvedCount(const std::string& text) const
    {
        size_t n = 0;
        AChat* c = again.client->findChat(key);
        for (const ZAZ::UI::AMessage* m = c ? c->messages().firstMessage() : nullptr; m; m = m->next)
            n += m->text == text && !m->isPending() ? 1 : 0;
        return n;
    }

    // alice's chat with bob, launched while the service runs; then the service goes down.
    AChat* chatThenOffline()
    {
        AChat* ours = privateChat(a, alice, bob);
        if (!ours) return nullptr;
        key = ours->chatId();
        chat->dropAll();
        server->stop();
        EXPECT_TRUE(a.until([&] { return !a.client->isReady(); }));
        return ours;
    }
    // alice's client quits; the service on the same folder and a new client on the same data
    // folder start, the service recording what it gets.
    void quitAndRestart()
    {
        a.stop();
        const uint64_t aliceId = alice.id;
        chat.reset();
        server.reset();
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir.path));
        for (const auto& d : chat->demoUsers())
            if (d.login == "alice") alice = d;
        ASSERT_EQ(alice.id, aliceId) << "the service kept its users";
        chat->recordPackets(1 << 22);
        startAgain();
    }

    std::string clientDir = dir.path + "/client";
    ZAZ::UserChatID key;
    Session again;
};

} // namespace

TEST_F(OutboxReplay, MessageWrittenOfflineIsSentOnceByTheNextStart)
{
    AChat* ours = chatThenOffline();
    ASSERT_NE(ours, nullptr);
    const std::string text = "written while offline";
    a.w.ui.run([&] { ASSERT_NE(ours->sendMessage(text, nullptr, {}), nullptr); });
    flushed();
    EXPECT_EQ(stored(), 1u) << "kept on disk before the quit";
    quitAndRestart();
    if (HasFatalFailure()) return;

    ASSERT_TRUE(again.until([&] { return approvedCount(text) == 1 && stored() == 0; }))
        << "sent again, acknowledged and gone from the outbox";
    EXPECT_EQ(countFrom(kChatMessage, alice.id, text), 1u) << "the service got it once";
    again.w.ui.run([&] { EXPECT_EQ(approvedCount(text), 1u); });
}

TEST_F(OutboxReplay, EditAndDeleteWhileOfflineAreWhatTheNextStartSends)
{
    AChat* ours = chatThenOffline();
    ASSERT_NE(ours, nullptr);
    a.w.ui.run([&] {
        ZAZ::UI::AMessage* edited = ours->sendMessage("first draft", nullptr, {});
        ZAZ::UI::AMessage* deleted = ours->sendMessage("never meant", nullptr, {});
        ours->sendMessage("kept as written", nullptr, {});
        ours->editMessage(edited, "final words", {});
        ours->deleteMessage(deleted);
    });
    flushed();
    EXPECT_EQ(stored(), 2u);
    quitAndRestart();
    if (HasFatalFailure()) return;

    ASSERT_TRUE(again.until([&] { return approvedCount("kept as written") == 1 && stored() == 0; }));
    again.w.ui.run([&] { EXPECT_EQ(approvedCount("final words"), 1u); });
    EXPECT_EQ(countFrom(kChatMessage, alice.id, "final words"), 1u);
    EXPECT_EQ(countFrom(kChatMessage, alice.id, "first draft"), 0u);
    EXPECT_EQ(countFrom(kChatMessage, alice.id, "never meant"), 0u);
    EXPECT_EQ(countFrom(kChatMessage, alice.id, "kept as written"), 1u);
}

// A full disk while offline: both messages stay pending in memory and say they are not stored,
// the person is counted two unsaved messages; once there is room the next write stores them all
// and the marks go.
TEST_F(OutboxReplay, FullDiskKeepsMessagesPendingAndMarkedNotStored)
{
    AChat* ours = chatThenOffline();
    ASSERT_NE(ours, nullptr);
    Utils::WriteFaults::instance().clear();
    Utils::SafeFile::failWritesUnder(clientDir, ENOSPC);
    ZAZ::UI::AMessage* one = nullptr;
    ZAZ::UI::AMessage* two = nullptr;
    a.w.ui.run([&] {
        one = ours->sendMessage("first on a full disk", nullptr, {});
        two = ours->sendMessage("second on a full disk", nullptr, {});
    });
    ASSERT_TRUE(one && two);
    flushed();
    a.w.ui.run([&] {
        EXPECT_TRUE(one->isPending() && two->isPending());
        EXPECT_NE(one->flags & ZAZ::UI::AMessage::NotStored, 0u);
        EXPECT_NE(two->flags & ZAZ::UI::AMessage::NotStored, 0u);
    });
    EXPECT_EQ(stored(), 0u);
    EXPECT_EQ(Utils::WriteFaults::instance().unsaved(), 2u);

    Utils::SafeFile::failWritesUnder({}, 0);
    a.w.ui.run([&] { ASSERT_NE(ours->sendMessage("third with room", nullptr, {}), nullptr); });
    flushed();
    EXPECT_EQ(stored(), 3u);
    a.w.ui.run([&] {
        EXPECT_EQ(one->flags & ZAZ::UI::AMessage::NotStored, 0u);
        EXPECT_EQ(two->flags & ZAZ::UI::AMessage::NotStored, 0u);
    });
    EXPECT_EQ(Utils::WriteFaults::instance().unsaved(), 0u);
}

// Room freed after a full disk stores what is pending without a new message: the outbox is written
// again on a timer, still failing while the disk is full, so a quit then loses nothing and the
// next start sends both.
TEST_F(OutboxReplay, FreedRoomStoresPendingMessagesWithoutANewOne)
{
    AChat* ours = chatThenOffline();
    ASSERT_NE(ours, nullptr);
    Utils::WriteFaults::instance().clear();
    Utils::SafeFile::failWritesUnder(clientDir, ENOSPC);
    ZAZ::UI::AMessage* one = nullptr;
    a.w.ui.run([&] {
        one = ours->sendMessage("first on a full disk", nullptr, {});
        ours->sendMessage("second on a full disk", nullptr, {});
    });
    ASSERT_NE(one, nullptr);
    const uint32_t retryMs = a.client->delays.outboxRetryMs;
    a.w.advance(retryMs);
    flushed();
    EXPECT_EQ(stored(), 0u);
    EXPECT_EQ(Utils::WriteFaults::instance().unsaved(), 2u);

    Utils::SafeFile::failWritesUnder({}, 0);
    a.w.advance(retryMs);
    flushed();
    EXPECT_EQ(stored(), 2u);
    EXPECT_EQ(Utils::WriteFaults::instance().unsaved(), 0u);
    a.w.ui.run([&] { EXPECT_EQ(one->flags & ZAZ::UI::AMessage::NotStored, 0u); });

    quitAndRestart();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(again.until([&] {
        return approvedCount("first on a full disk") == 1 && approvedCount("second on a full disk") == 1;
    }));
}

// Sent and acknowledged, a message reaches the outbox's file and leaves it again, and the file is
// written and synced only on a thread other than the UI thread; the quit waits for the last write.
TEST_F(OutboxReplay, TheFileIsNeverWrittenOnTheUIThread)
{
    std::mutex mutex;
    std::vector<std::thread::id> syncs;
    std::thread::id ui;
    a.w.ui.run([&] { ui = std::this_thread::get_id(); });
    Utils::SafeFile::setSyncHook([&](const std::string& target) {
        if (target.rfind(clientDir, 0) != 0) return;
        std::lock_guard<std::mutex> lock(mutex);
        syncs.push_back(std::this_thread::get_id());
    });
    AChat* ours = privateChat(a, alice, bob);
    ASSERT_NE(ours, nullptr);
    const std::string text = "sent while online";
    a.w.ui.run([&] { ASSERT_NE(ours->sendMessage(text, nullptr, {}), nullptr); });
    ASSERT_TRUE(a.until([&] {
        bool acknowledged = false;
        for (const ZAZ::UI::AMessage* m = ours->messages().firstMessage(); m; m = m->next)
            acknowledged = acknowledged || (m->text == text && !m->isPending());
        return acknowledged;
    }));
    a.stop();
    Utils::SafeFile::setSyncHook({});
    EXPECT_EQ(stored(), 0u) << "acknowledged, gone from the file by the quit";
    std::lock_guard<std::mutex> lock(mutex);
    // The add and the removal: each synced, or both in one write when the answer came first.
    EXPECT_GE(syncs.size(), 1u);
    for (const std::thread::id& id : syncs) EXPECT_NE(id, ui);
}
