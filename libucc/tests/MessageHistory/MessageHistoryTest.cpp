// The message manager of a chat: merging live, loaded and synced messages into one ordered
// history, approvals of sent messages, paging of history requests, unread counting and read marks.
#include "HistoryChat.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Chats/MRSAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using namespace HistoryTest;
using V = std::vector<uint64_t>;

// Each test gets its own chat. The fixture has no session, so history pages, replies and echoes
// are handed to the manager directly through add(), pending() and onHistoryLoaded().
class MessageHistory : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The chat has to go before the count is taken, because the messages it still holds are
        // live ones. A message pointer kept by a test is borrowed and dangles from here on.
        chat = nullptr;
        EXPECT_EQ(AMessage::liveCount(), m_liveBefore) << "every message is released";
    }

    AMessage* live(uint64_t t, uint64_t sender, const std::string& text)
    {
        // The protocol message is a temporary that lives until the end of this full expression.
        // That is long enough for add(), which passes its bare address in MessageInfo.
        return add(*chat, *chatMessage(t, sender, text), false, false);
    }
    AMessage* loaded(uint64_t t, uint64_t sender, const std::string& text)
    {
        return add(*chat, *chatMessage(t, sender, text), true, false);
    }

    TestSupport::LogCapture log;
    // Members are initialised in declaration order, so this count is read before the chat below
    // exists. Moving it after the chat would let messages made by the chat's construction slip
    // into the baseline.
    uint32_t m_liveBefore = AMessage::liveCount();
    RefObj::Ptr<HistoryChat> chat = RefObj::Ptr<HistoryChat>::adopt(new HistoryChat);
};

TEST_F(MessageHistory, PagesInAnyOrderMergeIntoOneOrderedHistory)
{
    std::vector<uint32_t> seconds(40);
    for (uint32_t i = 0; i < seconds.size(); ++i) seconds[i] = 100 + i;
    // The seed is fixed so that a failure repeats on the next run with the same standard library.
    std::mt19937 random(7);
    std::shuffle(seconds.begin(), seconds.end(), random);
    for (uint32_t s : seconds) loaded(ts(s), kPeer, "m" + std::to_string(s));
    // 105 and 120 lie inside the history and 139 is its newest entry, so a repeat is tried in the
    // middle and at the end.
    for (uint32_t s : {105u, 120u, 139u}) loaded(ts(s), kPeer, "m" + std::to_string(s)); // again, unchanged
    std::vector<uint64_t> expected;
    for (uint32_t i = 0; i < 40; ++i) expected.push_back(ts(100 + i));
    EXPECT_EQ(chat->stamps(), expected);
    EXPECT_EQ(chat->messages().count(), 40u);
    // 43 messages are handed over, 40 of them new, so exactly 40 "loaded" events may appear. The
    // count of the history alone would not show a repeat that was reported but not linked.
    EXPECT_EQ(std::count_if(chat->events.begin(), chat->events.end(),
                            [](const std::string& e) { return e.rfind("loaded", 0) == 0; }),
              40)
        << "a repeated message is not added again";
}

TEST_F(MessageHistory, SameSecondKeepsArrivalOrderAndPendingStayNewest)
{
    // Both messages fall in second 200, so the low half of the stamp decides: index 2 arrives
    // first, yet index 1 is placed before it.
    loaded(ts(200, 2), kPeer, "b");
    AMessage* p = pending(*chat, "mine");
    loaded(ts(200, 1), kPeer, "a");
    live(ts(201), kPeer, "c");
    // The pending message was added second but is listed last, even after the live 201.0. Its
    // provisional stamp sorts behind the approved ones.
    EXPECT_EQ(chat->stamps(), (V{ts(200, 1), ts(200, 2), ts(201), p->sentTS}));
    EXPECT_TRUE(p->isPending());
    // The two cursors meet at the border between the approved run and the pending one: 201.0 is
    // the last approved entry and p follows it.
    EXPECT_EQ(chat->messages().history().lastApproved()->sentTS, ts(201));
    EXPECT_EQ(chat->messages().history().firstPending(), p);
}

