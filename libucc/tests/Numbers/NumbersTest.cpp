// The phone-number manager and the number-lookup cache over recording subclasses: the packets
// they send (bytes written by hand), their reply readers and their UI-side state.
#include "Records/ZazTestSupport.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/PNMPacket.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Numbers/ANLCache.h"
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "ZAZ/UI/Numbers/PNMRequest.h"
#include "ZAZ/UI/Numbers/UCCNLRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZazTest;
using namespace ZAZ::UI;

namespace {

// The packet's bytes with the request id as written (0 for packets not yet sent).
std::string bytesOf(const UCP::PKT::BasePacket& p)
{
    return toHex(Bytes(p.data(), p.data() + p.length()));
}

// The cast is unchecked, so T has to be the class that the registered factories build for these
// bytes. p still holds its reference here, so the result is not made with adopt.
template <class T>
UCP::PKT::Ptr<T> received(const Bytes& wire)
{
    UCP::registerPacketFactories();
    auto p = receive(wire);
    return UCP::PKT::Ptr<T>(static_cast<T*>(p.get()));
}

class RecordingNumbers : public APhoneNumberManager {
public:
    RecordingNumbers() : APhoneNumberManager(nullptr) {}

    uint64_t now = 0;
    std::vector<std::string> sent;
    std::vector<std::string> events;

protected:
    // This override has to give up the packet's reference, so the bytes are turned into text
    // before release, after which the packet may be gone.
    void sendPacket(uint32_t code, UCP::PKT::PNMPacket* packet) override
    {
        sent.push_back(std::to_string(code) + " " + bytesOf(*packet));
        packet->release();
    }
    uint64_t nowMs() const override { return now; }
    void onRequestCompleted(uint32_t code) override { events.push_back("completed " + std::to_string(code)); }
    void onRequestFailed(uint32_t code, ZAZ::Error2* e) override
    {
        events.push_back("failed " + std::to_string(code) + " " + std::to_string(e->code) + " " + e->text);
    }
    void onChanged() override { events.push_back("changed"); }
};

// The code goes in with the kServerCode flag and comes out of Error2 without it: serverError(9,
// ...) is reported as 9 below. The caller owns the returned object and adopts it.
ZAZ::Error2* serverError(uint32_t code, const char* text)
{
    ZAZ::ProgressStatus r;
    r.code = ZAZ::ProgressStatus::Failed;
    r.errorCode = code | ZAZ::ProgressStatus::kServerCode;
    r.text = text;
    return new ZAZ::Error2(r);
}

APhoneNumberManager::NumberInfo number(uint64_t id, uint32_t type, uint32_t state)
{
    APhoneNumberManager::NumberInfo n;
    n.id = id;
    n.type = type;
    n.state = state;
    return n;
}

// The twelve bytes between a request's length and its code. The middle word is the packet type,
// little-endian 0x2D or 45.
const char kHead[] = "00000000 2D000000 00000000";

} // namespace

// A request is refused while another is pending, so each one is answered by onLoaded with its own
// code before the next is made. The last needs no answer, as nothing follows it.
TEST(PhoneNumbers, RequestPackets)
{
    RecordingNumbers m;
    m.tryUpdate(false);
    m.onLoaded(1, 3, 2, {});
    m.releaseNumber(5);
    m.onLoaded(3, 4, 2, {});
    m.saveNumberInfo(5, 9, "ab");
    m.onLoaded(2, 5, 2, {});
    m.addNumber("+15551234", false);
    m.onLoaded(5, 6, 2, {});
    m.restoreNumber(7);
    m.onLoaded(6, 7, 2, {});
    m.onChangedViaRest();
    const std::string h = std::string(" ") + kHead + " ";
    // The length counts the whole packet, itself included. For saveNumberInfo that is 4 + 12 for
    // length and head, 8 for the code, 12 for each 64-bit entry and 7 for the text (4 key, 1 size,
    // 2 letters): 55, or 0x37. Going through hex and toHex evens out the spacing.
    auto wire = [&](const char* code, const std::string& length, const std::string& rest) {
        return std::string(code) + " " + toHex(hex(length + h + rest));
    };
    // An entry starts with a little-endian word that has the value's type in its top byte:
    // 1A000005 is 0x0500001A, key 26 with a 64-bit number, and 47000001 is key 71 with text.
    EXPECT_EQ(m.sent,
              (std::vector<std::string>{
                  wire("1", "18000000", "0100000000000000"),
                  wire("3", "24000000", "0300000000000000 1A000005 0500000000000000"),
                  wire("2", "37000000",
                       "0200000000000000 1A000005 0500000000000000 41000005 0900000000000000 03000001 02 6162"),
                  wire("5", "32000000", "0600000000000000 47000001 09 2B3135353531323334 41000005 0000000000000000"),
                  wire("6", "24000000", "0700000000000000 1A000005 0700000000000000"),
                  wire("4", "18000000", "0400000000000000"),
              }));
}

