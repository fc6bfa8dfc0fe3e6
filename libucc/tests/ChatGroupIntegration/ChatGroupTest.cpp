// A group chat started by alice with bob against the local service over TLS: it is known by its
// UUID until the service gives its id, then runs the actions queued meanwhile; kicking and leaving
// reach the service; a rename reaches bob's copy; a history shared with bob makes his copy reload;
// bob's mute goes out as a chat configuration and his removal of the chat drops it from his list,
// released 2500 ms later; bob's call invite starts alice's call, her join goes out as a call state,
// and only a transfer from her other device makes her leave.
#include "ChatPairSupport/ChatPairFixture.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/ChatCreateInfo.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "UCP/Key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace ClientTest;
using ZAZ::UI::AChat;

namespace {

class ChatGroup : public ChatPairFixture {
protected:
    ZAZ::UI::AChatsList* listOf(Session& s) { return s.client->mainPersona()->chatsList(); }

    // Index of the first packet of that type from alice in the service's record; -1 if none.
    int firstFromAlice(uint32_t type) const
    {
        int i = 0;
        for (auto& r : chat->received()) {
            if (r.userId == alice.id && r.type == type) return i;
            ++i;
        }
        return -1;
    }
    bool actionsDone(AChat* c)
    {
        return a.until([&] { return c->firstAction() == nullptr; });
    }

    // A group "Plans" alice started with bob, known to both under its id; queued runs on the new
    // chat right after the start, before the service gave the id.
    void startGroup(const std::function<void(AChat*)>& queued = {})
    {
        a.w.ui.run([&] {
            ZAZ::UI::ChatCreateInfo info;
            info.memberIds = {bob.id};
            info.title = "Plans";
            group = listOf(a)->startGroupChat(info);
            if (group && queued) queued(group);
        });
        ASSERT_NE(group, nullptr);
        ASSERT_TRUE(a.until([&] { return !group->chatId().chatId.isZero(); }));
        bobsKey = ZAZ::UserChatID(group->chatId().chatId, bob.id);
        ASSERT_TRUE(b.until([&] { return (bobs = listOf(b)->findChat(bobsKey)) != nullptr; }));
    }
    // The quantities (entry 21) of the history page requests (kind 1) bob sent.
    std::vector<uint32_t> bobsPageRequests() const
    {
        std::vector<uint32_t> out;
        for (auto& r : receivedFrom(UCP::PKT::HistoryRequest::kType, bob.id)) {
            const auto* p = reinterpret_cast<const uint8_t*>(r.bytes.data());
            if (r.bytes.size() < UCP::PKT::HistoryRequest::kMinLength || p[16] != 1) continue;
            const uint32_t fixed = 16 + UCP::PKT::HistoryRequest::kFixedSize;
            for (UCP::PKT::KVCursor cur(p + fixed, static_cast<uint32_t>(r.bytes.size() - fixed)); cur.hasEntry();
                 cur.next())
                if (cur.id() == UCP::Key::Quantity) out.push_back(cur.getU32());
        }
        return out;
    }

    AChat* group = nullptr;
    AChat* bobs = nullptr;
    ZAZ::UserChatID bobsKey;
};

} // namespace

TEST_F(ChatGroup, StartedGroupGetsItsIdThenRunsTheQueuedActions)
{
    AChat* c = nullptr;
    std::string uuid;
    a.w.ui.run([&] {
        ZAZ::UI::ChatCreateInfo info;
        info.memberIds = {bob.id};
        info.title = "Plans";
        c = listOf(a)->startGroupChat(info);
        ASSERT_NE(c, nullptr);
        uuid = c->chatInfo()->data.uuid;
        EXPECT_FALSE(uuid.empty());
        EXPECT_EQ(listOf(a)->findByUUID(uuid), c);
        c->editChatProfile("Plans for May", std::string());
    });
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(a.until([&] { return !c->chatId().chatId.isZero(); })) << "no id from the service";
    ASSERT_TRUE(actionsDone(c));
    EXPECT_EQ(countFrom(UCP::PKT::RoomLaunch::kType, alice.id), 1u);
    EXPECT_EQ(countFrom(UCP::PKT::RoomUpdate::kType, alice.id, "Plans for May"), 1u);
    EXPECT_LT(firstFromAlice(UCP::PKT::RoomLaunch::kType), firstFromAlice(UCP::PKT::RoomUpdate::kType))
        << "the rename waits for the start";
    const ZAZ::UserChatID key = c->chatId();
    a.w.ui.run([&] {
        EXPECT_EQ(listOf(a)->findChat(key), c);
        EXPECT_EQ(c->title(), "Plans for May");
        EXPECT_TRUE(c->isMember(bob.id));
    });

    const ZAZ::UserChatID bobsKey(key.chatId, bob.id);
    EXPECT_TRUE(b.until([&] { return listOf(b)->findChat(bobsKey) != nullptr; }))
        << "bob's list holds the group under its id";

    a.w.ui.run([&] { c->kickMember(bob.id); });
    ASSERT_TRUE(actionsDone(c));
    EXPECT_EQ(countFrom(UCP::PKT::RoomKick::kType, alice.id), 1u);

    a.w.ui.run([&] { c->leave(); });
    ASSERT_TRUE(actionsDone(c));
    EXPECT_EQ(countFrom(UCP::PKT::RoomLeave::kType, alice.id), 1u);
}

