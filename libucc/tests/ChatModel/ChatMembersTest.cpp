// The chat's members and guests: read marks only move forward, joined values only backward, typing
// ends at its deadline on the chat timer, upload statuses, guest numbers, refused operations.
#include "ClientSupport/ChatModelFixture.h"
#include "ZAZ/UI/Chats/AGuest.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Chats/AMember.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/ChatMessagesManager.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/MessageTask.h"
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Chats/ChatNotificationText.h"
#include "ZAZ/UI/Chats/ConfigChatAction.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/ProgressStatus.h"

#include <gtest/gtest.h>

using namespace ClientTest;
using ZAZ::ChatID;
using ZAZ::MRSInfo;
using ZAZ::UserChatID;
using ZAZ::UI::AChat;
using ZAZ::UI::AMember;
using ZAZ::UI::AMessage;

namespace {

class ChatMembers : public ChatModelFixture {};

// Puts the seconds in the upper 32 bits and the index in the lower 32, so comparing two stamps as
// plain integers goes by second first and by index within the same second: ts(5, 9) < ts(6, 0).
// The cast has to come before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t ts(uint32_t seconds, uint32_t index)
{
    return (static_cast<uint64_t>(seconds) << 32) | index;
}

} // namespace

TEST_F(ChatMembers, AnEditOlderThanTheHistoryComesInOnlyWithAPageNotWithASynchronisation)
{
    w.ui.run([&] {
        RecordingChat* chat = addGroup(1, 100, {kOwn, 20});
        // Runs one message from user 20 through a MessageTask directly against the chat. The edit
        // stamp and the history flags are what the calls below vary.
        auto deliver = [&](uint64_t ts, uint64_t edit, bool history, bool historyLoad, uint32_t cookie) {
            auto m = makeRef<ZAZ::ChatMessage>();
            m->key = chat->chatId();
            m->senderId = 20;
            m->text = "t";
            m->timeStamp = ts;
            m->secondTimeStamp = edit;
            m->history = history;
            m->historyLoad = historyLoad;
            m->cookie = cookie;
            auto task = RefObj::Ptr<ZAZ::UI::MessageTask>::adopt(new ZAZ::UI::MessageTask(m.get()));
            task->ui_exec4Chat(*client->netClient(), *chat);
        };
        // The live message at second 50 sets the start of the history that the two older messages
        // are measured against.
        deliver(50ull << 32, 50ull << 32, false, false, 0);
        ASSERT_EQ(chat->messages().history().count, 1u);
        // Its own stamp, 40, lies before the history although its edit, 60, lies after it. With
        // historyLoad set the newer edit does not bring it in, and the count stays 1.
        deliver(40ull << 32, 60ull << 32, true, true, 9); // a synchronisation: older than the history
        EXPECT_EQ(chat->messages().history().count, 1u);
        // Also older than the history and edited at 60, but historyLoad is off, so it is taken and
        // the count goes to 2.
        deliver(30ull << 32, 60ull << 32, true, false, 9); // a page of older history
        EXPECT_EQ(chat->messages().history().count, 2u);
    });
}

TEST_F(ChatMembers, ReadMarksOnlyMoveForward)
{
    struct Case {
        uint64_t have, next;
        uint64_t expect;
        bool event;
    };
    uint64_t id = 0;
    // The second case shows that the index never outweighs the second: ts(5, 9) is below ts(6, 0)
    // and is ignored. In the third the mark is equal, which counts as no move and records no
    // event. In the last one the member starts without a mark, so the first real one is taken.
    for (const Case& c : {Case{ts(5, 0), ts(6, 0), ts(6, 0), true}, Case{ts(6, 0), ts(5, 9), ts(6, 0), false},
                          Case{ts(6, 1), ts(6, 1), ts(6, 1), false}, Case{0, ts(1, 0), ts(1, 0), true}}) {
        w.ui.run([&] {
            // A new id per case gives it a chat of its own, whose mark comes from this case's info
            // and whose events hold nothing of the case before.
            auto info = groupInfo(++id, 100, {kOwn, 20});
            info->data.members[20].readStatus = c.have;
            auto* chat = static_cast<RecordingChat*>(list->addChat(info.get()));
            AMember* m = chat->findMember(20);
            ASSERT_NE(m, nullptr);
            chat->onMemberMRS(20, MRSInfo{c.next, 7});
            EXPECT_EQ(m->readStatus.mark, c.expect);
            EXPECT_EQ(chat->events.size(), c.event ? 1u : 0u);
        });
    }
}

