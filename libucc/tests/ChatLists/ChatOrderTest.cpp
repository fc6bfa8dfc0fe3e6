// Chats lists: the order (pinned, then drafts, then by last activity), finding and creating chats,
// recent-chat paging and the delayed release of dropped chats.
#include "ClientSupport/ChatModelFixture.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AConfChatsList.h"
#include "ZAZ/UI/Chats/ChatCreateInfo.h"
#include "ZAZ/UI/Chats/SendNotificationAction.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <type_traits>

using namespace ClientTest;
using ZAZ::ChatID;
using ZAZ::UserChatID;
using ZAZ::UI::AChat;

namespace {

// Drives one chats list and its chats through the model fixture and checks the linked order that
// the list keeps. Adding a chat, a touch, a pin, a draft flag, a drop or a start reply changes
// that order, which the tests read through order(), position() and the orderNext links. Chat calls
// run inside w.ui.run. Some effects are only posted, such as the re-sort after a pin, so those
// tests call w.settle() and look again in a new run. Release of a dropped chat waits on the clock,
// which w.advance moves by hand, and list->alive shows how many chat objects remain.
class ChatOrder : public ChatModelFixture {};

// One chat of a table row. The pin goes into the chat info before the chat is added, while the
// draft is set on the chat that is already placed, so a draft row also tests a move.
struct Entry {
    uint64_t id;
    uint64_t activity;
    bool pinned;
    bool draft;
};

} // namespace

// Every list makes its chats through its owner's factory: the C interface's chat subclasses.
TEST(ChatListFactory, ListsLeaveTheChatFactoryToTheirSubclass)
{
    // The trait is true as long as one pure virtual function is left, so giving a base list a body
    // for its last one would fail here.
    EXPECT_TRUE(std::is_abstract_v<ZAZ::UI::BaseChatsList>);
    EXPECT_TRUE(std::is_abstract_v<ZAZ::UI::AChatsList>);
    EXPECT_TRUE(std::is_abstract_v<ZAZ::UI::AConfChatsList>);
}

TEST_F(ChatOrder, PinnedThenDraftThenNewestActivity)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries; // in adding order
        // The expected ids from head to tail.
        std::vector<uint64_t> order;
    };
    // In each row the activity times alone would give another order, except in the first. In
    // "pinned before draft" chat 2 leads with the oldest time, 50, because it is pinned, and the
    // draft chat 1 at 100 still beats chat 3 at 300, which gives 2, 1, 3.
    const std::vector<Case> cases = {
        {"activity, newest first", {{1, 100, false, false}, {2, 300, false, false}, {3, 200, false, false}}, {2, 3, 1}},
        {"pinned before newer", {{1, 300, false, false}, {2, 100, true, false}, {3, 200, false, false}}, {2, 1, 3}},
        {"draft before newer", {{1, 300, false, false}, {2, 100, false, true}, {3, 200, false, false}}, {2, 1, 3}},
        {"pinned before draft", {{1, 100, false, true}, {2, 50, true, false}, {3, 300, false, false}}, {2, 1, 3}},
        {"pinned ones by activity", {{1, 100, true, false}, {2, 200, true, false}, {3, 300, false, false}}, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        w.ui.run([&] {
            for (const Entry& e : c.entries) {
                auto info = groupInfo(e.id, e.activity);
                // Bit 0 is the pin. It has to be in the info before addChat, so that the chat is
                // placed among the pinned ones at once.
                if (e.pinned) info->appFlags |= 1;
                AChat* chat = list->addChat(info.get());
                // The flag sits on the chat, so the chat must exist first. In "draft before newer"
                // chat 2 enters behind chat 1, jumps ahead of it here, and chat 3 then lands
                // behind both.
                if (e.draft) chat->setDraftFlag(true);
            }
            EXPECT_EQ(list->order(), c.order) << c.name;
            int32_t pos = 0;
            // Positions must run 0, 1, 2 along the links. A move that relinks a chat without
            // renumbering its neighbours would pass the order check above and fail here.
            for (AChat* chat = list->head(); chat; chat = chat->orderNext) EXPECT_EQ(chat->position(), pos++) << c.name;
            // The rows share one list and reuse the ids, so each row has to empty it. The version
            // is the largest 64-bit value because a drop older than the chat's last activity is
            // refused.
            for (const Entry& e : c.entries)
                list->onDropEvent(UserChatID(ChatID(0x1000000000000000ull, e.id), kOwn), ~0ull);
            EXPECT_EQ(list->head(), nullptr);
        });
    }
}

