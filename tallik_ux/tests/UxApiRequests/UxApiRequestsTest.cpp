// Client API requests through the exports against the local service: every kind round trips with
// its result records; what the parameters put into the packet; a second start; a failure's error
// object; a destroyed running request calls nothing; the URL read by the request's kind; records'
// offsets. Every callback runs from a drain of the calling window's queue.
#include "DevService/Chat/Meetings.h"
#include "TKD/Handle.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/ServiceApi.h"
#include "UCP/PKT/KVCursor.h"
#include "UxTestSupport/UxModelClient.h"
#include "UxTestSupport/UxTestApp.h"
#include "ZAZ/UI/Session/APIRequest.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace ClientTest;
using namespace UxTest;
using DevService::Chat::Meeting;
using DevService::Chat::ServiceApi;
using DevService::Chat::Wallet;

namespace {

// "<refId> completed", or "<refId> failed <type> <code> <message>" read during the call.
SeenEvents g_out;

// The space after the number ends the prefix, so asking for 10 does not also return "100
// completed".
std::vector<std::string> outcomesOf(int32_t refId)
{
    return g_out.starting(std::to_string(refId) + " ");
}

void onCompleted(int32_t refId)
{
    g_out.add(std::to_string(refId) + " completed");
}
// The error's type, code and message are turned into text inside the callback, so the later checks
// compare a string and need no error object.
void onFailed(int32_t refId, tkd_zaz_error* error)
{
    g_out.add(std::to_string(refId) + " failed " + std::to_string(tkd_zaz_error_type(error)) + " " +
              std::to_string(tkd_zaz_error_code(error)) + " " + text(tkd_zaz_error_message(error)));
}

// The keys of a packet's top-level entries.
std::set<uint32_t> keysOf(tkd_zaz_api* request)
{
    // The cursor moves by nextSibling() only, so entries nested in a value are not listed, and a
    // key that occurs twice shows once in the set. The handle must name a live request, since its
    // packet is read without a null check.
    std::set<uint32_t> out;
    auto* p = static_cast<UCP::PKT::KVPacket*>(TKD::objectOrNull<ZAZ::UI::APIRequest>(request)->packet());
    for (UCP::PKT::KVCursor c(*p); c.hasEntry(); c.nextSibling()) out.insert(c.id());
    return out;
}

// Tests create, start, read and destroy requests inside s.w.ui.run, on the UI thread, and wait
// outside it with s.until. Waiting inside would hold up the thread whose queue drain delivers the
// outcome.
class UxApiRequests : public DevServiceTest {
protected:
    // g_out is shared by every test in the process, and reference numbers are only unique within a
    // test, so outcomes left by an earlier test must go before a new one starts.
    void SetUp() override
    {
        DevServiceTest::SetUp();
        g_out.clear();
    }
    tkd_zaz_net* nc(UxSession& s) { return TKD::handleOf<tkd_zaz_net>(s.client->netClient()); }
    tkd_queue* queue(UxSession& s) { return TKD::handleOf<tkd_queue>(s.client->queue.get()); }
    // Links request with refId and starts it on the main persona (UI thread).
    void linkAndStart(tkd_zaz_api* request, int32_t refId)
    {
        // The link and the number are set before the start, so the outcome already has its
        // callbacks and its refId when it arrives.
        const tkd_zaz_api_Link link{-1, &onCompleted, &onFailed};
        tkd_zaz_api_setLink(request, &link);
        tkd_zaz_api_setRefId(request, refId);
        tkd_zaz_api_start(request, 0);
    }
    size_t received(uint32_t type)
    {
        size_t n = 0;
        for (const auto& p : chat->received()) n += p.type == type ? 1 : 0;
        return n;
    }
};

// The expected numbers are written out rather than computed, so a reordered or resized field fails
// here before a caller reads the wrong bytes. For the link, the first value takes 8 bytes with its
// padding and each of the two pointers 8, which puts onFailed at 16 and the size at 24.
TEST(UxApiRecords, OffsetsMatchTheirDescription)
{
    expectLayout({
        {"sizeof tkd_zaz_api_Link", sizeof(tkd_zaz_api_Link), 24},
        {"tkd_zaz_api_Link.onFailed", offsetof(tkd_zaz_api_Link, onFailed), 16},
        {"sizeof tkd_zaz_ULRResult", sizeof(tkd_zaz_ULRResult), 24},
        {"tkd_zaz_ULRResult.state", offsetof(tkd_zaz_ULRResult, state), 16},
        {"sizeof tkd_zaz_WalletState", sizeof(tkd_zaz_WalletState), 16},
        {"tkd_zaz_WalletState.autoTopUpAmount", offsetof(tkd_zaz_WalletState, autoTopUpAmount), 12},
        {"sizeof tkd_zaz_CreditCardInfo", sizeof(tkd_zaz_CreditCardInfo), 48},
        {"tkd_zaz_CreditCardInfo.lastDigits", offsetof(tkd_zaz_CreditCardInfo, lastDigits), 32},
        {"sizeof tkd_zaz_PNMAvailableNumber", sizeof(tkd_zaz_PNMAvailableNumber), 64},
        {"tkd_zaz_PNMAvailableNumber.value64", offsetof(tkd_zaz_PNMAvailableNumber, value64), 48},
        {"tkd_zaz_PNMAvailableNumber.value32", offsetof(tkd_zaz_PNMAvailableNumber, value32), 56},
    });
}

// The service is seeded first, one wallet load runs alone, and then the other nine requests run
// together. Results are read through the exports only after all have ended, and the service's own
// state is checked last for the requests that change something.
TEST_F(UxApiRequests, EveryKindRoundTripsAndItsResultReadsThroughTheExports)
{
    Wallet w;
    w.balance = 123456;
    w.autoTopUpLimit = 500;
    w.autoTopUpAmount = 300;
    w.hasCard = true;
    w.cardType = "visa";
    w.cardName = "Alice A";
    w.cardText163 = "4242";
    chat->serviceApi().putWallet(alice.id, w);
    chat->serviceApi().setDialIns({"+15550001"});
    chat->serviceApi().putAccessCode("XYZ", bob.id, 9, 0);
    chat->numbers().setAvailable({"US", "CA"},
                                 {DevService::Chat::AvailableNumber{"US", "+14150001", "(415) 0001", 300, 2}});
    Meeting invited;
    invited.info.textOne = "Review";
    invited.info.valueThree = bob.id;
    invited.attendees = {{alice.id, 0}};
    // The same meeting is stored twice so that the two meeting requests each change an attendee
    // entry of their own; both entries start at 0 and must end at 1 and 2.
    const uint64_t meetingA = chat->meetings().put(invited);
    const uint64_t meetingB = chat->meetings().put(invited);
    UxSession s;
    startAlice(s);

    std::map<std::string, tkd_zaz_api*> r;
    NativeText host("+1"), code("XYZ"), country("US"), filter("415");
    s.w.ui.run([&] {
        r["gii"] = tkd_zaz_api_gii_create(nc(s), queue(s));
        tkd_zaz_api_gii_setParams(r["gii"], 4242, host.handle(), 7);
        r["ulr"] = tkd_zaz_api_ulr_create(nc(s), queue(s));
        tkd_zaz_api_ulr_setParams(r["ulr"], code.handle());
        r["wl"] = tkd_zaz_api_wl_create(nc(s), queue(s));
        r["wtu"] = tkd_zaz_api_wtu_create(nc(s), queue(s), 200, 0);
        r["wsat"] = tkd_zaz_api_wsat_create(nc(s), queue(s), 700);
        r["cca"] = tkd_zaz_api_cca_create(nc(s), queue(s));
        r["ccd"] = tkd_zaz_api_ccd_create(nc(s), queue(s));
        r["chn"] = tkd_zaz_api_chn_create(nc(s), queue(s));
        tkd_zaz_api_chn_setParams(r["chn"], country.handle(), filter.handle(), 5);
        r["mai"] = tkd_zaz_api_mai_create(nc(s), queue(s), meetingA);
        r["mri"] = tkd_zaz_api_mri_create(nc(s), queue(s), meetingB);
    });
    // The wallet first: the card delete runs after its load.
    s.w.ui.run([&] { linkAndStart(r["wl"], 100); });
    // The load has to end before the others start, because two of them change the same wallet: one
    // sets the top-up amount to 700 and one deletes the card. Run together, the load could return
    // either state.
    ASSERT_TRUE(s.until([&] { return g_out.size() == 1; }));
    s.w.ui.run([&] {
        int32_t ref = 100;
        // The map iterates by name, so the numbers follow the alphabet: cca gets 101, ccd 102, chn
        // 103 and so on to wtu with 109. The wallet load keeps 100 and is skipped, which leaves no
        // gap in 100 to 109.
        for (auto& [name, request] : r) {
            ASSERT_NE(request, nullptr) << name;
            if (name == "wl") continue;
            linkAndStart(request, ++ref);
            EXPECT_EQ(tkd_zaz_api_getRefId(request), ref);
        }
    });
    // Failures are counted here as well as completions, so a refused request ends the wait and
    // then shows up by its number in the loop below.
    ASSERT_TRUE(s.until([&] { return g_out.size() == r.size(); }));
    EXPECT_FALSE(g_out.outsideDrain()) << "ends only from a drain of the window's queue";
    for (int32_t ref = 100; ref < 100 + static_cast<int32_t>(r.size()); ++ref)
        EXPECT_EQ(outcomesOf(ref), std::vector<std::string>{std::to_string(ref) + " completed"});

    s.w.ui.run([&] {
        EXPECT_NE(text(tkd_zaz_api_gii_url(r["gii"])).find("4242"), std::string::npos);
        EXPECT_FALSE(text(tkd_zaz_api_gii_ac(r["gii"])).empty());
        EXPECT_EQ(tkd_zaz_api_gii_numbersCount(r["gii"]), 1u);
        EXPECT_EQ(text(tkd_zaz_api_gii_number(r["gii"], 0).international), "+15550001");
        EXPECT_EQ(text(tkd_zaz_api_gii_number(r["gii"], 1).international), "") << "past the end";
        const tkd_zaz_ULRResult u = tkd_zaz_api_ulr_result(r["ulr"]);
        EXPECT_EQ(u.userId, bob.id);
        EXPECT_EQ(u.value2, 9u);
        EXPECT_EQ(u.state, 0);
        const tkd_zaz_WalletState st = tkd_zaz_api_wl_state(r["wl"]);
        EXPECT_EQ(st.balance, 123456);
        EXPECT_EQ(st.value1, 500);
        // The request keeps what it loaded: 300 here, although the service holds 700 by now, as
        // the check on the stored wallet shows.
        EXPECT_EQ(st.autoTopUpAmount, 300);
        const tkd_zaz_CreditCardInfo card = tkd_zaz_api_wl_cardInfo(r["wl"]);
        EXPECT_EQ(text(card.type), "visa");
        EXPECT_EQ(text(card.name), "Alice A");
        EXPECT_EQ(text(card.lastDigits), "4242");
        EXPECT_FALSE(text(tkd_zaz_api_wtu_url(r["wtu"])).empty()) << "the payment page";
        EXPECT_FALSE(text(tkd_zaz_api_cca_url(r["cca"])).empty());
        ASSERT_EQ(tkd_zaz_api_chn_availableCountryCount(r["chn"]), 2u);
        EXPECT_EQ(text(tkd_zaz_api_chn_availableCountry(r["chn"], 1)), "CA");
        EXPECT_EQ(text(tkd_zaz_api_chn_availableCountry(r["chn"], 2)), "") << "past the end";
        ASSERT_EQ(tkd_zaz_api_chn_availableNumberCount(r["chn"]), 1u);
        const tkd_zaz_PNMAvailableNumber n = tkd_zaz_api_chn_availableNumber(r["chn"], 0);
        EXPECT_EQ(text(n.international), "+14150001");
        EXPECT_EQ(text(n.local), "(415) 0001");
        EXPECT_EQ(n.value64, 300u);
        EXPECT_EQ(n.value32, 2u) << "premium";
        // An index past the end answers a zeroed record, just as the text getters answer an empty
        // text.
        EXPECT_EQ(tkd_zaz_api_chn_availableNumber(r["chn"], 1).value64, 0u);
        for (auto& [name, request] : r) tkd_zaz_api_destroy(request);
    });
    // The callbacks prove only that an answer came; these checks on the service's records prove
    // that the changes were carried out.
    const Wallet after = chat->serviceApi().wallet(alice.id);
    EXPECT_EQ(after.autoTopUpAmount, 700u);
    EXPECT_FALSE(after.hasCard);
    EXPECT_EQ(chat->meetings().meeting(meetingA)->attendees.at(0).second, 1u);
    EXPECT_EQ(chat->meetings().meeting(meetingB)->attendees.at(0).second, 2u);
}

// None of these requests is started. The packet is inspected as the create and setParams calls
// leave it, so no answer from the service is involved.
TEST_F(UxApiRequests, TheParametersDecideTheKeysAndFlagsOfThePacket)
{
    UxSession s;
    startAlice(s);
    s.w.ui.run([&] {
        NativeText empty(""), host("+15550100");
        auto* bare = tkd_zaz_api_gii_create(nc(s), queue(s));
        tkd_zaz_api_gii_setParams(bare, 1, empty.handle(), 2);
        EXPECT_EQ(keysOf(bare), (std::set<uint32_t>{65, 37})) << "no host number: no key 92";
        auto* withHost = tkd_zaz_api_gii_create(nc(s), queue(s));
        tkd_zaz_api_gii_setParams(withHost, 1, host.handle(), 2);
        EXPECT_EQ(keysOf(withHost), (std::set<uint32_t>{65, 37, 92}));

        struct Case {
            uint64_t amount;
            int32_t flag;
            std::set<uint32_t> keys;
            uint16_t flagWord;
        };
        // A zero amount leaves key 167 out instead of sending a zero, and any non-zero flag
        // becomes the single bit 0: amount 500 with flag 7 gives the keys {167} and the bit 1, not
        // 7.
        const Case cases[] = {{0, 0, {}, 0}, {0, 1, {}, 1}, {500, 0, {167}, 0}, {500, 7, {167}, 1}};
        for (const Case& c : cases) {
            tkd_zaz_api* topUp = tkd_zaz_api_wtu_create(nc(s), queue(s), c.amount, c.flag);
            auto* packet = TKD::objectOrNull<ZAZ::UI::APIRequest>(topUp)->packet();
            EXPECT_EQ(keysOf(topUp), c.keys) << "amount " << c.amount;
            // Only bit 0 of this word is compared; its other bits are free to hold anything.
            EXPECT_EQ(packet->u16At(18) & 1, c.flagWord) << "flag " << c.flag;
            tkd_zaz_api_destroy(topUp);
        }
        auto* autoTopUp = tkd_zaz_api_wsat_create(nc(s), queue(s), 0);
        EXPECT_TRUE(keysOf(autoTopUp).empty());
        tkd_zaz_api_destroy(autoTopUp);
        tkd_zaz_api_destroy(bare);
        tkd_zaz_api_destroy(withHost);
    });
}

TEST_F(UxApiRequests, ASecondStartIsRefusedAndSendsNothingMore)
{
    LogCapture& log = LogCapture::get();
    // The refusals are counted over the whole capture, so lines from earlier tests have to be
    // removed first.
    log.clear();
    UxSession s;
    startAlice(s);
    tkd_zaz_api* wl = nullptr;
    NativeText late("late");
    s.w.ui.run([&] {
        wl = tkd_zaz_api_wl_create(nc(s), queue(s));
        linkAndStart(wl, 5);
        // The first start is still running, as both calls are made in one UI run, and the refusal
        // is logged with status 2.
        tkd_zaz_api_start(wl, 0);
        auto* ulr = tkd_zaz_api_ulr_create(nc(s), queue(s));
        linkAndStart(ulr, 6);
        tkd_zaz_api_ulr_setParams(ulr, late.handle()); // after the start: refused
        EXPECT_EQ(keysOf(ulr).count(23), 0u);
        // Destroying the request in the same run as its start keeps outcome 6 from being
        // delivered, so only request 5 reports.
        tkd_zaz_api_destroy(ulr);
    });
    ASSERT_TRUE(s.until([&] { return !outcomesOf(5).empty(); }));
    // The wait above ends at the first outcome. Settling gives a wrongly sent second request the
    // time to answer, without which the check for exactly one outcome could pass too early.
    s.w.settle();
    EXPECT_EQ(outcomesOf(5), std::vector<std::string>{"5 completed"});
    // Counted before the start on the finished request further down, which is refused too.
    EXPECT_EQ(log.count(Log::PNC, "fail start in status 2"), 1u);
    size_t walletLoads = 0;
    // The size is tested before byte 16 is read, so a short packet is passed over instead of being
    // read beyond its end.
    for (const auto& p : chat->received())
        walletLoads += p.type == 41 && p.bytes.size() >= 18 && static_cast<uint8_t>(p.bytes[16]) == 3 ? 1 : 0;
    EXPECT_EQ(walletLoads, 1u);
    s.w.ui.run([&] {
        tkd_zaz_api_start(wl, 0); // finished: refused as well
        // A getter of one request kind called with a handle of another answers an empty text and
        // does not read the object as the wrong type.
        EXPECT_EQ(text(tkd_zaz_api_wtu_url(wl)), "") << "a wallet load has no URL";
        tkd_zaz_api_destroy(wl);
    });
}

TEST_F(UxApiRequests, AFailureHandsTheUITheErrorObjectDuringTheCall)
{
    UxSession s;
    startAlice(s);
    // The refusal must be in place before the request starts. Its code 12 and its message come
    // back unchanged in the outcome "9 failed 4 12 wallet closed", where 4 is the error type.
    chat->serviceApi().knobs().refuse(ServiceApi::WalletLoad, 1, 12, "wallet closed", true);
    tkd_zaz_api* wl = nullptr;
    s.w.ui.run([&] {
        wl = tkd_zaz_api_wl_create(nc(s), queue(s));
        linkAndStart(wl, 9);
    });
    ASSERT_TRUE(s.until([&] { return !outcomesOf(9).empty(); }));
    EXPECT_EQ(outcomesOf(9), std::vector<std::string>{"9 failed 4 12 wallet closed"}) << "flagged by the service";
    EXPECT_FALSE(g_out.outsideDrain());
    s.w.ui.run([&] {
        // After a failure the result getters may still be called; the balance reads as 0.
        EXPECT_EQ(tkd_zaz_api_wl_state(wl).balance, 0);
        tkd_zaz_api_destroy(wl);
    });
}

TEST_F(UxApiRequests, ADestroyedRunningRequestCallsNothing)
{
    UxSession s;
    startAlice(s);
    s.w.ui.run([&] {
        auto* wl = tkd_zaz_api_wl_create(nc(s), queue(s));
        linkAndStart(wl, 11);
        // Start and destroy share one UI run, so no drain of the queue can deliver the outcome
        // between them.
        tkd_zaz_api_destroy(wl);
        auto* cca = tkd_zaz_api_cca_create(nc(s), queue(s));
        linkAndStart(cca, 12);
    });
    // Silence cannot be waited for directly. Request 12, started after the destroyed one, serves
    // as the marker: once it has ended and the queue has settled, an outcome for 11 would have
    // shown.
    ASSERT_TRUE(s.until([&] { return !outcomesOf(12).empty(); })) << "a later request still ends";
    s.w.settle();
    EXPECT_TRUE(outcomesOf(11).empty());
}

// No service or session is needed, since a null handle is answered by the export itself. Creating
// yields null, numbers read 0 and texts have length 0; the last two calls return nothing and pass
// by not crashing.
TEST(UxApiExports, NullHandlesAnswerEmptyValues)
{
    EXPECT_EQ(tkd_zaz_api_wl_create(nullptr, nullptr), nullptr);
    EXPECT_EQ(tkd_zaz_api_getRefId(nullptr), 0);
    EXPECT_EQ(tkd_zaz_api_gii_url(nullptr).len, 0);
    tkd_zaz_api_destroy(nullptr);
    tkd_zaz_api_start(nullptr, 0);
}

} // namespace
