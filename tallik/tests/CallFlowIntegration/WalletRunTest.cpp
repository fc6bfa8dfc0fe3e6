// The wallet of the real program under Xvfb against devservice, whose wallet of the demo account
// holds a card and no money: Profile → Wallet → $10.00 → Pay now charges the card through the
// service, and the page shows the new balance.
#include "SignInIntegration/AppRun.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/ServiceApi.h"

#include <gtest/gtest.h>

#include <string>

using SignInRun::AppRun;

TEST(WalletRun, ATopUpWithTheStoredCardRaisesTheBalanceTheServiceKeeps)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    // The account's chat user takes the account's id.
    const auto account = static_cast<uint64_t>(run.webApi->demoSubscriptionId());
    DevService::Chat::Wallet wallet;
    wallet.hasCard = true;
    wallet.cardType = "visa";
    wallet.cardName = "Visa";
    wallet.cardText163 = "4242";
    wallet.cardText164 = "12/30";
    run.chat->serviceApi().putWallet(account, wallet);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.profile"));
    ASSERT_TRUE(run.waitForText("profile.wallet.balance", "$0.00")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.wallet"));
    ASSERT_TRUE(run.waitFor("wallet.cardTile")) << DesktopTest::readFile(run.probeFile()) << run.log();
    run.grab("e2e-wallet-01-page");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("wallet.topUp.10"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("wallet.payNow"));
    ASSERT_TRUE(run.waitUntil([&] { return run.chat->serviceApi().wallet(account).balance == 10 * 100 * 1000; }))
        << run.chat->serviceApi().wallet(account).balance << "\n"
        << run.log();
    EXPECT_TRUE(run.waitForText("wallet.balance", "10.00")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitGone("wallet.payNow")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-wallet-02-topped-up");
    run.stop();
}