TEST_F(ChatGroup, RenameReachesTheMembersCopy)
{
    ASSERT_NO_FATAL_FAILURE(startGroup());
    a.w.ui.run([&] { group->editChatProfile("Plans for May", std::string()); });
    ASSERT_TRUE(actionsDone(group));
    EXPECT_TRUE(b.until([&] { return listOf(b)->findChat(bobsKey)->title() == "Plans for May"; }));
}

// bob's client may still resolve the new group when the rename arrives: the rename is applied once
// his chat info is resolved.
TEST_F(ChatGroup, RenameQueuedBeforeTheStartReachesBob)
{
    ASSERT_NO_FATAL_FAILURE(startGroup([](AChat* c) { c->editChatProfile("Plans for May", std::string()); }));
    ASSERT_TRUE(actionsDone(group));
    EXPECT_TRUE(b.until([&] {
        AChat* g = listOf(b)->findChat(bobsKey);
        return g && g->title() == "Plans for May";
    }));
}

TEST_F(ChatGroup, HistorySharedWithBobReloadsHisCopyByFiftyMoreThanHeHolds)
{
    ASSERT_NO_FATAL_FAILURE(startGroup());
    a.w.ui.run([&] {
        group->sendMessage("one", nullptr, {});
        group->sendMessage("two", nullptr, {});
    });
    ASSERT_TRUE(b.until([&] { return texts(*bobs) == std::vector<std::string>{"one", "two"}; }));
    chat->clearReceived();
    a.w.ui.run([&] { group->shareHistory(bob.id); });
    ASSERT_TRUE(actionsDone(group));
    ASSERT_TRUE(b.until([&] { return bobsPageRequests().size() == 1; })) << "bob's copy reloads";
    EXPECT_EQ(bobsPageRequests(), std::vector<uint32_t>{2 + 50});
    b.w.ui.run([&] {
        const ZAZ::UI::AMessage* shared = nullptr;
        for (const ZAZ::UI::AMessage* m = bobs->messages().firstMessage(); m; m = m->next)
            if (m->type == ZAZ::UI::AMessage::HistoryShared) shared = m;
        ASSERT_NE(shared, nullptr) << "the share shows in bob's history";
    });
}

TEST_F(ChatGroup, MutedThenRemovedByBobLeavesHisListAndIsReleased2500msLater)
{
    constexpr uint32_t kChatConfig = 30;
    ASSERT_NO_FATAL_FAILURE(startGroup());
    b.w.ui.run([&] { bobs->setMuted(true, false); });
    ASSERT_TRUE(b.until([&] { return bobs->isOpen() && bobs->firstAction() == nullptr; }));
    ASSERT_TRUE(chat->waitReceived(kChatConfig, 1, kWait));
    const auto config = receivedFrom(kChatConfig, bob.id);
    ASSERT_EQ(config.size(), 1u);
    ASSERT_GE(config[0].bytes.size(), 48u);
    uint32_t mode = 0;
    std::memcpy(&mode, config[0].bytes.data() + 40, 4);
    EXPECT_EQ(mode & 3, 1u) << "muted";
    b.w.ui.run([&] { EXPECT_TRUE(bobs->isMuted()); });

    AChat::Ptr kept(bobs);
    b.w.ui.run([&] { bobs->remove(); });
    ASSERT_TRUE(b.until([&] { return listOf(b)->findChat(bobsKey) == nullptr; })) << "the drop event takes it out";
    b.w.settle();
    // until() moves the virtual clock while it waits: the release counts from when it was armed.
    uint64_t armedAt = 0;
    for (const auto& [at, ms] : b.w.clock->arms())
        if (ms == ZAZ::UI::BaseChatsList::kDropReleaseMs) armedAt = at;
    const uint64_t gone = b.w.clock->nowMs() - armedAt;
    ASSERT_LT(gone, 2499u);
    int32_t held = 0;
    b.w.ui.run([&] { held = kept->refCount(); });
    b.w.advance(2499 - gone, 2499 - gone);
    b.w.ui.run([&] { EXPECT_EQ(kept->refCount(), held) << "still held before 2500 ms"; });
    b.w.advance(1, 1);
    b.w.ui.run([&] { EXPECT_EQ(kept->refCount(), held - 1) << "released at 2500 ms"; });
    b.w.ui.run([&] { kept = nullptr; });
}

