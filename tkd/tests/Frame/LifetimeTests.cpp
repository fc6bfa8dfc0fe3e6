#include "TKD/Lifetime.h"
#include "TKD/ManualScheduler.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// An owner that schedules a callback guarded by its lifetime, as the UI's objects do.
struct Owner {
    explicit Owner(TKD::Scheduler& s, int& runs) : scheduler(s), runs(runs) {}
    void schedule()
    {
        TKD::Lifetime::Token alive = lifetime.token();
        scheduler.after(10, [this, alive] {
            if (!alive.expired()) ++runs;
        });
    }
    TKD::Scheduler& scheduler;
    int& runs;
    TKD::Lifetime lifetime;
};

} // namespace

TEST(Lifetime, ACallbackAfterTheOwnersDestructionIsNotRun)
{
    TKD::ManualScheduler scheduler;
    int runs = 0;
    std::optional<Owner> kept(std::in_place, scheduler, runs);
    std::optional<Owner> gone(std::in_place, scheduler, runs);
    kept->schedule();
    gone->schedule();
    gone.reset();
    scheduler.advance(10);
    EXPECT_EQ(runs, 1) << "only the living owner's callback ran";
}

TEST(Lifetime, EndExpiresTheTokensBeforeTheOwnerGoes)
{
    TKD::Lifetime lifetime;
    TKD::Lifetime::Token token = lifetime.token();
    EXPECT_TRUE(lifetime.alive());
    EXPECT_FALSE(token.expired());
    lifetime.end();
    EXPECT_FALSE(lifetime.alive());
    EXPECT_TRUE(token.expired());
    EXPECT_TRUE(lifetime.token().expired()) << "a token taken after the end is expired too";
}
