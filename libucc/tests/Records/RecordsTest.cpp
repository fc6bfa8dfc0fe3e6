// Session records: chat ids and their text forms, phone-number user ids, statuses, errors,
// call-state names and user profiles.
#include "TestSupport/LogCapture.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/ContactStatusManager.h"
#include "ZAZ/Error.h"
#include "ZAZ/Error2.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/SocialInfo.h"
#include "ZAZ/UI/Numbers/PhoneNumberInfo.h"
#include "Utils/Format.h"

#include <gtest/gtest.h>

using TestSupport::LogCapture;
using ZAZ::ChatID;
using ZAZ::UserChatID;

TEST(ChatIDText, HexFormIsMemoryOrderAndParsesBack)
{
    const ChatID id(5, 10);
    EXPECT_EQ(id.toString(), "0500000000000000"
                             "0A00000000000000");
    EXPECT_EQ(ChatID::fromString(id.toString()), id);
    const UserChatID key(ChatID(0x1000000000000001ull, 0xABCDEF), 7);
    EXPECT_EQ(key.toString(), "0100000000000010"
                              "EFCDAB0000000000"
                              "0700000000000000");
    EXPECT_EQ(UserChatID::fromString(key.toString()), key);
    EXPECT_EQ(UserChatID::fromString("0100000000000010efcdab00000000000700000000000000"), key);
}

TEST(ChatIDText, WrongLengthsLogAndGiveZero)
{
    LogCapture log;
    const std::string t31(31, 'A');
    EXPECT_TRUE(ChatID::fromString(t31).isZero());
    EXPECT_TRUE(log.has("ZAZ:: invalid chat ID string [" + t31 + "]"));
    EXPECT_TRUE(ChatID::fromString("").isZero());
    const std::string t32(32, '1');
    UserChatID key = UserChatID::fromString(t32);
    EXPECT_TRUE(key.chatId.isZero());
    EXPECT_EQ(key.user, 0u);
    EXPECT_TRUE(log.has("ZAZ:: invalid user chat ID string [" + t32 + "]"));
    // A text from a peer cannot forge a second line.
    log.clear();
    EXPECT_TRUE(ChatID::fromString("AB\nPNC forged").isZero());
    EXPECT_TRUE(UserChatID::fromString("AB\r\n").chatId.isZero());
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"ZAZ:: invalid chat ID string [AB\\nPNC forged]",
                                                     "ZAZ:: invalid user chat ID string [AB\\r\\n]"}));
}

TEST(ChatIDText, LogFormAndOrder)
{
    const UserChatID p(ChatID::privateChat(10, 5), 7);
    EXPECT_EQ(Utils::format(ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(p)), "P:5:A@7");
    const UserChatID g(ChatID(0x1000000000000000ull, 0x2B), 0);
    EXPECT_EQ(Utils::format(ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(g)), "G:1000000000000000:2B@0");
    // The private chat id clears the top four bits of the smaller id.
    EXPECT_EQ(ChatID::privateChat(0x1100000000000009ull, 0x1100000000000003ull),
              ChatID(0x0100000000000003ull, 0x1100000000000009ull));
    // By user, then first, then second, unsigned.
    EXPECT_LT(UserChatID(ChatID(9, 9), 1), UserChatID(ChatID(1, 1), 2));
    EXPECT_LT(UserChatID(ChatID(1, 9), 1), UserChatID(ChatID(2, 0), 1));
    EXPECT_LT(UserChatID(ChatID(1, 1), 1), UserChatID(ChatID(1, ~0ull), 1));
    EXPECT_FALSE(UserChatID(ChatID(1, 1), 1) < UserChatID(ChatID(1, 1), 1));
}

TEST(PhoneUID, ConvertsDigitsBothWays)
{
    LogCapture log;
    EXPECT_EQ(ZAZ::phoneToUID("+1 (555) 010-99"), 0x0100000000000000ull | 155501099ull);
    EXPECT_TRUE(log.texts().empty());
    EXPECT_EQ(ZAZ::phoneToUID("abc"), 0x0100000000000000ull);
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"Bad char 'a' in phone number []", "Bad char 'b' in phone number []",
                                        "Bad char 'c' in phone number []", "Convert phone number [] to zero UID"}));
    // A number in a log line shows its last two digits only.
    log.clear();
    EXPECT_EQ(ZAZ::phoneToUID("+1 555 0199 x"), 0x0100000000000000ull | 15550199ull);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Bad char 'x' in phone number [+******99]"});
    // A control character is shown escaped: it cannot end the line.
    log.clear();
    EXPECT_EQ(ZAZ::phoneToUID("12\n"), 0x0100000000000000ull | 12ull);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Bad char '\\n' in phone number [**]"});
    std::string t;
    ZAZ::appendE164(0x0100000000000000ull | 155501099ull, t);
    EXPECT_EQ(t, "+155501099");
    t.clear();
    ZAZ::appendE164(0x0100000000000000ull, t);
    EXPECT_EQ(t, "+");
    t = "x";
    ZAZ::appendDigits(t, "+1-2a3");
    EXPECT_EQ(t, "x123");
    EXPECT_TRUE(ZAZ::isPhoneUID(0x01000000000000FFull));
    EXPECT_FALSE(ZAZ::isPhoneUID(0x02000000000000FFull));
}

