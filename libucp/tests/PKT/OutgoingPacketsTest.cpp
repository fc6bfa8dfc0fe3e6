// Every packet the client builds, against bytes written by hand from the wire tables.
#include "UCP/PKT/AMessage.h"

#include "Hex.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/ConfInviteInfo.h"
#include "UCP/MeetingInfo.h"
#include "UCP/PKT/APIRequest.h"
#include "UCP/PKT/Bye.h"
#include "UCP/PKT/CallMessage.h"
#include "UCP/PKT/ChatConfig.h"
#include "UCP/PKT/ChatInfo.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/ChatTransaction.h"
#include "UCP/PKT/ClientOff.h"
#include "UCP/PKT/ClientStatus.h"
#include "UCP/PKT/CnfInvite.h"
#include "UCP/PKT/CnfSubscription.h"
#include "UCP/PKT/ContactCmd.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/GuestJoined.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/Login.h"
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
#include "UCP/PKT/ResolveRequest.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "UCP/PKT/RosterItems.h"
#include "UCP/PKT/SessionAttr.h"
#include "UCP/PKT/ShareHistory.h"
#include "UCP/PKT/SubChannel.h"
#include "UCP/PKT/UserData.h"
#include "UCP/PKT/UserDevice.h"
#include "UCP/PhoneCallInfo.h"
#include "UCP/Key.h"

#include <gtest/gtest.h>

#include <functional>

using namespace UCP;
using namespace UCP::PKT;
using UCPTest::hex;

