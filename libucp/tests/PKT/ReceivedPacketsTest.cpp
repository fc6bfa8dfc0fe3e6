// Received packets: hand-written wire bytes through the factories, decoded back.
#include "UCP/BaseProtocol.h"

#include "Hex.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/ConfInviteInfo.h"
#include "UCP/GuestInfo.h"
#include "UCP/MeetingInfo.h"
#include "UCP/MemberRecord.h"
#include "UCP/PKT/APIRequest.h"
#include "UCP/PKT/CallMessage.h"
#include "UCP/PKT/ChatConfig.h"
#include "UCP/PKT/ChatInfo.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/ClientOff.h"
#include "UCP/PKT/ClientStatus.h"
#include "UCP/PKT/CnfInvite.h"
#include "UCP/PKT/ContactCmd.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/GuestJoined.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/LookupRequest.h"
#include "UCP/PKT/MeetingPacket.h"
#include "UCP/PKT/MessageDeliveryStatus.h"
#include "UCP/PKT/MessageReadStatus.h"
#include "UCP/PKT/MessageUserData.h"
#include "UCP/PKT/NotifyMessage.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/PChatLaunch.h"
#include "UCP/PKT/PNMPacket.h"
#include "UCP/PKT/PersonalNotification.h"
#include "UCP/PKT/PhoneCall.h"
#include "UCP/PKT/Ping.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "UCP/PKT/RosterItems.h"
#include "UCP/PKT/ShareHistory.h"
#include "UCP/PKT/SubChannel.h"
#include "UCP/PKT/UserData.h"
#include "UCP/Key.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

using namespace UCP;
using namespace UCP::PKT;
using UCPTest::hex;
using UCPTest::thrown;

namespace {

// The same two chats as in the tests for outgoing packets, in wire order with the low byte first:
// {0x1000000000000001, 2} and {5, 10}. As literals they join with the strings around them.
#define ROOM "0100000000000010 0200000000000000"
#define PRIV "0500000000000000 0A00000000000000"
#define Z8 "0000000000000000"

// Through the process-wide factory table, as the protocol does it.
template <class T = BasePacket>
Ptr<T> received(const char* bytes)
{
    // Called each time, so a test does not depend on another one having filled the table before
    // it; repeated calls must therefore be harmless.
    registerPacketFactories();
    const auto wire = hex(bytes);
    // Types the session registers itself go through the class's own factory.
    auto factory = [](const uint8_t* h) {
        const uint32_t type = BasePacket::headerType(h);
        // The type comes from the received bytes, so it is compared with the table size before it
        // is used as an index. An empty slot is skipped in the same condition.
        if (type < BaseProtocol::kTypeCount && BaseProtocol::factories[type]) return BaseProtocol::factories[type](h);
        // The branch is chosen at compile time. BasePacket is the default for T, and the fallback
        // to T::create is only compiled for a concrete class.
        if constexpr (std::is_same_v<T, BasePacket>)
            throw std::logic_error("no factory");
        else
            return T::create(h);
    };
    BasePacket* p = UCPTest::receive(factory, wire);
    // The table picks the class from the header type, so a test that names one class but supplies
    // the bytes of another ends up with null here and gets a clear error.
    T* t = dynamic_cast<T*>(p);
    if (!t) {
        // No Ptr owns the packet yet, so it has to be released by hand before the throw. Otherwise
        // it would stay in the live buffer count that other tests compare.
        p->release();
        throw std::logic_error("factory made another class");
    }
    return Ptr<T>::adopt(t);
}

// A 16-byte header of the given type and length.
UCPTest::Bytes header(uint32_t type, uint32_t length)
{
    // Flags, channel and request id stay zero. The copies use the byte order of the host, which
    // matches the wire on a little-endian machine.
    UCPTest::Bytes h(16, 0);
    std::memcpy(h.data(), &length, 4);
    std::memcpy(h.data() + 8, &type, 4);
    return h;
}

} // namespace

// Checks where each header field lies, with a different value in nearly every one.
TEST(ReceivedPackets, HeaderFieldsAreReadInPlace)
{
    // The second word is 0x0200000B. Its top byte is the channel, 2, and the rest are the flags:
    // 0xB = 1 + 2 + 8, which are Response, Final and History. The length 0x1C is 28, the 16-byte
    // header and one 12-byte entry.
    auto p = received<Ok>("1C000000 0B000002 01000000 09000000 | 0B000005 0200000001000000");
    EXPECT_EQ(p->length(), 28u);
    EXPECT_EQ(p->type(), 1u);
    EXPECT_EQ(p->requestId(), 9u);
    EXPECT_EQ(p->flags(), 0xBu);
    EXPECT_TRUE(p->hasFlag(BasePacket::Response));
    EXPECT_TRUE(p->hasFlag(BasePacket::Final));
    EXPECT_TRUE(p->hasFlag(BasePacket::History));
    EXPECT_EQ(p->channel(), 2u);
    EXPECT_EQ(p->getU64(UCP::Key::TimeStamp, 0), 0x0000000100000002ull);
}