TEST(PhoneUID, PhoneDigitsAndTheLeadingPlus)
{
    struct Case {
        const char* text;
        const char* digits;
        bool plus;
    };
    const Case cases[] = {
        {"+1 555", "1555", true}, {"1+555", "1555", false}, {"(+44) 20", "4420", true},
        {"", "", false},          {"+", "", true},          {"abc", "", false},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(ZAZ::phoneDigits(out, c.text), c.plus) << c.text;
        EXPECT_EQ(out, c.digits) << c.text;
    }
}

TEST(PhoneNumberInfo, TypeFromStringIsExact)
{
    struct Case {
        const char* text;
        uint32_t code;
    };
    const Case cases[] = {{"mobile", 1}, {"home", 2},    {"work", 3}, {"Mobile", 0},
                          {"mobil", 0},  {"mobile ", 0}, {"", 0},     {"fax", 0}};
    for (const Case& c : cases) EXPECT_EQ(ZAZ::UI::PhoneNumberInfo::typeFromString(c.text), c.code) << c.text;
}

TEST(ContactStatus, NamesAndPriorities)
{
    struct Case {
        uint32_t type;
        const char* name;
        uint32_t priority;
    };
    const Case cases[] = {{1, "", 50},    {2, "chat", 70}, {3, "away", 30}, {4, "xa", 20},
                          {5, "dnd", 90}, {7, "S7", 50},   {0, "S0", 50}};
    for (const Case& c : cases) {
        ZAZ::ContactStatus s(c.type, "t");
        EXPECT_EQ(s.typeName, c.name) << c.type;
        EXPECT_EQ(s.priority, c.priority) << c.type;
        EXPECT_EQ(s.text, "t");
        EXPECT_EQ(s.extraValue, 0u);
    }
    ZAZ::ContactStatus s(7, "");
    s.setType(5);
    EXPECT_EQ(s.typeName, "dnd");
    EXPECT_EQ(s.priority, 50u);
    ZAZ::ContactStatus own;
    own.setType(1);
    EXPECT_EQ(own.priority, 0u);
    own.setType(9);
    EXPECT_EQ(own.priority, 50u);
    EXPECT_EQ(ZAZ::ContactStatus::offline().type, 0u);
    EXPECT_EQ(ZAZ::ContactStatus::offline().priority, 0u);
}

TEST(ContactStatusManager, BestStatusPrefersPriorityThenLowLocation)
{
    LogCapture log;
    ZAZ::ContactStatusManager m;
    EXPECT_EQ(&m.bestStatus(), &ZAZ::ContactStatus::offline());
    auto a = makeRef<ZAZ::ContactStatus>(2, "three");
    auto b = makeRef<ZAZ::ContactStatus>(2, "one");
    auto c = makeRef<ZAZ::ContactStatus>(5, "two");
    m.setLocation(3, a.get());
    m.setLocation(1, b.get());
    EXPECT_EQ(&m.bestStatus(), b.get());
    m.setLocation(2, c.get());
    EXPECT_EQ(&m.bestStatus(), c.get());
    EXPECT_TRUE(m.delLocation(2));
    EXPECT_EQ(c->refCount(), 1);
    EXPECT_FALSE(m.delLocation(2));
    EXPECT_TRUE(log.has("ZAZ:: ContactStatusManager::delLocation(2) - location not found"));
    EXPECT_EQ(&m.bestStatus(), b.get());
}

TEST(Errors, ErrorTakesOverTheTextAndError2SortsTheCodes)
{
    ZAZ::Error e(7);
    EXPECT_EQ(e.reason, 0u);
    EXPECT_EQ(e.detailCode, 0x10000u);
    std::string text = "Connection with chat server lost.";
    e.set(3, text);
    EXPECT_EQ(e.reason, 3u);
    EXPECT_EQ(e.text, "Connection with chat server lost.");
    EXPECT_TRUE(text.empty());

    struct Case {
        uint32_t errorCode;
        uint32_t kind;
        uint32_t code;
    };
    const Case cases[] = {{0x800001, 4, 1}, {0x800002, 5, 2}, {0x10004, 1, 0x10004}, {0x800000, 5, 0}};
    for (const Case& c : cases) {
        ZAZ::ProgressStatus r;
        r.code = 4;
        r.errorCode = c.errorCode;
        r.text = "why";
        ZAZ::Error2 e2(r);
        EXPECT_EQ(e2.kind, c.kind) << c.errorCode;
        EXPECT_EQ(e2.code, c.code) << c.errorCode;
        EXPECT_EQ(e2.text, "why");
    }
}