TEST_F(ChatOrder, TiesKeepTheirOrderWhenReplaced)
{
    w.ui.run([&] {
        AChat* a = addGroup(1, 100);
        addGroup(2, 100);
        addGroup(3, 100);
        // The order is captured and not spelled out: the test asks that chats with equal times
        // stay put, not which of them comes first.
        const auto before = list->order();
        list->touchChat(a, 100); // not newer: nothing moves
        list->reposition(a);
        EXPECT_EQ(list->order(), before);
        // Clearing a draft flag that was not set must not move the chat among its equals either.
        a->setDraftFlag(false);
        EXPECT_EQ(list->order(), before);
    });
}

// A chat's touch is its chat info's: logged either way, and a newer time ends a removal under way.
TEST_F(ChatOrder, ATouchOfTheChatIsItsInfosTouch)
{
    TestSupport::LogCapture log;
    // The chat as the log writes it: both halves of the id in hex, then the own user id in decimal
    // after the @.
    const std::string chat = "G:1000000000000000:1@" + std::to_string(kOwn);
    w.ui.run([&] {
        AChat* a = addGroup(1, 100);
        a->chatInfo()->markRemoved();
        // Drops what adding and marking the chat may have logged, so that the checks below see
        // only the touches.
        log.clear();
        list->touchChat(a, 100);
        EXPECT_TRUE(log.has("ZAZ::UI ignore LA to 100 for chat " + chat + ", have 100")) << log.lines();
        EXPECT_TRUE(a->chatInfo()->hasFlag(ZAZ::UI::AChatInfo::MarkRemoved)) << "an equal time is ignored";
        list->touchChat(a, 150);
        EXPECT_TRUE(log.has("ZAZ::UI update LA to 150 for chat " + chat)) << log.lines();
        EXPECT_TRUE(log.has("ZAZ::UI cancel removed flag for chat " + chat + " by touch")) << log.lines();
        EXPECT_FALSE(a->chatInfo()->hasFlag(ZAZ::UI::AChatInfo::MarkRemoved));
        EXPECT_EQ(a->chatInfo()->activityTime, 150u);
    });
}

TEST_F(ChatOrder, NewerActivityPinAndDraftMoveAChatUp)
{
    w.ui.run([&] {
        addGroup(1, 300);
        AChat* b = addGroup(2, 200);
        AChat* c = addGroup(3, 100);
        // 400 passes both 300 and 200, so chat 3 goes to the head while chats 1 and 2 keep their
        // order.
        list->touchChat(c, 400);
        EXPECT_EQ(list->order(), (std::vector<uint64_t>{3, 1, 2}));
        // Chat 2 has the oldest time of the three, 200, but a draft ranks before any activity
        // time, even the 400 of chat 3.
        b->setDraftFlag(true);
        EXPECT_EQ(list->order(), (std::vector<uint64_t>{2, 3, 1}));
        // pin returns whether the pin bit changed. Chat 2 is not pinned, so unpinning it changes
        // nothing and gives false.
        EXPECT_TRUE(b->pin(false, true) == false) << "the unchanged bit";
    });
    w.ui.run([&] {
        // The order is 2, 3, 1 by now, so the tail is chat 1.
        AChat* last = list->tail();
        EXPECT_TRUE(last->pin(true, true));
    });
    w.settle(); // the re-sort runs after the pin
    // One chat of each rank: chat 1 is pinned, chat 2 has a draft, and chat 3 has only its
    // activity of 400.
    w.ui.run([&] { EXPECT_EQ(list->order(), (std::vector<uint64_t>{1, 2, 3})); });
}

TEST_F(ChatOrder, ZeroIdGivesTheSelfChatAndOnDemandStaysOutOfTheOrder)
{
    w.ui.run([&] {
        // The default ChatID is the zero id, which the list turns into the id of the own user's
        // self chat.
        AChat* self = list->needChat(UserChatID(ChatID(), kOwn), false);
        ASSERT_NE(self, nullptr);
        EXPECT_EQ(self->chatId().chatId, ChatID::selfChat(kOwn));
        EXPECT_EQ(self->chatInfo()->chatKind(), 0u) << "the self chat asked for by the zero id has type 0";
        // The lookup has to use the resolved id. Searching for the zero id itself would miss the
        // self chat and make a second one.
        EXPECT_EQ(list->needChat(UserChatID(ChatID(), kOwn), false), self);
        // With the last argument true the chat is made on demand: it exists in the list but has
        // position -1, which means outside the order.
        AChat* hidden = list->needChat(UserChatID(ChatID(0x1000000000000000ull, 9), kOwn), true);
        EXPECT_EQ(hidden->position(), -1);
        EXPECT_EQ(hidden->chatInfo()->chatKind(), 2u) << "a named chat takes its type from the kind bits";
        EXPECT_EQ(list->order(), (std::vector<uint64_t>{self->chatId().chatId.second}));
        // This info carries the same id as the hidden chat, so adding it brings that id into the
        // order beside the self chat.
        auto shown = groupInfo(9, 50);
        list->addChat(shown.get());
        EXPECT_EQ(list->order().size(), 2u) << "the chat info without the on-demand bit places it";
    });
}

