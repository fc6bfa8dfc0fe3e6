// Service API requests over the chat session: the packets of each type (bytes written by hand),
// the reply readers, and the request's life on a client: queued on its persona's resolver, one
// outcome only, cancellation while queued, and the fallback to the main persona.
#include "ClientSupport/ClientHarness.h"
#include "Log/Log.h"
#include "Records/ZazTestSupport.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/APIRequest.h"
#include "UCP/PKT/MeetingPacket.h"
#include "UCP/PKT/PNMPacket.h"
#include "ZAZ/UI/Session/APICalls.h"
#include "ZAZ/UI/Session/GenericAPIRequest.h"
#include "ZAZ/UI/Meetings/MeetingRequests.h"
#include "ZAZ/UI/Numbers/PNMGetAvailableNumbers.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace ZazTest;
using namespace ZAZ::UI;

namespace {

std::string bytesOf(const UCP::PKT::BasePacket& p)
{
    return toHex(Bytes(p.data(), p.data() + p.length()));
}

UCP::PKT::Ptr<UCP::PKT::KVPacket> okPacket(const Bytes& wire)
{
    UCP::registerPacketFactories();
    auto p = receive(wire);
    return UCP::PKT::Ptr<UCP::PKT::KVPacket>(static_cast<UCP::PKT::KVPacket*>(p.get()));
}

} // namespace

TEST(ServiceRequests, PacketsOfTheTypes)
{
    struct Case {
        const char* name;
        UCP::PKT::BasePacket* packet;
        const char* bytes;
    } cases[] = {
        {"invite info", APIGetInviteInfo::makePacket(5, 6, "+1"),
         "37000000 00000000 29000000 00000000 | 0100 0000 00000000 | 41000005 0500000000000000"
         " 25000005 0600000000000000 | 5C000001 02 2B31"},
        {"invite info without host", APIGetInviteInfo::makePacket(5, 6, ""),
         "30000000 00000000 29000000 00000000 | 0100 0000 00000000 | 41000005 0500000000000000"
         " 25000005 0600000000000000"},
        {"lookup user", APILookupUser::makePacket("ab"),
         "1F000000 00000000 29000000 00000000 | 0200 0000 00000000 | 17000001 02 6162"},
        {"wallet load", APIWalletLoad::makePacket(), "18000000 00000000 29000000 00000000 | 0300 0000 00000000"},
        {"top-up charged", APIWalletTopUp::makePacket(500, true),
         "24000000 00000000 29000000 00000000 | 0400 0100 00000000 | A7000005 F401000000000000"},
        {"top-up page", APIWalletTopUp::makePacket(0, false),
         "18000000 00000000 29000000 00000000 | 0400 0000 00000000"},
        {"auto top-up", APIWalletSetAutoTopUp::makePacket(700),
         "24000000 00000000 29000000 00000000 | 0500 0000 00000000 | A7000005 BC02000000000000"},
        {"auto top-up off", APIWalletSetAutoTopUp::makePacket(0),
         "18000000 00000000 29000000 00000000 | 0500 0000 00000000"},
        {"card add", APICreditCardAdd::makePacket(), "18000000 00000000 29000000 00000000 | 0600 0000 00000000"},
        {"card del", APICreditCardDel::makePacket(), "18000000 00000000 29000000 00000000 | 0700 0000 00000000"},
        {"accept invite", MMAcceptInvite::makePacket(0x1234),
         "20000000 00000000 2B000000 00000000 | 0800 0000 00000000 3412000000000000"},
        {"reject invite", MMRejectInvite::makePacket(0x1234),
         "20000000 00000000 2B000000 00000000 | 0900 0000 00000000 3412000000000000"},
        {"available numbers", PNMGetAvailableNumbers::makePacket(10, "US", "415"),
         "2F000000 00000000 2D000000 00000000 | 0500 0000 00000000 | A0000003 0A000000 | 61000001 02 5553"
         " | 9F000001 03 343135"},
    };
    for (const Case& c : cases) {
        auto held = UCP::PKT::Ptr<UCP::PKT::BasePacket>::adopt(c.packet);
        EXPECT_EQ(bytesOf(*held), toHex(hex(c.bytes))) << c.name;
    }
}

