// The chat server's account numbers and number lookups over loopback TLS.
#include "AreaTestSupport.h"

#include "DevService/Chat/Numbers.h"

namespace {

using namespace AreaTest;
using DevService::Chat::AccountNumber;
using DevService::Chat::AvailableNumber;
using DevService::Chat::Numbers;

constexpr uint32_t kPnm = 45;

std::string pnm(uint32_t rid, uint16_t command, const Body& body = {})
{
    Request r(kPnm, 8, command);
    r.body = body;
    return r.bytes(rid);
}

TEST(NumbersArea, EveryAnswerCarriesSlotsVersionAndTheListAndChangesAreAnnounced)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    Numbers& numbers = svc.chat->numbers();
    numbers.setSlots(alice, 2);
    AccountNumber first;
    first.international = "+15550001";
    const uint64_t firstId = numbers.put(alice, first, false);
    numbers.setAvailable({"US", "CA"}, {AvailableNumber{"US", "+15550100", "(555) 0100", 300, 1},
                                        AvailableNumber{"CA", "+16130100", "(613) 0100", 400, 0}});
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));

    a.write(pnm(2, Numbers::Load));
    auto es = entries(answers(a, 2).at(0), 16);
    EXPECT_EQ(static_cast<int32_t>(find(es, 158)->num()), 2);
    const uint64_t v1 = find(es, 13)->num();
    EXPECT_EQ(groups(es, 71), 1u);

    a.write(pnm(3, Numbers::Available, Body().u32(160, 5).str(97, "US").str(159, "555")));
    es = entries(answers(a, 3).at(0), 16);
    EXPECT_EQ(all(es, 97).size(), 3u) << "two countries and the offered number's";
    EXPECT_EQ(groups(es, 71), 1u);

    a.write(pnm(4, Numbers::Add, Body().str(71, "+15550100").u64(65, alice)));
    es = entries(answers(a, 4).at(0), 16);
    EXPECT_EQ(groups(es, 71), 2u);
    EXPECT_GT(find(es, 13)->num(), v1);
    a.write(pnm(5, Numbers::Add, Body().str(71, "+16130100").u64(65, 0)));
    EXPECT_EQ(typeOf(answers(a, 5).at(0)), 2u) << "no slot is left";

    a.write(pnm(6, Numbers::Release, Body().u64(26, firstId)));
    answers(a, 6);
    EXPECT_EQ(numbers.numbers(alice).at(0).state, Numbers::Released);
    a.write(pnm(7, Numbers::Update, Body().u64(26, firstId).u64(65, 5).str(3, "Desk")));
    answers(a, 7);
    EXPECT_EQ(numbers.numbers(alice).at(0).name, "Desk");

    AccountNumber later;
    later.international = "+15550002";
    numbers.put(alice, later);
    auto event = a.take(44);
    ASSERT_TRUE(event);
    EXPECT_EQ(get32(*event, 16), Numbers::kChangedEvent);
    EXPECT_EQ(find(entries(*event, 48), 13)->num(), numbers.version(alice));
}

TEST(NumbersArea, ALookupAnswersTheOwnerAndThePrices)
{
    TempDir dir;
    Service svc(dir.path);
    svc.chat->numbers().putLookup("+1 555 0199", {42, 1500, 800});
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));

    auto lookup = [&](uint32_t rid, const std::string& number) {
        Request r(36, 32, 3);
        r.at(18, std::string("\x06\0", 2));
        r.body.str(71, number);
        a.write(r.bytes(rid));
        return answers(a, rid).at(0);
    };
    auto es = entries(lookup(2, "+15550199"), 16);
    EXPECT_EQ(find(es, 65)->num(), 42u);
    EXPECT_EQ(static_cast<int32_t>(find(es, 112)->num()), 1500);
    EXPECT_EQ(static_cast<int32_t>(find(es, 113)->num()), 800);
    es = entries(lookup(3, "+19990000"), 16);
    EXPECT_EQ(find(es, 65)->num(), 0u);
    EXPECT_EQ(svc.chat->numbers().lookups(), 2u);
}

} // namespace
