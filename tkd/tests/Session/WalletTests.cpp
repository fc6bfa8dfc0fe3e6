/*
 * Drives the wallet model with a loader that the test completes by hand and a manually advanced
 * scheduler, so a test decides when a load ends and how much time has passed. The fixture installs
 * the loader; a wallet change makes the wallet call it, which queues the load's two callbacks, and
 * succeed() or fail() then ends the oldest one. Outcomes are read from the number of started
 * loads, the listener notices and the logged texts.
 */
#include "SessionFixture.h"
#include "TKD/TkdWallet.h"

#include <deque>

using TKD::TkdWallet;
using TKD::TkdWalletValues;

namespace {

// Wallet-load requests that the test completes by hand.
struct Loads {
    struct Pending {
        TkdWallet::Done done;
        TkdWallet::Failed failed;
    };
    std::deque<Pending> pending;
    int started = 0;
    TkdWallet::Loader loader()
    {
        return [this](TKD::UiContext&, TkdWallet::Done d, TkdWallet::Failed f) {
            ++started;
            pending.push_back({std::move(d), std::move(f)});
        };
    }
    void succeed(const TkdWalletValues& v)
    {
        // The entry leaves the queue before its callback runs, so a callback that starts another
        // load can push a new one freely. A load must be pending, as front() of an empty deque is
        // undefined.
        Pending p = std::move(pending.front());
        pending.pop_front();
        p.done(v);
    }
    void fail()
    {
        Pending p = std::move(pending.front());
        pending.pop_front();
        p.failed(1, 500, "down");
    }
};

} // namespace

class Wallet : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        wallet().setLoader(loads.loader());
    }
    TkdWallet& wallet() { return TkdWallet::instance(*ctx); }
    Loads loads;
};

TEST(WalletMoney, TextsOfAmounts)
{
    // These amounts have 100'000 units to the dollar and extra digits are cut, not rounded:
    // 123'456'789 is 1234.56789 and shows as 1234.56.
    EXPECT_EQ(TkdWallet::zazMoney2str(123'456'789), "1234.56");
    EXPECT_EQ(TkdWallet::zazMoney2str(5'000), "0.05");
    EXPECT_EQ(TkdWallet::zazMoney2str(0), "0.00");
    EXPECT_EQ(TkdWallet::zazMoney2str(110'000), "1.10");
    EXPECT_EQ(TkdWallet::money2str(25, 0), "25.00");
    EXPECT_EQ(TkdWallet::money2str(3, 7), "3.07");
}

TEST_F(Wallet, BalanceAndLimitTextsAndNegativeBalanceShowsZero)
{
    wallet().onWalletChangeEvent();
    loads.succeed({-500'000, 2'500, 0, {}});
    EXPECT_EQ(wallet().balance(), -500'000);
    EXPECT_EQ(wallet().balanceAsString(), "0.00");
    // The limit is in cents, unlike the balance: 2'500 shows as 25.00.
    EXPECT_EQ(wallet().autoTopUpLimitStr(), "25.00");
}

TEST_F(Wallet, TwoChangesDuringALoadCauseExactlyOneMoreLoadFourSecondsLater)
{
    int told = 0;
    auto l = wallet().createListener([&] { ++told; });
    wallet().onWalletChangeEvent();
    EXPECT_EQ(loads.started, 1);
    wallet().onWalletChangeEvent();
    wallet().onWalletChangeEvent();
    EXPECT_EQ(loads.started, 1);
    scheduler->advance(1000);
    loads.succeed({100'000, 0, 0, {}});
    EXPECT_EQ(told, 1);
    // The four seconds run from the end of the first load at 1000 ms, not from the change events:
    // nothing starts up to 4999 ms, and the second load starts at 5000 ms.
    scheduler->advance(3999);
    EXPECT_EQ(loads.started, 1);
    scheduler->advance(1);
    EXPECT_EQ(loads.started, 2);
    loads.succeed({100'000, 0, 0, {}}); // nothing differs
    EXPECT_EQ(told, 1);
    EXPECT_EQ(fake().logTexts("event").back(), "Wallet info unchanged");
    scheduler->advance(60'000);
    EXPECT_EQ(loads.started, 2);
}

TEST_F(Wallet, FailedLoadRetriesEveryThirtySecondsUntilItSucceeds)
{
    wallet().onWalletChangeEvent();
    loads.fail();
    EXPECT_EQ(fake().logTexts("error").back(), "Fail load wallet 1 : 500 : down. Retry in 30 seconds ...");
    EXPECT_TRUE(wallet().isLoading());
    wallet().onWalletChangeEvent(); // coalesced: a load is still under way
    scheduler->advance(29'999);
    EXPECT_EQ(loads.started, 1);
    scheduler->advance(1);
    EXPECT_EQ(loads.started, 2);
    loads.succeed({1, 0, 0, {}});
    EXPECT_TRUE(wallet().isLoaded());
    EXPECT_FALSE(wallet().isLoading());
}

TEST_F(Wallet, ListenerAddedAfterTwentyOneMinutesForcesALoad)
{
    wallet().onWalletChangeEvent();
    loads.succeed({1, 0, 0, {}});
    scheduler->advance(19 * 60'000);
    auto fresh = wallet().createListener([] {});
    EXPECT_EQ(loads.started, 1);
    scheduler->advance(2 * 60'000);
    auto stale = wallet().createListener([] {});
    EXPECT_EQ(loads.started, 2);
}

TEST_F(Wallet, RequestResultsUpdateTheWallet)
{
    int told = 0;
    auto l = wallet().createListener([&] { ++told; });
    wallet().onWalletChangeEvent();
    loads.succeed({0, 0, 500, {"visa", "Ann", "4242"}});
    EXPECT_TRUE(wallet().isAutoTopUpEnabled());
    wallet().onTopUpRequestCompleted(250);
    // The top-up comes in cents and is added in balance units, 1000 to the cent: 250 becomes
    // 250'000.
    EXPECT_EQ(wallet().balance(), 250'000);
    wallet().onSetAutoTopupRequestCompleted(500); // same amount: no notice
    const int before = told;
    wallet().onCreaditCardDelRequestCompleted();
    wallet().onCreaditCardDelRequestCompleted(); // no card left: no notice
    EXPECT_EQ(told, before + 1);
    EXPECT_FALSE(wallet().isAutoTopUpEnabled());
}