TEST_F(MessageHistory, NewerVersionUpdatesAndWipeRemoves)
{
    loaded(ts(300), kPeer, "first");
    loaded(ts(301), kPeer, "second");
    // An edit repeats the sent stamp of the message it changes, here 300, and carries its own time
    // in secondTimeStamp. The first finds the entry and the second becomes editTS.
    auto edit = chatMessage(ts(300), kPeer, "first, edited");
    edit->secondTimeStamp = ts(310);
    AMessage* m = add(*chat, *edit, false, false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text, "first, edited");
    EXPECT_EQ(m->editTS, ts(310));
    // The event names the message by its sent stamp 300.0, not by the edit stamp 310.0, so an edit
    // does not move the message in the history.
    EXPECT_EQ(chat->events.back(), "changed 300.0");

    auto wipe = chatMessage(ts(301), kPeer, "");
    wipe->wiped = true;
    // Null is the result both for a wipe that removes a message and for one that finds nothing.
    // The stamps and the count tell the two apart.
    EXPECT_EQ(add(*chat, *wipe, false, false), nullptr);
    EXPECT_EQ(chat->stamps(), V{ts(300)});
    EXPECT_EQ(chat->events.back(), "removed 301.0");
    auto unknownWipe = chatMessage(ts(399), kPeer, "");
    unknownWipe->wiped = true;
    EXPECT_EQ(add(*chat, *unknownWipe, false, false), nullptr);
    EXPECT_EQ(chat->messages().count(), 1u);
}

TEST_F(MessageHistory, EditsOfMessagesNotLoaded)
{
    loaded(ts(400), kPeer, "anchor");
    // Stamp 400 is the oldest one loaded and decides the synced cases: 412 lies after it and is
    // kept, 390 lies before it and is dropped. For the other two the flags decide, although 410
    // and 411 both lie after the anchor.
    struct Case {
        const char* name;
        uint32_t second;
        bool loadedFlag, syncFlag, kept;
    } cases[] = {
        {"live edit dropped", 410, false, false, false},
        {"edit with a page kept", 411, true, false, true},
        {"synced edit newer than the oldest kept", 412, true, true, true},
        {"synced edit older than the oldest dropped", 390, true, true, false},
    };
    for (const Case& c : cases) {
        auto edit = chatMessage(ts(c.second), kPeer, c.name);
        // An edit stamp later than the sent stamp is what makes these edits: the message sent at
        // 410 is edited at 510.
        edit->secondTimeStamp = ts(c.second + 100);
        EXPECT_EQ(add(*chat, *edit, c.loadedFlag, c.syncFlag) != nullptr, c.kept) << c.name;
    }
    // The kept edits stand at their sent stamps 411 and 412. Their edit stamps 511 and 512 play no
    // part in the order.
    EXPECT_EQ(chat->stamps(), (V{ts(400), ts(411), ts(412)}));
}

TEST_F(MessageHistory, ApprovalMovesThePendingMessageAndReportsTheFormerStamp)
{
    loaded(ts(500), kPeer, "hi");
    AMessage* p = pending(*chat, "answer");
    // Approval overwrites sentTS, so the provisional stamp has to be saved first to compare it
    // with the one reported by onMessageSent.
    const uint64_t former = p->sentTS;
    // This arrives before the approval and is newer than the approved stamp, so p cannot just be
    // restamped where it stands: it has to move from behind 502 to between 500 and 502.
    live(ts(502), kPeer, "later");
    chat->messages().approveMessage(p, ts(501));
    EXPECT_EQ(chat->stamps(), (V{ts(500), ts(501), ts(502)}));
    EXPECT_EQ(chat->messages().count(), 3u);
    EXPECT_EQ(chat->events.back(), "sent 501.0 was " + tsText(former));
}