TEST_F(ChatMembers, ANewerChatInfoMovesReadMarksForwardAndJoinedBackward)
{
    w.ui.run([&] {
        auto info = groupInfo(1, 100, {kOwn, 20, 30});
        // The three values are the read mark, the time the mark was set and the joined value. Both
        // members start equal, so the differences below come from the second info alone.
        info->data.members[20] = {ts(5, 0), 3, 900};
        info->data.members[30] = {ts(5, 0), 3, 900};
        auto* chat = static_cast<RecordingChat*>(list->addChat(info.get()));
        auto copy = groupInfo(1, 100, {kOwn, 20, 30});
        copy->data.members[20] = {ts(4, 0), 1, 950}; // older mark, later joined: neither taken
        copy->data.members[30] = {ts(5, 0), 2, 800}; // same mark set earlier: newer; earlier joined
        chat->applyChatInfo(copy.get());
        EXPECT_EQ(chat->findMember(20)->readStatus.mark, ts(5, 0));
        EXPECT_EQ(chat->findMember(20)->joined, 900u);
        EXPECT_EQ(chat->findMember(30)->readStatus.time, 2u);
        EXPECT_EQ(chat->findMember(30)->joined, 800u);
        // Member 20 records nothing, since neither of its values was taken. Member 30 changed in
        // both and reports the mark before the joined value.
        EXPECT_EQ(chat->events, (std::vector<std::string>{"mrs 30", "joined 30"}));
        chat->events.clear();
        // 850 is later than the 800 now held and is ignored, while 700 below is earlier and
        // replaces it. The single notice follows the same rule as the whole info above.
        chat->onMemberJoined(30, 850);
        EXPECT_EQ(chat->findMember(30)->joined, 800u) << "joined values only decrease";
        chat->onMemberJoined(30, 700);
        EXPECT_EQ(chat->findMember(30)->joined, 700u);
    });
}

TEST_F(ChatMembers, BuildingTheListsTakesTheOwnReadMarkSilentlyAndANewerInfoReportsIt)
{
    w.ui.run([&] {
        auto info = groupInfo(1, 100, {kOwn, 20});
        // The own read mark has two sources, the info itself (second 5) and the own entry among
        // the members (second 6). The later of the two must win, whichever is read first.
        info->data.readStatus = ts(5, 0);
        info->data.members[kOwn] = {ts(6, 0), 2, 0};
        auto* chat = static_cast<RecordingChat*>(list->addChat(info.get()));
        EXPECT_EQ(chat->messages().mrs().mark, ts(6, 0)) << "the own member's mark is taken too";
        EXPECT_EQ(chat->readMarkChanges, 0) << "no event while the lists are built";
        auto copy = groupInfo(1, 100, {kOwn, 20});
        copy->data.readStatus = ts(7, 0);
        copy->data.members[kOwn] = {ts(7, 0), 1, 0};
        chat->applyChatInfo(copy.get());
        EXPECT_EQ(chat->messages().mrs().mark, ts(7, 0));
        // Both sources carry second 7, and the test asks for at least one report without fixing
        // how many there are.
        EXPECT_GE(chat->readMarkChanges, 1);
    });
}

TEST_F(ChatMembers, MembersFollowTheChatInfo)
{
    w.ui.run([&] {
        auto* chat = addGroup(1, 100, {kOwn, 20});
        // The same chat id with 20 left out and 30 added: applying an info also removes the
        // members it no longer names, so a pointer from findMember must not be kept across
        // applyChatInfo.
        auto copy = groupInfo(1, 100, {kOwn, 30});
        chat->applyChatInfo(copy.get());
        EXPECT_EQ(chat->findMember(20), nullptr);
        ASSERT_NE(chat->findMember(30), nullptr);
        EXPECT_TRUE(chat->isMember(30));
        EXPECT_FALSE(chat->isMember(20));
    });
}

