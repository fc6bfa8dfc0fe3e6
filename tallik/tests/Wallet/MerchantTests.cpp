// The merchant account over the scripted transport: the badge texts, the tile's two ways, the
// setup that opens the onboarding page and polls until the account accepts charges, the poll
// stopped when the page goes, and the bank deleted at once.
#include "Profile/ProfileFixture.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Wallet/ConnectBankDialog.h"
#include "Tallik/Wallet/ProfileMerchant.h"
#include "Tallik/Wallet/WalletManager.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/Spinner.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using Tallik::Wallet::ProfileMerchant;
using Tallik::Wallet::StripeConnection;
using Tallik::Wallet::WalletManager;
using Tallik::Widgets::TallikWarningDialog;

namespace {

// Runs the merchant page against two clocks the test moves by hand: "now" is the core's app time,
// by which the cached status ages, and clock() is the scheduler that fires the poll. Requests sent
// by the page wait in the fixture until a test answers them, so a state such as "asked but not
// answered" can be held and checked.
class MerchantTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
        // The handler reads the member at the time of the call, so a test ages the cached status
        // just by adding to "now". The value counts in milliseconds: adding 31000 passes the 30 s
        // limit.
        TKD_FAKE_ON(tkd_appTime, [this] { return now; });
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &m_persona; });
        // This uid is what the status request carries, hence the "subscription_id=5" the first
        // setup test looks for.
        TKD_FAKE_ON(tkd_zaz_per_uid, [](void*) -> uint64_t { return 5; });
        // The client handle has to be in place before the ready state is announced, since the
        // announcement refers to the client this state belongs to.
        TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&m_client});
        TKD::Zaz::ZazClient::__onStateChanged(ctx(), 0, TKD::Zaz::ZazClient::kStateReady);
    }
    template <class T>
    T* top()
    {
        // The cast gives null when the shown page is of another class, so a test can ask which
        // page is on top. The pointer owns nothing and holds only while the page is kept alive
        // elsewhere.
        return dynamic_cast<T*>(area->currentPage().get());
    }

    uint64_t now = 1000;
    // The values are never read: the addresses of these members serve as distinct, non-null
    // handles for the fake core.
    int m_client = 0, m_persona = 0;
};

} // namespace

// A plain TEST without the fixture is enough, as badgeText is called without a page or a context.
// Two statuses share "NEED INFO", and a status without a badge gives an empty text rather than a
// null.
TEST(MerchantBadgeTest, Texts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"charges_enabled", "ACTIVE"}, {"details_submitted", "PROCESSING"},
        {"onboarding", "NEED INFO"},   {"requirements_errors", "NEED INFO"},
        {"not_connected", ""},         {"restricted", ""}};
    for (auto [status, text] : cases) {
        TKL::Stripe::TSRStripeBankStatus s;
        s.status = status;
        EXPECT_EQ(ProfileMerchant::badgeText(s).toStdString(), text) << status;
    }
}

TEST_F(MerchantTests, TheSetupPollsUntilTheAccountAcceptsCharges)
{
    auto page = std::make_shared<ProfileMerchant>(ctx());
    openAbove(page);
    ASSERT_TRUE(find<Tallik::Widgets::Spinner>("merchant.loading"));
    ASSERT_TRUE(sentTo("stripe/connect/account_status?subscription_id=5"));
    // The lookup goes by a part of the request's address, so the short "account_status" finds the
    // same request as the longer text above.
    sentTo("account_status")->answer(200, R"({"retcode":0,"status":"not_connected","active":false})");
    settle();
    ASSERT_TRUE(find("merchant.bank"));
    EXPECT_FALSE(find("merchant.badge"));
    page->openTile();
    settle();
    auto* connect = top<StripeConnection>();
    ASSERT_TRUE(connect);
    // Delivers what is still posted, such as layout requests, so that the picture shows the page
    // in its final geometry.
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "merchant-connect");
    connect->proceed();
    ASSERT_TRUE(sentTo("stripe/connect/account_link"));
    sentTo("account_link")->answer(200, R"({"retcode":0,"url":"https://connect.test/setup?token=t1"})");
    settle();
    // The connect page has left the stack once the link is answered, and the very page the test
    // opened is on top again, not a new one.
    EXPECT_EQ(top<ProfileMerchant>(), page.get());
    EXPECT_TRUE(WalletManager::shared(ctx()).polling());
    ASSERT_TRUE(TKDFake::Core::instance().last("tkd_openUrl"));

    // The cache asks again once its entry is older than 30 s; the poll reads it every 3 s.
    const size_t before = sentCount("account_status");
    // Both clocks must move. Without this step the poll's tick would find an entry younger than 30
    // s and send nothing; without the next one no tick would come. Here the entry becomes 31 s
    // old, so one tick makes exactly one more request.
    now += 31000;
    clock().advance(WalletManager::kStatusUpdateTimeoutMs);
    settle();
    ASSERT_EQ(sentCount("account_status"), before + 1);
    sentTo("account_status")->answer(200, R"({"retcode":0,"status":"charges_enabled","active":true})");
    settle();
    // "charges_enabled" is the status that ends the poll. The earlier "not_connected" answer came
    // before the poll had started.
    EXPECT_FALSE(WalletManager::shared(ctx()).polling());
    ASSERT_TRUE(find<QLabel>("merchant.badge"));
    EXPECT_EQ(find<QLabel>("merchant.badge")->text(), "ACTIVE");
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "merchant");

    // "Delete" sends at once; a refusal warns and keeps the status, a success re-reads the cache.
    const size_t statusBefore = sentCount("account_status");
    page->deleteBank();
    auto* del = sentTo("stripe/connect/account");
    ASSERT_TRUE(del);
    // The address part looked up above is also the beginning of the account_status and
    // account_link addresses, so the method is what proves that the deletion was found.
    EXPECT_EQ(del->request.method, "DELETE");
    del->answer(500, R"({"retcode":1})");
    settle();
    ASSERT_TRUE(TallikWarningDialog::last(ctx()));
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Deletion failed");
    EXPECT_EQ(find<QLabel>("merchant.badge")->text(), "ACTIVE");
    page->deleteBank();
    sentTo("stripe/connect/account")->answer(200, R"({"retcode":0})");
    settle();
    // "now" has not moved since the last status answer, so the cached entry is still fresh: the
    // success causes no further status request and the badge keeps the text of that entry.
    EXPECT_EQ(sentCount("account_status"), statusBefore);
    EXPECT_EQ(find<QLabel>("merchant.badge")->text(), "ACTIVE");
}