// Walks a login answer in two passes, because an id has its meaning only within its block: the
// contact comes first and ends at a zero key, and the settings of the session follow it.
TEST(ReceivedPackets, LoginOkWithTheOwnContactBlock)
{
    auto p = received<Ok>("63000000 03000000 01000000 03000000"
                          "04000005 0700000000000000"   // 4: user id 7
                          "05000003 02000000"           // 5: U32 2
                          "03000001 03 426F62"          // 3: "Bob"
                          "00000000"                    // end of the contact
                          "54000000"                    // 84: storage group
                          "55000001 02 7333"            //   85: "s3"
                          "58000003 100E0000"           //   88: 3600
                          "00000000"                    // group closes
                          "12000003 01000000"           // 18: roster type 1
                          "1D000003 3C000000"           // 29: time-out 60
                          "0B000005 9A78563412000000"); // 11: server time

    KVCursor c(*p);
    uint64_t userId = 0;
    uint32_t five = 0;
    std::string name;
    // Stops on the zero key that ends the contact. Without that test the loop would run on into
    // the session entries and fail at the first id it does not know.
    for (; c.hasEntry() && c.key() != 0; c.next()) {
        switch (c.id()) {
        case UCP::Key::ObjectId: userId = c.getU64(); break;
        case 5: five = c.getU32(); break;
        case 3: c.copyString(name); break;
        default: FAIL() << std::hex << c.key();
        }
    }
    // Steps over the zero key. The second loop would otherwise meet id 0 and end in its default
    // branch.
    c.next();
    EXPECT_EQ(userId, 7u);
    EXPECT_EQ(five, 2u);
    EXPECT_EQ(name, "Bob");

    std::string storage;
    uint32_t lifetime = 0, rosterType = 0, timeout = 0;
    uint64_t serverTime = 0;
    for (; c.hasEntry(); c.next()) {
        switch (c.id()) {
        case 84:
            // A key with value type 0 and a nonzero id opens a group; a key that is zero
            // altogether closes it.
            ASSERT_TRUE(c.isGroupOpen());
            // The first next() leaves the opening key. The loop ends on the closing key and does
            // not pass it, because the next() of the outer loop does that. One more step here
            // would lose the entry with id 18.
            for (c.next(); c.hasEntry() && !c.isGroupClose(); c.next()) {
                if (c.id() == UCP::Key::Url) c.copyString(storage);
                // The bytes 10 0E 00 00 are 0x0E10, which is 3600.
                if (c.id() == 88) lifetime = c.getU32();
            }
            break;
        case 18: rosterType = c.getU32(); break;
        case 29: timeout = c.getU32(); break;
        case UCP::Key::TimeStamp: serverTime = c.getU64(); break;
        default: FAIL() << std::hex << c.key();
        }
    }
    EXPECT_EQ(storage, "s3");
    EXPECT_EQ(lifetime, 3600u);
    EXPECT_EQ(rosterType, 1u);
    EXPECT_EQ(timeout, 60u);
    EXPECT_EQ(serverTime, 0x123456789Aull);
    // The whole-packet lookups see inside the group.
    EXPECT_EQ(p->getString(UCP::Key::Url).str(), "s3");
    // The time comes after the group, so the lookup must get past the nested entries and their
    // closing key to find it.
    EXPECT_EQ(p->getU64(UCP::Key::TimeStamp, 0), 0x123456789Aull);
}

// A history answer is a series of packets. The messages carry flags 0x09, Response and History
// without Final, and the Ok that ends the series carries 0x03, Response and Final.
TEST(ReceivedPackets, HistoryAnswerIsMessagesThenAFinalOk)
{
    auto m = received<ChatMessage>("6F000000 09000000 12000000 09000000 | " PRIV " | 02000000 00000000 | " Z8
                                   " 0500000000000000 0200000001000000 | " Z8 Z8 Z8 Z8
                                   " | 0F000001 02 6869 | 44000003 08000000");
    EXPECT_TRUE(m->hasFlag(BasePacket::Response));
    EXPECT_TRUE(m->hasFlag(BasePacket::History));
    EXPECT_FALSE(m->hasFlag(BasePacket::Final));
    EXPECT_EQ(m->chatID(), (ChatID{5, 10}));
    EXPECT_EQ(m->chatIndex(), 2u);
    ChatMessageInfo info;
    info.read(*m);
    EXPECT_EQ(info.senderId, 5u);
    EXPECT_EQ(info.timestamp, 0x0000000100000002ull);
    EXPECT_EQ(info.text, "hi");
    // The wire has the mask 8, and the record gives the number of the bit that is set: 8 = 1 << 3.
    EXPECT_EQ(info.bitIndex, 3);
    EXPECT_FALSE(info.hasPeer);

    auto ok = received<Ok>("1C000000 03000000 01000000 09000000 | 0B000005 0200000001000000");
    EXPECT_TRUE(ok->hasFlag(BasePacket::Final));
    // The request id is what ties the closing Ok to the messages before it; both have 9.
    EXPECT_EQ(ok->requestId(), m->requestId());
}

