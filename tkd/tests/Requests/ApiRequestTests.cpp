/*
 * Drives the client API requests through their whole life against a scripted fake core. A test
 * scripts the native getters, creates a request from the window context, starts it, then fires the
 * stored link with apiComplete or apiFail and looks at the callbacks, the values kept and the
 * native calls recorded. Callbacks run inside that firing call, so results can be checked on the
 * next line. A request gives up its handle when it ends, which is why tests save handle() first.
 * The cache tests build on the same requests and move time by setting nowMs.
 */
#include "RequestsFixture.h"
#include "TKD/RequestSeams.h"
#include "TKD/Rest/TkdRESTError.h"
#include "TKD/Zaz/Api/ZazAPICacheEntry.h"
#include "TKD/Zaz/Api/ZazAPIChooseNumber.h"
#include "TKD/Zaz/Api/ZazAPICreditCardAdd.h"
#include "TKD/Zaz/Api/ZazAPICreditCardDel.h"
#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"
#include "TKD/Zaz/Api/ZazAPILookupUser.h"
#include "TKD/Zaz/Api/ZazAPIMeetingAcceptInvite.h"
#include "TKD/Zaz/Api/ZazAPIMeetingRejectInvite.h"
#include "TKD/Zaz/Api/ZazAPIWalletLoad.h"
#include "TKD/Zaz/Api/ZazAPIWalletSetAutoTopUp.h"
#include "TKD/Zaz/Api/ZazAPIWalletTopUp.h"
#include "TKD/Zaz/Api/ZazApiState.h"

#include <functional>
#include <string>
#include <vector>

using namespace TKD::Zaz::Api;

namespace {

// Adds what client API requests need beyond the shared fixture: a net client to hand to the native
// creates, a count of registered requests and a scripted invite info reply.
class ApiRequests : public RequestsFixture {
protected:
    void SetUp() override
    {
        // Has to come first, because it builds the ctx that the next line configures.
        RequestsFixture::SetUp();
        // The hook hands out the address of an int member. Nothing reads the int; tests compare
        // its address with the first argument of each create.
        ctx->single<TKD::RequestHooks>().netClient = [this]() -> tkd_zaz_net* { return TKDFake::Handle{&netClient}; };
    }
    int netClient = 0;
    // Counts the requests registered in this window's state. It falls back to 0 once a request has
    // ended and stays at 0 when the native create returned null.
    size_t live() { return size_t(ctx->single<TKD::Zaz::Api::ZazApiState>().instances.count()); }

    // Invite info replies with these dial-in numbers (country, display).
    void scriptInviteInfo(std::vector<std::pair<std::string, std::string>> numbers)
    {
        // These fakes run long after this function has returned, so the ones that need numbers
        // capture it by value. A reference to the parameter would dangle.
        TKD_FAKE_ON(tkd_zaz_api_gii_url, [this](void*) { return view("https://join/1"); });
        TKD_FAKE_ON(tkd_zaz_api_gii_ac, [this](void*) { return view("123456"); });
        TKD_FAKE_ON(tkd_zaz_api_gii_numbersCount, [numbers](void*) { return uint32_t(numbers.size()); });
        TKD_FAKE_ON(tkd_zaz_api_gii_number, [this, numbers](void*, uint32_t i) {
            tkd_zaz_PhoneNumberInfo r{};
            // The same flags and type for each number, so a test can check that both are carried
            // over: they come back as flags 7 and kind 3.
            r.flags = 7;
            r.type = 3;
            // at() throws for an index past the end, so reading more numbers than numbersCount
            // announced fails the test instead of returning rubbish.
            r.country = view(numbers.at(i).first);
            r.display = view(numbers.at(i).second);
            return r;
        });
    }
};

} // namespace