TEST(ServiceRequests, CallTableKeepsNamesAndCommands)
{
    const struct {
        const char* row;
        const char* name;
        uint16_t command;
    } expected[] = {
        {"APIGetInviteInfo", "GetInviteInfo", 1},
        {"APILookupUser", "LookupUser", 2},
        {"APIWalletLoad", "WalletLoad", 3},
        {"APIWalletTopUp", "WalletTopUp", 4},
        {"APIWalletSetAutoTopUp", "WalletSetAutoTopUp", 5},
        {"APICreditCardAdd", "CreditCardAdd", 6},
        {"APICreditCardDel", "CreditCardDel", 7},
    };
    ASSERT_EQ(std::size(kAPICalls), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(kAPICalls[i].row, expected[i].row) << i;
        EXPECT_STREQ(kAPICalls[i].name, expected[i].name) << expected[i].row;
        EXPECT_EQ(wire(kAPICalls[i].command), expected[i].command) << expected[i].row;
    }
}

TEST(ServiceRequests, ReplyReaders)
{
    LogCapture log;
    APIGetInviteInfo invite;
    invite.read(*okPacket(Wire(1, 3, 0)
                              .eStr(85, "https://m/1")
                              .eStr(141, "4321")
                              .key(71, 0)
                              .eStr(98, "+1 555")
                              .end()
                              .key(71, 0)
                              .eStr(98, "+44 20")
                              .end()
                              .eU32(9, 1)
                              .bytes()));
    EXPECT_EQ(invite.url, "https://m/1");
    EXPECT_EQ(invite.accessCode, "4321");
    ASSERT_EQ(invite.numbers.size(), 2u);
    EXPECT_EQ(invite.numbers[1].international, "+44 20");
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000009 in GetInviteInfo response"));

    APILookupUser user;
    user.read(*okPacket(Wire(1, 3, 0).eU64(65, 42).eU64(145, 7).eU32(49, 2).bytes()));
    EXPECT_EQ(user.userId, 42u);
    EXPECT_EQ(user.value145, 7u);
    EXPECT_EQ(user.status, 2u);

    // The wallet over two OK packets accumulates.
    APIWalletLoad wallet;
    wallet.read(*okPacket(Wire(1, 1, 0).key(165, 8).u64(static_cast<uint64_t>(-150000)).eU32(166, 500).bytes()));
    wallet.read(*okPacket(Wire(1, 3, 0)
                              .eU32(167, 2000)
                              .key(161, 0)
                              .eStr(162, "visa")
                              .eStr(3, "A B")
                              .eStr(163, "1234")
                              .eStr(164, "12/30")
                              .eU32(170, 1)
                              .end()
                              .bytes()));
    EXPECT_EQ(wallet.balance, -150000);
    EXPECT_EQ(wallet.autoTopUpLimit, 500u);
    EXPECT_EQ(wallet.autoTopUpAmount, 2000u);
    EXPECT_EQ(wallet.card.type, "visa");
    EXPECT_EQ(wallet.card.name, "A B");
    EXPECT_EQ(wallet.card.text163, "1234");
    EXPECT_EQ(wallet.card.text164, "12/30");
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x030000aa in card info"));

    APIWalletTopUp topUp;
    topUp.read(*okPacket(Wire(1, 3, 0).eStr(85, "https://pay").bytes()));
    EXPECT_EQ(topUp.url, "https://pay");
    APICreditCardAdd card;
    card.read(*okPacket(Wire(1, 3, 0).eStr(85, "https://card").eU32(2, 0).bytes()));
    EXPECT_EQ(card.url, "https://card");
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000002 in CreditCardAdd response"));

    PNMGetAvailableNumbers available;
    available.read(*okPacket(Wire(1, 3, 0)
                                 .eStr(97, "US")
                                 .eStr(97, "GB")
                                 .key(71, 0)
                                 .eStr(97, "US")
                                 .eStr(98, "+1 415")
                                 .eStr(99, "415")
                                 .eU64(142, 99)
                                 .eU32(56, 3)
                                 .end()
                                 .bytes()));
    EXPECT_EQ(available.countries, (std::vector<std::string>{"US", "GB"}));
    ASSERT_EQ(available.numbers.size(), 1u);
    EXPECT_EQ(available.numbers[0].international, "+1 415");
    EXPECT_EQ(available.numbers[0].value142, 99u);
    EXPECT_EQ(available.numbers[0].flags, 3u);

    // A known key of the wrong type throws for the request to end through its failure.
    APILookupUser bad;
    EXPECT_ANY_THROW(bad.read(*okPacket(Wire(1, 3, 0).eStr(65, "x").bytes())));
}

