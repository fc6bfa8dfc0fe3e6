#include "Utils/SOM.h"

#include "Utils/FunctionSOMHandler.h"
#include "Utils/SOMSelfHandler.h"
#include "Utils/StdSOMHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Utils::SOM;

std::vector<std::string> g_events;

// A handler that records its create and destroy calls under a label.
class Recorder : public SOM::Handler {
public:
    Recorder(std::string label, uint32_t cp, uint32_t dp) : SOM::Handler(cp, dp), m_label(std::move(label)) {}
    ~Recorder() override { g_events.push_back("delete " + m_label); }
    void create() override { g_events.push_back("create " + m_label); }
    void destroy() override { g_events.push_back("destroy " + m_label); }

private:
    std::string m_label;
};

class SOMTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
};

TEST_F(SOMTest, EqualPrioritiesKeepRegistrationOrder)
{
    SOM som;
    som.addHandler(new Recorder("25a", 25, 25));
    som.addHandler(new Recorder("5", 5, 5));
    som.addHandler(new Recorder("25b", 25, 25));
    som.createAll();
    EXPECT_EQ(som.pendingCount(), 0u);
    EXPECT_EQ(som.createdCount(), 3u);
    som.destroyAll();
    EXPECT_EQ(som.createdCount(), 0u);
    EXPECT_EQ(g_events, (std::vector<std::string>{"create 5", "create 25a", "create 25b", "destroy 25a", "delete 25a",
                                                  "destroy 25b", "delete 25b", "destroy 5", "delete 5"}));
}

TEST_F(SOMTest, SecondPassCreatesOnlyNewHandlersAndFitsThemIntoTheDestructionOrder)
{
    SOM som;
    som.addHandler(new Recorder("10", 10, 10));
    som.addHandler(new Recorder("99", 99, 99));
    som.createAll();
    som.addHandler(new Recorder("50", 50, 50));
    som.addHandler(new Recorder("10late", 10, 10));
    som.createAll();
    som.createAll(); // nothing pending: nothing happens
    som.destroyAll();
    EXPECT_EQ(g_events, (std::vector<std::string>{"create 10", "create 99", "create 10late", "create 50", "destroy 99",
                                                  "delete 99", "destroy 50", "delete 50", "destroy 10", "delete 10",
                                                  "destroy 10late", "delete 10late"}));
}

TEST_F(SOMTest, DestroyPriorityDecidesDestructionOrder)
{
    SOM som;
    som.addHandler(new Recorder("a", 1, 5));
    som.addHandler(new Recorder("b", 2, 50));
    som.addHandler(new Recorder("c", 3, 0xFFFFFFF0u)); // compared unsigned
    som.createAll();
    g_events.clear();
    som.destroyAll();
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"destroy c", "delete c", "destroy b", "delete b", "destroy a", "delete a"}));
}

struct Widget {
    virtual ~Widget() { ++deleted; }
    static inline int deleted = 0;
};
Widget* g_widget = reinterpret_cast<Widget*>(0x1); // the handler nulls it
struct Gadget {
    int value = 7;
};
Gadget* g_gadget = nullptr;

TEST_F(SOMTest, StdHandlersFillAndClearTheGlobalPointers)
{
    SOM som;
    som.addHandler(new Utils::StdSOMHandler<Widget>(20, 20, &g_widget));
    EXPECT_EQ(g_widget, nullptr);
    som.addHandler(new Utils::StdSOMHandler<Gadget>(75, 75, &g_gadget));
    som.createAll();
    ASSERT_NE(g_widget, nullptr);
    ASSERT_NE(g_gadget, nullptr);
    EXPECT_EQ(g_gadget->value, 7);
    const int before = Widget::deleted;
    som.destroyAll();
    EXPECT_EQ(g_widget, nullptr);
    EXPECT_EQ(g_gadget, nullptr);
    EXPECT_EQ(Widget::deleted, before + 1);
}

TEST_F(SOMTest, FunctionHandlersAndEmptyFunctions)
{
    SOM som;
    int created = 0, destroyed = 0;
    som.addHandler(new Utils::FunctionSOMHandler(
        10, 10, [&] { ++created; }, [&] { ++destroyed; }));
    som.addHandler(new Utils::FunctionSOMHandler(10, 10, {}, {}));
    som.createAll();
    EXPECT_EQ(created, 1);
    som.destroyAll();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SOMTest, ThrowingCreateReachesTheCallerAndLeavesTheRestPending)
{
    SOM som;
    som.addHandler(new Recorder("1", 1, 1));
    som.addHandler(new Utils::FunctionSOMHandler(2, 2, [] { throw std::runtime_error("boom"); }));
    som.addHandler(new Recorder("3", 3, 3));
    EXPECT_THROW(som.createAll(), std::runtime_error);
    EXPECT_EQ(som.createdCount(), 1u);
    EXPECT_EQ(som.pendingCount(), 2u);
    som.destroyAll();
    EXPECT_EQ(g_events, (std::vector<std::string>{"create 1", "destroy 1", "delete 1"}));
}

TEST_F(SOMTest, ProcessRegistryStartsWithItsSelfHandler)
{
    SOM& a = SOM::instance();
    EXPECT_EQ(&a, &SOM::instance());
    int calls = 0;
    EXPECT_TRUE(SOM::addFunctionHandler([&] { ++calls; }, 10));
    const size_t pending = a.pendingCount();
    EXPECT_GE(pending, 2u); // the self handler and ours
    a.createAll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.pendingCount(), 0u);
    a.createAll();
    EXPECT_EQ(calls, 1);
    a.destroyAll();
    EXPECT_EQ(&a, &SOM::instance()); // still alive: owned until static destruction
}

} // namespace