// Key 71 opens one phone number and end() closes it, so key 300 lies inside the first number and
// key 400 outside both. Skipping an unknown key loses nothing after it: the second number is still
// read.
TEST(PhoneNumbers, ReplyReader)
{
    auto ok = received<UCP::PKT::KVPacket>(Wire(1, 3, 0)
                                               .eS32(158, -1)
                                               .eU64(13, 0x77)
                                               .key(71, 0)
                                               .eU64(26, 5)
                                               .eStr(3, "main")
                                               .eStr(97, "US")
                                               .eStr(98, "+1 555")
                                               .eStr(99, "555")
                                               .eU64(65, 42)
                                               .eU32(102, 2)
                                               .eU32(49, 1)
                                               .eU32(29, 8)
                                               .eU32(300, 1)
                                               .end()
                                               .eU32(400, 2)
                                               .key(71, 0)
                                               .eU64(26, 6)
                                               .end()
                                               .bytes());
    LogCapture log;
    PNMRequest::Reply reply;
    PNMRequest::readReply(*ok, reply);
    EXPECT_EQ(reply.subscription.slots, -1);
    EXPECT_EQ(reply.version, 0x77u);
    ASSERT_EQ(reply.numbers.size(), 2u);
    // The values follow the order of NumberInfo's fields and all differ, so a reader that stored
    // one key in another's field would fail here.
    APhoneNumberManager::NumberInfo first{5, "main", "US", "+1 555", "555", 42, 2, 1, 8};
    EXPECT_EQ(reply.numbers[0], first);
    EXPECT_EQ(reply.numbers[1].id, 6u);
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x0300012c in PNM phone number"));
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000190 in phone number manager info"));

    // A known key of the wrong type throws for the request to end through its failure.
    auto bad = received<UCP::PKT::KVPacket>(Wire(1, 3, 0).eU32(13, 1).bytes());
    PNMRequest::Reply ignored;
    EXPECT_ANY_THROW(PNMRequest::readReply(*bad, ignored));
}

// The manager remembers one awaited code. onChangedViaRest overwrites it, so from then on 4 is
// awaited and the reply to 1 no longer ends anything.
TEST(PhoneNumbers, OneRequestAtATimeAndFreshness)
{
    RecordingNumbers m;
    LogCapture log;
    m.tryUpdate(false);
    m.releaseNumber(5);
    EXPECT_TRUE(log.has("ZAZ::UI ignore phone number release request (have pending request 1)"));
    EXPECT_EQ(m.sent.size(), 1u);
    m.onChangedViaRest(); // starts anyway
    EXPECT_TRUE(log.has("ZAZ::UI Phone Number Manager have pending request 1, start new request 4"));
    EXPECT_EQ(m.pendingRequest(), 4u);
    m.onLoaded(1, 3, 2, {number(1, 2, 1)}); // the older request's reply still replaces the list
    EXPECT_EQ(m.pendingRequest(), 4u);
    EXPECT_EQ(m.numbers().size(), 1u);
    m.onLoaded(4, 3, 2, {number(1, 2, 1)});
    // The reply to 1 gives just "changed"; the awaited reply to 4 reports its completion first and
    // then "changed", even though the list is the same.
    EXPECT_EQ(m.events, (std::vector<std::string>{"changed", "completed 4", "changed"}));

    m.sent.clear();
    // The list was loaded at time 0. At exactly 3,600,000 ms it is still fresh; at 3,601,000 it is
    // loaded again.
    m.now = 3600 * 1000;
    m.tryUpdate(false);
    EXPECT_TRUE(m.sent.empty()) << "fresh for an hour";
    m.now += 1000;
    m.tryUpdate(false);
    EXPECT_EQ(m.sent.size(), 1u);
    m.onLoaded(1, 3, 2, {});
    m.tryUpdate(true);
    EXPECT_EQ(m.sent.size(), 2u) << "forced";
}

