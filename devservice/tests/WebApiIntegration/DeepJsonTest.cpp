// Client JSON nested past the bound is refused with 400 before it is kept or echoed, on the inline
// and the parsed-aside paths alike; the bound itself is taken, and brackets inside strings do not count.
#include "DevService/JsonDepth.h"
#include "WebApiSupport.h"

namespace {

using namespace WebApiTest;

// {"configuration":{"a":[[…]]}}: the arrays bring the document to depth levels.
std::string cardsBody(size_t depth)
{
    return "{\"configuration\":{\"a\":" + std::string(depth - 2, '[') + std::string(depth - 2, ']') + "}}";
}

TEST(JsonDepth, CountsNestingOutsideStringsOnly)
{
    using DevService::jsonWithinDepth;
    const struct {
        std::string text;
        size_t max;
        bool within;
    } cases[] = {
        {"[]", 1, true},
        {"[[]]", 1, false},
        {"{\"a\":[{}]}", 3, true},
        {"{\"a\":[{}]}", 2, false},
        {"[\"[[[[\",\"\\\"[[[\"]", 1, true},
        {"]][]", 1, true}, // malformed: left to the parser
        {std::string(300, '['), 256, false},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonWithinDepth(c.text, c.max), c.within) << c.text;
}

TEST_F(WebApi, CardsAndWidgetsNestedPastTheBoundAreRefusedAndTheServiceStaysUp)
{
    const int64_t demo = api->demoSubscriptionId();
    const auto tk = api->issueTokens(demo, "dev-a");
    const std::string cards =
        "/api/v4/subscriptions/" + std::to_string(demo) + "/external_configurations/user_generated_content";
    auto put = [&](const std::string& target, const std::string& body) {
        auto h = auth(tk.accessToken);
        h.emplace_back("Content-Type", "application/json");
        return request(*server, http::verb::put, target, body, h);
    };
    Json created = send(http::verb::post, "/api/v4/tallik/subscription/widgets",
                        {{"configuration_template_id", "-5"}, {"name", "Sales line"}}, tk.accessToken)
                       .json();
    ASSERT_EQ(created["retcode"], 0) << created.dump();
    const std::string widget =
        "/api/v4/tallik/subscription/widgets/" + std::to_string(created["widget"]["subscription"]["id"].get<int64_t>());

    // 10,000 levels fit the inline size; 50,000 are parsed aside.
    for (size_t depth : {DevService::kMaxJsonDepth + 1, size_t(10000), size_t(50000)}) {
        EXPECT_EQ(put(cards, cardsBody(depth)).status, 400) << depth;
        EXPECT_EQ(put(widget, cardsBody(depth)).status, 400) << depth;
    }
    Reply stored = get(cards, tk.accessToken);
    EXPECT_EQ(stored.status, 200);
    EXPECT_FALSE(stored.json()["external_configuration"].contains("configuration")) << stored.body.substr(0, 200);

    const Reply atBound = put(cards, cardsBody(DevService::kMaxJsonDepth));
    EXPECT_EQ(atBound.status, 200) << atBound.body.substr(0, 200);
    EXPECT_EQ(put(widget, cardsBody(DevService::kMaxJsonDepth)).status, 200);
    EXPECT_EQ(get(cards, tk.accessToken).status, 200);
}

} // namespace
