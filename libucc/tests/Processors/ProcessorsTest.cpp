// The session packet processors: each event packet written by hand, received through its factory
// and processed; the listener's events (and what the session keeps) are compared.
#include "TestSupport/AsioTestSupport.h"
#include "Exception.h"
#include "TestSupport/LogCapture.h"
#include "Records/ZazTestSupport.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/Ping.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/HistoryRequest.h"
#include "ZAZ/PacketProcessors.h"

#include <gtest/gtest.h>

using namespace ZazTest;

namespace {

// The top byte is the channel number, so flag bits such as 0x8 can be or-ed in below it. Packets
// without it belong to channel 0, whose user is 42.
constexpr uint32_t kCh1 = 0x01000000; // channel 1 (user 77) in the flags word
// Chat ids with this first part print with the prefix G:, while the chat of 5 and 77 further down
// prints with P:.
constexpr uint64_t kRoom = 0x1000000000000001ull;

// Shares one fixture between the tests: the core's listener appends a text line to events for each
// callback, and log captures what the processors write. events is declared before core, which is
// constructed with it and therefore has to be destroyed first.
class Processors : public ::testing::Test {
protected:
    // Runs once for the suite. The factories turn bytes into packet objects and the processors are
    // looked up for them, so both registrations have to precede the first process().
    static void SetUpTestSuite()
    {
        UCP::registerPacketFactories();
        ZAZ::registerPacketProcessors();
    }
    // Receives the bytes through the type's factory and processes them.
    void process(const Bytes& wire)
    {
        auto p = receive(wire);
        // A failed ASSERT leaves only this helper, not the test that called it; it protects the
        // dereference below.
        ASSERT_TRUE(p) << "no factory";
        // The null protocol means there is no connection to answer on, so a ping that asks for an
        // answer is checked here for its event alone.
        ZAZ::processPacket(nullptr, *core.client, p.get());
    }