TEST_F(ChatMembers, TypingEndsAtItsDeadlineOnTheChatTimer)
{
    // Declared outside the UI blocks because the checks between the clock steps need the same
    // chat.
    RecordingChat* chat = nullptr;
    w.advance(1500); // steady seconds start above 0
    w.ui.run([&] {
        chat = addGroup(1, 100, {kOwn, 20, 30});
        chat->onNotification(*notice(30, R"({"type":"typing"})")); // until the next tick
        // Drops what the notice of 30 recorded, so the next check sees the three notices below and
        // nothing else.
        chat->events.clear();
        chat->onNotification(*notice(20, ZAZ::UI::ChatNotificationText::typing(10)));
        chat->onNotification(*notice(kOwn, ZAZ::UI::ChatNotificationText::typing(10), true));
        chat->onNotification(*notice(99, ZAZ::UI::ChatNotificationText::typing(10)));
        // One event for three notices: the own user's typing is not reported, and neither is that
        // of 99, who is not a member.
        EXPECT_EQ(chat->events, (std::vector<std::string>{"typing 20 on"}));
    });
    w.advance(1000);
    w.ui.run([&] {
        EXPECT_FALSE(chat->findMember(30)->isTyping());
        EXPECT_EQ(chat->events, (std::vector<std::string>{"typing 20 on", "typing 30 off"}));
        // Takes the end of 30 out of the record again, so the last check compares the start and
        // end of 20 alone.
        chat->events = {"typing 20 on"};
    });
    // With the second above, 9 of the 10 seconds have passed and 20 still types. The next step
    // reaches 10 and ends it, with no further notice coming in.
    w.advance(8000);
    w.ui.run([&] { EXPECT_TRUE(chat->findMember(20)->isTyping()); });
    w.advance(1000);
    w.ui.run([&] {
        EXPECT_FALSE(chat->findMember(20)->isTyping());
        EXPECT_EQ(chat->events, (std::vector<std::string>{"typing 20 on", "typing 20 off"}));
    });
}

TEST_F(ChatMembers, ALiveMessageOfTheTyperEndsTypingAndAnEditOrReactionDoesNot)
{
    RecordingChat* chat = nullptr;
    w.advance(1500);
    w.ui.run([&] {
        chat = addGroup(1, 100, {kOwn, 20, 30});
        // Adds a message of user 20 to the history straight through the messages manager, without
        // a MessageTask. An edit of 0 leaves the edit stamp at 0, meaning not edited.
        auto put = [&](uint64_t second, uint64_t edit, uint32_t reaction, const std::string& text) {
            ZAZ::ChatMessage m;
            m.timeStamp = ts(static_cast<uint32_t>(second), 0);
            m.secondTimeStamp = edit ? ts(static_cast<uint32_t>(edit), 0) : 0;
            m.senderId = 20;
            m.text = text;
            // The reaction belongs to 30 while the sender of the message stays 20, so a reaction
            // must not be taken for activity of the sender.
            if (reaction) m.firstList.push_back(ZAZ::BaseMessage::Item{30, reaction});
            ZAZ::UI::MessageInfo info(chat, AMessage::Message, 0, m.timeStamp);
            // The info points at the local message, which lives until put returns, so the info
            // must not outlive this call.
            info.message = &m;
            chat->messages().addMessage(info, false, false);
        };
        // The order matters: all cases use second 200, so the first creates the message and the
        // other two meet it as an existing one with a newer edit stamp. Run alone, the edit case
        // would have no earlier message to change.
        struct Case {
            const char* name;
            uint64_t edit;
            uint32_t reaction;
            const char* text;
            bool typing;
        } cases[] = {
            {"new message", 0, 0, "hello", false},
            {"edit", 210, 0, "hello, edited", true},
            {"reaction of another member", 210, 0x1F44D, "hello, edited", true},
        };
        for (const Case& c : cases) {
            // Typing is started anew in each case, because the first case ends it.
            chat->onNotification(*notice(20, ZAZ::UI::ChatNotificationText::typing(10)));
            ASSERT_TRUE(chat->findMember(20)->isTyping()) << c.name;
            put(200, c.edit, c.reaction, c.text);
            EXPECT_EQ(chat->findMember(20)->isTyping(), c.typing) << c.name;
        }
    });
}

TEST_F(ChatMembers, UploadNoticesKeepAndExpireStatuses)
{
    RecordingChat* chat = nullptr;
    w.ui.run([&] {
        chat = addGroup(1, 100, {kOwn, 20});
        // Sent twice below, and only the first sending records an event. The timeout of 3 seconds
        // is what the last clock step waits for.
        const std::string pending =
            R"({"type":"upload","uuid":"u1","status":"pending","size":10,"completed":2,"timeout":3})";
        chat->onNotification(*notice(20, pending));
        chat->onNotification(*notice(20, pending));
        chat->onNotification(*notice(20, R"({"type":"upload","uuid":"u2","status":"pending","size":5})"));
        // One event for u1 and one for u2, although three notices came in.
        EXPECT_EQ(chat->events, (std::vector<std::string>{"upload 20 1", "upload 20 1"}))
            << "a repeated pending notice only renews the expiry";
        chat->events.clear();
    });
    w.advance(1000);
    w.ui.run([&] {
        // Without a timeout u2 lasts until the next one-second step, while u1 must still be
        // pending here.
        EXPECT_EQ(chat->events, (std::vector<std::string>{"upload 20 4"})) << "u2 had no timeout";
        chat->events.clear();
    });
    // 1000 + 2000 ms reach the 3 seconds of u1, which now expires as well and is reported the same
    // way as u2.
    w.advance(2000);
    w.ui.run([&] { EXPECT_EQ(chat->events, (std::vector<std::string>{"upload 20 4"})); });
}

