// Message, invitation, user-data and room requests over a scripted server: the packets sent
// (bytes written by hand) and the progress events of their answers.
#include "WiredClient.h"

#include "ZAZ/ChatMessage.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/GroupChat.h"
#include "ZAZ/PrivateChat.h"

using namespace ZazTest;

namespace {

// Integers travel little-endian, so this value is sent as 01 00 00 00 00 00 00 10. kRoomId below
// is that followed by 2 as a second u64. The string is not derived from the constant, so the two
// must be changed together.
constexpr uint64_t kRoom = 0x1000000000000001ull;
const char kRoomId[] = "0100000000000010 0200000000000000";

// Adds one launched group chat to the connected session. The tests call its operations and compare
// what reaches the server, so the expected room packets depend on the chat id, the index 4 and the
// channel 1 chosen in SetUp.
class ChatRequests : public WiredClient {
protected:
    void SetUp() override
    {
        // The base goes first: the launch packet below needs a session that is logged in and
        // already has channel 1.
        WiredClient::SetUp();
        // Room (kRoom, 2) launched with chat index 4 on channel 1.
        answer(Wire(13, 0x01000000, 48).chatAt(16, kRoom, 2).at(32, 4u).at(40, uint64_t(1)).bytes(), 1);
        events.clear();
        // The chat is looked up by its id and by user 77, the user of the channel on which it was
        // launched. release() passes ownership on to room, and the unchecked cast relies on this
        // id belonging to a group chat.
        auto chat = client->getChat({ZAZ::ChatID(kRoom, 2), 77});
        ASSERT_TRUE(chat);
        room.reset(static_cast<ZAZ::GroupChat*>(chat.release()));
    }
    void TearDown() override
    {
        // The room handle is given up before the base disconnects and releases the client it was
        // obtained from.
        room.reset();
        WiredClient::TearDown();
    }
    // The prefix of a chat packet of the room: header (without id) and chat id with index 4.
    static std::string head(const char* length, const char* flagsWord, const char* type)
    {
        // The arguments are the bytes of three little-endian u32 values. The length counts the
        // whole packet, header included: leave has 16 bytes of header, 16 of chat id, 4 of index
        // and 28 of body, which is 64 or "40000000". The last byte of the flags word is the
        // channel, here 01.
        return std::string(length) + " " + flagsWord + " " + type + " 00000000 | " + kRoomId + " | 04000000";
    }