TEST_F(ChatOrder, ChatIdTextIsLoggedAsResolvedBeforeTheChatIsMade)
{
    TestSupport::LogCapture log;
    w.ui.run([&] {
        // 32 zero digits are the text of the zero id, so this reaches the self chat by the text
        // path. The true asks for an on-demand chat, which produces the "don't place" line
        // searched for below.
        AChat* self = list->chatWithId(std::string(32, '0'), true);
        ASSERT_NE(self, nullptr);
        EXPECT_EQ(self->chatId().chatId, ChatID::selfChat(kOwn));
        EXPECT_EQ(self->chatInfo()->chatKind(), 0u);
        EXPECT_EQ(list->chatWithId(std::string(32, '0'), true), self);
    });
    const auto texts = log.texts();
    // Gives the index of the first log text that holds the part, or texts.size() when there is
    // none, so a missing line counts as later than all others.
    auto first = [&texts](const std::string& part) {
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].find(part) != std::string::npos) return i;
        return texts.size();
    };
    const size_t zero = first("ZAZ::UI requested zero chat, return self chat instead");
    const size_t logged = first("Chat ID: ");
    const size_t made = first("ZAZ::UI: don't place ondemand chat ");
    // These two bounds come first because texts[logged] is read below. The zero line needs no
    // bound of its own: being less than logged already proves it was found.
    ASSERT_LT(made, texts.size());
    ASSERT_LT(logged, texts.size());
    EXPECT_LT(zero, logged);
    EXPECT_LT(logged, made) << "the id is logged, then the chat is looked up and made";
    // Both halves of the self chat's id are the own user id, printed in upper-case hex: a user id
    // of 10 gives ":A:A from [". The casts match %llX, as uint64_t may be a plain unsigned long.
    char selfId[64];
    std::snprintf(selfId, sizeof selfId, ":%llX:%llX from [", static_cast<unsigned long long>(kOwn),
                  static_cast<unsigned long long>(kOwn));
    EXPECT_NE(texts[logged].find(selfId), std::string::npos) << texts[logged];
    EXPECT_EQ(log.countContaining("requested zero chat"), 2u) << "once for each call";
}

TEST_F(ChatOrder, NewPrivateChatGoesBelowThePinnedOnes)
{
    w.ui.run([&] {
        auto pinned = groupInfo(1, 100);
        pinned->appFlags |= 1;
        list->addChat(pinned.get());
        addGroup(2, 900);
        AChat* priv = list->privateChat(77);
        EXPECT_EQ(priv->chatId(), UserChatID(ChatID::privateChat(kOwn, 77), kOwn));
        EXPECT_EQ(priv->peerUID(), 77u);
        // Position 1 lies between the two groups: behind the pinned chat with activity 100 and
        // ahead of the unpinned one with 900. A new chat therefore leads the unpinned part,
        // however recent the others are.
        EXPECT_EQ(priv->position(), 1);
        EXPECT_EQ(list->privateChat(77), priv);
        EXPECT_TRUE(priv->hasFlag(AChat::LocalCreated));
    });
}

TEST_F(ChatOrder, RecentPagingAndShortPage)
{
    w.ui.run([&] {
        // A request for zero chats starts nothing, so it must not leave the list in the loading
        // state.
        list->loadRecent(0);
        EXPECT_FALSE(list->isLoading());
        list->loadRecent(20); // the owner is not ready: kept for later
        EXPECT_TRUE(list->isLoading());
        ZAZ::ProgressStatus page;
        page.code = ZAZ::ProgressStatus::Ok;
        // 12 chats for a request of 20 is a short page, which tells the list that no older chats
        // follow and sets allLoaded.
        page.value = 12;
        page.timeStamp = 0x0000000500000001ull;
        list->onRecentResult(page);
        EXPECT_FALSE(list->isLoading());
        EXPECT_TRUE(list->allLoaded());
        list->loadRecent(20);
        ZAZ::ProgressStatus failed;
        failed.code = ZAZ::ProgressStatus::Failed;
        list->onRecentResult(failed);
        EXPECT_FALSE(list->isLoading()) << "a failure accepts the next load";
    });
}

