// The chat server's account numbers and number lookups over loopback TLS.
#include "AreaTestSupport.h"

#include "DevService/Chat/Numbers.h"

namespace {

using namespace AreaTest;
using DevService::Chat::AccountNumber;
using DevService::Chat::AvailableNumber;
using DevService::Chat::Numbers;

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

TEST(NumbersArea, NumbersOnSaleComeFromAPoolPerCountryAndASoldNumberIsTheBuyersPersonasAlone)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    // The offered numbers of a country (E.164 and price), as the purchase page asks for them: its
    // first search and a "View more".
    auto offered = [](ChatClient& c, uint32_t rid, const std::string& country) {
        std::vector<std::pair<std::string, uint64_t>> out;
        for (uint32_t page : {rid, rid + 100}) {
            c.write(pnm(page, Numbers::Available, Body().u32(160, 2).str(97, country).str(159, "")));
            for (const Entry& e : entries(answers(c, page).at(0), 16)) {
                if (e.id() == 98) out.emplace_back(e.value, 0);
                if (e.id() == 142 && !out.empty()) out.back().second = e.num();
            }
        }
        return out;
    };
    const struct {
        const char* country;
        const char* first;
    } pools[] = {{"US", "+12125550130"}, {"CA", "+14165550120"}, {"GB", "+442079460130"}};
    for (const auto& p : pools) {
        const auto numbers = offered(a, 2, p.country);
        ASSERT_EQ(numbers.size(), 10u) << p.country;
        EXPECT_EQ(numbers.front(), std::make_pair(std::string(p.first), uint64_t(0))) << "the first is free";
        EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(), [](const auto& n) { return n.second > 0; }))
            << p.country << " has numbers with a price";
    }

    // Bought for bob's user: alice's number, listed in no one's profile (only the buyer's personas).
    a.write(pnm(3, Numbers::Add, Body().str(71, "+442079460131").u64(65, svc.id("bob"))));
    EXPECT_EQ(typeOf(answers(a, 3).at(0)), 1u);
    // Bought for herself: listed in her profile, the number her persona calls from.
    a.write(pnm(4, Numbers::Add, Body().str(71, "+442079460130").u64(65, alice)));
    auto es = entries(answers(a, 4).at(0), 16);
    EXPECT_EQ(groups(es, 71), 2u);
    EXPECT_EQ(svc.chat->numbers().numbers(alice).back().country, "GB");
    EXPECT_EQ(svc.chat->numbers().numbers(alice).back().local, "020 7946 0130");
    EXPECT_TRUE(svc.chat->numbers().sold("+442079460130"));
    EXPECT_EQ(offered(b, 5, "GB").size(), 8u) << "sold numbers leave the pool";
    b.write(pnm(6, Numbers::Add, Body().str(71, "+442079460130").u64(65, svc.id("bob"))));
    EXPECT_EQ(typeOf(answers(b, 6).at(0)), 2u) << "a sold number is not for sale again";
    b.write(pnm(7, Numbers::Add, Body().str(71, "+15550123").u64(65, svc.id("bob"))));
    EXPECT_EQ(typeOf(answers(b, 7).at(0)), 2u) << "a number not on sale";

    ChatClient again(svc.server);
    const std::string profile = find(entries(again.login("/chat", "alice", svc.token("alice")), 16), 67)->value;
    EXPECT_NE(profile.find("\"e164\":\"+442079460130\""), std::string::npos) << profile;
    ChatClient bobAgain(svc.server);
    const std::vector<Entry> bobEntries = entries(bobAgain.login("/chat", "bob", svc.token("bob")), 16);
    const Entry* bobProfile = find(bobEntries, 67);
    EXPECT_TRUE(!bobProfile || bobProfile->value.find("+442079460131") == std::string::npos);
}

} // namespace

namespace {

// The numbers on sale a session is offered for a search (E.164).
std::vector<std::string> offer(ChatClient& c, uint32_t rid, const std::string& country, uint32_t match,
                               const std::string& digits)
{
    c.write(pnm(rid, Numbers::Available, Body().u32(160, match).str(97, country).str(159, digits)));
    const auto offered = entries(answers(c, rid).at(0), 16);
    std::vector<std::string> out;
    for (const Entry* e : all(offered, 98)) out.push_back(e->value);
    return out;
}

std::vector<std::string> us(std::initializer_list<int> tails)
{
    std::vector<std::string> out;
    for (int t : tails) out.push_back("+12125550" + std::to_string(t));
    return out;
}

} // namespace

// The purchase page's "View more" repeats its search: the session is offered the next numbers
// that match, after the last the first again; another search, or another session, starts at the
// first. The digits match the national number by the search's kind.
TEST(NumbersArea, TheSameSearchAgainOffersTheNextNumbersThatMatchByTheSearchsKind)
{
    TempDir dir;
    Service svc(dir.path);
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    const auto first = us({130, 131, 132, 133, 134}), second = us({135, 136, 137, 138, 139});
    const struct {
        const char* country;
        uint32_t match;
        const char* digits;
        std::vector<std::vector<std::string>> pages; // of three searches in a row
    } searches[] = {
        {"US", 2, "", {first, second, first}},
        {"US", 1, "212", {first, second, first}},
        {"US", 1, "555", {{}, {}, {}}},
        {"US", 2, "5550", {first, second, first}},
        {"US", 3, "0132", {us({132}), us({132}), us({132})}},
        {"US", 3, "212", {{}, {}, {}}},
        {"US", 2, "1390", {{}, {}, {}}},
        {"US", 2, "013", {first, second, first}},
        {"GB", 1, "207", {{"+442079460130", "+442079460131", "+442079460132", "+442079460133", "+442079460134"},
                          {"+442079460135", "+442079460136", "+442079460137", "+442079460138", "+442079460139"},
                          {"+442079460130", "+442079460131", "+442079460132", "+442079460133", "+442079460134"}}},
        {"GB", 1, "020", {{"+442079460130", "+442079460131", "+442079460132", "+442079460133", "+442079460134"},
                          {"+442079460135", "+442079460136", "+442079460137", "+442079460138", "+442079460139"},
                          {"+442079460130", "+442079460131", "+442079460132", "+442079460133", "+442079460134"}}},
    };
    uint32_t rid = 2;
    for (const auto& s : searches)
        for (size_t i = 0; i < s.pages.size(); ++i)
            EXPECT_EQ(offer(a, rid++, s.country, s.match, s.digits), s.pages[i])
                << s.country << " " << s.match << " [" << s.digits << "] search " << i + 1;

    EXPECT_EQ(offer(a, rid++, "US", 2, ""), first);
    EXPECT_EQ(offer(b, rid++, "US", 2, ""), first) << "each session its own pages";
    EXPECT_EQ(offer(a, rid++, "US", 2, ""), second);
    // A number sold while a session looks leaves its pages.
    a.write(pnm(rid, Numbers::Add, Body().str(71, "+12125550131").u64(65, svc.id("alice"))));
    ASSERT_EQ(typeOf(answers(a, rid++).at(0)), 1u);
    EXPECT_EQ(offer(b, rid++, "US", 2, ""), second);
    EXPECT_EQ(offer(b, rid++, "US", 2, ""), us({130, 132, 133, 134, 135}));
}