    LogCapture log;
    std::vector<std::string> events;
    Core core{events};
};

// One packet with its expected outcome. An empty event list means the packet has to be dropped,
// and the log line then tells why.
struct Case {
    const char* name;
    // Wire takes the packet type, the flags word and the body size. Offsets given to at() count
    // from the start of the packet including its 16-byte header, so the body begins at 16. The
    // calls beginning with e append key entries behind the fixed part.
    Bytes wire;
    // The first number in most lines is the channel, and chats are followed by @ and the user of
    // that channel: @42 for channel 0, @77 for channel 1.
    std::vector<std::string> events;
    const char* logged; // a line that must be logged, or null
};

TEST_F(Processors, EventPacketsBecomeListenerEvents)
{
    // The rows share one client, so their order counts: those that expect user 77 for channel 1
    // must stand before the row that releases this sub-channel. Small traces: a ping time of
    // 0x100000002 is logged as 1.2, its high and low halves; config value 7 has low bits 3 and
    // passes, value 2 is refused. Flag 0x8 marks history (h1), and 0x4 turns a guest join into a
    // leave, so 0xC is a guest leaving from history. Entries with unknown keys are logged and
    // skipped without losing the event.
    const Case cases[] = {
        {"contact status",
         Wire(6, kCh1, 28)
             .at(16, uint64_t(5))
             .at(28, 3u)
             .at(32, 70u)
             .at(36, 2u)
             .at(40, 9u)
             .eStr(3, "chat")
             .eStr(2, "hi")
             .bytes(),
         {"status 1 5 3 70 2 9 [chat] [hi]"},
         nullptr},
        {"own contact status is dropped",
         Wire(6, 0, 28).at(16, uint64_t(42)).bytes(),
         {},
         "Skip self contact status ..."},
        {"client off", Wire(7, 0, 16).at(16, uint64_t(5)).at(28, 3u).bytes(), {"offline 0 5 3"}, nullptr},
        {"own client off is dropped", Wire(7, 0, 16).at(16, uint64_t(42)).bytes(), {}, "Skip self ClientOff ..."},
        {"ping asking for an answer",
         Wire(3, 0, 32).at(16, uint64_t(0x100000002ull)).at(24, 1u).bytes(),
         {"time 4294967298"},
         "Ping time: 1.2"},
        {"ping answer", Wire(3, 0, 32).at(16, uint64_t(7)).at(24, 2u).bytes(), {"time 7"}, nullptr},
        {"read status",
         Wire(25, 0, 56).chatAt(16, kRoom, 2).at(40, uint64_t(5)).at(56, uint64_t(8)).at(64, uint64_t(9)).bytes(),
         {"mrs 0 G:1000000000000001:2@42 5 8 9"},
         nullptr},
        {"delivery status",
         Wire(34, 0, 40)
             .chatAt(16, kRoom, 2)
             .at(32, uint64_t(3))
             .at(40, uint64_t(4))
             .eStr(69, "five")
             .eStr(70, "six")
             .eU32(9, 1)
             .bytes(),
         {"mds 0 G:1000000000000001:2@42 3 4 [five] [six]"},
         "Unknown entry 0x03000009 in MDS"},
        {"chat config in mode 3 (bits 0-1 of 7)",
         Wire(30, 0, 48).chatAt(16, kRoom, 2).at(40, 7u).at(44, 1u).bytes(),
         {"chatconfig 0 G:1000000000000001:2@42 1"},
         nullptr},
        {"chat config in mode 2 is dropped",
         Wire(30, 0, 48).chatAt(16, kRoom, 2).at(40, 2u).bytes(),
         {},
         "Unsuported CF mode 2 in ChatConfig packet"},
        {"chat info",
         Wire(33, kCh1, 32).chatAt(16, kRoom, 2).at(32, 3u).bytes(),
         {"chatinfo 1 G:1000000000000001:2@77 3"},
         nullptr},
        {"user data keeps the stamp",
         Wire(27, 0, 24).at(20, 6u).at(24, uint64_t(99)).raw("abc", 3).bytes(),
         {"userdata 6 99 abc"},
         nullptr},
        {"message user data",
         Wire(28, 0, 80).chatAt(16, kRoom, 2).at(56, uint64_t(12)).eStr(17, "ud").bytes(),
         {"mud 0 G:1000000000000001:2@42 12 [ud]"},
         nullptr},
        {"personal invite",
         Wire(29, 0, 40)
             .at(16, uint64_t(1))
             .at(32, uint64_t(2))
             .at(44, 1u)
             .eStr(40, "a")
             .eU32(49, 9)
             .eU32(47, 8)
             .eStr(48, "b")
             .eU32(50, 0)
             .bytes(),
         {"invite 1 2 a b 8 9"},
         "ZAZ skip KV entry 0x03000032 in PersonalNotification (invite)"},
        {"personal notification of another type",
         Wire(29, 0, 40).at(44, 2u).bytes(),
         {},
         "ZAZ::Protocol unsuported personal notification type 2"},
        {"lookup answer",
         Wire(35, 0, 16).eU64(65, 5).eStr(71, "a").eStr(72, "b").eStr(73, "c").eStr(74, "d").eU32(9, 0).bytes(),
         {"lookup a b c d 5"},
         "ZAZ:: unknown entry 0x03000009 in LookupRequest"},
        {"session object",
         Wire(36, kCh1, 32).at(16, uint16_t(2)).at(18, uint16_t(5)).bytes(),
         {"session 1 77"},
         nullptr},
        {"session object, other command",
         Wire(36, 0, 32).at(16, uint16_t(2)).at(18, uint16_t(6)).bytes(),
         {},
         "ZAZ:: ignore session object command 6"},
        {"chat object closed",
         Wire(36, 0, 32).at(16, uint16_t(4)).at(18, uint16_t(4)).chatAt(24, 5, 6).bytes(),
         {"closechat 0 42 5:6"},
         nullptr},
        {"subscription object",
         Wire(36, 0, 32).at(16, uint16_t(7)).at(18, uint16_t(3)).at(24, uint64_t(3)).at(40, uint64_t(4)).bytes(),
         {"subscription 3 4"},
         nullptr},
        {"another user's information",
         Wire(36, 0, 32).at(16, uint16_t(1)).at(18, uint16_t(3)).at(24, uint64_t(5)).bytes(),
         {"userinfo 0 5"},
         nullptr},
        {"own information",
         Wire(36, 0, 32)
             .at(16, uint16_t(1))
             .at(18, uint16_t(3))
             .at(24, uint64_t(42))
             .eU64(78, 555)
             .eU32(79, 3)
             .eU32(80, 0)
             .bytes(),
         {"self 555 1"},
         "ZAZ:: skip entry 03000050 in object info"},
        {"unknown object kind",
         Wire(36, 0, 32).at(16, uint16_t(9)).bytes(),
         {},
         "ZAZ:: ignore object info for object type 9"},
        {"sub-channel assigned",
         Wire(37, 0, 28).at(16, uint8_t(2)).at(17, uint8_t(1)).at(20, uint64_t(88)).eStr(106, "T").bytes(),
         {"subchannel 2 88 T"},
         nullptr},
        {"sub-channel released",
         Wire(37, 0, 28).at(16, uint8_t(1)).at(17, uint8_t(2)).at(20, uint64_t(77)).bytes(),
         {"subchannel 0 77 "},
         nullptr},
        {"sub-channel 0 refused",
         Wire(37, 0, 28).at(16, uint8_t(0)).at(17, uint8_t(1)).at(20, uint64_t(88)).bytes(),
         {},
         "ZAZ:: bad channel id 0 for uid 88"},
        {"sub-channel command 3",
         Wire(37, 0, 28).at(17, uint8_t(3)).bytes(),
         {},
         "ZAZ:: SubChannel command 3 not supported"},
        {"contact info", Wire(38, 0, 32).at(16, uint16_t(4)).bytes(), {"contactinfo 0"}, nullptr},
        {"suggested list", Wire(38, 0, 32).at(16, uint16_t(12)).bytes(), {"suggested 0"}, nullptr},
        {"other contact command",
         Wire(38, 0, 32).at(16, uint16_t(5)).bytes(),
         {},
         "ZAZ:: unsuported contact command 5"},
        {"call message", Wire(39, 0, 48).at(16, uint16_t(5)).bytes(), {"callmessage 0"}, nullptr},
        {"other call message", Wire(39, 0, 48).at(16, uint16_t(6)).bytes(), {}, "ZAZ:: unsuported call message 6"},
        {"phone call", Wire(40, kCh1, 32).bytes(), {"phonecall 1"}, nullptr},
        {"meeting", Wire(43, 0, 16).bytes(), {"meeting 0"}, nullptr},
        {"event", Wire(44, 0, 32).bytes(), {"event 0"}, nullptr},
        {"shared history", Wire(42, 0, 72).bytes(), {"sharehistory 0 0 0"}, nullptr},
        {"room update of an unknown room",
         Wire(17, 0, 48)
             .chatAt(16, kRoom, 2)
             .at(40, uint64_t(3))
             .at(48, uint64_t(4))
             .eStr(14, "S")
             .eStr(64, "I")
             .bytes(),
         {"roomupdated 0 G:1000000000000001:2@42 [S] [I] 3 4"},
         nullptr},
        {"guest joined",
         Wire(23, 0, 48)
             .chatAt(16, kRoom, 2)
             .at(40, uint64_t(9))
             .at(56, uint64_t(4))
             .eStr(26, "g1")
             .eStr(3, "g2")
             .bytes(),
         {"guestjoined 0 G:1000000000000001:2@42 9 [g1] [g2] 4 h0"},
         nullptr},
        {"guest left from history",
         Wire(23, 0xC, 48).chatAt(16, kRoom, 2).at(40, uint64_t(9)).bytes(),
         {"guestleft 0 G:1000000000000001:2@42 9 [] [] 0 h1"},
         nullptr},
        {"room leave has the member as actor",
         Wire(16, 0, 48).chatAt(16, kRoom, 2).at(40, uint64_t(5)).at(56, uint64_t(3)).bytes(),
         {"kick 0 G:1000000000000001:2@42 v3 h0 l0 m5 a5 x0 0"},
         nullptr},
        {"room kick",
         Wire(15, 0x8, 64).chatAt(16, kRoom, 2).at(40, uint64_t(5)).at(56, uint64_t(6)).at(72, uint64_t(3)).bytes(),
         {"kick 0 G:1000000000000001:2@42 v3 h1 l0 m5 a6 x0 0"},
         nullptr},
        {"room join of 80 bytes",
         Wire(14, 0, 64)
             .chatAt(16, kRoom, 2)
             .at(36, 4u)
             .at(40, uint64_t(5))
             .at(56, uint64_t(6))
             .at(72, uint64_t(3))
             .bytes(),
         {"joined 0 G:1000000000000001:2@42 v3 h0 l0 m5 a6 x0 4"},
         nullptr},
        {"room join of 96 bytes",
         Wire(14, 0, 80).chatAt(16, kRoom, 2).at(40, uint64_t(5)).at(72, uint64_t(3)).at(88, uint64_t(8)).bytes(),
         {"joined 0 G:1000000000000001:2@42 v3 h0 l0 m5 a0 x8 0"},
         nullptr},
    };
    for (const Case& c : cases) {
        // Events and log are emptied for each row, so a line left by an earlier packet cannot
        // satisfy a later check.
        events.clear();
        log.clear();
        process(c.wire);
        EXPECT_EQ(events, c.events) << c.name;
        // A null only says that no line is demanded; other log output is not ruled out.
        if (c.logged) {
            EXPECT_TRUE(log.has(c.logged)) << c.name << ": " << c.logged;
        }
    }
    // What the session kept.
    EXPECT_EQ(core.client->userDataTable().at(6), 99u);
    // The ping answer came after the ping with the larger time, so the stored time simply follows
    // the latest packet, even downwards.
    EXPECT_EQ(core.client->serverTime(), 7u);
    // Assigned by the sub-channel row; the later attempt to give 88 channel 0 was refused and
    // changed nothing.
    EXPECT_EQ(core.client->uidForChannel(2), 88u);
    // Channel 1 had user 77 at the start, and its release leaves 0.
    EXPECT_EQ(core.client->uidForChannel(1), 0u);
}

TEST_F(Processors, ChatMessagesCarryTheirFlagsTextsAndLists)
{
    // Private chat of 5 and 77 in channel 1 (user 77), sent by 77: own.
    Bytes list12 = hex("01000000 0200000000000000 03000000 0400000000000000 FF");
    // Exactly one element of 16 bytes.
    Bytes list16 = hex("00112233445566778899AABBCCDDEEFF");
    // The flags word combines channel 1 with three message flags, of which 0x8 is history. The
    // texts have distinct values so that two swapped keys would be noticed.
    process(Wire(18, kCh1 | 0x8 | 0x20000 | 0x80000, 80)
                .chatAt(16, 5, 77)
                .at(40, uint64_t(11))
                .at(48, uint64_t(77))
                .at(56, uint64_t(12))
                .at(64, uint64_t(13))
                .eStr(15, "text")
                .eStr(57, "t2")
                .eStr(16, "t3")
                .eStr(31, "s1")
                .eStr(32, "s2")
                .eStr(33, "r1")
                .eStr(34, "r2")
                .eStr(17, "t4")
                .eStr(64, "{}")
                .eStr(69, "t5")
                .eStr(70, "t6")
                .eBytes(58, list12)
                .eBytes(105, list16)
                .eU32(68, 8)
                .bytes());
    // 4D is 77 in hex. Cookie and load are 0 because the message did not come as an answer to a
    // history request.
    ASSERT_EQ(events, (std::vector<std::string>{"message 1 P:5:4D@77 [text] cookie 0 load 0"}));
    const ZAZ::ChatMessage& m = *core.listener->messages.at(0);
    // Own is judged against the user of the packet's channel: the sender 77 is the user of channel
    // 1, although the client's main user is 42.
    EXPECT_TRUE(m.own);
    EXPECT_FALSE(m.senderMarked);
    EXPECT_TRUE(m.hasPeer);
    EXPECT_TRUE(m.history);
    EXPECT_TRUE(m.wiped);
    EXPECT_EQ(m.peerValue, 11u);
    EXPECT_EQ(m.timeStamp, 12u);
    EXPECT_EQ(m.secondTimeStamp, 13u);
    EXPECT_EQ(m.textTwo, "t2");
    EXPECT_EQ(m.textThree, "t3");
    EXPECT_EQ(m.textFour, "t4");
    EXPECT_EQ(m.appMeta, "{}");
    EXPECT_EQ(m.textFive, "t5");
    EXPECT_EQ(m.textSix, "t6");
    // For an unmarked message the peer texts come from keys 33 and 34, not from 31 and 32, which
    // were sent as well.
    EXPECT_EQ(m.peerTextOne, "r1");
    EXPECT_EQ(m.peerTextTwo, "r2");
    // An entry is 12 bytes, a 4-byte number and then an 8-byte one, and the pair holds them the
    // other way round: bytes for 1 and 2 become {2, 1}. The single FF left at the end of the list
    // is too short for another entry and is ignored.
    EXPECT_EQ(m.firstList, (std::vector<ZAZ::BaseMessage::Item>{{2, 1}, {4, 3}}));
    ASSERT_EQ(m.thirdList.size(), 1u);
    // The last byte of the element, so the full 16 bytes were copied.
    EXPECT_EQ(m.thirdList[0][15], 0xFF);

    // Marked sender: not own even when the sender is the channel user; the sender texts apply.
    events.clear();
    process(Wire(18, 0x10000, 80).chatAt(16, 5, 42).at(48, uint64_t(42)).eStr(31, "s1").eStr(33, "r1").bytes());
    // events.clear() empties only the text lines; the listener still holds the first message, so
    // this one has index 1.
    const ZAZ::ChatMessage& marked = *core.listener->messages.at(1);
    EXPECT_TRUE(marked.senderMarked);
    EXPECT_FALSE(marked.own);
    // With the mark set, key 31 supplies the text although key 33 is present too.
    EXPECT_EQ(marked.peerTextOne, "s1");
    EXPECT_FALSE(marked.history);

    // A notification takes the common part only.
    events.clear();
    process(Wire(19, 0, 80).chatAt(16, kRoom, 2).at(48, uint64_t(42)).at(56, uint64_t(3)).eStr(15, "n").bytes());
    EXPECT_EQ(events, (std::vector<std::string>{"notification 0 G:1000000000000001:2@42 [n]"}));
    // The sender 42 is the user of channel 0.
    EXPECT_TRUE(core.listener->notifications.at(0)->own);
    EXPECT_EQ(core.listener->notifications.at(0)->timeStamp, 3u);
}

TEST_F(Processors, ConfInviteReadsItsFieldsAndEntries)
{
    // The inviter and two numbers sit at fixed offsets, while the texts, the referenced chat and
    // the last value come as entries. Keys not in ascending order are accepted.
    process(Wire(20, 0x4, 80)
                .chatAt(16, kRoom, 2)
                .at(36, uint16_t(1))
                .at(48, uint64_t(42))
                .at(56, uint64_t(5))
                .at(64, uint64_t(6))
                .eStr(3, "one")
                .eStr(14, "two")
                .eStr(2, "three")
                .eStr(15, "four")
                .eChat(38, 7, 8)
                .eU64(44, 9)
                .bytes());
    ASSERT_EQ(core.listener->invites.size(), 1u);
    const ZAZ::ConfInvite& i = *core.listener->invites[0];
    // The inviter 42 is the user of channel 0, on which the packet came.
    EXPECT_TRUE(i.own);
    EXPECT_TRUE(i.stateMark);
    EXPECT_TRUE(i.mark);
    EXPECT_FALSE(i.thirdMark);
    EXPECT_EQ(i.inviterId, 42u);
    EXPECT_EQ(i.confValueOne, 5u);
    EXPECT_EQ(i.confValueTwo, 6u);
    // Joined into one string, the four texts also prove their order: keys 3, 14, 2 and 15 fill one
    // to four.
    EXPECT_EQ(i.textOne + i.textTwo + i.textThree + i.textFour, "onetwothreefour");
    EXPECT_EQ(i.referencedChat, ZAZ::ChatID(7, 8));
    EXPECT_EQ(i.value, 9u);
}

// A roster packet has no fixed part, only a run of items, each closed by the type-0 entry that
// end() writes. Key 4 opens a contact and key 76 a group, and a contact belongs to the last group
// before it, printed as g9, or g0 without one.
TEST_F(Processors, RosterItemsWalkGroupsAndContacts)
{
    struct RosterCase {
        const char* name;
        // Tells the listener whether to take the entries of a group itself or to decline them.
        bool consume;
        uint32_t flags;
        Bytes wire;
        std::vector<std::string> events;
    };
    // Declined or consumed, the walk has to go on at the same place, so contact 5 is reported in
    // group 9 both times. A group with nothing but its end entry raises no group event, yet still
    // applies to the contacts after it: 5 gets g9, then 6 gets g3. In the removal case flag 0x4
    // changes the event, and the contact with id 0 is skipped with a log line.
    const RosterCase cases[] = {
        {"contacts without group",
         false,
         0,
         Wire(10, 0, 0).eU64(4, 5).eStr(3, "a").end().eU64(4, 6).end().bytes(),
         {"roster 0 5 g0 a 0", "roster 0 6 g0  0"}},
        {"a declined group's information is skipped up to its type-0 entry",
         false,
         0,
         Wire(10, 0, 0).eU64(76, 9).eStr(3, "info").eU32(5, 1).end().eU64(4, 5).end().bytes(),
         {"group 0 9", "roster 0 5 g9  0"}},
        {"a consumed group",
         true,
         0,
         Wire(10, 0, 0).eU64(76, 9).eStr(3, "info").end().eU64(4, 5).end().bytes(),
         {"group 0 9", "roster 0 5 g9  0"}},
        {"a group without information",
         false,
         0,
         Wire(10, 0, 0).eU64(76, 9).end().eU64(4, 5).end().eU64(76, 3).end().eU64(4, 6).end().bytes(),
         {"roster 0 5 g9  0", "roster 0 6 g3  0"}},
        {"removal", false, 0x4, Wire(10, 0x4, 0).eU64(4, 5).end().eU64(4, 0).end().bytes(), {"rosterremoved 0 5 g0"}},
        {"empty", false, 0, Wire(10, 0, 0).bytes(), {}},
    };
    for (const RosterCase& c : cases) {
        events.clear();
        // Set for every case because the listener keeps the value from the one before.
        core.listener->consumeGroups = c.consume;
        process(c.wire);
        EXPECT_EQ(events, c.events) << c.name;
    }
    // The log is not cleared in the loop, so the line from the removal case is still there.
    EXPECT_TRUE(log.has("Receive ContactInfo with zero UID"));
}

TEST_F(Processors, RoomPacketsUpdateTheRoomByVersion)
{
    // Builds a room launch whose version sits at offset 40. The list under key 50 holds one member
    // in three 8-byte numbers: the id 5, then 1 and 2.
    auto launch = [](uint64_t version, const char* subject) {
        return Wire(13, 0, 48)
            .chatAt(16, kRoom, 2)
            .at(32, 4u)
            .at(40, version)
            .at(48, uint64_t(3))
            .eStr(3, subject)
            .eU64(11, 21)
            .eStr(40, "text")
            .eStr(64, "info")
            .eBytes(50, hex("0500000000000000 0100000000000000 0200000000000000"))
            .bytes();
    };
    process(launch(7, "first"));
    // Reports the value 3 from offset 48 and the version 7. The second text stays empty in the
    // event although the room itself takes "info" from the same packet.
    EXPECT_EQ(events, (std::vector<std::string>{"roomupdated 0 G:1000000000000001:2@42 [first] [] 3 7"}));
    // Looked up by chat id together with the user 42. The Ptr keeps the room readable after the
    // manager drops it and accounts for one of the references counted at the end.
    RefObj::Ptr<ZAZ::GroupChatImpl> room = core.client->chatManager().findGroupChat({ZAZ::ChatID(kRoom, 2), 42});
    ASSERT_TRUE(room);
    EXPECT_EQ(room->chatIndex(), 4u);
    EXPECT_EQ(room->roomText(), "text");
    EXPECT_EQ(room->roomInfo(), "info");
    EXPECT_EQ(room->chatValue(), 21u);
    // The id is the map key and the launch fills the first two numbers. The third stays 0 here,
    // while a join stores its version there.
    EXPECT_EQ(room->members().at(5), (ZAZ::BaseChatImpl::Member{1, 2, 0}));

    events.clear();
    // A version equal to the stored one is not newer, so the packet is skipped without an event.
    process(launch(7, "again"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.has("ZAZ:: skip RoomLaunch packet for room G:1000000000000001:2@42, version 7 > 7"));

    // Join: version 7 skipped, 8 applied; history joins change nothing.
    auto join = [](uint32_t flags, uint64_t version, uint64_t member) {
        return Wire(14, flags, 64).chatAt(16, kRoom, 2).at(40, member).at(72, version).bytes();
    };
    process(join(0, 7, 6));
    EXPECT_EQ(room->members().count(6), 0u);
    // Version 9 would be new enough, so it is the history flag 0x8 alone that keeps the member
    // list unchanged.
    process(join(0x8, 9, 6));
    EXPECT_EQ(room->members().count(6), 0u);
    process(join(0, 8, 6));
    // Version 8 follows 7 and is applied; the third number records the version the member came
    // with.
    EXPECT_EQ(room->members().at(6), (ZAZ::BaseChatImpl::Member{0, 0, 8}));
    // All three joins were reported, also the two that left the room as it was: versions guard the
    // room's data, not the listener.
    EXPECT_EQ(events.size(), 3u);

    // Update, then the own user's kick drops the room from the manager.
    process(Wire(17, 0, 48).chatAt(16, kRoom, 2).at(48, uint64_t(9)).eStr(14, "new").bytes());
    // An update carries its version at offset 48, and 9 is newer than the 8 of the join.
    EXPECT_EQ(room->subject(), "new");
    // The update had no entry under key 64, and a missing text empties the stored one instead of
    // leaving it.
    EXPECT_EQ(room->roomInfo(), "");
    // Member 42 is the client's own user, and that is what makes this kick remove the whole room.
    process(Wire(15, 0, 64).chatAt(16, kRoom, 2).at(40, uint64_t(42)).at(72, uint64_t(10)).bytes());
    EXPECT_FALSE(core.client->chatManager().getChat({ZAZ::ChatID(kRoom, 2), 42}));
    EXPECT_EQ(room->chatIndex(), 4u) << "erased, not closed";
    EXPECT_EQ(room->refCount(), 2) << "a posted task holds the room";
    // An io_context that ran out of work stays stopped, and poll() would return at once without
    // restart(). Running the posted task releases its reference, which leaves only the one held by
    // room.
    core.loop.ioContext().restart();
    core.loop.ioContext().poll();
    EXPECT_EQ(room->refCount(), 1);
}

TEST_F(Processors, ShortAndMalformedPacketsThrowWithoutEvents)
{
    struct Bad {
        const char* name;
        Bytes wire;
        const char* error;
    };
    // The sizes in the messages include the 16-byte header: a body of 15 is reported as 31 bytes.
    // The truncated entry has 8 bytes, key and length, but needs 12, because its one byte of text
    // is rounded up to four. Keys show the entry type in the top byte, so key 3 of type 5 reads
    // 0x05000003.
    const Bad cases[] = {
        {"short client off", Wire(7, 0, 15).bytes(), "Too small ClientOff packet (31 bytes)"},
        {"short guest joined", Wire(23, 0, 47).bytes(), "Too small GuestJoined packet(63 bytes)"},
        {"short chat info", Wire(33, 0, 31).bytes(), "Too small ChatInfo packet(47 bytes)"},
        {"short object info", Wire(36, 0, 31).bytes(), "Too small ObjectInfo packet(47 bytes)"},
        {"short contact command", Wire(38, 0, 31).bytes(), "Too small ContactCmd packet(47 bytes)"},
        {"truncated entry", Wire(6, 0, 28).at(16, uint64_t(5)).key(3, 5).u32(1).bytes(),
         "Bad entry in KVPacket for key 0x05000003, remain size is 8 but need 12"},
        {"type mismatch", Wire(35, 0, 16).eU32(65, 1).bytes(), "KV Entry 0x03000041 type mismatch, need U64"},
        {"type mismatch in a message", Wire(18, 0, 80).eU32(15, 1).bytes(),
         "KV Entry 0x0300000F type mismatch, need String"},
        {"unknown entry type in the roster", Wire(10, 0, 0).key(4, 9).u64(1).bytes(),
         "Bad entry in KVPacket unknown type for key 0x09000004"},
        {"three bytes left", Wire(29, 0, 40).at(44, 1u).raw("abc", 3).bytes(),
         "Bad entry in KVPacket, remain size is 3 (less then 4 bytes)"},
    };
    for (const Bad& c : cases) {
        events.clear();
        // Stays as it is when nothing is thrown, so a missing exception fails the comparison with
        // a readable value.
        std::string error = "(none)";
        try {
            process(c.wire);
        } catch (const Exception& e) {
            error = e.message;
        }
        EXPECT_EQ(error, c.error) << c.name;
        // An error found late, in the entries behind a valid fixed part, must not leave an event
        // already delivered.
        EXPECT_TRUE(events.empty()) << c.name;
    }
}


TEST_F(Processors, PingAskingForAnAnswerGoesBackWithFlagsTwo)
{
    // Declared before the stream, so the context is still alive when the stream is released.
    boost::asio::io_context ctx;
    auto* protocol = new UCP::BaseProtocol();
    auto stream = TestSupport::TestStream::create(ctx, protocol);
    stream->connect();
    ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Connected; }));
    // Bit 0 asks for an answer. Of these three values only 3 has it set; 2 marks an answer, and
    // answering that would make two peers ping each other without end.
    for (uint32_t flags : {2u, 0u, 3u}) {
        auto ping = receive(Wire(3, 0, 32).at(16, uint64_t(0x1234)).at(24, flags).bytes());
        ZAZ::processPacket(protocol, *core.client, ping.get());
    }
    ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return !stream->writes.empty(); }));
    // Runs what is still pending, so a second or third answer would be written before the count is
    // checked.
    TestSupport::drain(ctx);
    EXPECT_EQ(stream->writes.size(), 1u);
    // The answer in little-endian bytes: size 0x30, which is the 16-byte header plus a 32-byte
    // body, type 3, flags 0, then the time 0x1234 sent back unchanged and the ping flags 2.
    EXPECT_EQ(toHex(Bytes(stream->written.begin(), stream->written.end())),
              toHex(hex("30000000 00000000 03000000 00000000 | 3412000000000000 02000000 00000000 |"
                        "0000000000000000 0000000000000000")));
    // The time is reported for every ping, answered or not; 0x1234 is 4660.
    EXPECT_EQ(events, (std::vector<std::string>{"time 4660", "time 4660", "time 4660"}));
    // Ends the connection and lets its handlers run while the context still exists.
    stream->peerClose();
    TestSupport::drain(ctx);
}