namespace {

// The group with a second session of alice (her other device).
class ChatGroupCall : public ChatGroup {
protected:
    void TearDown() override
    {
        a2.stop();
        ChatGroup::TearDown();
    }
    // Notices sent by the session of alice on that connection whose text holds the piece.
    size_t noticesFrom(uint64_t connection, const std::string& piece) const
    {
        size_t n = 0;
        for (auto& r : receivedFrom(kNotify, alice.id))
            n += r.connection == connection && r.bytes.find(piece) != std::string::npos ? 1 : 0;
        return n;
    }
    // The logged lines about calls and transfers, for a failure's message.
    std::string callLines() const
    {
        std::string out;
        size_t dropped = 0;
        for (const std::string& text : log.texts()) {
            if (text.find("ui is NULL") != std::string::npos) {
                ++dropped;
                continue;
            }
            out += text + '\n';
        }
        return out + std::to_string(dropped) + " calls dropped without a manager\n";
    }
    int32_t callState(Session& s, AChat* c)
    {
        int32_t state = -1;
        s.w.ui.run([&] { state = c->call() ? c->call()->callState : -1; });
        return state;
    }

    Session a2;
};

} // namespace

TEST_F(ChatGroupCall, InviteStartsTheCallJoinedGoesOutAndOnlyTheOtherDeviceTransfersItAway)
{
    using ZAZ::ConfInvite;
    connect(a2, alice);
    ASSERT_NO_FATAL_FAILURE(startGroup());
    AChat* other = nullptr;
    const ZAZ::UserChatID key = group->chatId();
    ASSERT_TRUE(a2.until([&] { return (other = listOf(a2)->findChat(key)) != nullptr; }));

    b.w.ui.run([&] { ASSERT_NE(bobs->startCall(nullptr), nullptr); });
    ASSERT_TRUE(a.until([&] { return group->call() != nullptr; })) << "bob's invite starts alice's call";
    ASSERT_TRUE(a2.until([&] { return other->call() != nullptr; }));
    // Bob's chat holds the call once the service accepted its start, and the service named it.
    ASSERT_TRUE(b.until([&] { return bobs->call() != nullptr && bobs->call()->isActive(); })) << callLines();
    uint64_t bobsCall = 0, alicesCall = 0;
    b.w.ui.run([&] { bobsCall = bobs->call()->inviteCallId(); });
    a.w.ui.run([&] { alicesCall = group->call()->inviteId(); });
    EXPECT_NE(bobsCall, 0u);
    EXPECT_EQ(alicesCall, bobsCall) << "the invite id is the call the start named";

    chat->clearReceived();
    a.w.ui.run([&] { group->setCallState(ConfInvite::Joined); });
    ASSERT_TRUE(chat->waitReceived(kNotify, 1, kWait));
    const auto joined = receivedFrom(kNotify, alice.id);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_NE(joined[0].bytes.find("\"type\":\"call_state\""), std::string::npos);
    EXPECT_NE(joined[0].bytes.find("\"state\":\"JOINED\""), std::string::npos);
    const uint64_t alicesConnection = joined[0].connection;

    // A transfer from bob is ignored.
    const size_t ignored = log.countContaining("from another user");
    b.w.ui.run([&] { bobs->transferCall(); });
    ASSERT_TRUE(a.until([&] { return log.countContaining("from another user") > ignored; })) << callLines();
    EXPECT_EQ(callState(a, group), static_cast<int32_t>(ConfInvite::Joined)) << "bob cannot move alice's call";
    EXPECT_EQ(noticesFrom(alicesConnection, "LEAVE"), 0u);

    // A transfer from alice's other device makes this one leave.
    a2.w.ui.run([&] { other->transferCall(); });
    ASSERT_TRUE(a.until([&] { return noticesFrom(alicesConnection, "\"state\":\"LEAVE\"") == 1; }))
        << "alice's first device leaves";
    // Every side joined the running call: nobody started it again.
    EXPECT_EQ(log.countContaining("posted (sync mode)"), 0u) << callLines();
}
