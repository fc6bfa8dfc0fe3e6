// The service-events area: the synchronisation answer and live pushes.
#include "ClientCoreSupport.h"

namespace ClientCoreTest {
namespace {

TEST_F(ClientCore, EventsAfterTheSyncTimeThenAnOkWithTheNewSyncTime)
{
    auto a = session("alice");
    const std::string removed = Body().chat(22, 1, 2).u64(13, 5).b;
    const uint64_t t0 = svc.chat->events().queue(alice, 104, removed);
    const uint64_t t1 = svc.chat->events().queue(alice, 107, "");
    svc.chat->events().queue(bob, 106, Body().u64(13, 9).b);
    ASSERT_LT(t0, t1);

    a->write(packet(44, 0, 8, eventFixed(1, t0)));
    EXPECT_EQ(a->next(), packet(44, 0x1, 8, eventFixed(107, t1)));
    auto ok = a->next();
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->substr(0, 20), packet(1, 0x3, 8, Body().u64(11, 0).b).substr(0, 20));
    EXPECT_GE(get64(*ok, 20), t1) << "the new sync time";

    a->write(packet(44, 0, 9, eventFixed(1, 0)));
    EXPECT_EQ(a->next(), packet(44, 0x1, 9, eventFixed(104, t0) + removed));
    EXPECT_EQ(a->next(), packet(44, 0x1, 9, eventFixed(107, t1)));
    EXPECT_EQ(typeOf(a->next().value_or("")), 1u);

    a->write(packet(44, 0, 10, eventFixed(2, 0)));
    EXPECT_EQ(a->next(), packet(2, 0x3, 10, Body().u32(1, 501).str(2, "Unknown event command").b));
}

TEST_F(ClientCore, PushedEventsAreKeptAndSentAtOnce)
{
    auto a = session("alice");
    const std::string alert = Body().u64(65, bob).u32(121, 2).u64(11, 77).b;
    const uint64_t t = svc.chat->events().push(alice, 105, alert);
    EXPECT_EQ(a->next(), packet(44, 0, 0, eventFixed(105, t) + alert));
    a->write(packet(44, 0, 2, eventFixed(1, t - 1)));
    EXPECT_EQ(a->next(), packet(44, 0x1, 2, eventFixed(105, t) + alert));

    EXPECT_THROW(svc.chat->events().queue(alice, 104, le32(22 | 6u << 24) + "cut"), std::invalid_argument);
}

} // namespace
} // namespace ClientCoreTest