// A poll tick that still finds no status leaves the loading indicator turning; a status replaces it.
TEST_F(MerchantTests, TheLoadingIndicatorOutlastsTicksWithoutAStatus)
{
    auto page = std::make_shared<ProfileMerchant>(ctx());
    openAbove(page);
    // The guarded pointer turns null when the spinner is deleted. That tells "the same spinner is
    // still there" from "another one with the same name was built", which a lookup by name alone
    // could not.
    QPointer<Tallik::Widgets::Spinner> loading = find<Tallik::Widgets::Spinner>("merchant.loading");
    ASSERT_TRUE(loading);
    for (int i = 0; i < 3; ++i) {
        // Stands in for a poll tick. The page's own first request is still unanswered, so there is
        // no status to show in any of the three rounds.
        WalletManager::shared(ctx()).fetchStripeStatus();
        settle();
    }
    EXPECT_TRUE(loading);
    EXPECT_EQ(find<Tallik::Widgets::Spinner>("merchant.loading"), loading.data());
    grab(window.get(), "merchant-loading");
    sentTo("account_status")->answer(200, R"({"retcode":0,"status":"not_connected","active":false})");
    settle();
    EXPECT_FALSE(loading);
    EXPECT_TRUE(find("merchant.bank"));
}

// A new status while the tile shows rewrites its badge and its line in place: a press on the tile
// outlasts it, and the tap goes by the status as it is now (the dashboard of a connected account).
TEST_F(MerchantTests, ANewStatusKeepsTheTileAndAPressOnIt)
{
    auto page = std::make_shared<ProfileMerchant>(ctx());
    openAbove(page);
    sentTo("account_status")->answer(200, R"({"retcode":0,"status":"not_connected","active":false})");
    settle();
    const QPointer<QWidget> tile = find("merchant.bank");
    ASSERT_TRUE(tile);
    // The tile's line under "Bank".
    auto hint = [this] {
        QWidget* shown = find("merchant.bank");
        for (QLabel* l : shown ? shown->findChildren<QLabel*>() : QList<QLabel*>())
            if (l->text().startsWith("Click here")) return l->text().toStdString();
        return std::string();
    };
    EXPECT_FALSE(find("merchant.badge"));
    EXPECT_EQ(hint(), "Click here to connect");
    // The button stays down through all the status changes below. Were the tile rebuilt, the
    // release at the end would have no widget to go to.
    QTest::mousePress(tile, Qt::LeftButton, {}, tile->rect().center());

    const std::pair<const char*, const char*> steps[] = {
        {"onboarding", "NEED INFO"}, {"details_submitted", "PROCESSING"}, {"restricted", ""}};
    for (auto [status, badge] : steps) {
        // Ages the entry past 30 s before each fetch; a fresh entry would be served from the cache
        // and the count below would not rise.
        now += 31000;
        const size_t before = sentCount("account_status");
        WalletManager::shared(ctx()).fetchStripeStatus();
        ASSERT_EQ(sentCount("account_status"), before + 1) << status;
        sentTo("account_status")
            ->answer(200, std::string(R"({"retcode":0,"active":false,"status":")") + status + "\"}");
        settle();
        ASSERT_TRUE(tile) << "the status " << status << " made the tile anew";
        EXPECT_EQ(find("merchant.bank"), tile.data());
        QLabel* shown = find<QLabel>("merchant.badge");
        // A missing label counts as an empty text, which is what "restricted" expects. The line
        // under "Bank" still offers the dashboard there, so whether an account is connected cannot
        // be told from the badge.
        EXPECT_EQ(shown ? shown->text().toStdString() : std::string(), badge) << status;
        EXPECT_EQ(hint(), "Click here to go to Stripe Dashboard") << status;
        if (std::string(status) == "details_submitted") {
            for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
            grab(window.get(), "merchant-status-in-place");
        }
    }
    QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->rect().center());
    settle();
    EXPECT_EQ(top<ProfileMerchant>(), page.get()) << "a connected account opens no connect page";
    EXPECT_TRUE(sentTo("stripe/connect/account_link")) << "the held tap opens the dashboard";
}