TEST_F(MessageHistory, ApprovalOntoAStampAlreadyThereDropsThePendingCopy)
{
    AMessage* p = pending(*chat, "answer");
    live(ts(600), kOwner, "answer"); // the live echo came first
    // The pending message has no action that could recognise the echo, so both copies are listed
    // until the approval brings their stamps together.
    ASSERT_EQ(chat->messages().count(), 2u);
    chat->messages().approveMessage(p, ts(600));
    // p is not used after the approval: it is a borrowed pointer, and the history may have given
    // up the last reference to the dropped copy.
    EXPECT_EQ(chat->stamps(), V{ts(600)});
    EXPECT_EQ(chat->messages().count(), 1u);
    EXPECT_NE(std::find(chat->events.begin(), chat->events.end(), "removed 600.0"), chat->events.end());
}

TEST_F(MessageHistory, HistoryEchoBeforeTheReplyApprovesOnce)
{
    AMessage* p = pending(*chat, "ping");
    // The constructor hooks the action into p->action. That is how the manager can ask it, through
    // approveByHistory(), whether a received message is the echo of p.
    auto* action = new EchoAction(chat.get(), p);
    AMessage* result = add(*chat, *chatMessage(ts(700), kOwner, "ping"), true, true);
    EXPECT_EQ(result, p) << "the echo is the pending message";
    EXPECT_EQ(p->sentTS, ts(700));
    EXPECT_EQ(chat->messages().count(), 1u);
    // The echo has already approved p with this stamp, so the reply must change nothing. The
    // "sent" events counted below would otherwise be two.
    chat->messages().approveMessage(p, ts(700));                   // the reply
    // p is no longer pending, so the action would decline this echo. The message has to be
    // recognised by its stamp 700 instead.
    add(*chat, *chatMessage(ts(700), kOwner, "ping"), true, true); // and a second sync
    EXPECT_EQ(chat->messages().count(), 1u);
    EXPECT_EQ(std::count_if(chat->events.begin(), chat->events.end(),
                            [](const std::string& e) { return e.rfind("sent", 0) == 0; }),
              1);
    // The action holds a counted reference to p. It must be released before TearDown, or one
    // message would still be live when the count is compared.
    action->release();
}

TEST_F(MessageHistory, ApprovalOfAMessageOutsideTheHistoryIsRefused)
{
    // The PendingHigh bits alone make the message look pending. Only its absence from the chat's
    // list distinguishes it from one that may be approved.
    auto stray = RefObj::Ptr<AMessage>::adopt(new AMessage(AMessage::PendingHigh | 77));
    loaded(ts(720), kPeer, "here");
    chat->messages().approveMessage(stray.get(), ts(721));
    EXPECT_TRUE(stray->isPending());
    EXPECT_EQ(chat->stamps(), V{ts(720)}) << "the history never links what it holds no reference of";
}

TEST_F(MessageHistory, EchoOfAnotherTextIsNotAnApproval)
{
    AMessage* p = pending(*chat, "ping");
    auto* action = new EchoAction(chat.get(), p);
    // The texts differ, so approveByHistory() returns false before it touches p. The received
    // message becomes an entry of its own beside the pending one, which makes two.
    add(*chat, *chatMessage(ts(710), kOwner, "other"), true, true);
    EXPECT_TRUE(p->isPending());
    EXPECT_EQ(chat->messages().count(), 2u);
    action->release();
}