TEST_F(ApiRequests, EveryCreateTakesTheNetClientAndTheWindowQueueFirst)
{
    // The fake records arguments as text, so the expected pointers are turned into the same text
    // form.
    const std::string net = arg(&netClient), queue = arg(ctx->channel.queue());
    struct Case {
        // The returned request is dropped at once. What counts here is the create call it left in
        // the record.
        std::function<void()> make;
        std::string create;
        std::vector<std::string> args;
    } cases[] = {
        {[&] { ZazAPIGetInviteInfo::create(*ctx); }, "tkd_zaz_api_gii_create", {net, queue}},
        {[&] { ZazAPILookupUser::create(*ctx); }, "tkd_zaz_api_ulr_create", {net, queue}},
        {[&] { ZazAPIChooseNumber::create(*ctx); }, "tkd_zaz_api_chn_create", {net, queue}},
        {[&] { ZazAPIWalletLoad::create(*ctx); }, "tkd_zaz_api_wl_create", {net, queue}},
        {[&] { ZazAPIWalletTopUp::create(*ctx, 2500, true); }, "tkd_zaz_api_wtu_create", {net, queue, "2500", "1"}},
        {[&] { ZazAPIWalletTopUp::create(*ctx, 900, false); }, "tkd_zaz_api_wtu_create", {net, queue, "900", "0"}},
        {[&] { ZazAPIWalletSetAutoTopUp::create(*ctx, 1500); }, "tkd_zaz_api_wsat_create", {net, queue, "1500"}},
        {[&] { ZazAPICreditCardAdd::create(*ctx); }, "tkd_zaz_api_cca_create", {net, queue}},
        {[&] { ZazAPICreditCardDel::create(*ctx); }, "tkd_zaz_api_ccd_create", {net, queue}},
        {[&] { ZazAPIMeetingAcceptInvite::create(*ctx, 77); }, "tkd_zaz_api_mai_create", {net, queue, "77"}},
        {[&] { ZazAPIMeetingRejectInvite::create(*ctx, 78); }, "tkd_zaz_api_mri_create", {net, queue, "78"}},
    };
    for (const Case& c : cases) {
        c.make();
        // argsOf looks at the latest call of that name, so the check must follow each make
        // directly. The two top-up cases share a create name and would otherwise both be compared
        // with 900 and 0.
        EXPECT_EQ(argsOf(c.create), c.args) << c.create;
    }
    // One link per create: a native request without its link could not report back.
    EXPECT_EQ(fake().count("tkd_zaz_api_setLink"), std::size(cases));
}

TEST_F(ApiRequests, CompletionReadsResultsBeforeTheCallbackThenDestroysTheNativeRequest)
{
    scriptInviteInfo({{"US", "+1 555 0100"}, {"DE", "+49 30 1"}});
    auto r = ZazAPIGetInviteInfo::create(*ctx);
    // Saved now because handle() is null after completion, and both the firing helper and the
    // destroy check need it.
    auto* h = r->handle();
    std::vector<std::string> seen;
    r->startRequest(
        [&] {
            seen.push_back(r->url().toStdString());
            seen.push_back(std::to_string(r->numbers().size()));
            // Records how many native requests were destroyed at callback time. The expected "0"
            // shows that the callback runs while the native request still exists, with url and
            // numbers already filled in.
            seen.push_back(std::to_string(fake().count("tkd_zaz_api_destroy")));
        },
        [&](const ZazError&) { seen.push_back("failed"); }, 42);
    // The 42 given to startRequest reaches the native start unchanged as its second argument.
    EXPECT_EQ(argsOf("tkd_zaz_api_start"), (std::vector<std::string>{arg(h), "42"}));
    EXPECT_TRUE(r->isRunning());
    apiComplete(h);
    EXPECT_EQ(seen, (std::vector<std::string>{"https://join/1", "2", "0"}));
    EXPECT_TRUE(r->completed());
    EXPECT_FALSE(r->isRunning());
    EXPECT_EQ(r->handle(), nullptr);
    EXPECT_EQ(argsOf("tkd_zaz_api_destroy"), (std::vector<std::string>{arg(h)}));
    EXPECT_EQ(live(), 0u);
    // Read after the native request is destroyed: the results belong to the request object by now,
    // so callers may keep using them.
    EXPECT_EQ(r->accessCode(), "123456");
    EXPECT_EQ(r->numbers().at(0).flags, 7u);
    EXPECT_EQ(r->numbers().at(0).kind, 3u);
    EXPECT_EQ(r->numbers().at(1).display, "+49 30 1");
}

