// The service API requests of a client against the local service over TLS: every type round
// trips, a reply over two Ok packets, a second start, a close while queued, the service's errors
// with and without header bit 16, and an owner without a resolver.
#include "ServiceSupport/DevServiceFixture.h"
#include "UCP/PKT/APIRequest.h"
#include "UCP/PKT/MeetingPacket.h"
#include "UCP/PKT/PNMPacket.h"
#include "ZAZ/UI/Session/APICalls.h"
#include "ZAZ/UI/Session/GenericAPIRequest.h"
#include "ZAZ/UI/Meetings/MeetingRequests.h"
#include "ZAZ/UI/Numbers/PNMGetAvailableNumbers.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

using namespace ClientTest;
using namespace ZAZ::UI;
using DevService::Chat::Meeting;
using DevService::Chat::ServiceApi;
using DevService::Chat::Wallet;

namespace {

// The outcomes of the requests, in order ("completed" or "failed kind code").
struct Outcomes {
    // Guards list, because delegates append outcomes while a test polls get().
    std::mutex mutex;
    std::vector<std::string> list;
    void add(std::string s)
    {
        std::lock_guard<std::mutex> lock(mutex);
        list.push_back(std::move(s));
    }
    // Returns a copy made under the lock, so callers can compare it or take its size without
    // holding the mutex.
    std::vector<std::string> get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return list;
    }
};

// Turns a request's callbacks into outcome texts. Requests of one test share a single Outcomes, so
// the list shows the order across requests. It holds references only: the queue and the Outcomes
// must outlive the last callback.
class Delegate : public APIRequest::UIDelegate {
public:
    Delegate(TestUiQueue& ui, Outcomes& out) : m_ui(ui), m_out(out) {}
    void onCompleted(APIRequest*) override { m_out.add("completed"); }
    void onFailed(APIRequest*, const APIRequest::Result& r) override
    {
        m_out.add("failed " + std::to_string(r.kind) + " " + std::to_string(r.code));
    }
    // Hands the job to the test's UI queue instead of running it in place, so callbacks posted
    // this way run where the test also builds and reads the requests.
    void post(std::function<void()> job) override { m_ui.post(std::move(job)); }

private:
    TestUiQueue& m_ui;
    Outcomes& m_out;
};

using Session = DevChatSession<RecordingClient>;

class ServiceRequestsDevService : public DevServiceTest {
protected:
    // Builds a request of type Data on the session's client (UI thread), held by the test.
    template <class Data, class Packet>
    GenericAPIRequest<Data>* make(Session& s, Packet* packet, Outcomes& out)
    {
        // Filled by the job through a reference and returned right after it, so this counts on
        // run() having finished the job when it returns.
        GenericAPIRequest<Data>* r = nullptr;
        s.w.ui.run([&] { r = new GenericAPIRequest<Data>(s.client->netClient(), packet, new Delegate(s.w.ui, out)); });
        return r;
    }
    // Starts one request and waits for one more outcome than before. A failed wait ends only this
    // helper, not the calling test, which then shows the gap in its own comparison of the
    // outcomes.
    template <class Data>
    void startAndWait(Session& s, GenericAPIRequest<Data>* r, Outcomes& out, uint64_t owner = 0)
    {
        // Counted before the start, so that even an outcome arriving at once is seen as new.
        const size_t before = out.get().size();
        s.w.ui.run([&] { r->start(owner); });
        ASSERT_TRUE(s.until([&] { return out.get().size() > before; }));
    }
    // Counts the recorded packets of one type. startAlice() switches the recording on, so packets
    // count only from there. The default, 41, is the type the wallet request arrives as.
    size_t apiRequests(uint32_t type = 41)
    {
        size_t n = 0;
        for (const auto& p : chat->received()) n += p.type == type ? 1 : 0;
        return n;
    }
    // Releases the test's hold on the UI thread, where the request was built. The pointer must not
    // be used afterwards.
    template <class Data>
    void drop(Session& s, GenericAPIRequest<Data>* r)
    {
        s.w.ui.run([&] { r->release(); });
    }
};

} // namespace

