// The request packets of the phone-call actions against bytes written out by hand.
#include "ZAZ/UI/Calls/PhoneCallActions.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ZAZ::UI;

namespace {

constexpr uint64_t kCall = 0x0102030405060708ull;

std::string hexOf(const PhoneCallAction::Packet& p)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint32_t i = 0; i < p->length(); ++i) {
        out += digits[p->data()[i] >> 4];
        out += digits[p->data()[i] & 15];
    }
    return out;
}

std::string squeeze(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// Header: length, flags word, type 40, request id; body: command, flags, reserved, call id.
std::string head(const char* length, const char* command, const char* flags, const char* callId)
{
    return std::string(length) + "000000 00000000 28000000 00000000 " + command + flags + " 00000000 " + callId;
}

const char* kCallLE = "0807060504030201";
const char* kZero8 = "0000000000000000";

struct Case {
    const char* name;
    std::function<PhoneCallAction::Ptr()> make;
    std::string bytes;
};

PhoneCallAction::Ptr bound(PhoneCallAction* a)
{
    a->bind(kCall, 42);
    return PhoneCallAction::Ptr::adopt(a);
}

} // namespace

TEST(PhoneCallActionPackets, MatchHandWrittenBytes)
{
    const Case cases[] = {
        {"hang-up", [] { return bound(new HungupPhoneCallAction()); },
         head("30", "0500", "0000", kCallLE) + kZero8 + kZero8},
        {"plain accept", [] { return bound(new AcceptPhoneCallAction(false, 0)); },
         head("30", "0300", "0000", kCallLE) + kZero8 + kZero8},
        {"accept into a chat call with transfer",
         [] {
             auto* a = new AcceptPhoneCallAction(true, 0x11);
             a->chatId = ZAZ::UserChatID(UCP::ChatID{0xA1, 0xB2}, 0x2A);
             a->ac = "77";
             return bound(a);
         },
         head("57", "0300", "0100", kCallLE) + "1100000000000000" + kZero8 +
             "53000005 2a00000000000000"                  // 83: chat owner
             "16000006 a100000000000000 b200000000000000" // 22: chat id
             "83000001 02 3737"},                         // 131: "77"
        {"add", [] { return bound(new AddPhoneCallAction("+1", "+3", 2)); },
         head("46", "0700", "0000", kCallLE) + kZero8 + kZero8 +
             "79000003 02000000"  // 121: intent
             "78000001 02 2b31"   // 120: from
             "86000001 02 2b33"}, // 134: to
        {"drop member", [] { return bound(new DropMemberPhoneCallAction(0x99)); },
         head("30", "0a00", "0000", kCallLE) + "9900000000000000" + kZero8},
        {"upgrade", [] { return bound(new UpgradePhoneCallAction(0x1234)); },
         head("30", "0b00", "0000", kCallLE) + "3412000000000000" + kZero8},
        {"transfer to a call", [] { return bound(new TransferPhoneCallAction(0x55, "")); },
         head("3c", "0e00", "0000", kCallLE) + kZero8 + kZero8 + "25000005 5500000000000000"},
        {"transfer to a number", [] { return bound(new TransferPhoneCallAction(0, "123")); },
         head("38", "0e00", "0000", kCallLE) + kZero8 + kZero8 + "47000001 03 313233"},
        {"start",
         [] {
             PhoneCallInfo::Fields f;
             f.attributes = PhoneCallInfo::Fields::packAttributes(2, 1, 0, 0, false);
             f.ownNumber = "+1";
             f.peerNumber = "+2";
             auto record = PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(0, 42, f));
             auto* a = new StartPhoneCallAction();
             a->setRecord(record.get(), 12);
             return bound(a);
         },
         // A start carries call id 0 whatever it is bound to; key 40 is the call number "12".
         head("4d", "0700", "0000", kZero8) + kZero8 + kZero8 +
             "79000003 01000000"
             "28000001 02 3132"
             "78000001 02 2b31"
             "86000001 02 2b32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hexOf(c.make()->build()), squeeze(c.bytes));
    }
}

TEST(PhoneCallActionPackets, CloseOfAnUnknownCallIsAHangupWithoutChannel)
{
    // sendPhoneCallClose sends exactly this packet.
    EXPECT_EQ(hexOf(PhoneCallAction::makePacket(PC_HUNGUP, kCall)),
              squeeze(head("30", "0500", "0000", kCallLE) + kZero8 + kZero8));
}

TEST(PhoneCallActionPackets, TableKeepsNamesAndCommands)
{
    const struct {
        const char* row;
        const char* name;
        uint16_t command;
    } expected[] = {
        {"AcceptPhoneCallAction", "AcceptPhoneCall", 3},    {"AddPhoneCallAction", "AddPhoneCall", 7},
        {"DropMemberPhoneCallAction", "DropMember", 10},    {"HungupPhoneCallAction", "HungupPhoneCall", 5},
        {"StartPhoneCallAction", "StartPhoneCall", 7},      {"TransferPhoneCallAction", "TransferPhoneCall", 14},
        {"UpgradePhoneCallAction", "UpgradePhoneCall", 11},
    };
    ASSERT_EQ(std::size(kPhoneCallActions), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(kPhoneCallActions[i].row, expected[i].row) << i;
        EXPECT_STREQ(kPhoneCallActions[i].name, expected[i].name) << expected[i].row;
        EXPECT_EQ(kPhoneCallActions[i].command, expected[i].command) << expected[i].row;
    }
}