TEST_F(MerchantTests, LeavingThePageStopsThePoll)
{
    auto page = std::make_shared<ProfileMerchant>(ctx());
    openAbove(page);
    sentTo("account_status")->answer(200, R"({"retcode":0,"status":"onboarding","active":false})");
    settle();
    EXPECT_EQ(find<QLabel>("merchant.badge")->text(), "NEED INFO");
    // Starts the signup without the connect page. The poll is checked once the link has been
    // answered, as in the setup test.
    WalletManager::shared(ctx()).completeStripeSignup(nullptr);
    sentTo("account_link")->answer(200, R"({"retcode":0,"url":"https://connect.test/setup"})");
    settle();
    EXPECT_TRUE(WalletManager::shared(ctx()).polling());
    area->popPage();
    settle();
    // The test holds a reference of its own, so taking the page off the area does not yet end its
    // life. Only after this reset can the page's destruction have its effect on the poll.
    page.reset();
    settle();
    EXPECT_FALSE(WalletManager::shared(ctx()).polling());
}

// The connect-bank dialog: Continue leads from "Withdraw money" to "Connect your bank", whose
// Continue opens the dashboard page and closes; the close button ends either view; the caller's
// action runs once whichever way the dialog goes.
TEST_F(MerchantTests, TheConnectBankDialogLeadsToTheDashboardAndTellsItsCallerOnce)
{
    using Tallik::Wallet::ConnectBankDialog;
    using Tallik::Wallet::ConnectBankDialogView;
    int disposed = 0;
    // The dialog goes away by itself when it is closed, so the test keeps a guarded pointer. The
    // callback counts its calls, which shows a second call as well as a missing one.
    QPointer<ConnectBankDialog> shown = ConnectBankDialog::show(ctx(), [&] { ++disposed; });
    settle();
    ASSERT_EQ(dialog(), shown.data());
    EXPECT_EQ(shown->view(), ConnectBankDialogView::withdrawMoneyView);
    ASSERT_TRUE(find("ConnectBankDialogView.withdrawMoneyView"));
    EXPECT_TRUE(find("connectBank.page3"));
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "connect-bank-withdraw");

    QTest::mouseClick(shown->continueButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shown->view(), ConnectBankDialogView::connectYourBankView);
    EXPECT_TRUE(find("ConnectBankDialogView.connectYourBankView"));
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "connect-bank-connect");

    shown->proceed();
    settle();
    EXPECT_EQ(dialog(), nullptr);
    // The caller is told when the dialog closes, before the link request has been answered. The
    // answer below still opens the page, so the request must not depend on the dialog.
    EXPECT_EQ(disposed, 1);
    ASSERT_TRUE(sentTo("stripe/connect/account_link"));
    sentTo("account_link")->answer(200, R"({"retcode":0,"url":"https://connect.test/dashboard"})");
    settle();
    ASSERT_TRUE(TKDFake::Core::instance().last("tkd_openUrl"));

    for (ConnectBankDialogView view : {ConnectBankDialogView::withdrawMoneyView, ConnectBankDialogView::connectYourBankView}) {
        // The callback refers to this counter. Resetting it is possible here because the dialog
        // before has already closed and made its one call.
        disposed = 0;
        shown = ConnectBankDialog::show(ctx(), [&] { ++disposed; });
        settle();
        // Puts the dialog straight into the view under test, so the close button is tried in both
        // views without going through Continue.
        shown->_goToView(view);
        settle();
        QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(dialog(), nullptr) << Tallik::Wallet::toString(view).toStdString();
        EXPECT_EQ(disposed, 1) << Tallik::Wallet::toString(view).toStdString();
    }
}