TEST_F(ApiRequests, NativeErrorTypesMapToTheErrorsTypes)
{
    // Pairs of native type and expected type. Types 1, 3, 4 and 5 become 1, 2, 3 and 4, while 2, 6
    // and the unknown 99 all fall back to 0. A native value passed through unmapped would already
    // differ at 3.
    const std::pair<uint32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 3}, {5, 4}, {6, 0}, {99, 0}};
    for (const auto& [native, mapped] : cases) {
        // Only the address of this int is used, as the native error record. Its contents come from
        // the scripted getters below.
        int error = 0;
        // The init-capture gives the lambda its own copy; C++17 does not let a lambda capture a
        // structured binding by its plain name.
        TKD_FAKE_ON(tkd_zaz_error_type, [native = native](void*) { return native; });
        TKD_FAKE_ON(tkd_zaz_error_code, [](void*) { return int32_t(12); });
        TKD_FAKE_ON(tkd_zaz_error_message, [this](void*) { return view("low balance"); });
        auto r = ZazAPIWalletLoad::create(*ctx);
        auto* h = r->handle();
        // Empty until the failure callback runs, so a callback that never came is told apart from
        // one that brought zeros.
        std::optional<ZazError> told;
        r->startRequest([] {}, [&](const ZazError& e) { told = e; });
        apiFail(h, TKDFake::Handle{&error});
        ASSERT_TRUE(told) << native;
        EXPECT_EQ(told->type, mapped) << native;
        EXPECT_EQ(told->code, 12);
        EXPECT_EQ(told->mess, QString("low balance"));
        EXPECT_EQ(told->desc, QString(""));
        // Code 12 means insufficient balance only together with mapped type 4, which of these
        // cases only native type 5 produces.
        EXPECT_EQ(told->isInsufficientBalance(), native == 5);
        // A failed request is neither completed nor running, yet it lets go of its native handle
        // just as a completed one does.
        EXPECT_FALSE(r->completed());
        EXPECT_FALSE(r->isRunning());
        EXPECT_EQ(r->handle(), nullptr);
    }
}

TEST_F(ApiRequests, AFailuresErrorRecordIsReadTypeThenCodeThenMessage)
{
    // Each getter notes its own name when it is read, so the list shows the order of the reads as
    // well as their number. A second read of a field would show up as an extra entry.
    std::vector<std::string> reads;
    int error = 0;
    TKD_FAKE_ON(tkd_zaz_error_type, [&](void*) {
        reads.push_back("type");
        return uint32_t(5);
    });
    TKD_FAKE_ON(tkd_zaz_error_code, [&](void*) {
        reads.push_back("code");
        return int32_t(12);
    });
    TKD_FAKE_ON(tkd_zaz_error_message, [&](void*) {
        reads.push_back("message");
        return view("low balance");
    });
    auto r = ZazAPIWalletLoad::create(*ctx);
    auto* h = r->handle();
    r->startRequest([] {}, [](const ZazError&) {});
    apiFail(h, TKDFake::Handle{&error});
    EXPECT_EQ(reads, (std::vector<std::string>{"type", "code", "message"}));
}

TEST_F(ApiRequests, ObjectNotFoundIsServiceCodeThree)
{
    // The arguments are type, code and message. The code has a meaning only under type 4: 12 with
    // type 3 is not a balance error.
    EXPECT_TRUE(ZazError(4, 3, "").isObjectNotFound());
    EXPECT_FALSE(ZazError(4, 1, "").isObjectNotFound());
    EXPECT_TRUE(ZazError(4, 12, "").isInsufficientBalance());
    EXPECT_FALSE(ZazError(3, 12, "").isInsufficientBalance());
}

