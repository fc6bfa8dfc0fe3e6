// The chat server's knobs for the chat screens: reactions kept for history, delivery failures on
// request, seeded histories and a late echo.
#include "MessagesSupport.h"

#include "DevService/Chat/Control.h"

namespace {

using namespace MessagesTest;

using ChatKnobs = ChatFixture;

// The 12-byte reaction records (code, user) of a message's entry 58.
std::vector<std::pair<uint32_t, uint64_t>> reactionsOf(const std::string& p)
{
    const std::string list = text(p, 58);
    std::vector<std::pair<uint32_t, uint64_t>> out;
    for (size_t off = 0; off + 12 <= list.size(); off += 12) out.emplace_back(get32(list, off), get64(list, off + 4));
    return out;
}

TEST_F(ChatKnobs, ReactionsAreKeptPerUserAndMessageAndComeWithHistory)
{
    const uint64_t first = send("first");
    const uint64_t second = send("second");
    auto react = [&](ChatClient& c, uint64_t from, uint64_t to, uint64_t stamp, uint32_t code) {
        const std::string note =
            R"({"type":"msg_emoji", "msg_ts": )" + std::to_string(stamp) + R"(, "code":)" + std::to_string(code) + "}";
        c.write(record(19, 0, ++rid, from, to, 0, Body().str(15, note).b));
        EXPECT_EQ(typeOf(answer(c, rid).last), 1u);
    };
    react(*a, alice, bob, first, 3);
    react(*b, alice, bob, first, 5);
    react(*a, alice, bob, first, 4); // alice changes hers
    react(*b, alice, bob, second, 2);
    react(*b, alice, bob, second, 0); // and bob takes his back
    // Not JSON, another type, an unknown message: nothing kept.
    for (const std::string& note : {std::string("{"), std::string(R"({"type":"typing","timeout":5})"),
                                    std::string(R"({"type":"msg_emoji", "msg_ts": 77, "code":1})")}) {
        a->write(record(19, 0, ++rid, alice, bob, 0, Body().str(15, note).b));
        EXPECT_EQ(typeOf(answer(*a, rid).last), 1u);
    }

    EXPECT_EQ(svc->chat->control().reactions(UCP::ChatID{alice, bob}, first).size(), 2u);
    const Answer h = history(*b, 1, Body().chat(22, alice, bob).u32(21, 10).b);
    ASSERT_EQ(h.items.size(), 2u);
    using R = std::vector<std::pair<uint32_t, uint64_t>>;
    EXPECT_EQ(reactionsOf(h.items[0]), (R{{4, alice}, {5, bob}})) << "first given order, alice's changed";
    EXPECT_EQ(reactionsOf(h.items[1]), R{}) << "a reaction taken back";
}

TEST_F(ChatKnobs, AFailureKnobReportsTheDeliveryStatusOfItsCodeToTheSenderAfterTheEcho)
{
    const std::pair<uint32_t, const char*> table[] = {
        {401, "FAILED"},
        {402, "FORBIDDEN:rate_limit"},
        {403, "BLOCKED:CREDITS"},
        {404, "FORBIDDEN:not_enabled"},
        {405, "FORBIDDEN:unapproved_recipient"},
        {406, "FORBIDDEN:business_unregistered"},
    };
    for (const auto& [code, status] : table) {
        svc->chat->failNextSends(1, code);
        a->write(record(18, 0, ++rid, alice, bob, 0, Body().str(15, "sms").b));
        EXPECT_EQ(typeOf(answer(*a, rid).last), 1u);
        // The echo approves the message as sent; the report follows as a change of it.
        auto echo = a->take(18);
        ASSERT_TRUE(echo);
        EXPECT_EQ(text(*echo, 69), "") << code;
        auto report = a->take(18);
        ASSERT_TRUE(report) << code;
        EXPECT_EQ(text(*report, 69), status) << code;
        EXPECT_EQ(get64(*report, 56), get64(*echo, 56)) << "the same message";
        auto live = b->take(18);
        ASSERT_TRUE(live);
        EXPECT_EQ(text(*live, 69), "") << "the recipient keeps it as sent";
        EXPECT_TRUE(a2->take(18));
        auto mine = a2->take(18);
        ASSERT_TRUE(mine) << "the sender's other session gets the report too";
        EXPECT_EQ(text(*mine, 69), status) << code;
        const auto stored = svc->chat->control().history(UCP::ChatID{alice, bob}, 1);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_NE(stored.back().entries.find(status), std::string::npos) << code;
        EXPECT_GT(stored.back().stamp2, stored.back().stamp) << "changed later";
    }
    send("fine");
    const Answer h = history(*a, 1, Body().chat(22, alice, bob).u32(21, 1).b);
    ASSERT_EQ(h.items.size(), 1u);
    EXPECT_EQ(text(h.items[0], 69), "") << "the knob lasts for the posts it names";
}

TEST_F(ChatKnobs, ASeededHistoryHoldsEveryMessageAndOnlyTheNewestGoesLive)
{
    DevService::Chat::Injection in;
    in.chat = UCP::ChatID{alice, bob};
    in.sender = bob;
    in.text = "Seed";
    const uint64_t newest = svc->chat->control().seed(in, 300);
    for (ChatClient* c : {a.get(), a2.get(), b.get()}) {
        auto live = c->take(18);
        ASSERT_TRUE(live);
        EXPECT_EQ(text(*live, 15), "Seed 300");
        EXPECT_TRUE(nothingElse(*c));
    }
    const auto stored = svc->chat->control().history(UCP::ChatID{alice, bob}, 1000);
    ASSERT_EQ(stored.size(), 300u);
    EXPECT_EQ(stored.front().body, "Seed 1");
    EXPECT_EQ(stored.back().stamp, newest);
    for (size_t i = 1; i < stored.size(); ++i) ASSERT_LT(stored[i - 1].stamp, stored[i].stamp);
    EXPECT_THROW(svc->chat->control().seed(in, 0), std::invalid_argument);
}

TEST_F(ChatKnobs, WithAnEchoDelayThePostStillGetsItsEchoAndOk)
{
    svc->chat->setEchoDelay(50);
    a->write(record(18, 0, ++rid, alice, bob, 0, Body().str(15, "late").b));
    auto live = b->take(18);
    ASSERT_TRUE(live);
    EXPECT_EQ(text(*live, 15), "late");
    const Answer ok = answer(*a, rid);
    EXPECT_EQ(typeOf(ok.last), 1u);
    auto echo = a->take(18);
    ASSERT_TRUE(echo) << "the echo comes before the Ok";
    EXPECT_EQ(text(*echo, 15), "late");
    svc->chat->setEchoDelay(0);
}

} // namespace