TEST_F(MessageHistory, PagingAndAllLoadedOnAShortPage)
{
    ZAZ::UI::ChatMessagesManager& mm = chat->messages();
    mm.loadHistory(0);
    EXPECT_EQ(mm.requested(), 0u) << "zero is refused";
    mm.loadHistory(50);
    EXPECT_EQ(mm.requested(), 50u) << "held while the chat has no ready owner";
    mm.loadHistory(30);
    EXPECT_EQ(mm.requested(), 50u) << "a second request while one is under way is refused";

    // A failure does not clear the requested count, unlike a page that arrives. The error code
    // reaches the chat in decimal, so 0x800005 reads "history failed 8388613".
    ZAZ::ProgressStatus failed = pageResult(ZAZ::ProgressStatus::Failed, 0, 0);
    mm.onHistoryLoaded(chat.get(), failed);
    EXPECT_EQ(mm.requested(), 50u) << "kept for the resync";
    EXPECT_EQ(chat->events.back(), "history failed " + std::to_string(0x800005));

    // 50 messages for 50 requested is a full page, so older ones may exist and allLoaded() stays
    // false.
    ZAZ::ProgressStatus full = pageResult(ZAZ::ProgressStatus::Ok, 50, ts(800));
    mm.onHistoryLoaded(chat.get(), full);
    EXPECT_EQ(mm.requested(), 0u);
    EXPECT_FALSE(mm.allLoaded());
    EXPECT_EQ(chat->events.back(), "history 50");

    mm.loadHistory(50);
    // 12 messages for 50 requested is a short page, which is taken as the beginning of the
    // history.
    ZAZ::ProgressStatus shortPage = pageResult(ZAZ::ProgressStatus::Ok, 12, ts(700));
    mm.onHistoryLoaded(chat.get(), shortPage);
    EXPECT_TRUE(mm.allLoaded());
    EXPECT_EQ(mm.requested(), 0u);

    mm.resetPaging();
    EXPECT_FALSE(mm.allLoaded());
}

TEST_F(MessageHistory, UnreadCountsOthersApprovedMessagesAfterTheReadMark)
{
    ZAZ::UI::ChatMessagesManager& mm = chat->messages();
    loaded(ts(900), kPeer, "a");
    loaded(ts(901), kOwner, "mine");
    loaded(ts(902), kPeer, "b");
    loaded(ts(903), kPeer, "c");
    pending(*chat, "draft");
    // The three are 900, 902 and 903. The owner's message at 901 and the pending draft do not
    // count.
    EXPECT_EQ(mm.calcUnreadMessages(), 3u);
    EXPECT_TRUE(mm.hasUnread());

    // The mark covers its own stamp: with 902 marked, 902 is read and only 903 remains unread.
    ZAZ::MRSInfo mark{ts(902), 5};
    EXPECT_TRUE(mm.applyMRS(mark));
    uint32_t count = 0;
    AMessage* first = mm.firstUnreadMessage(&count);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sentTS, ts(903));
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(mm.isRead(ts(902)));
    EXPECT_FALSE(mm.isRead(ts(903)));

    // The second number is higher than the one applied before, 6 against 5, but the older stamp
    // 901 still decides and the mark is refused.
    EXPECT_FALSE(mm.applyMRS(ZAZ::MRSInfo{ts(901), 6})) << "read marks only move forward";
    EXPECT_EQ(mm.mrs().mark, ts(902));
    mm.updateMRS(ts(901));
    EXPECT_EQ(mm.mrs().mark, ts(902));
    // The draft is the last entry of the list but not an approved one, so the mark goes to 903 and
    // not to a provisional stamp.
    mm.updateMRS(0); // the newest approved message's edit stamp
    EXPECT_EQ(mm.mrs().mark, ts(903));
    EXPECT_FALSE(mm.hasUnread());
    EXPECT_EQ(mm.calcUnreadMessages(), 0u);
}

