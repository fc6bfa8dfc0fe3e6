// Chat event tasks, network side: what each does to the chat info before its UI step.
#include "ZAZ/ChatMessage.h"
#include "ZAZ/UI/Session/DefaultResolver.h"
#include "ZAZ/UI/Chats/GuestLeaveTask.h"
#include "ZAZ/UI/Chats/JoinTask.h"
#include "ZAZ/UI/Chats/LeaveTask.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/MessageTask.h"
#include "ZAZ/UI/Chats/RoomUpdateTask.h"
#include "ZAZ/UI/Chats/ShareHistoryTask.h"

#include <gtest/gtest.h>

using namespace ZAZ::UI;
using ZAZ::ChatID;
using ZAZ::UserChatID;

namespace {

// Drives chat event tasks through their network step and reads the result back from the chat info.
// Most tests build a record or message, wrap its task in WithInfo, hand over an AChatInfo with
// give and then call requestObjects, in that order, because the task works on the info it was
// given. With a resolved info the change shows as soon as requestObjects returns, while a room
// update on an unresolved one waits for isReady. The remaining tests call local indexes, status
// items and fillMessage directly, with no chat info at all. kGroup is 1 << 60, and as the first
// half of a ChatID it makes a group chat.
constexpr uint64_t kGroup = 0x1000000000000000ull;

// A task whose chat info is given instead of taken from a resolver.
template <class Task>
struct WithInfo : Task {
    using Task::Task;
    // The base class depends on the template parameter, so m_info is found only through this->;
    // the bare name would not compile.
    void give(AChatInfo* info) { this->m_info.reset(info); }
};

// Holds what the tests share: a resolver to pass to the tasks and two builders for chat infos and
// membership records.
struct ChatTaskStepsTest : ::testing::Test {
    // Built on a null pointer, as it only fills the parameter of requestObjects and isReady; the
    // chat info comes from give.
    RefObj::Ptr<DefaultResolver> resolver = makeRef<DefaultResolver>(nullptr);

    // Sets both marks of an answered chat, InfoReceived and resolved, so that a task can apply its
    // change within requestObjects. The version is the stored one that a room update has to
    // exceed.
    static AChatInfo::Ptr resolvedInfo(const UserChatID& key, uint64_t version = 0)
    {
        auto info = makeRef<AChatInfo>(key, key.chatId.chatType());
        info->setFlag(AChatInfo::InfoReceived);
        info->setResolved(true);
        info->data.version = version;
        return info;
    }

    // The actor is fixed at 3, which the message test expects back as a user of the join and leave
    // messages. A replaced value of 0 means that the join puts nobody out; history with
    // historyLoad false stands for a loaded page of older messages.
    static ZAZ::MembershipRecord membership(const UserChatID& chat, uint64_t member, uint64_t time, bool history,
                                            bool historyLoad, uint64_t replaced = 0)
    {
        ZAZ::MembershipRecord m;
        m.chat = chat;
        m.member = member;
        m.actor = 3;
        m.timeStamp = time;
        m.history = history ? 1 : 0;
        m.historyLoad = historyLoad ? 1 : 0;
        m.extraValue = replaced;
        return m;
    }
};

// Two results are checked apart: the flag says that a number change was recognised in a
// text-message chat, and the stored number changes only if the message is also live and its digits
// parse. The third row shows the difference: a history message is flagged, yet lastNumber stays 0.
TEST_F(ChatTaskStepsTest, NumberChangeTakenFromLiveMessagesOnly)
{
    // Peer 1 << 56 | n: a telephone number, so the chat is a text-message chat.
    const UserChatID sms(ChatID(10, (1ull << 56) | 5), 10);
    // The first three fields are input. The last three are what numberChanged, lastNumber and
    // lastNumberOTT must give, where 0 and false are also the values of an info nobody has
    // touched.
    struct Case {
        UserChatID chat;
        const char* appMeta;
        bool history;
        bool flagged;
        uint64_t number;
        bool ott;
    };
    // A number must parse as a whole and fit 64 bits: "12a" gives 0 rather than 12, and the
    // 23-digit value is beyond the 20 digits a uint64_t can hold. The "ott" type sets the OTT
    // mark, "vip" does not. The last row is well formed but belongs to a private chat of users 5
    // and 10, so it is not even flagged.
    const Case cases[] = {
        {sms, R"({"type":"user-number-changed","new":{"number":"15550001","type":"ott"}})", false, true, 15550001,
         true},
        {sms, R"({"type":"user-number-changed","new":{"number":"15550002","type":"vip"}})", false, true, 15550002,
         false},
        {sms, R"({"type":"user-number-changed","new":{"number":"15550003"}})", true, true, 0, false},
        {sms, R"({"type":"user-number-changed","new":{"number":"12a"}})", false, true, 0, false},
        {sms, R"({"type":"user-number-changed","new":{"number":"99999999999999999999999"}})", false, true, 0, false},
        {sms, R"({"type":"user-number-changed"})", false, true, 0, false},
        {sms, R"({"type":"other"})", false, false, 0, false},
        {sms, R"({"type":"user-number-changed",)", false, false, 0, false}, // broken JSON: logged only
        {sms, "[1,2]", false, false, 0, false},
        {UserChatID(ChatID(5, 10), 10), R"({"type":"user-number-changed","new":{"number":"1"}})", false, false, 0,
         false},
    };
    for (const Case& c : cases) {
        auto message = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage());
        message->key = c.chat;
        message->appMeta = c.appMeta;
        message->history = c.history;
        auto task = RefObj::Ptr<WithInfo<MessageTask>>::adopt(new WithInfo<MessageTask>(message.get()));
        auto info = resolvedInfo(c.chat);
        task->give(info.get());
        // The appMeta text comes with the message, so broken JSON or a top-level array must not
        // let an exception out of the task.
        EXPECT_NO_THROW(task->requestObjects(*resolver)) << c.appMeta;
        EXPECT_EQ(task->numberChanged(), c.flagged) << c.appMeta;
        EXPECT_EQ(info->data.lastNumber, c.number) << c.appMeta;
        EXPECT_EQ(info->data.lastNumberOTT, c.ott) << c.appMeta;
    }
}