TEST_F(ChatOrder, DropEventAcceptsOnlyCurrentVersionsAndReleasesLater)
{
    w.ui.run([&] {
        addGroup(1, 500);
        addGroup(2, 600);
        const UserChatID key(ChatID(0x1000000000000000ull, 1), kOwn);
        // The version must reach the chat's last activity: 499 is refused against 500, and 500
        // itself is accepted below.
        list->onDropEvent(key, 499);
        EXPECT_NE(list->findChat(key), nullptr) << "older than the last activity";
        list->onDropEvent(key, 500);
        EXPECT_EQ(list->findChat(key), nullptr);
        EXPECT_EQ(list->order(), (std::vector<uint64_t>{2}));
        EXPECT_EQ(list->head()->position(), 0);
        // A drop for an id the list does not hold must pass without effect.
        list->onDropEvent(UserChatID(ChatID(0x1000000000000000ull, 42), kOwn), 1);
    });
    w.settle();
    // Two objects for one chat in the order: the dropped one has left the list but is not yet
    // released.
    w.ui.run([&] { EXPECT_EQ(list->alive.load(), 2) << "still readable"; });
    // 2000 ms is still short of the delay. The 500 ms that follow complete the 2500.
    w.advance(2000);
    w.ui.run([&] { EXPECT_EQ(list->alive.load(), 2); });
    w.advance(500);
    w.ui.run([&] { EXPECT_EQ(list->alive.load(), 1) << "released 2500 ms after the drop"; });
}

TEST_F(ChatOrder, DropNeedsTheRemovingFlag)
{
    w.ui.run([&] {
        auto* chat = addGroup(1, 500);
        // Nothing has marked this chat as being removed, so dropChat must leave it in the order
        // and raise no event.
        list->dropChat(chat);
        EXPECT_EQ(list->order().size(), 1u);
        EXPECT_TRUE(chat->events.empty());
    });
}

TEST_F(ChatOrder, AGroupWaitsUnderItsUUIDUntilTheServerStartsIt)
{
    w.ui.run([&] {
        ZAZ::UI::ChatCreateInfo record;
        record.memberIds = {20, 30};
        record.title = "team";
        // The cast relies on the fixture's list making its chats as RecordingChat.
        auto* chat = static_cast<RecordingChat*>(list->startGroupChat(record));
        ASSERT_NE(chat, nullptr);
        EXPECT_TRUE(chat->chatId().chatId.isZero());
        // Copied, because the UUID is looked up again after the start. Until the server names an
        // id, it is the key the chat is found by.
        const std::string uuid = chat->chatInfo()->data.uuid;
        ASSERT_FALSE(uuid.empty());
        EXPECT_EQ(list->findByUUID(uuid), chat);
        EXPECT_EQ(chat->position(), 0);
        // The own user is not in the record's member list, so startGroupChat has to add it.
        EXPECT_TRUE(chat->isMember(20) && chat->isMember(kOwn));
        chat->queueAction(new ZAZ::UI::SendNotificationAction(chat, "x", false));
        EXPECT_NE(chat->firstAction(), nullptr) << "kept until the chat has its server id";
        EXPECT_FALSE(chat->isOpen());

        ZAZ::ProgressStatus started;
        started.code = ZAZ::ProgressStatus::Ok;
        started.objectId = ChatID(0x1000000000000000ull, 0x77);
        // The start reply, delivered by hand, moves the chat from its UUID to the server's id:
        // from here on only the id finds it.
        chat->onStartResult(started);
        const UserChatID key(started.objectId, kOwn);
        EXPECT_EQ(chat->chatId(), key);
        EXPECT_EQ(list->findChat(key), chat);
        EXPECT_EQ(list->findByUUID(uuid), nullptr);
        EXPECT_EQ(chat->events, (std::vector<std::string>{"started"}));
    });
}