// Code that holds any record through the base (a warning dialog, a stored last error) gets the
// record's own answer: the client API's 3, the web requests' 1.
TEST_F(ApiRequests, ObjectNotFoundThroughTheBaseRecordIsTheRecordsOwn)
{
    // These records are named variables because the table below holds references to them; they
    // have to outlive it.
    const ZazError api(4, 3, "");
    const ZazError apiWebCode(4, 1, "");
    const TKD::Rest::TkdRESTError web(4, 1);
    const TKD::Rest::TkdRESTError webApiCode(4, 3);
    const TKD::Rest::TkdRESTError http(3, 1);
    const struct {
        const char* what;
        // Going through a base reference makes the answer depend on the record's real class. The
        // pair 4 and 3 is "not found" for the client API record but not for the web one, which a
        // non-virtual check in the base could not tell apart.
        const TKD::TallikError& error;
        bool notFound;
    } cases[] = {
        {"client API, its code", api, true},  {"client API, the web code", apiWebCode, false},
        {"web request, its code", web, true}, {"web request, the client API's code", webApiCode, false},
        {"HTTP status", http, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.isObjectNotFound(), c.notFound) << c.what;
}

TEST_F(ApiRequests, ARequestDestroyedBeforeItsReplyNeverCallsBack)
{
    auto r = ZazAPICreditCardAdd::create(*ctx);
    auto* h = r->handle();
    // Copied before the request goes away, so the test can deliver a reply that arrives too late.
    const tkd_zaz_api_Link link = apiTwins.at(h).link;
    bool called = false;
    r->startRequest([&] { called = true; }, [&](const ZazError&) { called = true; });
    r->destroy();
    // A repeated destroy must do nothing: the native destroy is counted once below.
    r->destroy();
    // 0 was this request's reference id. With the request gone the id matches no entry, so the
    // reply is logged as a panic and dropped without touching either callback.
    link.onCompleted(0);
    int error = 0;
    link.onFailed(0, TKDFake::Handle{&error});
    EXPECT_FALSE(called);
    EXPECT_FALSE(r->completed());
    EXPECT_FALSE(r->error());
    EXPECT_EQ(fake().count("tkd_zaz_api_destroy"), 1u);
    EXPECT_EQ(panics(),
              (std::vector<std::string>{"API request 0 not found on COMPLETED", "API request 0 not found on FAILED"}));
}

TEST_F(ApiRequests, ARequestOverTheNullHandleStartsNothing)
{
    // Replaces the create scripted by the fixture with one that yields no native request.
    TKD_FAKE_ON(tkd_zaz_api_ulr_create, [](void*, void*) -> void* { return nullptr; });
    auto r = ZazAPILookupUser::create(*ctx);
    bool called = false;
    // Start returns quietly on a null handle: no parameters are sent, nothing starts and neither
    // callback runs. A caller waiting for one of them would wait forever.
    r->start(
        "999", [&] { called = true; }, [&](const ZazError&) { called = true; });
    EXPECT_EQ(fake().count("tkd_zaz_api_setLink"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_api_ulr_setParams"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_api_start"), 0u);
    // -1 is the id of a request that has no place in the window's list.
    EXPECT_EQ(r->getRefId(), -1);
    EXPECT_EQ(live(), 0u);
    EXPECT_FALSE(called);
}

TEST_F(ApiRequests, RemovingTheFirstOfThreeMovesTheThirdIntoItsPlace)
{
    auto a = ZazAPICreditCardAdd::create(*ctx);
    auto b = ZazAPICreditCardAdd::create(*ctx);
    auto c = ZazAPICreditCardAdd::create(*ctx);
    auto* ha = a->handle();
    // The last entry fills the gap: the list a, b, c becomes c, b. So c changes its id from 2 to
    // 0, while b keeps 1.
    a->destroy();
    EXPECT_EQ(c->getRefId(), 0);
    EXPECT_EQ(b->getRefId(), 1);
    // The native side of the removed request is told -1, so it no longer carries the id 0 that now
    // belongs to c.
    EXPECT_EQ(apiTwins.at(ha).refId, -1);
    bool cDone = false;
    c->startRequest([&] { cDone = true; }, nullptr);
    int error = 0;
    // Fires with c's old id on purpose. Two entries remain, so 2 is out of range and the failure
    // must reach nobody, not even c, whose link was used.
    apiTwins.at(c->handle()).link.onFailed(2, TKDFake::Handle{&error});
    EXPECT_EQ(panics(), (std::vector<std::string>{"API request 2 not found on FAILED"}));
    // apiComplete takes the id the native side holds now, which is 0 after the move, and so finds
    // c. Had the new id not been sent to the native side, this reply would be lost.
    apiComplete(c->handle());
    EXPECT_TRUE(cDone);
}

TEST_F(ApiRequests, LookupUserSendsTheAccessCodeAndReadsTheResult)
{
    // The user id lies above 2 to the power 53, so a detour through a double would lose its low
    // bits and the comparison below would fail.
    TKD_FAKE_ON(tkd_zaz_api_ulr_result, [](void*) { return tkd_zaz_ULRResult{(1ull << 56) + 42, 9, 3, 0}; });
    auto r = ZazAPILookupUser::create(*ctx);
    auto* h = r->handle();
    r->start(
        "8812", [] {}, nullptr);
    EXPECT_EQ(argsOf("tkd_zaz_api_ulr_setParams"), (std::vector<std::string>{arg(h), quoted("8812")}));
    // The start value is 0 when the caller gives none.
    EXPECT_EQ(argsOf("tkd_zaz_api_start"), (std::vector<std::string>{arg(h), "0"}));
    apiComplete(h);
    EXPECT_EQ(r->userId(), (1ull << 56) + 42);
    EXPECT_EQ(r->secondId(), 9u);
    EXPECT_EQ(r->status(), 3);
}

TEST_F(ApiRequests, AvailableNumbersComeOutByPriceHighestFirst)
{
    // Prices out of order, with one tie and one zero. Sorted from the highest they give "+1 2",
    // "+1 4", "+1 5", "+1 1" and "+1 3". The two numbers at 90000 have to keep the order of the
    // reply, so the sort must be stable.
    const std::vector<std::pair<std::string, uint64_t>> reply = {{"+1 1", 500},
                                                                 {"+1 2", 90000},
                                                                 {"+1 3", 0},
                                                                 {"+1 4", 90000},
                                                                 {"+1 5", 1200}};
    TKD_FAKE_ON(tkd_zaz_api_chn_availableCountryCount, [](void*) { return uint32_t(2); });
    TKD_FAKE_ON(tkd_zaz_api_chn_availableCountry, [this](void*, uint32_t i) { return view(i ? "CA" : "US"); });
    TKD_FAKE_ON(tkd_zaz_api_chn_availableNumberCount, [&](void*) { return uint32_t(reply.size()); });
    TKD_FAKE_ON(tkd_zaz_api_chn_availableNumber, [&](void*, uint32_t i) {
        // Only the entry at index 1, "+1 2", gets kind 2, the value isPremium() answers to. It
        // sorts to the front, so the premium mark is checked at position 0 and its absence at
        // position 1.
        return tkd_zaz_PNMAvailableNumber{view("US"),      view(reply[i].first), view("local"),
                                          reply[i].second, i == 1 ? 2u : 0u,     0};
    });
    auto r = ZazAPIChooseNumber::create(*ctx);
    auto* h = r->handle();
    r->start(
        "US", "555", 2, [] {}, nullptr);
    EXPECT_EQ(argsOf("tkd_zaz_api_chn_setParams"),
              (std::vector<std::string>{arg(h), quoted("US"), quoted("555"), "2"}));
    apiComplete(h);
    EXPECT_EQ(r->countries(), (QStringList{"US", "CA"}));
    std::vector<std::string> order;
    for (const ZazPNMAvailableNumber& n : r->numbers()) order.push_back(n.number.toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"+1 2", "+1 4", "+1 5", "+1 1", "+1 3"}));
    EXPECT_TRUE(r->numbers()[0].isPremium());
    EXPECT_FALSE(r->numbers()[1].isPremium());
}