// Version 3 is already held, so an event with 3 is no news. 4 marks the list and reports it; 5
// finds the mark set and reports nothing more.
TEST(PhoneNumbers, UpdateEventMarksTheListForReloading)
{
    RecordingNumbers m;
    m.tryUpdate(false);
    m.onLoaded(1, 3, 2, {});
    m.events.clear();
    m.sent.clear();
    m.onUpdateEvent(3);
    EXPECT_TRUE(m.events.empty());
    m.onUpdateEvent(4);
    m.onUpdateEvent(5);
    EXPECT_EQ(m.events, (std::vector<std::string>{"changed"}));
    EXPECT_TRUE(m.sent.empty()) << "the event alone loads nothing";
    // The clock has not moved, so the list is still young: the mark alone lets this load through,
    // and sending it clears the mark before any reply.
    m.tryUpdate(false);
    EXPECT_EQ(m.sent.size(), 1u);
    EXPECT_FALSE(m.needsUpdate());
}

TEST(PhoneNumbers, FailureKeepsTheListAndTheError)
{
    RecordingNumbers m;
    m.tryUpdate(false);
    m.onLoaded(1, 3, 2, {number(1, 2, 1)});
    m.releaseNumber(1);
    auto stale = RefObj::Ptr<ZAZ::Error2>::adopt(serverError(7, "other"));
    m.onFailed(1, stale.get()); // not the pending one
    EXPECT_EQ(m.pendingRequest(), 3u);
    auto e = RefObj::Ptr<ZAZ::Error2>::adopt(serverError(9, "refused"));
    m.onFailed(3, e.get());
    EXPECT_EQ(m.pendingRequest(), 0u);
    EXPECT_EQ(m.failedRequest(), 3u);
    // The manager returns the very object it was given, and keeps it with the failed code until
    // resetError clears both.
    EXPECT_EQ(m.error(), e.get());
    EXPECT_EQ(m.numbers().size(), 1u);
    EXPECT_EQ(m.events.back(), "failed 3 9 refused");
    m.resetError();
    EXPECT_EQ(m.failedRequest(), 0u);
    EXPECT_EQ(m.error(), nullptr);
}

// Slots of -1 mean no limit and 0 means none. Not every number takes a slot: in the last case the
// list has three, but the one of type 1 and the one in state 0 are not counted, so 1 of 2 is used
// and another may be bought.
TEST(PhoneNumbers, SlotLimit)
{
    struct Case {
        int32_t slots;
        std::vector<APhoneNumberManager::NumberInfo> numbers;
        bool able;
    } cases[] = {
        {-1, {number(1, 2, 1), number(2, 2, 1)}, true},
        {0, {}, false},
        {2, {number(1, 2, 1), number(2, 2, 1)}, false},
        {2, {number(1, 2, 1), number(2, 1, 1), number(3, 2, 0)}, true},
    };
    for (const Case& c : cases) {
        RecordingNumbers m;
        m.onLoaded(1, 1, c.slots, c.numbers);
        EXPECT_EQ(m.isAbleBuyMoreNumbers(), c.able) << c.slots << " " << c.numbers.size();
        const APhoneNumberManager::SubscriptionInfo& account = m.subscription();
        EXPECT_EQ(account.slots, c.slots);
    }
}

namespace {

class RecordingCache : public ANLCache {
public:
    RecordingCache() : ANLCache(nullptr) {}

    uint64_t now = 0;
    std::vector<std::string> sent;
    std::vector<std::string> updated;

protected:
    void sendLookup(NLCEntry& e) override { sent.push_back(e.number); }
    uint64_t nowMs() const override { return now; }
    void onEntryUpdated(NLCEntry* e) override
    {
        updated.push_back(e->number + " " + std::to_string(e->userId) + " " + std::to_string(e->callPrice) + " " +
                          std::to_string(e->messagePrice));
    }
};

} // namespace