TEST_F(ServiceRequestsDevService, EveryTypeRoundTrips)
{
    Wallet w;
    w.balance = 123456;
    w.autoTopUpLimit = 500;
    w.hasCard = true;
    w.cardType = "visa";
    chat->serviceApi().putWallet(alice.id, w);
    chat->serviceApi().setDialIns({"+15550001"});
    chat->serviceApi().putAccessCode("XYZ", bob.id, 9, 1);
    chat->numbers().setAvailable({"US"}, {DevService::Chat::AvailableNumber{"US", "+14150001", "(415) 0001", 300, 1}});
    Meeting invited;
    invited.info.textOne = "Review";
    invited.info.valueThree = bob.id;
    invited.attendees = {{alice.id, 0}};
    // The same invitation is stored twice, so accepting one and rejecting the other leave separate
    // results to check.
    const uint64_t meetingA = chat->meetings().put(invited);
    const uint64_t meetingB = chat->meetings().put(invited);
    Session s;
    startAlice(s);
    Outcomes out;

    auto* invite = make<APIGetInviteInfo>(s, APIGetInviteInfo::makePacket(4242, 7, "+1"), out);
    auto* lookup = make<APILookupUser>(s, APILookupUser::makePacket("XYZ"), out);
    auto* wallet = make<APIWalletLoad>(s, APIWalletLoad::makePacket(), out);
    auto* charged = make<APIWalletTopUp>(s, APIWalletTopUp::makePacket(100, true), out);
    auto* page = make<APIWalletTopUp>(s, APIWalletTopUp::makePacket(200, false), out);
    auto* autoTopUp = make<APIWalletSetAutoTopUp>(s, APIWalletSetAutoTopUp::makePacket(700), out);
    auto* cardAdd = make<APICreditCardAdd>(s, APICreditCardAdd::makePacket(), out);
    auto* cardDel = make<APICreditCardDel>(s, APICreditCardDel::makePacket(), out);
    auto* accept = make<MMAcceptInvite>(s, MMAcceptInvite::makePacket(meetingA), out);
    auto* reject = make<MMRejectInvite>(s, MMRejectInvite::makePacket(meetingB), out);
    auto* numbers = make<PNMGetAvailableNumbers>(s, PNMGetAvailableNumbers::makePacket(5, "US", "415"), out);
    // One at a time and in this order: the wallet is loaded before the top-ups and the card
    // deletion change it, and the charge runs while the seeded card still exists.
    startAndWait(s, invite, out);
    startAndWait(s, lookup, out);
    startAndWait(s, wallet, out);
    startAndWait(s, charged, out);
    startAndWait(s, page, out);
    startAndWait(s, autoTopUp, out);
    startAndWait(s, cardAdd, out);
    startAndWait(s, cardDel, out);
    startAndWait(s, accept, out);
    startAndWait(s, reject, out);
    startAndWait(s, numbers, out);
    EXPECT_EQ(out.get(), std::vector<std::string>(11, "completed"));

    // The data is read on the UI thread. A failing ASSERT in here leaves only this lambda; the
    // checks below still run.
    s.w.ui.run([&] {
        EXPECT_NE(invite->data().url.find("4242"), std::string::npos);
        EXPECT_FALSE(invite->data().accessCode.empty());
        ASSERT_EQ(invite->data().numbers.size(), 1u);
        EXPECT_EQ(invite->data().numbers[0].international, "+15550001");
        EXPECT_EQ(lookup->data().userId, bob.id);
        EXPECT_EQ(lookup->data().value145, 9u);
        // Still the seeded amount, since this request was answered before the top-up of 100.
        EXPECT_EQ(wallet->data().balance, 123456);
        EXPECT_EQ(wallet->data().autoTopUpLimit, 500u);
        EXPECT_EQ(wallet->data().card.type, "visa");
        EXPECT_TRUE(charged->data().url.empty()) << "charged at once";
        EXPECT_FALSE(page->data().url.empty());
        EXPECT_FALSE(cardAdd->data().url.empty());
        EXPECT_EQ(numbers->data().countries, std::vector<std::string>{"US"}) << "the top-level countries";
        ASSERT_EQ(numbers->data().numbers.size(), 1u);
        EXPECT_EQ(numbers->data().numbers[0].international, "+14150001");
        EXPECT_EQ(numbers->data().numbers[0].value142, 300u);
    });
    const Wallet after = chat->serviceApi().wallet(alice.id);
    // Only the charged top-up counts, at 1000 balance units for each unit asked: 123456 + 100000 =
    // 223456. The 200 that was answered with a page URL adds nothing.
    EXPECT_EQ(after.balance, 123456 + 100 * 1000);
    EXPECT_EQ(after.autoTopUpAmount, 700u);
    EXPECT_FALSE(after.hasCard);
    // Both attendees were seeded with state 0; accepting sets 1 and rejecting sets 2.
    EXPECT_EQ(chat->meetings().meeting(meetingA)->attendees.at(0).second, 1u);
    EXPECT_EQ(chat->meetings().meeting(meetingB)->attendees.at(0).second, 2u);
    // The requests have different template types, so they are released through their common base
    // class.
    for (auto* r : std::vector<APIRequest*>{invite, lookup, wallet, charged, page, autoTopUp, cardAdd, cardDel, accept,
                                            reject, numbers})
        s.w.ui.run([&] { r->release(); });
}