// The chat tells of a new message: onMessageAdded with its origin, and the read mark follows the
// newest approved message only while the chat is visible.
TEST_F(MessageHistory, TheChatNotifiesANewMessageAndRefreshesTheReadMarkWhileVisible)
{
    // Adding a message reports it but leaves the read mark at 0, since the chat is not visible
    // yet.
    AMessage* a = loaded(ts(900), kPeer, "a");
    EXPECT_EQ(chat->events, std::vector<std::string>{"loaded 900.0"});
    EXPECT_EQ(chat->messages().mrs().mark, 0u);

    chat->events.clear();
    // The same message is announced again by hand, so that the notification is tested without
    // another change to the history. The origin in the event comes from the flag, hence "live" for
    // a message that was loaded.
    chat->notifyNewMessage(a, false);
    EXPECT_EQ(chat->events, std::vector<std::string>{"live 900.0"});
    EXPECT_EQ(chat->messages().mrs().mark, 0u) << "not visible";

    chat->setVisible(true);
    chat->notifyNewMessage(a, true);
    EXPECT_EQ(chat->events.back(), "loaded 900.0");
    EXPECT_EQ(chat->messages().mrs().mark, ts(900));
}

TEST_F(MessageHistory, RemovalsOfFailedAndNoticeMessages)
{
    loaded(ts(1000), kPeer, "a");
    AMessage* p = pending(*chat, "failed one");
    // The pending message is the last entry, so the one before it is the approved message at 1000.
    AMessage* approved = chat->messages().lastMessage()->prev;
    chat->messages().removeFailedMessage(approved);
    EXPECT_EQ(chat->messages().count(), 2u) << "an approved message is not a failed one";
    chat->messages().removeFailedMessage(p);
    EXPECT_EQ(chat->stamps(), V{ts(1000)});
    // removeMessage() does take an approved message, which removeFailedMessage() left alone. This
    // empties the list, so firstMessage() becomes null.
    chat->messages().removeMessage(approved);
    EXPECT_EQ(chat->messages().count(), 0u);
    EXPECT_EQ(chat->messages().firstMessage(), nullptr);
}

TEST_F(MessageHistory, DeliveryStatusChangesOnlyLoadedMessages)
{
    AMessage* m = loaded(ts(1100), kOwner, "sent");
    // The first stamp finds the message and the second becomes its edit stamp. A delivery status
    // is applied much like an edit.
    chat->messages().applyMDS(ts(1100), ts(1105), "DELIVERED:ok", "");
    EXPECT_EQ(m->deliveryStatus, "DELIVERED:ok");
    EXPECT_EQ(m->editTS, ts(1105));
    // Taken after the real change, so that an event from either of the next two calls would show:
    // the first repeats the status with a newer stamp, the second names a message that is not in
    // the history.
    const size_t events = chat->events.size();
    chat->messages().applyMDS(ts(1100), ts(1106), "DELIVERED:ok", "");
    chat->messages().applyMDS(ts(1199), ts(1199), "READ:ok", "");
    EXPECT_EQ(chat->events.size(), events) << "unchanged, and not loaded";
}

TEST_F(MessageHistory, EndedCallRecordGetsOneEndOfCallMessage)
{
    auto record = chatMessage(ts(1200), kPeer, "");
    record->textThree = R"({"type":"MRX","version":2,"status":"live"})";
    add(*chat, *record, true, false);
    // Placed between start and end of the call, this shows that the end-of-call message goes to
    // its own time, 1220, and not next to the record at 1200.
    loaded(ts(1210), kPeer, "during the call");
    auto ended = chatMessage(ts(1200), kPeer, "");
    ended->textThree = R"({"type":"MRX","version":2,"status":"finished"})";
    // The edit stamp of the finished record becomes the sent stamp of the end-of-call message.
    ended->secondTimeStamp = ts(1220);
    add(*chat, *ended, false, false);
    EXPECT_EQ(chat->stamps(), (V{ts(1200), ts(1210), ts(1220)}));
    AMessage* end = chat->messages().lastMessage();
    EXPECT_EQ(end->type, uint32_t(AMessage::EndOfCall));
    EXPECT_EQ(end->linkedMessage, chat->messages().firstMessage());
    // The changed text makes this differ from the version already held, so the record is handed
    // over as finished a second time with new content.
    ended->text = "again";
    add(*chat, *ended, false, false);
    EXPECT_EQ(chat->messages().count(), 3u) << "no second end-of-call message";
}

} // namespace