// The answer has no leading count. Each chat is a run of entries closed by a zero key, a second
// zero key straight after that ends the list, and the totals follow.
TEST(ReceivedPackets, RecentChatsAnswerIsRunsClosedByTypeZeroKeys)
{
    auto p =
        received<Ok>("78000000 03000000 01000000 04000000"
                     "0B000005 1000000000000000 | 16000006 " PRIV " | 19000003 01000000 | 33000005 0200000000000000"
                     "00000000"
                     "16000006 " ROOM " | 00000000"
                     "00000000"
                     "01000003 02000000 | 0B000005 2000000000000000");
    // The defaults matter, because a run may leave entries out. The second chat here sends nothing
    // but its id.
    struct Item {
        ChatID chat;
        uint64_t stamp = 0, value = 0;
        uint32_t second = 0;
    };
    std::vector<Item> items;
    KVCursor c(*p);
    // A closing key at the place where a run would start means that the list is over. After the
    // second run the cursor stands on exactly such a key, so no third, empty item is made.
    while (c.hasEntry() && c.entryType() != KVPacket::Group) {
        // Made anew for each run, so values from the previous chat do not leak into one that omits
        // them.
        Item it;
        for (; c.hasEntry() && c.entryType() != KVPacket::Group; c.next()) {
            switch (c.id()) {
            case UCP::Key::TimeStamp: it.stamp = c.getU64(); break;
            case UCP::Key::ChatId: it.chat = c.getChatID(); break;
            case 25: it.second = c.getU32(); break;
            case 51: it.value = c.getU64(); break;
            default: FAIL() << std::hex << c.key();
            }
        }
        // Passes the key that closed this run. Without it the outer loop would take that key for
        // the end of the list and stop after one chat.
        c.next();
        items.push_back(it);
    }
    // Passes the key that closed the list, so that the loop below starts on the totals.
    c.next();
    uint32_t count = 0;
    uint64_t stamp = 0;
    for (; c.hasEntry(); c.next()) {
        // Ids have another meaning outside the runs: the time stamp belongs to a chat inside a run
        // and to the whole answer here.
        if (c.id() == 1) count = c.getU32();
        if (c.id() == UCP::Key::TimeStamp) stamp = c.getU64();
    }
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].chat, (ChatID{5, 10}));
    EXPECT_EQ(items[0].stamp, 0x10u);
    EXPECT_EQ(items[0].second, 1u);
    EXPECT_EQ(items[0].value, 2u);
    EXPECT_EQ(items[1].chat, (ChatID{0x1000000000000001ull, 2}));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(stamp, 0x20u);
}

// Combines the nested forms a room launch can carry: a plain string, a counted guest list and two
// blocks of packed member records. The length of 219 bytes is 64 fixed bytes and 155 bytes of
// entries.
TEST(ReceivedPackets, RoomLaunchWithGuestsAndMemberRecords)
{
    auto p = received<RoomLaunch>(
        "DB000000 00000000 0D000000 00000000 | BC0A000000000010 5500000000000000 | 03000000 00000000"
        "0700000000000000 " Z8 Z8 "03000001 04 5465616D" // 3: "Team"
        "1E000003 01000000"                              // 30: one guest
        "04000005 8403000000000000 | 1A000001 01 67"     //   guest 900, text one "g"
        "05000003 00000000 | 00000000"                   //   5 passed silently; record ends
        "38000003 00000000 | 38000003 00000000"          // two entries passed after the list
        "32000001 32"                                    // 50: 50 bytes = two 24-byte records + 2
        "0100000000000000 0200000000000000 0300000000000000"
        "0400000000000000 0500000000000000 0600000000000000 FFFF"
        "8F000001 20" // 143: one 32-byte record
        "0700000000000000 0800000000000000 0900000000000000 0A00000000000000");
    EXPECT_EQ(p->chatID(), (ChatID{0x1000000000000ABCull, 0x55}));
    EXPECT_EQ(p->chatIndex(), 3u);
    EXPECT_EQ(p->roomVersion(), 7u);

    std::string subject;
    std::vector<GuestInfo> guests;
    std::vector<MemberRecord> members, members32;
    KVCursor c(*p);
    while (c.hasEntry()) {
        switch (c.id()) {
        case 3: c.copyString(subject); break;
        // The two entries with id 56 have no branch in this switch, so readList has to pass them
        // itself. If it did not, the default branch would report them.
        case 30: guests = GuestInfo::readList(c, 2); continue; // the list leaves the cursor on the next entry
        // The record size decides how the block is cut. 50 bytes hold two records of 24, and the
        // last two bytes, FFFF, are too few for a third and are dropped.
        case 50: members = MemberRecord::readList(c.getString(), MemberRecord::kShortSize); break;
        case 143: members32 = MemberRecord::readList(c.getString(), MemberRecord::kLongSize); break;
        // Notes the failure and carries on, so the cursor still moves at the bottom of the loop
        // and every unexpected key gets reported.
        default: ADD_FAILURE() << std::hex << c.key();
        }
        c.next();
    }
    EXPECT_EQ(subject, "Team");
    ASSERT_EQ(guests.size(), 1u);
    EXPECT_EQ(guests[0].guestId, 900u);
    EXPECT_EQ(guests[0].textOne, "g");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].userId, 4u);
    // Each short record is three 64-bit numbers, so the second one holds 4, 5 and 6: its user id
    // is 4 and its last value 6.
    EXPECT_EQ(members[1].positionTwo, 6u);
    ASSERT_EQ(members32.size(), 1u);
    // The long record has a fourth number after the three of the short form, here 0x0A.
    EXPECT_EQ(members32[0].valueThree, 0xAu);
}

