#include "FakeFixture.h"
#include "TKD/UiContext.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>* g_order = nullptr;

struct First {
    explicit First(TKD::UiContext& c) : ctx(c) {}
    ~First() { g_order->push_back("first"); }
    TKD::UiContext& ctx;
    int value = 0;
};

// Makes First while it is made, and reaches it again while it ends.
struct Second {
    explicit Second(TKD::UiContext& c) : ctx(c) { ctx.single<First>().value = 7; }
    ~Second() { g_order->push_back(ctx.findSingle<First>() ? "second, first alive" : "second, first gone"); }
    TKD::UiContext& ctx;
};

} // namespace

using ContextSingle = FakeFixture;

TEST_F(ContextSingle, OnePerContextAndEndedNewestFirst)
{
    std::vector<std::string> order;
    g_order = &order;
    {
        TKD::UiContext a(1);
        TKD::UiContext b(2);
        EXPECT_EQ(a.findSingle<First>(), nullptr);
        a.single<Second>();
        EXPECT_EQ(a.single<First>().value, 7);
        EXPECT_EQ(&a.single<First>(), a.findSingle<First>());
        EXPECT_EQ(&a.single<First>().ctx, &a);
        EXPECT_EQ(b.findSingle<First>(), nullptr);
        EXPECT_EQ(b.single<First>().value, 0);
    }
    // b ends first (declared last); in a, Second was made after First.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second, first alive", "first"}));
    g_order = nullptr;
}