// The same packet types as above, but fed to a history request, which adds its cookie and its kind
// to what the listener gets.
TEST_F(Processors, HistoryAnswerPacketsGoToTheDeliveriesWithTheRequestFlags)
{
    struct StreamCase {
        // The kind of the request decides the load mark: 3 gives l1, while 1 and 6 give 0. The
        // history mark h still comes from the packet's own flag 0x8, so a packet with flags 0x1
        // shows h0 with l1.
        uint8_t kind;
        Bytes wire;
        std::vector<std::string> events;
    };
    const StreamCase cases[] = {
        {3,
         Wire(14, 0x9, 64).chatAt(16, kRoom, 2).at(40, uint64_t(5)).at(72, uint64_t(3)).bytes(),
         {"joined 0 G:1000000000000001:2@42 v3 h1 l1 m5 a0 x0 0"}},
        {1,
         Wire(15, 0x9, 64).chatAt(16, kRoom, 2).at(40, uint64_t(5)).at(72, uint64_t(3)).bytes(),
         {"kick 0 G:1000000000000001:2@42 v3 h1 l0 m5 a0 x0 0"}},
        {3,
         Wire(16, 0x1, 48).chatAt(16, kRoom, 2).at(40, uint64_t(5)).bytes(),
         {"kick 0 G:1000000000000001:2@42 v0 h0 l1 m5 a5 x0 0"}},
        {3, Wire(42, 0x1, 72).bytes(), {"sharehistory 0 1 1"}},
        {6, Wire(42, 0x1, 72).bytes(), {"sharehistory 0 1 0"}},
        {3, Wire(18, 0x9, 80).chatAt(16, 5, 42).eStr(15, "m").bytes(), {"message 0 P:5:2A@42 [m] cookie 9 load 1"}},
        {3, Wire(25, 0x1, 56).bytes(), {}},
    };
    for (const StreamCase& c : cases) {
        events.clear();
        // The 9 is the cookie, which comes back in the message event as "cookie 9".
        auto* request = new ZAZ::HistoryRequest(core.client.get(), new UCP::PKT::HistoryRequest(c.kind, 0), 9, 0);
        auto packet = receive(c.wire);
        // Handed over directly, so no stream or connection is needed.
        request->onStreamPacket(packet.get());
        // Drops the reference held since new; the events are plain text and do not depend on the
        // request.
        request->release();
        EXPECT_EQ(events, c.events) << toHex(c.wire);
    }
    // A read status is valid as a packet of its own, as the event table shows, but not as a
    // history answer: it is logged and raises no event.
    EXPECT_TRUE(log.has("ZAZ:: Unsuported packet 25 as history response"));
}

} // namespace