// The announced count is an upper limit and not a promise. The list must hold the guests that were
// really read, with no blank ones to fill it up to the count.
TEST(ReceivedPackets, GuestListEndingEarlyDropsTheEmptyRecord)
{
    // The count says 3 but only one record follows.
    const auto b = hex("1E000003 03000000 | 04000005 0100000000000000 | 1F000001 01 61 | 00000000");
    KVCursor c(b.data(), static_cast<uint32_t>(b.size()));
    auto guests = GuestInfo::readList(c, 1);
    ASSERT_EQ(guests.size(), 1u);
    // The text came under id 31 here, while the room launch above sends it under id 26. Both end
    // up in the same field.
    EXPECT_EQ(guests[0].textOne, "a");
    // The cursor stops at the end of the bytes even though two more records were announced.
    EXPECT_FALSE(c.hasEntry());
}

// The guest id and the event value come from the fixed part, at offsets 40 and 56, and the record
// adds what the entries carry. The flags 0x0C are 8 for History and 4 for kLeft.
TEST(ReceivedPackets, GuestJoinedRecord)
{
    auto p = received<GuestJoined>("52000000 0C000000 17000000 00000000 | " PRIV " | 00000000 00000000 | "
                                   "0900000000000000 " Z8 " 0100000000000000"
                                   "22000001 01 78 | 41000005 0200000000000000");
    EXPECT_TRUE(p->hasFlag(GuestJoined::kLeft));
    EXPECT_TRUE(p->hasFlag(BasePacket::History));
    EXPECT_EQ(p->guestId(), 9u);
    EXPECT_EQ(p->eventValue(), 1u);
    GuestInfo g;
    g.read(*p);
    EXPECT_EQ(g.textTwo, "x");
    EXPECT_EQ(g.valueOne, 2u);
}

// Reads back the bytes of the outgoing transaction with two records. The zero key between them has
// to end the first record, or its text would be replaced by the "b" that uses the same id.
TEST(ReceivedPackets, ChatTransactionReadsBothRecords)
{
    auto wire = hex("70000000 00000000 16000000 00000000 | " PRIV " | 03000000 00000000 | " Z8 Z8 Z8 Z8 Z8 Z8 Z8
                    " | 0F000001 01 61 | 00000000 | 0F000001 01 62");
    BasePacket* raw =
        UCPTest::receive([](const uint8_t* h) -> BasePacket* { return new ChatMessage(fromHeader, h); }, wire);
    // A static_cast is enough, as the lambda above makes nothing but a ChatMessage.
    auto p = Ptr<ChatMessage>::adopt(static_cast<ChatMessage*>(raw));
    ChatMessageInfo a, b;
    ChatMessageInfo::readTransaction(*p, a, b);
    EXPECT_EQ(a.text, "a");
    EXPECT_EQ(b.text, "b");
}

// Fills every text with a different letter, so a value that ends up in the wrong field is noticed.
// Ids 35 and 99 at the end must change nothing.
TEST(ReceivedPackets, ChatMessageRecordReadsEveryField)
{
    auto p =
        received<ChatMessage>("CA000000 00000300 12000000 00000000 | " PRIV
                              " | 02000000 00000000 | 0100000000000000 0200000000000000"
                              "0300000000000000 0400000000000000 | " Z8 Z8 Z8
                              "0F000001 01 41 | 39000001 01 42 | 10000001 01 43 | 1F000001 01 44 | 20000001 01 45"
                              "21000001 01 46 | 22000001 01 47 | 11000001 01 48 | 40000001 02 7B7D | 45000001 01 49"
                              "46000001 01 4A | 3A000001 0C 010000000200000000000000 | 69000001 01 4B"
                              "23000003 00000000"   // 35: skipped
                              "63000003 00000000"); // 99: unknown, skipped
    ChatMessageInfo m;
    m.read(*p);
    // The flag word is 0x00030000. Bit 0x00010000 gives the sender marker and bit 0x00020000 the
    // peer.
    EXPECT_TRUE(m.senderMarker);
    EXPECT_TRUE(m.hasPeer);
    EXPECT_EQ(m.peerValue, 1u);
    EXPECT_EQ(m.senderId, 2u);
    EXPECT_EQ(m.timestamp, 3u);
    EXPECT_EQ(m.timestamp2, 4u);
    // Joins the fields in a fixed order, so one comparison covers them all: two swapped fields
    // change the order of the letters, and a missing one shortens the string.
    const std::string got = m.text + m.text2 + m.text3 + m.senderText1 + m.senderText2 + m.recipientText1 +
                            m.recipientText2 + m.text4 + m.appMeta + m.text5 + m.text6 + m.list16;
    EXPECT_EQ(got, "ABCDEFGH{}IJK");
    // This value is binary and holds zero bytes, so its size is checked. Code that treated it as a
    // C string would stop after the first byte.
    EXPECT_EQ(m.list12.size(), 12u);
    // No entry with id 68 was sent. The result must be -1 and not 0, because 0 is the index of a
    // real bit.
    EXPECT_EQ(m.bitIndex, -1);
}