TEST(MemberUploads, UpdateTable)
{
    using Info = AMember::UploadInfo;
    struct Case {
        const char* name;
        int32_t status;
        int64_t size, completed;
        bool changed;
        size_t left;
        int64_t reportedCompleted;
    };
    // Each case starts with one stored pending record "u" of size 10, completed 4.
    for (const Case& c : {Case{"pending, same values", Info::Pending, 10, 4, false, 1, 4},
                          Case{"pending, progress", Info::Pending, 10, 6, true, 1, 6},
                          Case{"completed takes the stored size", Info::Completed, 0, 0, true, 0, 10},
                          Case{"failed keeps the stored progress", Info::Failed, 0, 0, true, 0, 4}}) {
        // A new member per case starts without records, so the counts below come from this case's
        // updates alone.
        AMember member(nullptr);
        Info stored;
        stored.uuid = "u";
        stored.status = Info::Pending;
        stored.size = 10;
        stored.completed = 4;
        // A pending upload whose uuid is not stored yet is added and counts as a change.
        ASSERT_TRUE(member.updateUpload(stored));
        Info next;
        next.uuid = "u";
        next.status = c.status;
        next.size = c.size;
        next.completed = c.completed;
        // The update works in both directions: it changes the stored record and also fills in the
        // passed one. Completed arrives with size 0 and completed 0 and comes back with completed
        // 10, the stored size; Failed comes back with the stored 4. A caller that reports the
        // upload must therefore read the record after the call.
        EXPECT_EQ(member.updateUpload(next), c.changed) << c.name;
        EXPECT_EQ(member.uploads().size(), c.left) << c.name;
        EXPECT_EQ(next.completed, c.reportedCompleted) << c.name;
        // No stored record has this uuid. Unlike the first pending notice above, a finished one
        // creates no record and reports no change.
        Info unknown;
        unknown.uuid = "other";
        unknown.status = Info::Completed;
        EXPECT_FALSE(member.updateUpload(unknown)) << "a finished unknown upload is dropped";
    }
}

TEST(Guests, NumberOfTheIdText)
{
    // The letter counts by its distance from '0', as a digit would: 12 * 10 + ('a' - '0') = 120 +
    // 49 = 169. Plain digits give their decimal value and an empty text gives 0.
    EXPECT_EQ(ZAZ::UI::AGuest::guestNumberOf("12a"), 169u);
    EXPECT_EQ(ZAZ::UI::AGuest::guestNumberOf("4711"), 4711u);
    EXPECT_EQ(ZAZ::UI::AGuest::guestNumberOf(""), 0u);
}

TEST(MembersAndGuests, LiveCountersFollowConstructionAndRelease)
{
    // The counters are shared by the whole process, so the test compares against their values at
    // the start instead of assuming 0.
    const uint32_t members = AMember::liveCount();
    const uint32_t guests = ZAZ::UI::AGuest::liveCount();
    {
        // The inner scope drops the references at its closing brace. The checks after it see the
        // counters fall back only if nothing else still holds the objects.
        auto member = makeRef<AMember>(nullptr);
        auto info = makeRef<ZAZ::UI::AGuestInfo>(ZAZ::UserChatID{}, 7);
        auto guest = makeRef<ZAZ::UI::AGuest>(info.get());
        EXPECT_EQ(AMember::liveCount(), members + 1);
        EXPECT_EQ(ZAZ::UI::AGuest::liveCount(), guests + 1);
    }
    EXPECT_EQ(AMember::liveCount(), members);
    EXPECT_EQ(ZAZ::UI::AGuest::liveCount(), guests);
}