TEST_F(ApiRequests, WalletRequestsReadTheirResultsAndTellTheWallet)
{
    std::vector<std::string> wallet;
    auto& hooks = ctx->single<TKD::RequestHooks>();
    // The hooks are the way the wallet hears of a finished request. They are called besides the
    // request's own callbacks, which are empty in this test.
    hooks.onTopUpRequestCompleted = [&](uint64_t c) { wallet.push_back("topUp " + std::to_string(c)); };
    hooks.onSetAutoTopupRequestCompleted = [&](uint64_t a) { wallet.push_back("auto " + std::to_string(a)); };
    hooks.onCreaditCardDelRequestCompleted = [&] { wallet.push_back("cardDel"); };
    TKD_FAKE_ON(tkd_zaz_api_wtu_url, [this](void*) { return view("https://pay"); });
    TKD_FAKE_ON(tkd_zaz_api_cca_url, [this](void*) { return view("https://card"); });
    // The first value is negative to show that a balance below zero keeps its sign.
    TKD_FAKE_ON(tkd_zaz_api_wl_state, [](void*) { return tkd_zaz_WalletState{-5000, 7, 2000}; });
    TKD_FAKE_ON(tkd_zaz_api_wl_cardInfo, [this](void*) {
        return tkd_zaz_CreditCardInfo{view("visa"), view("Ann"), view("4242")};
    });
    // Runs one request to completion and hands it back, so its results can be read afterwards. The
    // handle is taken before the start because completing clears it.
    auto run = [&](auto r) {
        auto* h = r->handle();
        r->startRequest([] {}, nullptr);
        apiComplete(h);
        return r;
    };
    // The flag decides what completion does. With true the wallet hook is told of 2500 and no
    // payment page is read; with false the page address is read and the hook stays silent. Hence
    // one "topUp" entry and one call of the url getter for two top-ups.
    auto withCard = run(ZazAPIWalletTopUp::create(*ctx, 2500, true));
    auto withPage = run(ZazAPIWalletTopUp::create(*ctx, 900, false));
    run(ZazAPIWalletSetAutoTopUp::create(*ctx, 1500));
    run(ZazAPICreditCardDel::create(*ctx));
    auto add = run(ZazAPICreditCardAdd::create(*ctx));
    auto load = run(ZazAPIWalletLoad::create(*ctx));
    EXPECT_EQ(wallet, (std::vector<std::string>{"topUp 2500", "auto 1500", "cardDel"}));
    EXPECT_EQ(withCard->paymentUrl(), "");
    EXPECT_EQ(withPage->paymentUrl(), "https://pay");
    EXPECT_EQ(fake().count("tkd_zaz_api_wtu_url"), 1u);
    EXPECT_EQ(add->url(), "https://card");
    EXPECT_EQ(load->balance(), -5000);
    EXPECT_EQ(load->value1(), 7);
    EXPECT_EQ(load->autoTopUpAmount(), 2000);
    EXPECT_EQ(load->card(), (TKD::CreditCardData{"visa", "Ann", "4242"}));
}