// One block per packet class, each with its own bytes, checks the fixed fields and the result of
// read().
TEST(ReceivedPackets, TypedReadersTakeTheirEntries)
{
    {
        auto p = received<PKT::Error>("1F000000 03000000 02000000 01000000 | 01000003 05000000 | 02000001 02 6E6F");
        const auto e = p->read();
        EXPECT_EQ(e.code, 5u);
        EXPECT_EQ(e.text, "no");
    }
    {
        // A bare header is a valid error packet. The reader then returns code 0 and an empty text
        // and does not fail.
        auto p = received<PKT::Error>("10000000 03000000 02000000 01000000");
        const auto e = p->read();
        EXPECT_EQ(e.code, 0u);
        EXPECT_EQ(e.text, "");
    }
    {
        // Exactly the 44 fixed bytes. The fields must be readable and both texts must stay empty,
        // since there is no entry to read.
        auto p = received<ClientStatus>("2C000000 00000000 06000000 00000000 | 0700000000000000 00000000 02000000"
                                        "05000000 01000000 09000000");
        EXPECT_EQ(p->userId(), 7u);
        EXPECT_EQ(p->locationId(), 2u);
        EXPECT_EQ(p->priority(), 5u);
        const auto t = p->read();
        EXPECT_TRUE(t.typeName.empty());
        EXPECT_TRUE(t.text.empty());
    }
    {
        // The room version is at offset 48 here, behind the room value, while RoomLaunch has its
        // version at offset 40. Offsets cannot be carried over from one room packet to another.
        auto p = received<RoomUpdate>("4C000000 00000000 11000000 00000000 | " ROOM " | 04000000 00000000 | "
                                      "0100000000000000 0200000000000000 " Z8 " | 0E000001 01 53 | 40000001 01 49");
        EXPECT_EQ(p->roomValue(), 1u);
        EXPECT_EQ(p->roomVersion(), 2u);
        const auto t = p->read();
        EXPECT_EQ(t.subject, "S");
        EXPECT_EQ(t.info, "I");
    }
    {
        // The text has id 17 here, not 15 as in a chat message.
        auto p = received<MessageUserData>("66000000 00000000 1C000000 00000000 | " PRIV " | 03000000 00000000 | " Z8 Z8
                                           " 0700000000000000 " Z8 Z8 Z8 Z8 " | 11000001 01 75");
        EXPECT_EQ(p->timestamp(), 7u);
        EXPECT_EQ(p->read(), "u");
    }
    {
        auto p = received<MessageDeliveryStatus>("44000000 00000000 22000000 00000000 | " PRIV
                                                 " | 0100000000000000 0200000000000000 " Z8
                                                 " | 45000001 01 35 | 46000001 01 36");
        EXPECT_EQ(p->timestampOne(), 1u);
        EXPECT_EQ(p->timestampTwo(), 2u);
        const auto t = p->read();
        EXPECT_EQ(t.five, "5");
        EXPECT_EQ(t.six, "6");
    }
    {
        // The flag word 4 is the state mark of this class. GuestJoined uses the same bit for
        // kLeft, so a flag value has to be read together with the packet type.
        auto p = received<CnfInvite>("82000000 04000000 14000000 00000000 | " PRIV " | 03000000 0100 0000 | " Z8
                                     " 0800000000000000 0900000000000000 " Z8 Z8 Z8 Z8 "03000001 01 61 | 26000006 " ROOM
                                     " | 27000003 00000000");
        EXPECT_TRUE(p->hasFlag(CnfInvite::kStateMark));
        EXPECT_EQ(p->mark(), 1u);
        EXPECT_EQ(p->inviterId(), 8u);
        EXPECT_EQ(p->confValueOne(), 9u);
        ConfInviteInfo i;
        i.read(*p);
        EXPECT_EQ(i.textOne, "a");
        EXPECT_EQ(i.chat, (ChatID{0x1000000000000001ull, 2}));
    }
    {
        auto p = received<UserData>("2B000000 00000000 1B000000 00000000 | 00000000 05000000 1000000000000000 " Z8
                                    " | 616263");
        EXPECT_EQ(p->refId(), 5u);
        EXPECT_EQ(p->value(), 0x10u);
        // The payload is raw bytes with no terminator, so the length has to be passed along. It is
        // what remains after the fixed part: 43 - 40 = 3.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p->payload()), p->payloadLength()), "abc");
    }
    {
        // The channel index and the command take one byte each, and the user id starts at offset
        // 20. That is no multiple of eight, so the field cannot be assumed to be aligned.
        auto p = received<SubChannel>("2C000000 00000000 25000000 00000000 | 03 01 0000 0700000000000000 "
                                      "00000000 00000000 00000000 00000000");
        EXPECT_EQ(p->channelIndex(), 3u);
        EXPECT_EQ(p->command(), 1u);
        EXPECT_EQ(p->userId(), 7u);
    }
}