TEST_F(ChatMembers, AGuestIsKeptUnderItsUserIdAndNumberedByItsIdText)
{
    w.ui.run([&] {
        auto* chat = addGroup(1, 100, {kOwn, 20});
        auto first = makeRef<ZAZ::UI::AGuestInfo>(chat->chatId(), 900);
        EXPECT_TRUE(first->updateFromGuest("12a", "Guest"));
        chat->updateGuest(first.get());
        // A separate info object for the same user id, 900. The user id decides which guest is
        // meant, not the object or the display name.
        auto renamed = makeRef<ZAZ::UI::AGuestInfo>(chat->chatId(), 900);
        EXPECT_TRUE(renamed->updateFromGuest("12a", "Renamed"));
        chat->updateGuest(renamed.get());

        ZAZ::UI::AGuest* guest = chat->firstGuest();
        ASSERT_NE(guest, nullptr);
        EXPECT_EQ(guest->next, nullptr) << "the second copy updates the guest, it adds none";
        EXPECT_EQ(guest->userId(), 900u);
        EXPECT_EQ(guest->guestNumber(), 169u);
        EXPECT_EQ(guest->info()->displayName, "Renamed");
        // Compares addresses: the chat info now holds the second object itself, not the first one
        // with its name changed.
        EXPECT_EQ(chat->chatInfo()->findGuestInfo(900), renamed.get());
    });
}

TEST_F(ChatMembers, PrivateChatsRefuseGroupOperations)
{
    w.ui.run([&] {
        AChat* chat = list->privateChat(20);
        chat->addMember(30, true);
        chat->kickMember(20);
        chat->leave();
        chat->shareHistory(20);
        chat->editChatProfile("t", "d");
        // Checked once after all five calls: none of them may leave an action behind in a private
        // chat.
        EXPECT_EQ(chat->firstAction(), nullptr);
        EXPECT_FALSE(chat->canShareHistory(20));
    });
}

TEST_F(ChatMembers, MuteChangesBeforeTheOpenGoOutAsOneAction)
{
    w.ui.run([&] {
        AChat* chat = addGroup(1, 100, {kOwn, 20});
        // The chat was never opened, so the changes wait. A later one must rewrite the waiting
        // action instead of queueing another, or the service would get on, off and on in turn.
        chat->setMuted(true, false);
        chat->setMuted(false, false);
        chat->setMuted(true, false);
        ASSERT_NE(chat->firstAction(), nullptr);
        EXPECT_EQ(chat->firstAction()->next, nullptr);
        // The last value wins. The cast relies on the mute action being first in the list, and
        // isMuted already shows the new state while the action still waits.
        EXPECT_TRUE(static_cast<ZAZ::UI::ConfigChatAction*>(chat->firstAction())->muted);
        EXPECT_TRUE(chat->isMuted());
    });
}

TEST_F(ChatMembers, ShareHistoryNeedsAnEarlierOwnJoin)
{
    w.ui.run([&] {
        auto info = groupInfo(1, 100, {kOwn, 20, 30});
        // The own join at 100 is earlier than that of 20 (200) but later than that of 30 (50), so
        // history can be shared with 20 and not with 30. User 40 is no member and is refused too.
        info->data.members[kOwn].joined = 100;
        info->data.members[20].joined = 200;
        info->data.members[30].joined = 50;
        AChat* chat = list->addChat(info.get());
        EXPECT_TRUE(chat->canShareHistory(20));
        EXPECT_FALSE(chat->canShareHistory(30));
        EXPECT_FALSE(chat->canShareHistory(40));
    });
}

TEST_F(ChatMembers, ABlockedPrivateChatIsReportedOnce)
{
    w.ui.run([&] {
        auto* chat = static_cast<RecordingChat*>(list->privateChat(20));
        ZAZ::ProgressStatus blocked;
        blocked.code = ZAZ::ProgressStatus::Failed;
        blocked.errorCode = 0x800008;
        chat->onOpenResult(blocked);
        chat->onOpenResult(blocked);
        // Same status as the blocked result, with a different error code. It adds no event and
        // leaves the Blocked flag as it was.
        ZAZ::ProgressStatus plain = blocked;
        plain.errorCode = 8;
        chat->onOpenResult(plain);
        EXPECT_EQ(chat->events, (std::vector<std::string>{"blocked"}));
        EXPECT_TRUE(chat->hasFlag(AChat::Blocked));
    });
}

TEST_F(ChatMembers, TheChatsDumpIsItsInfosDetailBlock)
{
    w.ui.run([&] {
        auto info = groupInfo(1, 100, {kOwn, 20});
        info->data.title = "Team";
        AChat* chat = list->addChat(info.get());
        std::string dumped;
        chat->dump(dumped);
        std::string details;
        chat->chatInfo()->dumpDetails(details);
        EXPECT_EQ(dumped, details);
        // Guards the comparison above, which two empty texts would pass as well.
        EXPECT_NE(dumped.find("title: [Team]"), std::string::npos);
        EXPECT_NE(dumped.find("  Member 20 joined: "), std::string::npos);
    });
}
