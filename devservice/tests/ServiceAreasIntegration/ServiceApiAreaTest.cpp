// The chat server's service API requests over loopback TLS: the wallet of an account, invite
// info and link lookups, split answers and refusals.
#include "AreaTestSupport.h"

#include "DevService/Chat/ServiceApi.h"

namespace {

using namespace AreaTest;
using DevService::Chat::ServiceApi;
using DevService::Chat::Wallet;

constexpr uint32_t kApiRequest = 41;

std::string api(uint32_t rid, uint16_t command, const Body& body = {}, uint16_t flags = 0)
{
    Request r(kApiRequest, 8, command);
    r.at(18, std::string(reinterpret_cast<const char*>(&flags), 2));
    r.body = body;
    return r.bytes(rid);
}

TEST(ServiceApiArea, TheWalletIsKeptPerAccountAndTopUpsChargeTheCardOrGiveAPage)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    Wallet w;
    w.balance = 500000;
    w.hasCard = true;
    w.cardType = "visa";
    w.cardName = "Alice";
    svc.chat->serviceApi().putWallet(alice, w);
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));

    a.write(api(2, ServiceApi::WalletTopUp, Body().u64(167, 250), 1));
    EXPECT_EQ(typeOf(answers(a, 2).at(0)), 1u);
    a.write(api(3, ServiceApi::WalletTopUp, Body().u64(167, 100)));
    // The pages are on the service's own address, port included.
    EXPECT_EQ(str(find(entries(answers(a, 3).at(0), 16), 85)), svc.server.baseUrl() + "/pay?amount=100");
    a.write(api(4, ServiceApi::WalletSetAutoTopUp, Body().u64(167, 1000)));
    answers(a, 4);

    svc.chat->serviceApi().knobs().split(ServiceApi::WalletLoad, 2);
    a.write(api(5, ServiceApi::WalletLoad));
    const auto parts = answers(a, 5);
    ASSERT_EQ(parts.size(), 2u) << "one answer over two Ok packets";
    std::vector<Entry> es = entries(parts[0], 16);
    for (const Entry& e : entries(parts[1], 16)) es.push_back(e);
    EXPECT_EQ(static_cast<int64_t>(find(es, 165)->num()), 500000 + 250 * 1000);
    EXPECT_EQ(find(es, 165)->type(), 8u);
    EXPECT_EQ(find(es, 167)->num(), 1000u);
    EXPECT_EQ(str(find(es, 162)), "visa");

    b.write(api(6, ServiceApi::WalletLoad));
    EXPECT_EQ(find(entries(answers(b, 6).at(0), 16), 165)->num(), 0u) << "bob's wallet is his own";
    b.write(api(7, ServiceApi::WalletTopUp, Body().u64(167, 100), 1));
    EXPECT_EQ(typeOf(answers(b, 7).at(0)), 2u) << "no card to charge";

    a.write(api(8, ServiceApi::CreditCardDel));
    answers(a, 8);
    EXPECT_FALSE(svc.chat->serviceApi().wallet(alice).hasCard);
}

TEST(ServiceApiArea, InviteInfoLinksAndRefusals)
{
    TempDir dir;
    Service svc(dir.path);
    svc.chat->serviceApi().setDialIns({"+15550001", "+15550002"});
    svc.chat->serviceApi().putAccessCode("ABC123", 77, 5, 1);
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));

    a.write(api(2, ServiceApi::InviteInfo, Body().u64(65, 1234567).u64(37, 9)));
    const auto info = entries(answers(a, 2).at(0), 16);
    EXPECT_FALSE(str(find(info, 85)).empty());
    EXPECT_EQ(str(find(info, 141)), "234567");
    EXPECT_EQ(all(info, 98).size(), 2u);

    a.write(api(3, ServiceApi::LookupUser, Body().str(23, "ABC123")));
    const auto link = entries(answers(a, 3).at(0), 16);
    EXPECT_EQ(find(link, 65)->num(), 77u);
    EXPECT_EQ(find(link, 49)->num(), 1u);
    a.write(api(4, ServiceApi::LookupUser, Body().str(23, "nope")));
    EXPECT_EQ(typeOf(answers(a, 4).at(0)), 2u);

    for (bool flag : {true, false}) {
        svc.chat->serviceApi().knobs().refuse(ServiceApi::CreditCardAdd, 1, 402, "later", flag);
        a.write(api(5, ServiceApi::CreditCardAdd));
        const auto err = answers(a, 5).at(0);
        EXPECT_EQ(typeOf(err), 2u);
        EXPECT_EQ((get32(err, 4) & 0x10000) != 0, flag);
        EXPECT_EQ(find(entries(err, 16), 1)->num(), 402u);
    }
    a.write(api(6, ServiceApi::CreditCardAdd));
    EXPECT_EQ(str(find(entries(answers(a, 6).at(0), 16), 85)), svc.server.baseUrl() + "/card");
}

// Without dial-ins set, the invite info still lists one US number, and its link is on the
// server's web port.
TEST(ServiceApiArea, InviteInfoLinksToTheWebPortWithAUsDialInUntilNumbersAreSet)
{
    TempDir dir;
    Service svc(dir.path);
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    a.write(api(2, ServiceApi::InviteInfo, Body().u64(65, 101)));
    const auto info = entries(answers(a, 2).at(0), 16);
    EXPECT_EQ(str(find(info, 85)), "https://127.0.0.1:" + std::to_string(svc.server.port()) + "/meet/101");
    EXPECT_EQ(groups(info, 71), 1u);
    EXPECT_EQ(str(find(info, 97)), "US");
    EXPECT_EQ(str(find(info, 98)), "+12025550100");
}

} // namespace