// Reads a meeting record that sits inside a group, where the closing key and not the end of the
// bytes marks the end of the record.
TEST(ReceivedPackets, MeetingRecordNestedInAGroup)
{
    const auto b = hex("0A000000 | 0E000001 01 74 | 95000005 0500000000000000 | 00000000 | 93000003 01000000");
    KVCursor c(b.data(), static_cast<uint32_t>(b.size()));
    // Moves past the opening key with id 10. The reader expects to start on the first entry of the
    // record.
    c.next(); // into the group
    MeetingInfo m;
    m.read(c, true);
    EXPECT_EQ(m.textOne, "t");
    EXPECT_EQ(m.valueFive, 5u);
    EXPECT_EQ(m.numberOne, 0u);
    // The reader must also have passed the closing key. If it had stopped on that key, the id here
    // would be 0; if it had run on to the end, there would be no entry left.
    ASSERT_TRUE(c.hasEntry());
    EXPECT_EQ(c.id(), 147u); // the record ended at the closing key
}

// Two lengths of this packet are valid. The shorter one ends after the room version, and the
// fields at offsets 80 and 88 then read as zero instead of raising an error.
TEST(ReceivedPackets, RoomJoinOf80BytesReadsItsTailAsZero)
{
    auto short80 = received<RoomJoin>("50000000 00000000 0E000000 00000000 | " ROOM " | 04000000 02000000 | "
                                      "0900000000000000 FFFFFFFF 00000000 0800000000000000 " Z8 " 0300000000000000");
    EXPECT_EQ(short80->size(), 80u);
    EXPECT_EQ(short80->reason(), 2u);
    EXPECT_EQ(short80->memberId(), 9u);
    EXPECT_EQ(short80->actor(), 8u);
    EXPECT_EQ(short80->roomVersion(), 3u);
    EXPECT_EQ(short80->phoneFlag(), 0u);
    EXPECT_EQ(short80->replacedId(), 0u);

    auto full = received<RoomJoin>("60000000 00000000 0E000000 00000000 | " ROOM " | 04000000 02000000 | "
                                   "0900000000000000 FFFFFFFF 00000000 0800000000000000 " Z8 " 0300000000000000"
                                   "0100000000000000 0B00000000000000");
    // The same accessors return real values once the 16 extra bytes are there, so the zeros above
    // come from the missing tail.
    EXPECT_EQ(full->phoneFlag(), 1u);
    EXPECT_EQ(full->replacedId(), 11u);
}