namespace {

// Records the outcomes; jobs run on the test's UI queue.
class RecordingDelegate : public APIRequest::UIDelegate {
public:
    RecordingDelegate(ClientTest::TestUiQueue& ui, std::vector<std::string>& log) : m_ui(ui), m_log(log) {}
    void onCompleted(APIRequest* r) override { add(std::string("completed ") + r->name()); }
    void onFailed(APIRequest* r, const APIRequest::Result& res) override
    {
        add(std::string("failed ") + r->name() + " " + std::to_string(res.kind) + " " + std::to_string(res.code) + " " +
            res.text);
    }
    void post(std::function<void()> job) override { m_ui.post(std::move(job)); }

private:
    void add(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.push_back(s);
    }
    ClientTest::TestUiQueue& m_ui;
    std::vector<std::string>& m_log;
    std::mutex m_mutex;
};

class ServiceRequestLife : public ClientTest::ClientFixture {
protected:
    using Wallet = GenericAPIRequest<APIWalletLoad>;

    Wallet* make() { return new Wallet(nc, APIWalletLoad::makePacket(), new RecordingDelegate(w.ui, outcomes)); }
    Bytes errorWire(uint32_t flags, uint32_t code, const char* text)
    {
        return Wire(2, flags, 0).eU32(1, code).eStr(2, text).bytes();
    }

    std::vector<std::string> outcomes;
};

} // namespace

TEST_F(ServiceRequestLife, StartTwiceAndCloseWhileQueued)
{
    Wallet* r = make();
    TestSupport::LogCapture log;
    w.ui.run([&] {
        r->start(0);
        r->start(0);
    });
    w.settle();
    EXPECT_TRUE(log.has(Utils::format("ZAZ::UI WalletLoad[%p] fail start in status 2", static_cast<void*>(r))));
    EXPECT_EQ(r->status(), APIRequest::Started);
    // Not established: the main resolver keeps it queued; close removes it, it is never sent.
    w.ui.run([&] { r->close(); });
    w.settle();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed WalletLoad 2 0 "}));
    EXPECT_EQ(r->status(), APIRequest::Failed);
    w.ui.run([&] { r->close(); });
    EXPECT_TRUE(log.has(Utils::format("ZAZ::UI WalletLoad[%p] ignore cancel for status 4", static_cast<void*>(r))));
    w.ui.run([&] { r->release(); });
}

TEST_F(ServiceRequestLife, OneOutcomeOverSeveralPackets)
{
    Wallet* r = make();
    w.ui.run([&] { r->start(0); });
    w.settle();
    auto first = okPacket(Wire(1, 1, 0).eU32(166, 5).bytes());
    auto last = okPacket(Wire(1, 3, 0).eU32(167, 6).bytes());
    auto error = okPacket(errorWire(3, 9, "late"));
    w.io.run([&] {
        r->onOkPacket(first.get());
        r->onOkPacket(last.get());
        r->onErrorPacket(error.get());
    });
    w.settle();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"completed WalletLoad"}));
    EXPECT_EQ(r->status(), APIRequest::Completed);
    EXPECT_EQ(r->data().autoTopUpLimit, 5u);
    EXPECT_EQ(r->data().autoTopUpAmount, 6u);
    w.io.run([&] { nc->mainResolver()->cancelRequest(r); });
    w.ui.run([&] { r->release(); });
}

TEST_F(ServiceRequestLife, FailureKindsAndABadReply)
{
    struct Case {
        const char* name;
        std::function<void(APIRequest*)> end;
        std::string outcome;
    };
    auto flagged = okPacket(errorWire(0x10003, 1, "denied"));
    auto plain = okPacket(errorWire(3, 7, "busy"));
    auto bad = okPacket(Wire(1, 3, 0).eStr(165, "x").bytes());
    const Case cases[] = {
        {"not sent",
         [](APIRequest* r) {
             auto s = ZAZ::ProgressStatus::aborted();
             s.text = "Command aborted";
             r->onError(&s);
         },
         "failed WalletLoad 1 -1 Command aborted"},
        {"error flagged", [&](APIRequest* r) { r->onErrorPacket(flagged.get()); }, "failed WalletLoad 4 1 denied"},
        {"error plain", [&](APIRequest* r) { r->onErrorPacket(plain.get()); }, "failed WalletLoad 5 7 busy"},
        {"bad reply", [&](APIRequest* r) { r->onOkPacket(bad.get()); }, "failed WalletLoad 5 -1 bad reply"},
    };
    for (const Case& c : cases) {
        outcomes.clear();
        Wallet* r = make(); // not started: nothing queued, the outcome alone is seen
        w.io.run([&] { c.end(r); });
        w.settle();
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.outcome})) << c.name;
        w.ui.run([&] { r->release(); });
    }
}