TEST_F(ServiceRequestsDevService, AReplyOverTwoPacketsCompletesOnceAndASecondStartChangesNothing)
{
    Wallet w;
    w.balance = 5;
    w.hasCard = true;
    w.cardName = "Alice";
    chat->serviceApi().putWallet(alice.id, w);
    Session s;
    startAlice(s);
    Outcomes out;
    // Must be set before the request starts. The reply's entries then come in two packets, which
    // the request has to merge before it reports completion.
    chat->serviceApi().knobs().split(ServiceApi::WalletLoad, 2);
    auto* wallet = make<APIWalletLoad>(s, APIWalletLoad::makePacket(), out);
    s.w.ui.run([&] {
        wallet->start(0);
        wallet->start(0); // logged and ignored
        EXPECT_EQ(wallet->status(), APIRequest::Started);
    });
    ASSERT_TRUE(s.until([&] { return !out.get().empty(); }));
    // The wait above ends at the first outcome. Settling gives a wrong second completion time to
    // appear before the list is compared.
    s.w.settle();
    EXPECT_EQ(out.get(), std::vector<std::string>{"completed"});
    EXPECT_EQ(apiRequests(), 1u);
    s.w.ui.run([&] {
        EXPECT_EQ(wallet->data().balance, 5) << "from the first packet";
        EXPECT_EQ(wallet->data().card.name, "Alice") << "from the second";
    });
    drop(s, wallet);
}

TEST_F(ServiceRequestsDevService, ServiceErrorsCarryTheirKindAndAnUnknownOwnerRunsOnTheMainPersona)
{
    Session s;
    startAlice(s);
    Outcomes out;
    // With true as last argument the error arrives as kind 4, with false as kind 5; the code
    // passes through unchanged.
    chat->serviceApi().knobs().refuse(ServiceApi::CreditCardAdd, 1, 402, "flagged", true);
    auto* flagged = make<APICreditCardAdd>(s, APICreditCardAdd::makePacket(), out);
    startAndWait(s, flagged, out);
    chat->serviceApi().knobs().refuse(ServiceApi::CreditCardAdd, 1, 409, "plain", false);
    auto* plain = make<APICreditCardAdd>(s, APICreditCardAdd::makePacket(), out);
    startAndWait(s, plain, out);
    // No refusal is reset here, yet this request is expected to complete: each refusal above is
    // used up by one request.
    auto* elsewhere = make<APICreditCardAdd>(s, APICreditCardAdd::makePacket(), out);
    startAndWait(s, elsewhere, out, 0xDEAD);
    EXPECT_EQ(out.get(), (std::vector<std::string>{"failed 4 402", "failed 5 409", "completed"}));
    s.w.ui.run([&] { EXPECT_EQ(flagged->status(), APIRequest::Failed); });
    drop(s, flagged);
    drop(s, plain);
    drop(s, elsewhere);
}

TEST_F(ServiceRequestsDevService, ACloseWhileQueuedFailsAsCancelledAndNeverSends)
{
    Session s;
    startAlice(s);
    Outcomes out;
    auto* wallet = make<APIWalletLoad>(s, APIWalletLoad::makePacket(), out);
    chat->dropAll();
    bool done = false;
    // The request has to start while the client is not ready, a short gap because it reconnects by
    // itself. Check, start and close therefore happen in one call of the predicate.
    ASSERT_TRUE(s.until([&] {
        if (!s.client->netClient()->isReady(0)) {
            wallet->start(0);
            wallet->close();
            done = true;
        }
        return done;
    }));
    ASSERT_TRUE(s.until([&] { return !out.get().empty(); }));
    // Kind 2 with code 0 marks the local cancel; no service reply is involved.
    EXPECT_EQ(out.get(), std::vector<std::string>{"failed 2 0"});
    // The first "ready" came from startAlice(), so the second proves the reconnection. Only after
    // it could a request left in the queue have gone out, which gives the zero count below its
    // meaning.
    ASSERT_TRUE(s.until([&] { return readyCount(*s.client) >= 2; }));
    s.w.settle();
    EXPECT_EQ(apiRequests(), 0u) << "the cancelled request never went out";
    drop(s, wallet);
}