// Tries each factory just below its smallest length, exactly at it, and with a length of zero. The
// order of the first two matters for the count: it is compared while nothing has been created in
// this round.
TEST(ReceivedPackets, ShortPacketsAreRefusedBeforeAllocation)
{
    struct Case {
        uint32_t type;
        // The same signature as the slots of the process-wide table, so the factories are tested
        // in the form in which the protocol calls them.
        BaseProtocol::Factory create;
        uint32_t minimum;
        const char* text; // for minimum - 1 bytes
    };
    // The texts must match to the letter, including the space before the bracket, which some
    // classes have and others do not. The minimum is the smallest accepted form: RoomJoin starts
    // at 80 bytes although its full size is 96.
    const Case cases[] = {
        {1, &Ok::create, 16, "Too small Ok packet(15 bytes)"},
        {2, &PKT::Error::create, 16, "Too small Error packet(15 bytes)"},
        {3, &Ping::create, 48, "Too small Ping packet(47 bytes)"},
        {6, &ClientStatus::create, 44, "Too small ClientStatus packet (43 bytes)"},
        {7, &ClientOff::create, 32, "Too small ClientOff packet (31 bytes)"},
        {10, &RosterItems::create, 16, "Too small RosterItems packet(15 bytes)"},
        {12, &PChatLaunch::create, 64, "Too small PChatLaunch packet (63 bytes)"},
        {13, &RoomLaunch::create, 64, "Too small RoomLaunch packet (63 bytes)"},
        {14, &RoomJoin::create, 80, "Too small RoomJoin packet(79 bytes)"},
        {15, &RoomKick::create, 80, "Too small RoomKick packet(79 bytes)"},
        {16, &RoomLeave::create, 64, "Too small RoomLeave packet (63 bytes)"},
        {17, &RoomUpdate::create, 64, "Too small RoomUpdate packet (63 bytes)"},
        {18, &ChatMessage::create, 96, "Too small ChatMessage packet (95 bytes)"},
        {19, &NotifyMessage::create, 96, "Too small NotifyMessage packet (95 bytes)"},
        {20, &CnfInvite::create, 96, "Too small PCnfInvite packet (95 bytes)"},
        {23, &GuestJoined::create, 64, "Too small GuestJoined packet(63 bytes)"},
        {25, &MessageReadStatus::create, 72, "Too small MessageReadStatus packet (71 bytes)"},
        {27, &UserData::create, 40, "Too small UserData packet(39 bytes)"},
        {28, &MessageUserData::create, 96, "Too small MessageUserData packet(95 bytes)"},
        {29, &PersonalNotification::create, 56, "Too small PersonalNotification packet(55 bytes)"},
        {30, &ChatConfig::create, 64, "Too small ChatConfig packet(63 bytes)"},
        {33, &ChatInfo::create, 48, "Too small ChatInfo packet(47 bytes)"},
        {34, &MessageDeliveryStatus::create, 56, "Too small MessageDeliveryStatus packet (55 bytes)"},
        {35, &LookupRequest::create, 32, "Too small LookupRequest packet(31 bytes)"},
        {36, &ObjectInfo::create, 48, "Too small ObjectInfo packet(47 bytes)"},
        {37, &SubChannel::create, 44, "Too small SubChannel packet(43 bytes)"},
        {38, &ContactCmd::create, 48, "Too small ContactCmd packet(47 bytes)"},
        {39, &CallMessage::create, 64, "Too small callmessage packet (63 bytes)"},
        {40, &PhoneCall::create, 48, "Too small PhoneCall packet (47 bytes)"},
        {41, &APIRequest::create, 24, "Too small APIRequest packet(23 bytes)"},
        {42, &ShareHistory::create, 88, "Too small ShareHistory packet(87 bytes)"},
        {43, &MeetingPacket::create, 32, "Too small Meeting packet (31 bytes)"},
        {44, &EventPacket::create, 48, "Too small Event packet (47 bytes)"},
        {45, &PNMPacket::create, 24, "Too small PNMPacket packet(23 bytes)"},
    };
    const int32_t live = Utils::IBuffer::liveCount.load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The array holds just 16 bytes, whatever length it announces. A factory therefore has to
        // decide on the header alone and must not read past it.
        const auto shortHeader = header(c.type, c.minimum - 1);
        EXPECT_EQ(thrown([&] { c.create(shortHeader.data()); }), c.text);
        // A refused packet must leave the number of live buffers as it was. A factory that
        // allocated first and then threw without freeing would raise it.
        EXPECT_EQ(Utils::IBuffer::liveCount.load(), live);
        const auto exact = header(c.type, c.minimum);
        BasePacket* p = c.create(exact.data());
        // The size is already the announced length, although nothing but the header has arrived so
        // far.
        EXPECT_EQ(p->size(), c.minimum);
        EXPECT_EQ(p->type(), c.type);
        EXPECT_EQ(p->refCount(), 1);
        // The pointer is raw, so the packet is freed here. Leaving it alive would also upset the
        // count in the next round.
        p->release();
        // Zero-length headers must not wrap either.
        const auto empty = header(c.type, 0);
        // Subtracting the 16 header bytes from a length of 0 gives 4294967280 in unsigned 32-bit
        // arithmetic, which would pass for plenty of room.
        EXPECT_THROW(c.create(empty.data()), Exception);
    }
}

// Checks the table in both directions: types that must have a factory after registration, and
// types that must have none.
TEST(ReceivedPackets, RegistrationFillsExactlyTheLibrarySlots)
{
    registerPacketFactories();
    // Types 7, 10, 23, 33 and 36 are in neither list, so the test says nothing about their slots.
    // A newly registered type belongs here and, if it was one of the empty ones, must leave the
    // list below.
    const std::vector<uint32_t> mine = {1,  2,  3,  6,  12, 13, 14, 15, 16, 17, 18, 19, 20, 25, 27,
                                        28, 29, 30, 34, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45};
    for (uint32_t t : mine) EXPECT_NE(BaseProtocol::factories[t], nullptr) << t;
    for (uint32_t t : {0u, 4u, 5u, 8u, 9u, 11u, 21u, 22u, 24u, 26u, 31u, 32u})
        EXPECT_EQ(BaseProtocol::factories[t], nullptr) << t;
}