    std::unique_ptr<ZAZ::GroupChat> room;
};

// Some rows pin down edge cases. An empty subject still produces its entry, with length 0, while a
// subject info that was not given produces none. Joining 0x0100000000000063 puts 1 into the last
// u64 but one, and joining the plain user 5 leaves 0 there.
TEST_F(ChatRequests, PacketsOfTheChatOperations)
{
    // The call is kept as a closure so that the request is made inside the loop, after the packet
    // of the previous row has been read.
    struct Case {
        const char* name;
        std::function<uint32_t()> call;
        std::string bytes;
    };
    // Distinct values show where each field lands: 9 and 12 go into the fixed part, the three
    // texts become the entries 15, 33 and 34, and bit index 3 becomes the mask 8 (1 << 3) in entry
    // 68. textFour is filled only to prove that a message leaves it out.
    ZAZ::ChatMessage message;
    message.text = "hi";
    message.hasPeer = true;
    message.peerTextOne = "p1";
    message.peerTextTwo = "p2";
    message.peerValue = 9;
    message.timeStamp = 12;
    message.bitIndex = 3;
    message.textFour = "not sent";
    ZAZ::ChatMessage plain;
    plain.text = "a";
    ZAZ::ChatMessage second;
    second.text = "b";
    // With the state mark set, the packet carries 04 in the first byte of its flags word and drops
    // the texts, but the value 6 is still sent in the fixed part. The unmarked invite below does
    // send its texts, as the entries 3 and 15.
    ZAZ::ConfInvite marked;
    marked.stateMark = true;
    marked.textOne = "not sent";
    marked.confValueOne = 6;
    ZAZ::ConfInvite texts;
    texts.textOne = "1";
    texts.textFour = "4";
    // The fixed part after the chat index, all zero: one u32 and seven u64, 60 bytes. With the 36
    // bytes of head() a packet without entries is therefore 96 bytes long, or "60000000".
    const std::string zero12 = "00000000 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
                               " 0000000000000000 0000000000000000 0000000000000000";
    // An entry starts with a u32 whose low part is the key and whose top byte is the type. Type 1
    // is a length byte followed by the text, type 3 is a u32. In the first row "0F000001 02 6869"
    // is key 15 with "hi", and the length is 96 + 7 + 7 + 7 + 8 = 125, or 7D. In the transaction a
    // zero u32 separates the entries of the two messages.
    const Case cases[] = {
        {"message with peer and bit index", [&] { return room->sendMessage(message); },
         head("7D000000", "00000201", "12000000") +
             " 00000000 0900000000000000 0000000000000000 0C00000000000000 0000000000000000"
             " 0000000000000000 0000000000000000 0000000000000000 |"
             " 0F000001 02 6869 | 21000001 02 7031 | 22000001 02 7032 | 44000003 08000000"},
        {"transaction with the flag", [&] { return room->sendTransaction(0x55, plain, second, true); },
         head("70000000", "00000401", "16000000") +
             " 00000000 0000000000000000 0000000000000000 5500000000000000 0000000000000000"
             " 0000000000000000 0000000000000000 0000000000000000 |"
             " 0F000001 01 61 | 00000000 | 0F000001 01 62"},
        {"wipe", [&] { return room->wipeMessage(77); },
         head("60000000", "00000801", "12000000") +
             " 00000000 0000000000000000 0000000000000000 4D00000000000000 0000000000000000"
             " 0000000000000000 0000000000000000 0000000000000000"},
        {"invite with its state mark: no entries", [&] { return room->sendConfInvite(marked); },
         head("60000000", "04000001", "14000000") +
             " 00000000 0000000000000000 0000000000000000 0600000000000000 0000000000000000"
             " 0000000000000000 0000000000000000 0000000000000000"},
        {"invite with texts", [&] { return room->sendConfInvite(texts); },
         head("6C000000", "00000001", "14000000") + " " + zero12 + " | 03000001 01 31 | 0F000001 01 34"},
        {"message user data without text", [&] { return room->sendMessageUserData(8, ""); },
         head("60000000", "00000001", "1C000000") +
             " 00000000 0000000000000000 0000000000000000 0800000000000000 0000000000000000"
             " 0000000000000000 0000000000000000 0000000000000000"},
        {"join of a phone user", [&] { return room->join(0x0100000000000063ull); },
         head("60000000", "00000001", "0E000000") +
             " 00000000 6300000000000001 FFFFFFFF 00000000 0000000000000000 0000000000000000"
             " 0000000000000000 0100000000000000 0000000000000000"},
        {"join of a user", [&] { return room->join(5); },
         head("60000000", "00000001", "0E000000") +
             " 00000000 0500000000000000 FFFFFFFF 00000000 0000000000000000 0000000000000000"
             " 0000000000000000 0000000000000000 0000000000000000"},
        {"kick", [&] { return room->kick(5); },
         head("50000000", "00000001", "0F000000") +
             " 00000000 0500000000000000 FFFFFFFF 00000000 0000000000000000 0000000000000000"
             " 0000000000000000"},
        {"leave", [&] { return room->leave(); },
         head("40000000", "00000001", "10000000") + " 00000000 0000000000000000 0000000000000000 0000000000000000"},
        {"subject without info, empty", [&] { return room->setSubject(""); },
         head("45000000", "00000001", "11000000") +
             " 00000000 0000000000000000 0000000000000000 0000000000000000 | 0E000001 00"},
        {"subject with info", [&] { return room->setSubject("S", std::string("I")); },
         head("4C000000", "00000001", "11000000") +
             " 00000000 0000000000000000 0000000000000000 0000000000000000 | 0E000001 01 53 | 40000001 01 49"},
        {"share history", [&] { return room->shareHistory(5); },
         head("58000000", "00000001", "2A000000") +
             " 00000000 0000000000000000 0500000000000000 0000000000000000 0000000000000000"
             " 0000000000000000 0000000000000000"},
    };
    for (const Case& c : cases) {
        const uint32_t cookie = c.call();
        EXPECT_NE(cookie, 0u);
        // Taking the packet here keeps calls and packets in step; one left unread would be
        // compared with the next row.
        Bytes sent = next();
        EXPECT_EQ(withoutId(sent), toHex(hex(c.bytes))) << c.name;
    }
}

TEST_F(ChatRequests, PacketsWithoutRequest)
{
    // The argument follows a u32 of 1 here, while the read status below puts its argument into the
    // third u64 after a zero u32.
    room->joinCall(0x99);
    EXPECT_EQ(withoutId(next()), toHex(hex(head("30000000", "00000001", "15000000") + " 01000000 9900000000000000")));
    room->sendReadStatus(0x12);
    EXPECT_EQ(withoutId(next()),
              toHex(hex(head("48000000", "00000001", "19000000") +
                        " 00000000 0000000000000000 0000000000000000 1200000000000000 0000000000000000")));
    // Although called on the room, this packet has neither chat id nor chat index and goes out on
    // channel 0.
    room->sendSessionAttr("at");
    EXPECT_EQ(withoutId(next()), toHex(hex("37000000 00000000 09000000 00000000 | 0000000000000000 0000000000000000"
                                           " 0000000000000000 0000000000000000 | 25000001 02 6174")));
    // The value 3 takes the first u64 of the body, where a message carries its peerValue, and the
    // flags word has 08 in its third byte.
    room->sendNotification("n", true, 3);
    EXPECT_EQ(withoutId(next()),
              toHex(hex(head("66000000", "00000801", "13000000") +
                        " 00000000 0300000000000000 0000000000000000 0000000000000000 0000000000000000"
                        " 0000000000000000 0000000000000000 0000000000000000 | 0F000001 01 6E")));
}

TEST_F(ChatRequests, StartRoomAndUserData)
{
    ZAZ::RoomStartParams params;
    // Given out of order on purpose: the packet lists 3, 7 and then the user with the high byte
    // 01. Each member takes 24 bytes, so three make the 72 (48 in hex) of entry 75. The second u64
    // of a member is 1 for 0x0100000000000005 and 0 for the two plain users.
    params.members = {7, 0x0100000000000005ull, 3};
    params.subject = "S";
    params.roomText = "T";
    params.peer = 5;
    params.typeOne = 2;
    params.typeTwo = 4;
    params.flags = 1;
    client->startRoom(1, params);
    EXPECT_EQ(withoutId(next()),
              toHex(hex("C5000000 00000001 0D000000 00000000 | 0000000000000000 0000000000000000 | FFFFFFFF 00000000"
                        " 0000000000000000 0000000000000000 0000000000000000 | 03000001 01 53 |"
                        " 4B000001 48 0300000000000000 0000000000000000 0000000000000000"
                        " 0700000000000000 0000000000000000 0000000000000000"
                        " 0500000000000001 0100000000000000 0000000000000000 |"
                        " 26000006 0500000000000000 2A00000000000000 | 3C000003 02000000 | 3D000003 04000000 |"
                        " 28000001 01 54 | 6F000003 01000000")));
    ZAZ::RoomStartParams bare;
    bare.members = {3};
    // typeTwo is set but no entry 61 is expected, since in this start neither a peer nor typeOne
    // accompanies it.
    bare.typeTwo = 4;
    client->startRoom(0, bare);
    EXPECT_EQ(withoutId(next()),
              toHex(hex("5D000000 00000000 0D000000 00000000 | 0000000000000000 0000000000000000 | FFFFFFFF 00000000"
                        " 0000000000000000 0000000000000000 0000000000000000 |"
                        " 4B000001 18 0300000000000000 0000000000000000 0000000000000000")));

    const uint8_t data[] = {'a', 'b'};
    // The first argument travels in the body, as the second u32, and the header stays on channel
    // 0. The two data bytes follow the fixed part raw, without key or length: 16 + 24 + 2 = 42, or
    // 2A.
    const uint32_t cookie = client->sendUserData(1, 7, data, 2);
    Bytes sent = next();
    EXPECT_EQ(withoutId(sent), toHex(hex("2A000000 00000000 1B000000 00000000 | 00000000 01000000 0700000000000000"
                                         " 0000000000000000 | 6162")));
    // The event shows 21474836481, which is 0x500000001: the answered 0x500000000 with 1 in its
    // low half.
    answer(ok(requestIdOf(sent)).eU64(1, 0x500000000ull).bytes(), 1);
    EXPECT_EQ(events.back(), "userdataprogress " + std::to_string(cookie) + " 3/0/0/0:0/0/0/21474836481/0/0/");
}

// Each answer is matched by the request id read from the sent packet, and the event then names the
// cookie the call returned. Several answers come on channel 0, yet their events say 1, the channel
// of the room.
TEST_F(ChatRequests, AnswersBecomeProgressEvents)
{
    ZAZ::ChatMessage m;
    m.text = "x";
    const std::string msg = std::to_string(room->sendMessage(m));
    // Key 4 gives the 5, key 11 the 66 and key 22 the chat in the event. Key 7 is not understood
    // for this answer: it is logged and skipped, and the rest still counts.
    answer(ok(requestIdOf(next()), 1).eU64(4, 5).eU64(11, 66).eChat(22, kRoom, 2).eU32(7, 0).bytes(), 1);
    EXPECT_EQ(events.back(), "messageprogress 1 " + msg + " 3/0/0/5:0/0/66/0/1000000000000001/2/");
    EXPECT_TRUE(log.has("ZAZ:: unsuported key entry 0x03000007 in message OK response"));

    ZAZ::ConfInvite invite;
    const std::string inv = std::to_string(room->sendConfInvite(invite));
    // A packet of type 2 is a failure: entry 1 holds the code and entry 2 the text. Code 2 is
    // reported as 800002, with 0x800000 added. The long decimal number in the event is kRoom.
    answer(Wire(2, 0x3, 0, requestIdOf(next())).eU32(1, 2).eStr(2, "busy").bytes(), 1);
    EXPECT_EQ(events.back(), "confprogress 1 " + inv + " 4/800002/0/0:0/0/0/1152921504606846977/0/0/busy");

    const std::string subject = std::to_string(room->setSubject("s"));
    answer(Wire(2, 0x3, 0, requestIdOf(next())).eU32(1, 1).bytes(), 1);
    EXPECT_EQ(events.back(), "subjectprogress 1 " + subject + " 4/800001/0/1000000000000001:2/77/0/0/0/0/");

    const std::string join = std::to_string(room->join(5));
    answer(ok(requestIdOf(next())).bytes(), 1);
    EXPECT_EQ(events.back(), "joinprogress 1 " + join + " 3/0/0/0:0/0/0/0/0/0/");

    const std::string mud = std::to_string(room->sendMessageUserData(1, "d"));
    answer(ok(requestIdOf(next())).bytes(), 1);
    EXPECT_EQ(events.back(), "mudprogress 1 " + mud + " 3/0/0/0:0/0/0/0/0/0/");

    const std::string leave = std::to_string(room->leave());
    // Neither this packet, with flags 1 instead of the 3 of a final answer, nor the Ok with
    // request id 0 produces the progress of the leave. Both calls expect 0 events, so they do not
    // wait for one, and the request is still open when the client disconnects.
    answer(Wire(16, 0x01000001, 48, requestIdOf(next())).bytes(), 0);
    answer(ok(requestIdOf(Bytes(16, 0))).bytes(), 0);
    client->disconnect();
    ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Disconnected; }));
    // The whole list is searched because the disconnection may add other events around the abort.
    bool aborted = false;
    for (const std::string& e : events)
        aborted |= e == "leaveprogress 1 " + leave + " 4/10004/0/0:0/0/0/0/0/0/Command aborted";
    EXPECT_TRUE(aborted) << "pending at the disconnection";
    EXPECT_EQ(room->chatIndex(), 0xFFFFFFFFu) << "closed with the session";
}

} // namespace
