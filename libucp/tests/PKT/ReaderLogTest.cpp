// What the readers log about entries they do not know.
#include "UCP/GuestInfo.h"

#include "Hex.h"
#include "Log/Handler.h"
#include "Log/Levels.h"
#include "Log/Logger.h"
#include "TestSupport/LogCapture.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/ConfInviteInfo.h"
#include "UCP/MeetingInfo.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/ClientStatus.h"
#include "UCP/PKT/CnfInvite.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/GuestJoined.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/MeetingPacket.h"
#include "UCP/PKT/MessageDeliveryStatus.h"
#include "UCP/PKT/MessageUserData.h"
#include "UCP/PKT/RoomUpdate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace UCP;
using namespace UCP::PKT;

namespace {

// Records what the library logs while a test runs. Each test gets a new capture, so a line from
// one test cannot be counted in the next.
class ReaderLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Debug and info levels are captured too. A test that expects silence would otherwise
        // prove nothing about the quieter levels, and the skipped call id is logged at debug
        // level.
        m_capture =
            std::make_unique<TestSupport::LogCapture>(Log::PNC | Log::FLT | Log::WRN | Log::INF | Log::EVT | Log::DBG);
    }
    // Ends the capture as soon as the test body is done, without waiting for the fixture to be
    // destroyed.
    void TearDown() override { m_capture.reset(); }

    // Returns the records by value, so a result kept by the caller would not see lines logged
    // later. The tests call it afresh for each check.
    std::vector<TestSupport::LogCapture::Record> lines() const { return m_capture->records(); }
    void clearLines() { m_capture->clear(); }

private:
    std::unique_ptr<TestSupport::LogCapture> m_capture;
};

} // namespace

// Ids 5 and 11 carry nothing the guest record keeps, yet they are known to the list reader and so
// must not be reported as unknown.
TEST_F(ReaderLog, GuestListIdsFiveAndElevenAreSilent)
{
    // A count of one under id 30, then the record: the guest id under id 4, the two silent
    // entries, and the zero key that closes it.
    const auto b = UCPTest::hex("1E000003 01000000 | 04000005 0100000000000000 | 05000003 00000000 | "
                                "0B000005 0000000000000000 | 00000000");
    KVCursor c(b.data(), static_cast<uint32_t>(b.size()));
    EXPECT_EQ(GuestInfo::readList(c, 0).size(), 1u);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(lines().empty()) << lines().front().text;
}