TEST(ConfInvite, StateNamesAreExactInverses)
{
    for (uint32_t s = 1; s <= 4; ++s) EXPECT_EQ(ZAZ::ConfInvite::stateFromName(ZAZ::ConfInvite::stateName(s)), s);
    EXPECT_STREQ(ZAZ::ConfInvite::stateName(0), "UNKNOWN");
    EXPECT_STREQ(ZAZ::ConfInvite::stateName(5), "UNKNOWN");
    EXPECT_EQ(ZAZ::ConfInvite::stateFromName("declined"), 0u);
    EXPECT_EQ(ZAZ::ConfInvite::stateFromName("UNKNOWN"), 0u);
    EXPECT_EQ(ZAZ::ConfInvite::endReasonFromName("REJECTED"), 1u);
    EXPECT_EQ(ZAZ::ConfInvite::endReasonFromName("UNANSWERED"), 2u);
    EXPECT_EQ(ZAZ::ConfInvite::endReasonFromName("rejected"), 0u);

    ZAZ::ConfInvite a;
    a.textFour = "four";
    a.referencedChat = ChatID(1, 2);
    a.stateMark = true;
    ZAZ::ConfInvite b(a);
    EXPECT_EQ(b.textFour, "four");
    EXPECT_EQ(b.referencedChat, ChatID(1, 2));
    EXPECT_TRUE(b.stateMark);
    EXPECT_EQ(b.refCount(), 1);
}

TEST(SocialInfo, ReadsTheProfileMembers)
{
    LogCapture log;
    const char* text = R"({"wall":"w","virtual_phone":"+1","bio":"b \"q\"","avatar":"a","verified":true,)"
                       R"("phone_numbers":[{"country":"US","e164":"15550100","global":"g","local":"l","name":"n"},)"
                       R"({"e164":"4420"}],"social_ids":[{"protocol":"p","label":"L","value":"v","type":"home"},)"
                       R"({"type":"Work"}]})";
    ZAZ::SocialInfo s("One", "Two", text);
    EXPECT_EQ(s.nameOne, "One");
    EXPECT_EQ(s.nameTwo, "Two");
    EXPECT_EQ(s.wall, "w");
    EXPECT_EQ(s.virtualPhone, "+1");
    EXPECT_EQ(s.bio, "b \"q\"");
    EXPECT_EQ(s.avatar, "a");
    EXPECT_TRUE(s.verified);
    ASSERT_EQ(s.phones.size(), 2u);
    EXPECT_EQ(s.phones[0].country, "US");
    EXPECT_EQ(s.phones[0].e164, "15550100");
    EXPECT_EQ(s.phones[0].name, "n");
    EXPECT_EQ(s.phones[1].flags, 1u);
    ASSERT_EQ(s.socialIds.size(), 2u);
    EXPECT_EQ(s.socialIds[0].type, 2u);
    EXPECT_EQ(s.socialIds[0].label, "L");
    EXPECT_EQ(s.socialIds[1].type, 0u);

    struct Find {
        const char* number;
        int32_t index;
    };
    const Find finds[] = {{"+1 555 0100", 0}, {"+5550100", -1}, {"5550100", 0}, {"20", 1}, {"", 0}, {"999", -1}};
    for (const Find& f : finds) EXPECT_EQ(s.findPhone(f.number), f.index) << f.number;
}

TEST(SocialInfo, MissingArraysAndBrokenText)
{
    LogCapture log;
    ZAZ::SocialInfo s;
    s.fromJSON(R"({"bio":"b"})");
    EXPECT_EQ(s.bio, "b");
    EXPECT_TRUE(s.phones.empty());
    EXPECT_TRUE(s.socialIds.empty());

    ZAZ::SocialInfo broken;
    log.clear();
    broken.fromJSON("not json");
    EXPECT_TRUE(broken.bio.empty());
    EXPECT_TRUE(broken.phones.empty());
    bool logged = false;
    for (const std::string& t : log.texts())
        logged |= t.rfind("ZAZ::UI:: fail parse profile JSON [<8 bytes>]: ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST(SocialInfo, WritesTheProfileInMemberOrder)
{
    ZAZ::SocialInfo s;
    s.bio = "line\n\"x\"";
    s.avatar = "a";
    s.wall = "not written";
    ZAZ::SocialInfo::Phone p;
    p.country = "US";
    p.e164 = "1555";
    s.phones.push_back(p);
    EXPECT_EQ(
        ZAZ::SocialInfo::toJSON(s),
        R"({"bio":"line\n\"x\"","avatar":"a","verified":false,"phone_numbers":[{"country":"US","e164":"1555","global":"","local":"","name":""}]})");
    s.phones.clear();
    s.verified = true;
    EXPECT_EQ(ZAZ::SocialInfo::toJSON(s), R"({"bio":"line\n\"x\"","avatar":"a","verified":true,"phone_numbers":[]})");
}