namespace {

// The two halves of each chat id hold different values, and the top byte of the room id is set, so
// swapped halves or a truncated 64-bit field would show in the bytes.
const ChatID kRoom{0x1000000000000001ull, 2};
const ChatID kPrivate{5, 10};
// These are macros rather than constants because the expected strings are built by joining
// adjacent string literals, which the language does for literals alone. Numbers are little-endian:
// 0x1000000000000001 is written 01 00 00 00 00 00 00 10, and the second half, 2, follows as
// another eight bytes.
#define ROOM "0100000000000010 0200000000000000"
#define PRIV "0500000000000000 0A00000000000000"
#define Z8 "0000000000000000"

// Wraps a freshly created packet as a base pointer, so that cases of different classes fit one
// builder signature.
template <class T>
Ptr<BasePacket> own(T* p)
{
    // adopt takes over the reference the packet is born with and does not add one. The check for a
    // count of 1 in the first test depends on this; an extra reference here would also keep the
    // packet alive after its Ptr is gone.
    return Ptr<BasePacket>::adopt(p);
}

// One packet and its expected bytes. The packet is made by a function, so it is built when a test
// asks for it and each test gets a fresh one. Spaces and bars in the byte string are there for the
// reader and stand for no bytes.
struct Case {
    const char* name;
    std::function<Ptr<BasePacket>()> build;
    const char* bytes;
};

// A record with a text, a sender and a time but no peer and no bit index, so the cases can show
// what those two add.
ChatMessageInfo textOnly()
{
    ChatMessageInfo m;
    m.text = "hi";
    m.senderId = 5;
    // The 32-bit halves differ, so the expected bytes 02000000 01000000 also prove that the low
    // half goes first.
    m.timestamp = 0x0000000100000002ull;
    return m;
}

// Both the encoding test and the decode-back test run over this table. A case with a new packet
// type therefore also needs a row in the factory list of the second test, which otherwise stops at
// that case.
const Case kCases[] = {
    {"Bye", [] { return own(new Bye); }, "10000000 00000000 08000000 00000000"},
    {"Ok", [] { return own(new Ok); }, "10000000 00000000 01000000 00000000"},
    {"RosterItems", [] { return own(new RosterItems); }, "10000000 00000000 0A000000 00000000"},
    {"Ping asking for an answer",
     [] {
         // The flags belong to the ping itself and not to the header, whose flag word stays zero.
         // They land at offset 24, after the 16-byte header and one zero 64-bit field.
         auto* p = new Ping;
         p->setPingFlags(Ping::AnswerRequested);
         return own(p);
     },
     "30000000 00000000 03000000 00000000 | " Z8 " 01000000 00000000 | " Z8 Z8},
    {"Login",
     [] {
         // The 80 does not appear on the wire. The length is made up of 24 fixed bytes and entries
         // of 8, 8, 7, 16, 16 and 16 bytes, which gives 95, or 0x5F. Entries follow each other
         // without padding, so later keys may start at odd offsets.
         auto* p = new Login(80);
         p->setLoginFlags(1);
         p->setRequestId(3);
         // An entry starts with a four-byte key: the id sits in the low bytes and the value type
         // in the top byte. Id 77 with a 32-bit value is 0x0300004D, written 4D000003. Strings
         // have type 1 and put a length byte before the text, so "bob" takes 4 + 1 + 3 bytes.
         p->addU32(77, 7);
         p->addString(6, "bob");
         p->addString(7, "tk");
         p->addString(96, "WIN_0.104.0");
         // A pair is a 32-bit value followed by a 64-bit one under type 7. Both pairs use id 42
         // and both must survive in the order of the calls: adding an id again appends and does
         // not replace.
         p->addPair(42, 1, 0);
         p->addPair(42, 5, 0x99);
         return own(p);
     },
     "5F000000 00000000 05000000 03000000 | 13000100 01000000"
     "4D000003 07000000 | 06000001 03 626F62 | 07000001 02 746B"
     "60000001 0B 57494E5F302E3130342E30"
     "2A000007 01000000 " Z8 "| 2A000007 05000000 9900000000000000"},
    {"ClientStatus",
     [] {
         // The three setters fill the last twelve bytes of the 44-byte fixed part. The strings
         // come after it in call order, id 3 before id 2, so the writer does not sort by id.
         auto* p = new ClientStatus;
         p->setPriority(5);
         p->setStatusType(1);
         p->setExtraValue(9);
         p->addString(3, "online");
         p->addString(2, "hi");
         return own(p);
     },
     "3E000000 00000000 06000000 00000000 | " Z8 " 00000000 00000000 05000000 01000000 09000000"
     "03000001 06 6F6E6C696E65 | 02000001 02 6869"},
    {"SessionAttr", [] { return own(new SessionAttr("x")); },
     "36000000 00000000 09000000 00000000 | " Z8 Z8 Z8 Z8 " | 25000001 01 78"},
    {"PChatLaunch",
     [] {
         // 0xFFFFFFFF fills 32 bits and the four bytes after it stay zero, so the value is not
         // sign-extended to 64 bits. The second FFFFFFFF, at offset 48, comes from the
         // constructor: no call here sets the chat index.
         auto* p = new PChatLaunch(0x22, 0xFFFFFFFF);
         p->setHistoryPosition(0x33);
         return own(p);
     },
     "40000000 00000000 0C000000 00000000 | 2200000000000000 FFFFFFFF 00000000 | " Z8 Z8
     " | FFFFFFFF 00000000 3300000000000000"},
    {"RoomLaunch of a room", [] { return own(new RoomLaunch(kRoom)); },
     "40000000 00000000 0D000000 00000000 | " ROOM " | FFFFFFFF 00000000 " Z8 Z8 Z8},
    {"RoomLaunch of a new room", [] { return own(new RoomLaunch("S", 0)); },
     "46000000 00000000 0D000000 00000000 | " Z8 Z8 " | FFFFFFFF 00000000 " Z8 Z8 Z8 " | 03000001 01 53"},
    {"RoomLaunch of a new room without subject", [] { return own(new RoomLaunch("", 0)); },
     "40000000 00000000 0D000000 00000000 | " Z8 Z8 " | FFFFFFFF 00000000 " Z8 Z8 Z8},
    {"RoomJoin",
     [] {
         // The phone flag sits at offset 80, in the last 16 bytes of the 96-byte form. A received
         // RoomJoin may end before those bytes.
         auto* p = new RoomJoin(kRoom, 4, 0x77, 0xFFFFFFFF);
         p->setPhoneFlag(1);
         return own(p);
     },
     "60000000 00000000 0E000000 00000000 | " ROOM
     " | 04000000 00000000 | 7700000000000000 | FFFFFFFF 00000000 | " Z8 Z8 Z8 " | 0100000000000000 " Z8},
    {"RoomKick", [] { return own(new RoomKick(kRoom, 4, 0x77, 0xFFFFFFFF)); },
     "50000000 00000000 0F000000 00000000 | " ROOM
     " | 04000000 00000000 | 7700000000000000 | FFFFFFFF 00000000 | " Z8 Z8 Z8},
    {"RoomLeave", [] { return own(new RoomLeave(kRoom, 4)); },
     "40000000 00000000 10000000 00000000 | " ROOM " | 04000000 00000000 " Z8 Z8 Z8},
    {"RoomUpdate",
     [] {
         // A changed subject travels under id 14 here, while RoomLaunch sends the subject of a new
         // room under id 3. The two ids are not interchangeable.
         auto* p = new RoomUpdate(kRoom, 4, 0);
         p->addString(14, "T");
         return own(p);
     },
     "46000000 00000000 11000000 00000000 | " ROOM " | 04000000 00000000 " Z8 Z8 Z8 " | 0E000001 01 54"},
    {"ChatMessage with a text only", [] { return own(new ChatMessage(kPrivate, 3, textOnly())); },
     "67000000 00000000 12000000 00000000 | " PRIV " | 03000000 00000000 | " Z8
     " 0500000000000000 0200000001000000 | " Z8 Z8 Z8 Z8 " | 0F000001 02 6869"},
    {"ChatMessage with a peer and bit index 3",
     [] {
         // Two things change against the text-only case. The peer sets bit 0x00020000 in the
         // header flags, and bit index 3 is sent as the mask 1 << 3 = 8 under id 68. A record
         // without a bit index gets no such entry, so the entries grow from 7 to 7 + 6 + 8 = 21
         // bytes.
         ChatMessageInfo m = textOnly();
         m.hasPeer = true;
         m.recipientText1 = "r";
         m.bitIndex = 3;
         return own(new ChatMessage(kPrivate, 3, m));
     },
     "75000000 00000200 12000000 00000000 | " PRIV " | 03000000 00000000 | " Z8
     " 0500000000000000 0200000001000000 | " Z8 Z8 Z8 Z8 " | 0F000001 02 6869 | 21000001 01 72 | 44000003 08000000"},
    {"ChatMessage wipe",
     [] {
         // A wipe is an ordinary chat message with an extra header flag, 0x00080000, a time and no
         // entries, so its length is the bare fixed part of 96 bytes.
         auto* p = new ChatMessage(kPrivate, 3, 0);
         p->addFlags(ChatMessage::kWipe);
         p->setTimestamp(7);
         return own(p);
     },
     "60000000 00000800 12000000 00000000 | " PRIV " | 03000000 00000000 | " Z8 Z8 " 0700000000000000 | " Z8 Z8 Z8 Z8},
    {"ChatTransaction with two records",
     [] {
         // The records share one entry list and a four-byte zero key divides them. Without that
         // key the reader could not tell the second id 15 from the first. The length is 96 + 6 + 4
         // + 6 = 112, or 0x70.
         ChatMessageInfo a, b;
         a.text = "a";
         b.text = "b";
         b.senderId = 99; // scalar fields of the second record are not sent
         return own(new ChatTransaction(kPrivate, 3, a, b));
     },
     "70000000 00000000 16000000 00000000 | " PRIV " | 03000000 00000000 | " Z8 Z8 Z8 Z8 Z8 Z8 Z8
     " | 0F000001 01 61 | 00000000 | 0F000001 01 62"},
    {"ChatTransaction with an empty second record",
     [] {
         // A second record counts as empty when it has neither its text nor its third text, even
         // if another text is set. Then the zero key is left out as well, and the packet ends
         // after the first record at 102 bytes.
         ChatMessageInfo a, b;
         a.text = "a";
         b.text2 = "ignored without text or third text";
         return own(new ChatTransaction(kPrivate, 3, a, b));
     },
     "66000000 00000000 16000000 00000000 | " PRIV " | 03000000 00000000 | " Z8 Z8 Z8 Z8 Z8 Z8 Z8 " | 0F000001 01 61"},
    {"NotifyMessage", [] { return own(new NotifyMessage(kPrivate, 3, "n")); },
     "66000000 00000000 13000000 00000000 | " PRIV " | 03000000 00000000 | " Z8 Z8 Z8 Z8 Z8 Z8 Z8 " | 0F000001 01 6E"},
    {"MessageUserData without text", [] { return own(new MessageUserData(kPrivate, 3, "")); },
     "60000000 00000000 1C000000 00000000 | " PRIV " | 03000000 00000000 | " Z8 Z8 Z8 Z8 Z8 Z8 Z8},
    {"CnfInvite",
     [] {
         // The value set here goes to the fixed part at offset 56, while the info record writes
         // entries. Its texts that are empty produce no entry, so id 3 is followed directly by id
         // 15.
         auto* p = new CnfInvite(kPrivate, 3, 0);
         p->setConfValueOne(0x10);
         ConfInviteInfo i;
         i.textOne = "a";
         i.textFour = "d";
         i.write(*p);
         return own(p);
     },
     "6C000000 00000000 14000000 00000000 | " PRIV " | 03000000 00000000 | " Z8 Z8 " 1000000000000000 | " Z8 Z8 Z8 Z8
     " | 03000001 01 61 | 0F000001 01 64"},
    {"CnfSubscription", [] { return own(new CnfSubscription(kRoom, 4, 0x99, 0x101)); },
     "30000000 00000000 15000000 00000000 | " ROOM " | 04000000 01000000 | 9900000000000000"},
    {"HistoryRequest kind 1",
     [] {
         // The kind fills the first fixed word, and the 64 does not reach the wire. The named keys
         // must come out as 22, 19 and 21, which pins their numbers. The signed -1 has its own
         // value type, 4, where unsigned values have type 3.
         auto* p = new HistoryRequest(1, 64);
         p->addChatID(UCP::Key::ChatId, kPrivate);
         p->addU64(UCP::Key::FromStamp, 5);
         p->addU32(UCP::Key::Quantity, 20);
         p->addS32(41, -1);
         return own(p);
     },
     "50000000 00000000 18000000 00000000 | 01000000 00000000 00000000 00000000"
     "16000006 " PRIV " | 13000005 0500000000000000 | 15000003 14000000 | 29000004 FFFFFFFF"},
    {"MessageReadStatus on channel 2",
     [] {
         auto* p = new MessageReadStatus(kPrivate, 0xFFFFFFFF, 0x0000000200000003ull);
         // The channel is the top byte of the header's flag word, so channel 2 appears as 02 in
         // the eighth byte of the packet and leaves the flag bits below it alone.
         p->orChannel(2);
         return own(p);
     },
     "48000000 00000002 19000000 00000000 | " PRIV " | FFFFFFFF 00000000 | " Z8 Z8 " 0300000002000000 " Z8},
    {"UserData", [] { return own(new UserData(5, 0x10, 3, "abc")); },
     "2B000000 00000000 1B000000 00000000 | 00000000 05000000 1000000000000000 " Z8 " | 616263"},
    {"ChatConfig",
     [] {
         auto* p = new ChatConfig(kPrivate, 3, 0);
         p->setMode(1);
         p->setConfigValue(1);
         return own(p);
     },
     "40000000 00000000 1E000000 00000000 | " PRIV " | 03000000 00000000 | 01000000 01000000 | " Z8 Z8},
    {"UserDevice",
     [] {
         auto* p = new UserDevice(8);
         p->setDeviceValue(1);
         p->addString(52, "d");
         return own(p);
     },
     "2E000000 00000000 1F000000 00000000 | 01000000 00000000 " Z8 Z8 " | 34000001 01 64"},
    {"LookupRequest",
     [] {
         auto* p = new LookupRequest(1, 8);
         p->addString(UCP::Key::PhoneNumber, "+1");
         return own(p);
     },
     "27000000 00000000 23000000 00000000 | 01000000 00000000 " Z8 " | 47000001 02 2B31"},
    {"ObjectInfo",
     [] {
         // The first two arguments share one 32-bit word as 16-bit halves, 0100 and 0200. The
         // object id follows at offset 24 and the second value at offset 40, with a zero 64-bit
         // field between them.
         auto* p = new ObjectInfo(1, 2, 0);
         p->setObjectId(7);
         p->setSecondValue(9);
         return own(p);
     },
     "30000000 00000000 24000000 00000000 | 01000200 00000000 0700000000000000 " Z8 " 0900000000000000"},
    {"ContactCmd", [] { return own(new ContactCmd(12, 0x88, 0)); },
     "30000000 00000000 26000000 00000000 | 0C000000 00000000 8800000000000000 " Z8 Z8},
    {"CallMessage", [] { return own(new CallMessage(5, 0)); },
     "40000000 00000000 27000000 00000000 | 05000000 00000000 " Z8 Z8 Z8 Z8 Z8},
    {"PhoneCall with its records",
     [] {
         // The constructor takes the arguments in another order than the wire has them: 7 is
         // written at offset 16 and 0x66 at offset 24.
         auto* p = new PhoneCall(0x66, 7, 0);
         PhoneCallInfo i;
         i.value = 1;
         i.textTwo = "x";
         // Both records append to the same packet with no key between them, so their write order
         // is the wire order: ids 121 and 120 of the call, then 37 and 71 of the member. Swapping
         // the calls would change the bytes.
         i.write(*p);
         PhoneCallMember m;
         m.id = 2;
         m.number = "3";
         m.write(*p);
         return own(p);
     },
     "50000000 00000000 28000000 00000000 | 07000000 00000000 6600000000000000 " Z8 Z8
     " | 79000003 01000000 | 78000001 01 78 | 25000005 0200000000000000 | 47000001 01 33"},
    {"APIRequest", [] { return own(new APIRequest(4, 0)); }, "18000000 00000000 29000000 00000000 | 04000000 00000000"},
    {"ShareHistory", [] { return own(new ShareHistory(kRoom, 1, 0x99)); },
     "58000000 00000000 2A000000 00000000 | " ROOM " | 01000000 00000000 | " Z8 " 9900000000000000 " Z8 Z8 Z8 Z8},
    {"MeetingPacket with the fifth value only",
     [] {
         // The length shows that the first write added nothing: 32 fixed bytes and one 12-byte
         // entry make 44, or 0x2C. Zero is thus the same as absent for the fields of this record.
         auto* p = new MeetingPacket(0x55, 6, 0);
         MeetingInfo m;
         m.write(*p); // all zero: nothing written
         m.valueFive = 5;
         m.write(*p);
         return own(p);
     },
     "2C000000 00000000 2B000000 00000000 | 06000000 00000000 5500000000000000 | 95000005 0500000000000000"},
    {"EventPacket", [] { return own(new EventPacket(0x44, 2, 0)); },
     "30000000 00000000 2C000000 00000000 | 02000000 00000000 4400000000000000 " Z8 Z8},
    {"PNMPacket", [] { return own(new PNMPacket(3, 0)); }, "18000000 00000000 2D000000 00000000 | 03000000 00000000"},
    {"Error", [] { return own(new PKT::Error(5, "no")); },
     "1F000000 00000000 02000000 00000000 | 01000003 05000000 | 02000001 02 6E6F"},
};

} // namespace