// Gives each reader a packet with one entry it does not know and expects exactly one log line. The
// wording differs from reader to reader, so the full text is compared.
TEST_F(ReaderLog, UnknownEntriesAreLoggedWithTheirReadersTexts)
{
    struct Case {
        const char* name;
        std::function<void(const KVPacket&)> read;
        uint32_t level;
        const char* text;
        uint32_t type; // packet type to build, with a fixed part large enough for all readers
    };
    const Case cases[] = {
        {"guest list",
         [](const KVPacket& p) {
             // The list reader works on a cursor, the joined reader on the packet. Both run over a
             // type 23 packet here, and their different texts show which of them logged.
             KVCursor c(p);
             GuestInfo g;
             g.readListItem(c);
         },
         Log::PNC, "ZAZ:: Skip KV attribute 03000063 in guest info", 23},
        {"guest joined",
         [](const KVPacket& p) {
             GuestInfo g;
             g.read(p);
         },
         Log::PNC, "Ignore KV Entry 0x03000063 in guest info", 23},
        {"chat message",
         [](const KVPacket& p) {
             ChatMessageInfo m;
             // This cast, like those in the rows below, is valid only because the type in the same
             // row makes the switch build a packet of that class. A changed type number needs a
             // changed cast.
             m.read(static_cast<const AMessage&>(p));
         },
         Log::PNC, "Ignore KV Entry 0x03000063 in chat message info", 18},
        {"conference invite",
         [](const KVPacket& p) {
             ConfInviteInfo i;
             i.read(p);
         },
         Log::PNC, "Ignore KV Entry 0x03000063 in ConfInvite", 20},
        {"error", [](const KVPacket& p) { (void)static_cast<const PKT::Error&>(p).read(); }, Log::PNC,
         "Ignore KV Entry 0x03000063 in error packet", 2},
        {"client status", [](const KVPacket& p) { (void)static_cast<const ClientStatus&>(p).read(); }, Log::PNC,
         "Ignore KV Entry 0x03000063 in ClientStatus packet", 6},
        {"room update", [](const KVPacket& p) { (void)static_cast<const RoomUpdate&>(p).read(); }, Log::PNC,
         "Ignore KV Entry 0x03000063 in RoomUpdate packet", 17},
        {"message user data", [](const KVPacket& p) { (void)static_cast<const MessageUserData&>(p).read(); }, Log::PNC,
         "UCP:: skip entry 0x03000063 in MessageUserData", 28},
        {"delivery status", [](const KVPacket& p) { (void)static_cast<const MessageDeliveryStatus&>(p).read(); },
         Log::PNC, "Unknown entry 0x03000063 in MDS", 34},
        {"meeting",
         [](const KVPacket& p) {
             MeetingInfo m;
             m.readPacket(p);
         },
         Log::PNC, "Ignore entry 0x03000063 in meeting info", 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture runs through the whole test, so lines of the previous case would break the
        // count of one.
        clearLines();
        // A new type in the table needs its own branch in the switch; without one p stays null and
        // the calls below have no packet to work on.
        KVPacket* p = nullptr;
        const ChatID chat{5, 10};
        switch (c.type) {
        case 2: p = new PKT::Error(0); break;
        case 6: p = new ClientStatus(0); break;
        case 17: p = new RoomUpdate(chat, 1, 0); break;
        case 18: p = new ChatMessage(chat, 1, 0); break;
        case 20: p = new CnfInvite(chat, 1, 0); break;
        case 23: p = new GuestJoined(chat, 0); break;
        case 28: p = new MessageUserData(chat, 1, ""); break;
        case 34: p = new MessageDeliveryStatus(chat, 0); break;
        case 43: p = new MeetingPacket(1, 1, 0); break;
        }
        // Takes over the packet's first reference, so it is freed at the end of each round, also
        // when an assertion leaves the test early. p stays usable as long as hold lives.
        auto hold = Ptr<KVPacket>::adopt(p);
        // The key is built from value type 3 and id 99, which is 0x63. That gives the 0x03000063
        // in the expected texts.
        p->addU32(99, 1);
        c.read(*p);
        // Must be an assertion that stops the test, since the checks below index the first line.
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(lines()[0].level, c.level);
        EXPECT_EQ(lines()[0].text, c.text);
    }
}

// In a guest list, id 4 gives the guest id. In this packet the guest id is a fixed field, so the
// record reader treats an entry with id 4 as unknown: it logs it and leaves guestId at 0, although
// the entry says 7. The text under id 26 is still taken.
TEST_F(ReaderLog, GuestJoinedTakesNoGuestIdFromItsEntries)
{
    GuestJoined p(ChatID{5, 10}, 0);
    p.addU64(4, 7);
    p.addString(26, "g");
    GuestInfo g;
    g.read(p);
    EXPECT_EQ(g.guestId, 0u);
    EXPECT_EQ(g.textOne, "g");
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].level, Log::PNC);
    EXPECT_EQ(lines()[0].text, "Ignore KV Entry 0x05000004 in guest info");
}

// Id 35 is known but not used, so it is logged at debug level and not as an unknown entry. It is
// placed before the text to show that reading goes on after the skip.
TEST_F(ReaderLog, CallIdInAChatMessageIsSkippedAtDebugLevel)
{
    ChatMessage p(ChatID{5, 10}, 1, 0);
    p.addString(35, "call");
    p.addString(15, "t");
    ChatMessageInfo m;
    m.read(p);
    EXPECT_EQ(m.text, "t");
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].level, Log::DBG);
    EXPECT_EQ(lines()[0].text, "UCP:: skip KN_TO_CALLID in chat message");
}
