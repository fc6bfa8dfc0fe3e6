// Chat ids and keys in their text forms, and the notification and message user-data texts that
// chats exchange: the exact texts written, and what the readers make of received ones.
#include "ZAZ/UI/Chats/ChatNotificationText.h"
#include "ZAZ/UI/Chats/MessageUserDataText.h"
#include "ZAZ/ChatID.h"
#include "TestSupport/LogCapture.h"
#include "Utils/Format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using ZAZ::ChatID;
using ZAZ::UserChatID;
using ZAZ::UI::ChatNotificationText;
using ZAZ::UI::MessageUserDataText;
using Kind = ChatNotificationText::Kind;

// The macros supply a format string and its matching argument list, so the tests check the same
// text that a log line built with them would show.
std::string logForm(const UserChatID& key)
{
    return Utils::format(ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(key));
}

TEST(ChatIDForms, PrivateChatIdOrdersTheUsersAndClearsTheKindBits)
{
    // Bit 56 lies just below the four kind bits, so it survives their clearing and the telephone
    // mark stays in the chat id.
    const uint64_t phone = 0x0100000000000000ull | 15550100ull; // a telephone-number user
    // The smaller id goes first and loses its top four bits: 0x1100000000000ABC becomes
    // 0x0100000000000ABC. The larger one is stored whole, even with 0xF at the top. Both argument
    // orders give one id, so the two users arrive at the same chat.
    struct Case {
        const char* name;
        uint64_t a, b;
        uint64_t first, second;
    } cases[] = {
        {"user and telephone number", 32, phone, 32, phone},
        {"either order", phone, 32, 32, phone},
        {"kind bits of the smaller id cleared", 0x1100000000000ABCull, 0x2200000000000ABCull, 0x0100000000000ABCull,
         0x2200000000000ABCull},
        {"larger id unchanged", 0x2200000000000001ull, 0xF100000000000000ull, 0x0200000000000001ull,
         0xF100000000000000ull},
        {"self chat", 77, 77, 77, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChatID id = ChatID::privateChat(c.a, c.b);
        EXPECT_EQ(id.first, c.first);
        EXPECT_EQ(id.second, c.second);
        // The type is read from the top four bits of the first half. Had they not been cleared, a
        // smaller id beginning with 1 would turn the private chat into a group.
        EXPECT_EQ(id.chatType(), ChatID::Private);
    }
    // A self chat puts one user in both halves, and only the first is cleared: 0x3000000000000005
    // gives 5 and the unchanged id.
    EXPECT_EQ(ChatID::selfChat(0x3000000000000005ull), ChatID(5, 0x3000000000000005ull));
}

TEST(ChatIDForms, KindBitsGiveTypeLetterAndLogForms)
{
    // The top four bits of the first half decide: 0 is private, 1 group, 2 channel, 3 conference,
    // and 15 gives type 16. An id with both halves zero is Self, not Private. The letter is
    // coarser: P when those bits are 0, G in the other rows. The halves are printed in hex without
    // leading zeros, the owner in decimal, up to the largest unsigned 64-bit value.
    struct Case {
        uint64_t first, second, owner;
        uint32_t type;
        bool conference;
        const char* key;
        const char* id;
    } cases[] = {
        {5, 7, 7, ChatID::Private, false, "P:5:7@7", "P:5:7"},
        {0, 0, 9, ChatID::Self, false, "P:0:0@9", "P:0:0"},
        {0x0FFFFFFFFFFFFFFFull, 1, 1, ChatID::Private, false, "P:FFFFFFFFFFFFFFF:1@1", "P:FFFFFFFFFFFFFFF:1"},
        {0x1000000000000000ull, 0xAB, 18446744073709551615ull, ChatID::Group, false,
         "G:1000000000000000:AB@18446744073709551615", "G:1000000000000000:AB"},
        {0x2000000000000001ull, 2, 3, ChatID::Channel, false, "G:2000000000000001:2@3", "G:2000000000000001:2"},
        {0x3000000000000001ull, 2, 3, ChatID::Conference, true, "G:3000000000000001:2@3", "G:3000000000000001:2"},
        {0xF000000000000000ull, 0, 3, 16, false, "G:F000000000000000:0@3", "G:F000000000000000:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const UserChatID key(ChatID(c.first, c.second), c.owner);
        EXPECT_EQ(key.chatId.chatType(), c.type);
        EXPECT_EQ(key.chatId.isConference(), c.conference);
        EXPECT_EQ(logForm(key), c.key);
        EXPECT_EQ(Utils::format(ZAZ_CHATID_FMT, ZAZ_CHATID_ARGS(key.chatId)), c.id);
    }
}

TEST(ChatIDForms, HexFormsRoundTripThroughTheUI)
{
    // The second half starts with a zero digit on purpose. These forms pad each number to 16
    // digits, unlike the log form, and without padding the lengths below would be short and the
    // reader could not tell where one number ends.
    const UserChatID key(ChatID(0x1000000000000ABCull, 0x0123456789ABCDEFull), 42);
    const std::string chatText = key.chatId.toString();
    const std::string keyText = key.toString();
    ASSERT_EQ(chatText.size(), 32u);
    ASSERT_EQ(keyText.size(), 48u);
    // The key's text is the chat's text followed by 16 digits for the owner, so the first 32
    // characters of a key can be read as a chat id.
    EXPECT_EQ(keyText.substr(0, 32), chatText);
    EXPECT_EQ(chatText.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(ChatID::fromString(chatText), key.chatId);
    EXPECT_EQ(UserChatID::fromString(keyText), key);
}

TEST(ChatNotificationTexts, WritersGiveTheExactTexts)
{
    // The comparison is by characters, not by JSON meaning, so the spacing counts too: "uuid" has
    // a space after its colon and "timeout" has none. States 1 to 4 are written DECLINED, JOINED,
    // LEAVE and MISSING; a number without a name, such as 9, becomes UNKNOWN. The call id is
    // written unsigned, so its largest value does not turn into -1.
    struct Case {
        std::string written;
        const char* expected;
    } cases[] = {
        {ChatNotificationText::typing(10), "{\"type\":\"typing\", \"timeout\":10}"},
        {ChatNotificationText::upload("5f0c-11", true),
         "{\"type\":\"upload\", \"uuid\": \"5f0c-11\", \"status\": \"completed\"}"},
        {ChatNotificationText::upload("5f0c-11", false),
         "{\"type\":\"upload\", \"uuid\": \"5f0c-11\", \"status\": \"failed\"}"},
        {ChatNotificationText::callState(18446744073709551615ull, 2),
         "{\"type\":\"call_state\", \"call_id\":18446744073709551615, \"state\":\"JOINED\"}"},
        {ChatNotificationText::callState(7, 1), "{\"type\":\"call_state\", \"call_id\":7, \"state\":\"DECLINED\"}"},
        {ChatNotificationText::callState(7, 3), "{\"type\":\"call_state\", \"call_id\":7, \"state\":\"LEAVE\"}"},
        {ChatNotificationText::callState(7, 4), "{\"type\":\"call_state\", \"call_id\":7, \"state\":\"MISSING\"}"},
        {ChatNotificationText::callState(7, 9), "{\"type\":\"call_state\", \"call_id\":7, \"state\":\"UNKNOWN\"}"},
        {ChatNotificationText::msgEmoji(0x6500000100000002ull, 0x1F44D),
         "{\"type\":\"msg_emoji\", \"msg_ts\": 7277817002125688834, \"code\":128077}"},
        {ChatNotificationText::transferCall(99, "dev-1"),
         "{\"type\":\"transfer_call\", \"call\": 99, \"target\": \"dev-1\"}"},
        // A quote in a value stays inside its string.
        {ChatNotificationText::transferCall(99, "a\",\"call\":1"),
         "{\"type\":\"transfer_call\", \"call\": 99, \"target\": \"a\\\",\\\"call\\\":1\"}"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(ChatNotificationTexts, ReaderTakesMembersWithTheirDefaults)
{
    TestSupport::LogCapture log;
    // The member defaults are what the reader must give for an absent member, so a row lists
    // values only as far as its text sets them. The order of the fields is the order of the row's
    // values: inserting one in the middle shifts the rows.
    struct Case {
        const char* text;
        Kind kind;
        uint32_t timeout = 0;
        uint64_t callId = 0;
        // State names are matched with their case: "JOINED" gives 2, while "joined" gives 0, the
        // same as "UNKNOWN".
        uint32_t state = 0;
        uint64_t messageTs = 0;
        uint32_t code = 0;
        const char* target = "";
    } cases[] = {
        {"{\"type\":\"typing\", \"timeout\":10}", Kind::Typing, 10},
        {"{\"type\":\"typing\"}", Kind::Typing, 0},
        {"{\"type\":\"call_state\", \"call_id\":18446744073709551615, \"state\":\"JOINED\"}", Kind::CallState, 0,
         18446744073709551615ull, 2},
        {"{\"type\":\"call_state\", \"state\":\"LEAVE\"}", Kind::CallState, 0, 555, 3},
        {"{\"type\":\"call_state\", \"call_id\":4, \"state\":\"UNKNOWN\"}", Kind::CallState, 0, 4, 0},
        {"{\"type\":\"call_state\", \"call_id\":4, \"state\":\"joined\"}", Kind::CallState, 0, 4, 0},
        {"{\"type\":\"msg_emoji\", \"msg_ts\": 7277817002125688834, \"code\":128077}", Kind::MsgEmoji, 0, 0, 0,
         7277817002125688834ull, 128077},
        {"{\"type\":\"msg_emoji\"}", Kind::MsgEmoji},
        {"{\"type\":\"transfer_call\", \"call\": 99, \"target\": \"dev-1\"}", Kind::TransferCall, 0, 99, 0, 0, 0,
         "dev-1"},
        {"{\"type\":\"transfer_call\"}", Kind::TransferCall},
        {"{\"type\":\"Typing\", \"timeout\":10}", Kind::None},
        {"{\"timeout\":10}", Kind::None},
        {"{\"type\":{\"typing\":1}}", Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument is the call id used when a call_state names none, so the LEAVE row
        // gets 555. A transfer_call without "call" gets 0 instead: the fallback does not apply to
        // it.
        const ChatNotificationText n = ChatNotificationText::read(c.text, 555);
        EXPECT_EQ(n.kind, c.kind);
        EXPECT_EQ(n.timeout, c.timeout);
        EXPECT_EQ(n.callId, c.callId);
        EXPECT_EQ(n.state, c.state);
        EXPECT_EQ(n.messageTs, c.messageTs);
        EXPECT_EQ(n.code, c.code);
        EXPECT_EQ(n.target, c.target);
    }
    // Type names are case-sensitive, so "Typing" is unknown and the log shows it. Empty brackets
    // can come only from the last two rows, one without a type and one whose type is an object.
    EXPECT_TRUE(log.has("Unknown notification type [Typing]"));
    EXPECT_TRUE(log.has("Unknown notification type []"));
}

TEST(ChatNotificationTexts, UploadStatusesAndTheirRefusal)
{
    TestSupport::LogCapture log;
    struct Case {
        const char* status;
        uint32_t number;
    } cases[] = {
        {"pending", ChatNotificationText::UploadPending}, {"completed", ChatNotificationText::UploadCompleted},
        {"failed", ChatNotificationText::UploadFailed},   {"uploading", ChatNotificationText::UploadUnknown},
        {"Pending", ChatNotificationText::UploadUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // "completed" is a member with a byte count here and also one of the status values, so the
        // reader must not confuse the two. The other members are the same in each row and must be
        // read even when the status is refused.
        const std::string text = std::string("{\"type\":\"upload\", \"uuid\": \"u-1\", \"size\": 4096, "
                                             "\"completed\": 1024, \"timeout\": 30, \"status\": \"") +
                                 c.status + "\"}";
        const ChatNotificationText n = ChatNotificationText::read(text, 0);
        EXPECT_EQ(n.kind, Kind::Upload);
        EXPECT_EQ(n.status, c.number);
        EXPECT_EQ(n.uuid, "u-1");
        EXPECT_EQ(n.size, 4096u);
        EXPECT_EQ(n.completed, 1024u);
        EXPECT_EQ(n.timeout, 30u);
    }
    // An unknown status does not refuse the notification: the kind stays Upload and only the
    // status becomes UploadUnknown, with this line in the log.
    EXPECT_TRUE(log.has("ZAZ::UI unsuported upload info status [uploading]"));
    // What a sender writes reads back.
    EXPECT_EQ(ChatNotificationText::read(ChatNotificationText::upload("x", false), 0).status,
              ChatNotificationText::UploadFailed);
    // With every member but the type missing, the numbers are 0 and the status is UploadUnknown,
    // not UploadPending.
    const ChatNotificationText bare = ChatNotificationText::read("{\"type\":\"upload\"}", 0);
    EXPECT_EQ(bare.size, 0u);
    EXPECT_EQ(bare.timeout, 0u);
    EXPECT_EQ(bare.status, ChatNotificationText::UploadUnknown);
}

TEST(ChatNotificationTexts, TextsThatAreNotOneObjectAreLoggedAndGiveNone)
{
    // Some of these are broken JSON: no text, a bare word, an unclosed object, a trailing comma,
    // something after the object, bytes that are not UTF-8. The array and the quoted string are
    // valid JSON but not objects, and must give None as well.
    const char* texts[] = {"",
                           "typing",
                           "{\"type\":\"typing\"",
                           "{\"type\":\"typing\",}",
                           "[\"typing\"]",
                           "\"x\"",
                           "{\"type\":\"typing\"} {",
                           "\xff\xfe{"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The capture is made anew for each text, so a line logged for one cannot satisfy the
        // check for the next.
        TestSupport::LogCapture log;
        EXPECT_EQ(ChatNotificationText::read(text, 0).kind, Kind::None);
        bool logged = false;
        // Either line will do, as the test does not fix which texts fail in the parser and which
        // only lack a type. The parse line gives the length in place of the text: "typing" appears
        // as <6 bytes>.
        for (const std::string& line : log.texts())
            logged =
                logged ||
                line.rfind("Fail to parse notification: [<" + std::to_string(std::strlen(text)) + " bytes>], error: ",
                           0) == 0 ||
                line.rfind("Unknown notification type", 0) == 0;
        EXPECT_TRUE(logged) << log.lines();
    }
    // A slice that ends before the text's zero byte is read only up to its end.
    const char* whole = "{\"type\":\"typing\", \"timeout\":10}";
    // Twenty characters end inside the name "timeout", right after its first letter. A reader that
    // ran on to the zero byte would find a complete object and return Typing.
    EXPECT_EQ(ChatNotificationText::read(Utils::StrSlice(whole, 20), 0).kind, Kind::None);
}

TEST(ChatNotificationTexts, AnUnreadableTextsErrorReachesTheLogEscaped)
{
    // The peer's text, line breaks and all, may reach the reader's error message.
    TestSupport::LogCapture log;
    // The line break alone would be valid white space; the digits after it, where a comma or
    // closing brace must stand, make the parser fail. Its message may quote the text around that
    // point.
    EXPECT_EQ(ChatNotificationText::read("{\"type\":\"typing\"\n2027-01-03 FORGED LINE\n", 0).kind, Kind::None);
    bool logged = false;
    for (const std::string& line : log.texts()) {
        if (line.rfind("Fail to parse notification: ", 0) != 0) continue;
        logged = true;
        // A raw line break in the message would split one log entry into two, the second made of
        // the peer's words.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    // Without this check the test would also pass when no parse line was logged, since the loop
    // would then have compared nothing.
    EXPECT_TRUE(logged) << log.lines();
}

TEST(MessageUserDataTexts, WritersGiveTheExactTexts)
{
    using Number = MessageUserDataText::Number;
    // Unlike the notification of the same type, this text has no call_id: it carries only the
    // state.
    EXPECT_EQ(MessageUserDataText::callState(2), "{\"type\":\"call_state\", \"state\":\"JOINED\"}");
    EXPECT_EQ(MessageUserDataText::callState(0), "{\"type\":\"call_state\", \"state\":\"UNKNOWN\"}");
    // The flag in Number picks the type: false is written "vip" and true "ott". The number itself
    // is a quoted string, not a JSON number.
    EXPECT_EQ(MessageUserDataText::numberChanged(Number{15550100, false}, Number{15550199, true}),
              "{\"type\":\"user-number-changed\",\"old\":{\"number\":\"15550100\",\"type\":\"vip\"},"
              "\"new\":{\"number\":\"15550199\",\"type\":\"ott\"}}");
    // A missing old number keeps its object, with null for both members, so the text has the same
    // shape in either case.
    EXPECT_EQ(MessageUserDataText::numberChanged(std::nullopt, Number{15550199, false}),
              "{\"type\":\"user-number-changed\",\"old\":{\"number\":null,\"type\":null},"
              "\"new\":{\"number\":\"15550199\",\"type\":\"vip\"}}");
}

TEST(MessageUserDataTexts, ReadersOfCallStateAndNumberChange)
{
    using Result = MessageUserDataText::Result;
    TestSupport::LogCapture log;
    struct Case {
        const char* text;
        Result result;
        uint32_t state;
    } cases[] = {
        {"{\"type\":\"call_state\", \"state\":\"JOINED\"}", Result::Ok, 2},
        {"{\"type\":\"call_state\", \"state\":\"MISSING\"}", Result::Ok, 4},
        {"{\"type\":\"call_state\", \"state\":\"UNKNOWN\"}", Result::Ok, 0},
        {"{\"type\":\"call_state\"}", Result::Ok, 0},
        {"{\"type\":\"user-number-changed\"}", Result::OtherType, 0},
        {"{\"type\":\"call_state\", \"state\":", Result::NotJSON, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 99 is a value no row expects. The rows that end in OtherType or NotJSON expect 0, which
        // shows that the reader resets the state even when it reads none.
        uint32_t state = 99;
        EXPECT_EQ(MessageUserDataText::readCallState(c.text, state), c.result);
        EXPECT_EQ(state, c.state);
    }
    // Both refused texts happen to be 30 bytes long, so the length does not tell them apart; the
    // wording does. This line is for valid JSON of another type, the one below for the text that
    // breaks off after "state":.
    EXPECT_TRUE(log.has("ZAZ::UI unknown MUD json [<30 bytes>]"));
    bool parseLogged = false;
    for (const std::string& line : log.texts())
        parseLogged = parseLogged || line.rfind("ZAZ::UI fail parse MUD [<30 bytes>]: ", 0) == 0;
    EXPECT_TRUE(parseLogged) << log.lines();

    MessageUserDataText::Number n;
    // The old number is null here, and the reader still returns Ok with the new one. The error
    // pointer may be null.
    EXPECT_EQ(MessageUserDataText::readNumberChanged(MessageUserDataText::numberChanged(std::nullopt, {15550199, true}),
                                                     n, nullptr),
              Result::Ok);
    EXPECT_EQ(n.number, 15550199u);
    EXPECT_TRUE(n.ott);
    // The same n is used again, so ott must be written and not just left alone: it was true from
    // the read before. "OTT" in capitals does not match "ott" and gives false. The text has no
    // "old" member at all, which is accepted too.
    EXPECT_EQ(MessageUserDataText::readNumberChanged("{\"type\":\"user-number-changed\",\"new\":{\"number\":\"12\","
                                                     "\"type\":\"OTT\"}}",
                                                     n, nullptr),
              Result::Ok);
    EXPECT_EQ(n.number, 12u);
    EXPECT_FALSE(n.ott);
    EXPECT_EQ(MessageUserDataText::readNumberChanged("{\"type\":\"call_state\"}", n, nullptr), Result::OtherType);
    std::string error;
    // Given a string, the reader fills it with the parser's message on NotJSON. Only that it is
    // not empty is checked, so the parser's wording may change.
    EXPECT_EQ(MessageUserDataText::readNumberChanged("{", n, &error), Result::NotJSON);
    EXPECT_FALSE(error.empty());
}

} // namespace