// Builds each packet and compares its whole content, header included, with the bytes of its case.
TEST(OutgoingPackets, MatchTheWireTables)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Ptr<BasePacket> p = c.build();
        EXPECT_BYTES(hex(c.bytes), UCPTest::bytesOf(*p));
        // The length field in the header must follow the entries as they are added. A packet whose
        // header lags behind its buffer would be cut short by a receiver that trusts the header.
        EXPECT_EQ(p->length(), p->size());
        EXPECT_EQ(p->refCount(), 1);
    }
}

// Follows one packet through two owners with the global count of live buffers, since the packet
// itself must not be touched once the last reference is gone.
TEST(OutgoingPackets, ReleaseCountsDownBeforeDeleting)
{
    // The count is compared with this starting value and not with zero, so buffers that exist
    // already do not disturb the test.
    const int32_t live = Utils::IBuffer::liveCount.load();
    auto* p = new Bye;
    p->addRef(); // e.g. the send queue and a pending request
    EXPECT_EQ(p->refCount(), 2);
    // The first release takes the count from 2 to 1 and must leave the buffer alive. The second
    // one takes it to 0 and deletes it; p dangles from then on.
    p->release();
    EXPECT_EQ(Utils::IBuffer::liveCount.load(), live + 1);
    p->release();
    EXPECT_EQ(Utils::IBuffer::liveCount.load(), live);
}