TEST_F(ChatTaskStepsTest, MessagesWithoutSentTimeGetConsecutiveIndexes)
{
    // The counter is shared by all callers in the process, so the test compares with the value it
    // just drew and not with a fixed number.
    const uint64_t first = MessageTask::nextLocalIndex();
    EXPECT_EQ(MessageTask::nextLocalIndex(), first + 1);
    MessageInfo info(nullptr, 3, 0, 7);
    const ZAZ::ProgressStatus item = MessageTask::asItem(info);
    // The same address must come back, so the item refers to the caller's MessageInfo and not to a
    // copy; info has to outlive the use of that pointer.
    EXPECT_EQ(MessageTask::messageInfoOf(item), &info);
    ZAZ::ProgressStatus other;
    other.code = ZAZ::ProgressStatus::Ok;
    // A status that was not made by asItem yields null, which lets a caller tell message items
    // from plain results.
    EXPECT_EQ(MessageTask::messageInfoOf(other), nullptr);
}

// Each round runs a join in which 7 replaces 8, then a leave of 7, on a fresh info. A loaded page
// tells of the past, so it must not alter the present member list, though it still moves
// activityTime to 200.
TEST_F(ChatTaskStepsTest, MembersFollowLiveAndSyncedEventsNotLoadedPages)
{
    const UserChatID group(ChatID(kGroup, 1), 10);
    // The flag pair decides: history without sync is the one combination here that leaves the
    // members alone, while history with sync counts like a live event.
    struct Case {
        bool history, sync; // sync: the record came with the answer of a synchronisation request
        bool changes;
    };
    // Live, synchronised, and a page of older history.
    for (const Case& c : {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
        auto info = resolvedInfo(group, 100);
        info->data.members[8] = {};
        auto join = RefObj::Ptr<WithInfo<JoinTask>>::adopt(new WithInfo<JoinTask>(membership(group, 7, 200, c.history,
                                                                                             c.sync, 8)));
        join->give(info.get());
        join->requestObjects(*resolver);
        EXPECT_EQ(info->data.members.contains(7), c.changes);
        EXPECT_EQ(info->data.members.contains(8), !c.changes); // the replaced member leaves
        EXPECT_EQ(info->activityTime, 200u);                   // touched in every case

        auto leave = RefObj::Ptr<WithInfo<LeaveTask>>::adopt(new WithInfo<LeaveTask>(membership(group, 7, 300,
                                                                                                c.history, c.sync)));
        leave->give(info.get());
        leave->requestObjects(*resolver);
        EXPECT_FALSE(info->data.members.contains(7));
    }
}

// A chat made on demand (a call's chat asked for before its room came) stops being on demand when
// the persona itself joins it, also when the member was known already; another's join leaves it.
TEST_F(ChatTaskStepsTest, ThePersonasOwnJoinPlacesAChatMadeOnDemand)
{
    const UserChatID group(ChatID(kGroup, 1), 10);
    struct Case {
        uint64_t member;
        bool known;
        bool onDemand;
    };
    for (const Case& c : {Case{10, false, false}, Case{10, true, false}, Case{7, false, true}}) {
        auto info = resolvedInfo(group, 100);
        // Set by hand on each fresh info, as a resolved info does not stand for an on-demand chat
        // by itself.
        info->data.globalFlags |= 1;
        if (c.known) info->data.members[c.member] = {};
        auto join = RefObj::Ptr<WithInfo<JoinTask>>::adopt(
            new WithInfo<JoinTask>(membership(group, c.member, 200, false, false)));
        join->give(info.get());
        join->requestObjects(*resolver);
        EXPECT_EQ((info->data.globalFlags & 1) != 0, c.onDemand) << c.member << " " << c.known;
    }
}

// The order of users differs by message: a join lists actor 3, member 7 and replaced member 8, a
// leave lists member 7 first and then actor 3. Swapping them would name the wrong person as the
// one who acted.
TEST_F(ChatTaskStepsTest, JoinAndLeaveMessagesNameTheirUsers)
{
    const UserChatID group(ChatID(kGroup, 1), 10);
    ZAZ::MembershipRecord m = membership(group, 7, 200, false, false, 8);
    m.extraNumber = 1;
    MessageInfo joined(nullptr, 0, 0, 0);
    JoinTask(m).fillMessage(joined);
    EXPECT_EQ(joined.type, 1u);
    EXPECT_EQ(joined.flags, 0x10u);
    EXPECT_EQ((std::array<uint64_t, 3>{joined.userOne, joined.userTwo, joined.userThree}),
              (std::array<uint64_t, 3>{3, 7, 8}));
    MessageInfo left(nullptr, 0, 0, 0);
    LeaveTask(m).fillMessage(left);
    EXPECT_EQ(left.type, 2u);
    // Made from the same record as the join, extraNumber included, yet the leave message carries
    // no flags.
    EXPECT_EQ(left.flags, 0u);
    EXPECT_EQ((std::array<uint64_t, 2>{left.userOne, left.userTwo}), (std::array<uint64_t, 2>{7, 3}));
}

TEST_F(ChatTaskStepsTest, SharedHistoryLowersJoinedRoomUpdateNeedsANewerVersion)
{
    const UserChatID group(ChatID(kGroup, 1), 10);
    auto info = resolvedInfo(group, 100);
    info->data.members[7].joined = 500;
    // The loaded page has to run first, while joined is still 500. It leaves that value, and the
    // live share then lowers it to 50; in reverse order the page round would already find 50.
    for (bool loadedPage : {true, false}) {
        auto share = RefObj::Ptr<WithInfo<ShareHistoryTask>>::adopt(new WithInfo<ShareHistoryTask>(group, 3, 7, 600, 50,
                                                                                                   loadedPage, false));
        share->give(info.get());
        share->requestObjects(*resolver);
        EXPECT_EQ(info->data.members.at(7).joined, loadedPage ? 500u : 50u);
    }

    for (uint64_t version : {100u, 101u}) {
        ZAZ::RoomUpdateRecord u;
        u.chat = group;
        u.subject = "Title " + std::to_string(version);
        // The time stamp doubles as the room version: the info starts at 100, and after both
        // updates it holds title and version of 101.
        u.timeStamp = version;
        auto room = RefObj::Ptr<WithInfo<RoomUpdateTask>>::adopt(new WithInfo<RoomUpdateTask>(u));
        room->give(info.get());
        room->requestObjects(*resolver);
    }
    EXPECT_EQ(info->data.title, "Title 101");
    EXPECT_EQ(info->data.version, 101u);
}

// An early update must not get lost. requestObjects leaves the unresolved info alone, and isReady,
// more than a query here, applies the kept title once the info is resolved.
TEST_F(ChatTaskStepsTest, RoomUpdateBeforeTheInfoResolvesIsAppliedOnceResolved)
{
    const UserChatID group(ChatID(kGroup, 1), 10);
    auto info = makeRef<AChatInfo>(group, group.chatId.chatType());
    ZAZ::RoomUpdateRecord u;
    u.chat = group;
    u.subject = "Renamed";
    u.timeStamp = 101;
    auto room = RefObj::Ptr<WithInfo<RoomUpdateTask>>::adopt(new WithInfo<RoomUpdateTask>(u));
    room->give(info.get());
    room->requestObjects(*resolver);
    EXPECT_TRUE(info->data.title.empty()) << "not resolved yet";
    // The resolving answer predates the update.
    info->data.title = "Started";
    // Must be in place before isReady runs, because the update is measured against it: 101 is
    // newer than 100, so "Renamed" wins over "Started".
    info->data.version = 100;
    info->setFlag(AChatInfo::InfoReceived);
    info->setResolved(true);
    EXPECT_TRUE(room->isReady(*resolver));
    EXPECT_EQ(info->data.title, "Renamed");
    EXPECT_EQ(info->data.version, 101u);
}

// Removing a guest may be repeated: the second run finds no guest 42 and has to pass without harm,
// as a leave can meet a guest who is no longer listed.
TEST_F(ChatTaskStepsTest, GuestLeaveTakesTheGuestOut)
{
    const UserChatID group(ChatID(kGroup, 1), 10);
    auto info = resolvedInfo(group);
    info->addGuestInfo(makeRef<AGuestInfo>(group, 42).get());
    ZAZ::GuestRecord g;
    g.chat = group;
    g.guest = 42;
    auto task = RefObj::Ptr<WithInfo<GuestLeaveTask>>::adopt(new WithInfo<GuestLeaveTask>(g));
    task->give(info.get());
    task->requestObjects(*resolver);
    EXPECT_EQ(info->findGuestInfo(42), nullptr);
    task->requestObjects(*resolver); // gone already: nothing
}

} // namespace