// The service's chat info of a new group may come before the start reply and make a chat of its own
// for the id: the started chat takes its place (and its info), the other one leaves the order and is
// released as a dropped chat is.
TEST_F(ChatOrder, StartedGroupReplacesTheChatItsInfoMadeBeforeTheStartReply)
{
    const UserChatID key(ChatID(0x1000000000000000ull, 0x77), kOwn);
    // Kept beyond the list's own use, so that the position and events of the replaced chat can
    // still be read.
    AChat::Ptr early;
    RecordingChat* chat = nullptr;
    w.ui.run([&] {
        addGroup(1, 100);
        ZAZ::UI::ChatCreateInfo record;
        record.memberIds = {20};
        record.title = "team";
        chat = static_cast<RecordingChat*>(list->startGroupChat(record));
        ASSERT_NE(chat, nullptr);
        // The info has the id 0x77 that the start reply will name later, but nothing that ties it
        // to the waiting chat. The list therefore holds two chats for one group until
        // onStartResult joins them.
        auto info = groupInfo(0x77, 50, {20, kOwn});
        info->data.title = "team of the service";
        early.reset(list->addChat(info.get()));
        ASSERT_NE(early.get(), chat) << "no UUID in the info: a chat of its own";

        ZAZ::ProgressStatus started;
        started.code = ZAZ::ProgressStatus::Ok;
        started.objectId = key.chatId;
        chat->onStartResult(started);
        EXPECT_EQ(list->findChat(key), chat);
        EXPECT_EQ(list->size(), 2u);
        // The started chat stays ahead of chat 1 with its 100, although the info it takes over
        // names an activity of only 50.
        EXPECT_EQ(list->order(), (std::vector<uint64_t>{0x77, 1})) << "one entry for the id";
        EXPECT_EQ(early->position(), -1);
        EXPECT_EQ(static_cast<RecordingChat*>(early.get())->events, std::vector<std::string>{"dropped"});
        EXPECT_EQ(chat->title(), "team of the service") << "the service's info is taken";
        if (early->position() != -1) early.detach(); // still linked: kept alive so the order stays walkable
        // Let go before the counts below. A reference held here would keep the chat alive past the
        // delay and hide whether the list released it.
        early = nullptr;
    });
    w.settle();
    // Group 1, the started group and the chat that gave way.
    w.ui.run([&] { EXPECT_EQ(list->alive.load(), 3) << "still readable"; });
    w.advance(2500);
    w.ui.run([&] { EXPECT_EQ(list->alive.load(), 2) << "released 2500 ms after it gave way"; });
}

TEST_F(ChatOrder, RemovingUnpinsFirstAndANewerActivityCancelsIt)
{
    AChat* chat = nullptr;
    w.ui.run([&] {
        auto info = groupInfo(1, 100);
        info->appFlags |= 1;
        chat = list->addChat(info.get());
        addGroup(2, 200);
        EXPECT_EQ(list->order(), (std::vector<uint64_t>{1, 2}));
        // The pin is cleared and the flag set within the call, while the new order shows only
        // after the posted re-sort has run.
        chat->remove();
        EXPECT_FALSE(chat->isPinned());
        EXPECT_TRUE(chat->hasFlag(AChat::Removing));
    });
    w.settle();
    w.ui.run([&] {
        EXPECT_EQ(list->order(), (std::vector<uint64_t>{2, 1})) << "re-sorted after the unpin";
        list->touchChat(chat, 100);
        EXPECT_TRUE(chat->hasFlag(AChat::Removing)) << "not newer";
        // 300 is newer than the chat's 100, which ends the removal, and also newer than chat 2's
        // 200, so chat 1 returns to the head without its pin.
        list->touchChat(chat, 300);
        EXPECT_FALSE(chat->hasFlag(AChat::Removing));
        EXPECT_EQ(list->order(), (std::vector<uint64_t>{1, 2}));
    });
}

namespace {

class AssistantChat : public ChatModelFixture {
protected:
    // GoogleTest constructs the fixture before it runs SetUp and the test body, so the flag is
    // already there for both.
    AssistantChat() { netFlags = ZAZ::UI::NetClient::kAssistantChat; }
};

} // namespace

TEST_F(AssistantChat, PrivateChatWithUserZeroIsTheUnplacedAssistant)
{
    w.ui.run([&] {
        // An ordinary chat, so that the order has something to show while the assistant stays out
        // of it.
        addGroup(1, 100);
        AChat* assistant = list->assistantChat();
        ASSERT_NE(assistant, nullptr);
        EXPECT_EQ(assistant->peerUID(), 0u);
        EXPECT_EQ(list->assistantChat(), assistant);        // made once
        EXPECT_EQ(list->order(), std::vector<uint64_t>{1}); // not in the order
        // Even a direct request to place the chat again must not link it into the order.
        list->reposition(assistant);
        EXPECT_EQ(list->order(), std::vector<uint64_t>{1});
        // User id 0 leads to the assistant by this way too and does not make a second chat.
        EXPECT_EQ(list->privateChat(0), assistant);
    });
}

TEST_F(ChatOrder, NoAssistantChatWithoutTheFlag)
{
    // Without the flag the result is null, so callers have to check it.
    w.ui.run([&] { EXPECT_EQ(list->assistantChat(), nullptr); });
}