TEST_F(ServiceRequestLife, UnknownOwnerFallsBackToTheMainPersona)
{
    Wallet* r = make();
    TestSupport::LogCapture log;
    w.ui.run([&] { r->start(12345); });
    w.settle();
    EXPECT_TRUE(log.has("ZAZ::UI resolver for 12345 not found"));
    Resolver* found = nullptr;
    w.io.run([&] { found = r->findResolver(false); });
    EXPECT_EQ(found, nc->mainResolver());
    w.ui.run([&] { r->close(); });
    w.settle();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed WalletLoad 2 0 "})) << "it was queued on the main resolver";
    w.ui.run([&] { r->release(); });
}

TEST_F(ServiceRequestLife, AnAnswerOfAnotherKindIsLoggedAndAFinalOneFails)
{
    Wallet* r = make();
    TestSupport::LogCapture log;
    // A meeting packet answers where an OK or an error packet was due: first a partial one, then
    // the final one.
    UCP::registerPacketFactories();
    auto partial = receive(Wire(UCP::PKT::MeetingPacket::kType, 1, 16).at(24, uint64_t(7)).bytes());
    auto last = receive(Wire(UCP::PKT::MeetingPacket::kType, 3, 16).at(24, uint64_t(7)).bytes());
    ASSERT_TRUE(partial && last);
    bool ended = false;
    w.io.run([&] {
        EXPECT_FALSE(r->onResponse(partial.get()));
        ended = r->onResponse(last.get());
    });
    w.settle();
    EXPECT_TRUE(ended);
    EXPECT_EQ(log.count(Log::PNC, "ZAZ::UI unsuported response packet 43"), 2u);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed WalletLoad 5 -1 bad reply"})) << "not a success";
    w.ui.run([&] { r->release(); });
}

TEST_F(ServiceRequestLife, TheAvailableNumbersReaderPassesOverAnotherKindSilently)
{
    using Numbers = GenericAPIRequest<PNMGetAvailableNumbers>;
    auto* r = new Numbers(nc, PNMGetAvailableNumbers::makePacket(1, "US", ""), new RecordingDelegate(w.ui, outcomes));
    TestSupport::LogCapture log;
    UCP::registerPacketFactories();
    auto last = receive(Wire(UCP::PKT::MeetingPacket::kType, 3, 16).at(24, uint64_t(7)).bytes());
    ASSERT_TRUE(last);
    w.io.run([&] { EXPECT_TRUE(r->onResponse(last.get())); });
    w.settle();
    EXPECT_EQ(log.count(Log::PNC, "ZAZ::UI unsuported response packet 43"), 0u);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed PNMGetAvailableNumbers 5 -1 bad reply"}));
    w.ui.run([&] { r->release(); });
}

TEST_F(ServiceRequestLife, AMeetingAnswerTakesItsMeetingAsPayloadBeforeItsStartOnly)
{
    using Accept = GenericAPIRequest<MMAcceptInvite>;
    auto* accept = new Accept(nc, MMAcceptInvite::makePacket(0), new RecordingDelegate(w.ui, outcomes));
    Wallet* wallet = make();
    TestSupport::LogCapture log;
    struct Case {
        const char* what;
        APIRequest* request;
        bool taken;
    };
    const Case before[] = {{"meeting answer", accept, true}, {"wallet load", wallet, false}};
    for (const Case& c : before) EXPECT_EQ(c.request->setPayload(0xABCD), c.taken) << c.what;
    auto* packet = static_cast<UCP::PKT::MeetingPacket*>(accept->packet());
    EXPECT_EQ(packet->meetingId(), 0xABCDu);
    w.ui.run([&] { accept->start(0); });
    w.settle();
    EXPECT_FALSE(accept->setPayload(0x1111)) << "after the start";
    EXPECT_EQ(packet->meetingId(), 0xABCDu);
    EXPECT_TRUE(log.has(Utils::format("ZAZ::UI WalletLoad[%p] takes no meeting payload in status 1",
                                      static_cast<void*>(wallet))));
    w.ui.run([&] {
        accept->close();
        accept->release();
        wallet->release();
    });
    w.settle();
}