TEST(OutgoingPackets, FieldsPastTheBufferAreRefused)
{
    Bye p;
    // A read of eight bytes that starts four bytes before the end of the buffer fits only halfway.
    // Checking the start offset alone would let it through.
    EXPECT_THROW((void)p.u64At(p.getCapacity() - 4), Exception);
    // With a 32-bit sum the end of this write would be 0xFFFFFFFE + 4 = 2, which looks like a
    // valid offset. The bounds check has to hold without such a wrap.
    EXPECT_THROW(p.setU32At(0xFFFFFFFE, 1), Exception);
}

// Takes the same bytes the other way: finds the factory by the type in the header, lets it build
// the packet and compares the result with its input. It needs no field values, so it works alike
// for all the classes in the table.
TEST(OutgoingPackets, DecodeBackThroughTheirFactories)
{
    struct Factory {
        uint32_t type;
        BasePacket* (*create)(const uint8_t*);
    };
    // Searched by type, so the order of the rows has no meaning. The test has its own list and
    // does not read the process-wide table, which keeps it independent of registration.
    const Factory factories[] = {
        {Ok::kType, &Ok::create},
        {PKT::Error::kType, &PKT::Error::create},
        {Ping::kType, &Ping::create},
        {Login::kType, &Login::create},
        {ClientStatus::kType, &ClientStatus::create},
        {ClientOff::kType, &ClientOff::create},
        {Bye::kType, &Bye::create},
        {SessionAttr::kType, &SessionAttr::create},
        {RosterItems::kType, &RosterItems::create},
        {PChatLaunch::kType, &PChatLaunch::create},
        {RoomLaunch::kType, &RoomLaunch::create},
        {RoomJoin::kType, &RoomJoin::create},
        {RoomKick::kType, &RoomKick::create},
        {RoomLeave::kType, &RoomLeave::create},
        {RoomUpdate::kType, &RoomUpdate::create},
        {ChatMessage::kType, &ChatMessage::create},
        {NotifyMessage::kType, &NotifyMessage::create},
        {CnfInvite::kType, &CnfInvite::create},
        {CnfSubscription::kType, &CnfSubscription::create},
        {ChatTransaction::kType, &ChatTransaction::create},
        {GuestJoined::kType, &GuestJoined::create},
        {HistoryRequest::kType, &HistoryRequest::create},
        {MessageReadStatus::kType, &MessageReadStatus::create},
        {ResolveRequest::kType, &ResolveRequest::create},
        {UserData::kType, &UserData::create},
        {MessageUserData::kType, &MessageUserData::create},
        {PersonalNotification::kType, &PersonalNotification::create},
        {ChatConfig::kType, &ChatConfig::create},
        {UserDevice::kType, &UserDevice::create},
        {ChatInfo::kType, &ChatInfo::create},
        {MessageDeliveryStatus::kType, &MessageDeliveryStatus::create},
        {LookupRequest::kType, &LookupRequest::create},
        {ObjectInfo::kType, &ObjectInfo::create},
        {SubChannel::kType, &SubChannel::create},
        {ContactCmd::kType, &ContactCmd::create},
        {CallMessage::kType, &CallMessage::create},
        {PhoneCall::kType, &PhoneCall::create},
        {APIRequest::kType, &APIRequest::create},
        {ShareHistory::kType, &ShareHistory::create},
        {MeetingPacket::kType, &MeetingPacket::create},
        {EventPacket::kType, &EventPacket::create},
        {PNMPacket::kType, &PNMPacket::create},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto wire = hex(c.bytes);
        const uint32_t type = BasePacket::headerType(wire.data());
        BasePacket* (*create)(const uint8_t*) = nullptr;
        for (const Factory& f : factories)
            if (f.type == type) create = f.create;
        // Ends the whole test, not just this case, because a null factory could not be called in
        // the next step.
        ASSERT_NE(create, nullptr);
        auto p = Ptr<BasePacket>::adopt(UCPTest::receive(create, wire));
        EXPECT_EQ(p->type(), type);
        EXPECT_BYTES(wire, UCPTest::bytesOf(*p));
        // Every entry the writers produced reads back whole.
        if (auto* kv = dynamic_cast<KVPacket*>(p.get())) {
            uint32_t read = 0;
            // The entry sizes must add up exactly to the space behind the fixed part. For Login
            // that is 24 + 71 = 95 bytes. A wrong size for one entry would misplace the cursor for
            // those after it and spoil the sum.
            for (KVCursor cur(*kv); cur.hasEntry(); cur.next()) read += static_cast<uint32_t>(cur.entrySize());
            EXPECT_EQ(kv->entryOffset() + read, p->size());
        }
    }
}