TEST_F(ApiRequests, InviteInfoCacheKeys)
{
    // The key is built as gii, host, number, invite and call id, joined by underscores. An invite
    // of 0 is replaced by the host, so the first two cases share one key. The number "%1" must
    // come out as it is: filling the parts in with chained QString arg() calls would take it for a
    // placeholder.
    struct Case {
        uint64_t host, callId;
        QString number;
        uint64_t invite;
        QString key;
    } cases[] = {{5, 0, "", 0, "gii_5__5_0"},
                 {5, 0, "", 5, "gii_5__5_0"},
                 {5, 9, "+1555", 7, "gii_5_+1555_7_9"},
                 {(1ull << 56) + 1, 0, "%1", 0, "gii_72057594037927937_%1_72057594037927937_0"}};
    for (const Case& c : cases) EXPECT_EQ(ZazAPIGetInviteInfo::cacheKey(c.host, c.callId, c.number, c.invite), c.key);
}

TEST_F(ApiRequests, FromCacheWhileARequestRunsGivesTheSameEntryAndOneRequest)
{
    auto first = ZazAPIGetInviteInfo::fromCache(*ctx, 5);
    // Invite 5 equals the host, which is also what a missing invite defaults to, so this lookup
    // has the key of the first one. It joins the pending request instead of creating another.
    auto second = ZazAPIGetInviteInfo::fromCache(*ctx, 5, 0, "", 5);
    EXPECT_EQ(first, second);
    EXPECT_EQ(fake().count("tkd_zaz_api_gii_create"), 1u);
    EXPECT_EQ(argsOf("tkd_zaz_api_gii_setParams"),
              (std::vector<std::string>{arg(first->pending()->handle()), "5", quoted(""), "0"}));
    // The native start receives the invite id: 5 here by default, and 8 for the lookup below that
    // names its own invite.
    EXPECT_EQ(argsOf("tkd_zaz_api_start"), (std::vector<std::string>{arg(first->pending()->handle()), "5"}));
    auto other = ZazAPIGetInviteInfo::fromCache(*ctx, 5, 3, "", 8);
    EXPECT_NE(other, first);
    EXPECT_EQ(fake().count("tkd_zaz_api_gii_create"), 2u);
    EXPECT_EQ(argsOf("tkd_zaz_api_start").at(1), "8");
}