// Checks accessors that read straight from the fixed part, one block per packet class. The values
// mostly differ within a packet, so a wrong offset gives a wrong number.
TEST(ReceivedPackets, FixedFieldsOfTheEventPackets)
{
    {
        auto p = received<ClientOff>("20000000 00000000 07000000 00000000 | 0700000000000000 00000000 03000000");
        EXPECT_EQ(p->userId(), 7u);
        EXPECT_EQ(p->locationId(), 3u);
    }
    {
        // One word after the chat id is set, and both accessors below return its 2, so they read
        // from the same place.
        auto p = received<ChatInfo>("30000000 00000000 21000000 00000000 | " PRIV " | 02000000 00000000 " Z8);
        EXPECT_EQ(p->chatID(), (ChatID{5, 10}));
        EXPECT_EQ(p->infoType(), 2u);
        EXPECT_EQ(p->infoValue(), 2u);
    }
    {
        auto p = received<PersonalNotification>("38000000 00000000 1D000000 00000000 | 0100000000000000 " Z8
                                                " 0200000000000000 00000000 01000000 " Z8);
        EXPECT_EQ(p->valueOne(), 1u);
        EXPECT_EQ(p->valueTwo(), 2u);
        EXPECT_EQ(p->notificationType(), 1u);
    }
    {
        // The chat id starts at offset 24, where the outgoing case has its object id, and covers
        // 16 bytes. What these bytes mean therefore depends on the first word of the packet.
        auto p = received<ObjectInfo>("30000000 00000000 24000000 00000000 | 04000400 00000000 " PRIV " " Z8);
        EXPECT_EQ(p->objectKind(), 4u);
        EXPECT_EQ(p->command(), 4u);
        EXPECT_EQ(p->chatIDAt(24), (ChatID{5, 10}));
    }
    {
        // The flags 0x03 mark this as a final response that keeps the type of the request. The
        // chat id, zero in the outgoing case, is now filled in, and the index has changed from
        // 0xFFFFFFFF to 7.
        auto p =
            received<PChatLaunch>("40000000 03000000 0C000000 02000000 | 2200000000000000 FFFFFFFF 00000000 | " PRIV
                                  " | 07000000 00000000 | 0900000000000000");
        EXPECT_EQ(p->chatID(), (ChatID{5, 10}));
        EXPECT_EQ(p->chatIndex(), 7u);
        EXPECT_EQ(p->historyPosition(), 9u);
    }
    {
        auto p = received<MessageReadStatus>("48000000 00000000 19000000 00000000 | " PRIV " | 02000000 00000000 | "
                                             "0800000000000000 " Z8 " 0300000000000000 0400000000000000");
        EXPECT_EQ(p->readerId(), 8u);
        EXPECT_EQ(p->timestamp(), 3u);
        EXPECT_EQ(p->timestamp2(), 4u);
    }
    {
        // The version is at offset 56 here and at offset 72 in the RoomKick below, which has more
        // fields in front of it.
        auto p = received<RoomLeave>("40000000 08000000 10000000 00000000 | " ROOM " | 04000000 00000000 | "
                                     "0800000000000000 " Z8 " 0900000000000000");
        EXPECT_TRUE(p->hasFlag(BasePacket::History));
        EXPECT_EQ(p->memberId(), 8u);
        EXPECT_EQ(p->roomVersion(), 9u);
    }
    {
        auto p = received<RoomKick>("50000000 00000000 0F000000 00000000 | " ROOM " | 04000000 00000000 | "
                                    "0800000000000000 FFFFFFFF 00000000 0500000000000000 " Z8 " 0900000000000000");
        EXPECT_EQ(p->memberId(), 8u);
        EXPECT_EQ(p->actor(), 5u);
        EXPECT_EQ(p->roomVersion(), 9u);
    }
    {
        auto p = received<ChatConfig>("40000000 00000000 1E000000 00000000 | " PRIV " | 03000000 00000000 | "
                                      "07000000 01000000 " Z8 Z8);
        // The mode is 7 on the wire, and the mask keeps the two low bits: 7 & 3 = 3. Higher bits
        // may be set without affecting this check.
        EXPECT_EQ(p->mode() & 3, 3u);
        EXPECT_EQ(p->configValue(), 1u);
    }
    {
        auto p = received<ShareHistory>("58000000 00000000 2A000000 00000000 | " ROOM " | 01000000 00000000 | " Z8
                                        " 0900000000000000 " Z8 Z8 Z8 Z8);
        EXPECT_EQ(p->chatID(), (ChatID{0x1000000000000001ull, 2}));
        EXPECT_EQ(p->userId(), 9u);
    }
    {
        // The fixed part gives the command, and the data comes as entries looked up by id. The
        // named keys must match 65 and 71 on the wire, or the lookups would miss them.
        auto p = received<LookupRequest>("39000000 00000000 23000000 00000000 | 02000000 00000000 " Z8
                                         " | 41000005 0700000000000000 | 47000001 02 2B31 | 48000001 01 61");
        EXPECT_EQ(p->command(), 2u);
        EXPECT_EQ(p->getU64(UCP::Key::UserId, 0), 7u);
        EXPECT_EQ(p->getString(UCP::Key::PhoneNumber).str(), "+1");
        EXPECT_EQ(p->getString(72).str(), "a");
    }
}