// makePacket gets bare digits and puts the plus sign in front, so the text has 9 characters. The
// length 0x3E is 62: 16 for the head, 32 for the fixed part and 14 for the text entry.
TEST(NumberLookup, LookupPacketAndReplyReader)
{
    auto p = UCP::PKT::Ptr<UCP::PKT::ObjectInfo>::adopt(UCCNLRequest::makePacket("15551234"));
    EXPECT_EQ(bytesOf(*p), toHex(hex("3E000000 00000000 24000000 00000000 | 0300 0600 00000000 0000000000000000"
                                     " 0000000000000000 0000000000000000 | 47000001 09 2B3135353531323334")));

    auto ok = received<UCP::PKT::KVPacket>(
        Wire(1, 3, 0).eStr(71, "+15551234").eU64(65, 42).eS32(112, 2500).eS32(113, -1).eU32(5, 1).bytes());
    LogCapture log;
    UCCNLRequest::Result r;
    UCCNLRequest::readReply(*ok, r);
    EXPECT_EQ(r.userId, 42u);
    EXPECT_EQ(r.callPrice, 2500);
    EXPECT_EQ(r.messagePrice, -1);
    EXPECT_TRUE(log.has("UC::UI skip entry 0x03000005 in NLResponse"));
}

// Entries are found by digits alone: both spellings come down to 15551234 and share one entry. The
// lookup goes out with the spelling that made the entry.
TEST(NumberLookup, OneEntryPerNumberHeldWhileOffline)
{
    RecordingCache cache;
    NLCEntry* a = cache.getEntry("+1 (555) 12-34");
    NLCEntry* b = cache.getEntry("15551234");
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.sent.empty()) << "offline";
    cache.sendPending();
    EXPECT_EQ(cache.sent, (std::vector<std::string>{"+1 (555) 12-34"}));
    cache.getEntry("15551234");
    EXPECT_EQ(cache.sent.size(), 1u) << "a pending lookup is not asked again";
    // A disconnect keeps it pending; the next ready sends it again.
    cache.onDisconnected();
    cache.sendPending();
    EXPECT_EQ(cache.sent.size(), 2u);
}

TEST(NumberLookup, ResultsAndFreshness)
{
    RecordingCache cache;
    // Nothing is held yet; the call puts the cache online, so that getEntry below sends its lookup
    // at once.
    cache.sendPending();
    const uint64_t key = ANLCache::keyOf("+15551234");
    NLCEntry* e = cache.getEntry("+15551234");
    LogCapture log;
    cache.onResult(key, 0, -1, -1); // a failed lookup is a first result
    EXPECT_EQ(cache.updated, (std::vector<std::string>{"+15551234 0 -1 -1"}));
    EXPECT_EQ(cache.pendingCount(), 0u);
    cache.getEntry("15551234");
    EXPECT_EQ(cache.sent.size(), 1u) << "fresh at time 0";
    // One millisecond short of kFreshMs is still fresh, and kFreshMs itself is stale, unlike the
    // numbers list, which is still fresh at exactly its hour.
    cache.now = ANLCache::kFreshMs - 1;
    cache.getEntry("15551234");
    EXPECT_EQ(cache.sent.size(), 1u);
    cache.now = ANLCache::kFreshMs;
    cache.getEntry("15551234");
    EXPECT_EQ(cache.sent.size(), 2u) << "stale after ten minutes";
    // The same values again bring no onEntryUpdated, but updateTime still moves, so an unchanged
    // answer starts the ten minutes anew.
    cache.onResult(key, 0, -1, -1);
    EXPECT_TRUE(log.has("ZAZ::UI NLEntry ******34 unchanged")) << "the number's key masked as the number";
    EXPECT_EQ(e->updateTime, ANLCache::kFreshMs);
    EXPECT_EQ(cache.updated.size(), 1u);
    cache.onResult(key, 42, 10, 20);
    EXPECT_EQ(cache.updated.back(), "+15551234 42 10 20");
    // A result without an entry, and without a pending lookup, is logged and dropped.
    cache.onResult(99, 1, 1, 1);
    // One stray result logs twice, once for the pending lookup and once for the entry. The short
    // key 99 is masked whole, where the eight digits above kept their last two.
    EXPECT_TRUE(log.has("ZAZ::UI pending NLCentry ** not found"));
    EXPECT_TRUE(log.has("ZAZ::UI NLCentry ** not found for info"));
    EXPECT_EQ(cache.updated.size(), 2u);
}