TEST_F(ApiRequests, ACachedValueStaysFreshFor1200SecondsAfterItArrived)
{
    scriptInviteInfo({});
    // The clock is in milliseconds while loadTime() is in seconds, so this becomes 5000.
    nowMs = 5000 * 1000;
    auto entry = ZazAPIGetInviteInfo::fromCache(*ctx, 5);
    int told = 0;
    auto listener = entry->createListener([&] { ++told; });
    // The cached value is the finished request itself: the same object moves from pending to
    // value, and pending becomes null.
    auto first = entry->pending();
    apiComplete(first->handle());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(entry->value(), first);
    EXPECT_EQ(entry->pending(), nullptr);
    EXPECT_EQ(entry->loadTime(), 5000);
    ASSERT_TRUE(entry->valueAs<ZazAPIGetInviteInfo>());
    EXPECT_EQ(entry->valueAs<ZazAPIGetInviteInfo>()->url(), "https://join/1");

    // 6199.999 seconds. The age is counted in whole seconds, so it is 1199 and the value still
    // counts as fresh.
    nowMs = (5000 + 1199) * 1000 + 999;
    EXPECT_EQ(ZazAPIGetInviteInfo::fromCache(*ctx, 5), entry);
    EXPECT_EQ(fake().count("tkd_zaz_api_gii_create"), 1u);

    // At 6200 seconds the age is exactly 1200, which is already too old, so the limit itself is
    // not included. The lookup starts a new request but leaves the old value readable until the
    // new one arrives.
    nowMs = (5000 + 1200) * 1000;
    ZazAPIGetInviteInfo::fromCache(*ctx, 5);
    EXPECT_EQ(fake().count("tkd_zaz_api_gii_create"), 2u);
    EXPECT_EQ(entry->value(), first);
    ASSERT_TRUE(entry->pending());
    EXPECT_TRUE(entry->pending()->isRunning());
}

TEST_F(ApiRequests, AFailedCacheRequestKeepsTheValueAndIsRetriedByTheNextLookup)
{
    scriptInviteInfo({});
    auto entry = ZazAPIGetInviteInfo::fromCache(*ctx, 5);
    apiComplete(entry->pending()->handle());
    auto value = entry->value();
    // The value arrived at time 0, so at 1300 seconds it is past its 1200 and the next lookup
    // starts a renewal.
    nowMs = 1300 * 1000;
    ZazAPIGetInviteInfo::fromCache(*ctx, 5);
    int told = 0;
    // Created after the first completion, so the count below holds only what the failure reports.
    auto listener = entry->createListener([&] { ++told; });
    auto failing = entry->pending();
    int error = 0;
    apiFail(failing->handle(), TKDFake::Handle{&error});
    EXPECT_EQ(told, 1);
    EXPECT_EQ(entry->value(), value);
    // The failed request stays in pending with its error, so listeners can see what went wrong
    // while the old value remains in use.
    EXPECT_EQ(entry->pending(), failing);
    EXPECT_TRUE(failing->error());
    // The clock has not moved: the error alone makes this lookup start again. That makes three
    // creates, the first load, the failed renewal and the retry.
    ZazAPIGetInviteInfo::fromCache(*ctx, 5);
    EXPECT_EQ(fake().count("tkd_zaz_api_gii_create"), 3u);
    EXPECT_NE(entry->pending(), failing);
    EXPECT_TRUE(entry->pending()->isRunning());
}

TEST_F(ApiRequests, SelectedPhonesAreTheUSNumbersOfTheFirstInviteInfo)
{
    scriptInviteInfo({{"US", "+1 1"}, {"GB", "+44 1"}, {"US", "+1 2"}});
    auto first = ZazAPIGetInviteInfo::create(*ctx);
    auto second = ZazAPIGetInviteInfo::create(*ctx);
    // Both callbacks may be left out; completion still has to store the results.
    first->startRequest(nullptr, nullptr);
    second->startRequest(nullptr, nullptr);
    // Both requests receive the same three numbers. Two selected entries instead of four show that
    // only one reply supplies them, and "+44 1" is left out for its country.
    apiComplete(first->handle());
    apiComplete(second->handle());
    std::vector<std::string> selected;
    for (const TKD::PhoneNumberData& n : ZazAPIGetInviteInfo::selectedPhones(*ctx))
        selected.push_back(n.display.toStdString());
    EXPECT_EQ(selected, (std::vector<std::string>{"+1 1", "+1 2"}));
}
