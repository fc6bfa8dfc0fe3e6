// The wallet page over the fake core's service requests: a top-up without a card opens the
// checkout page through the opener (https only, logged by scheme and host), the card page the
// same way, the card is deleted only after the confirmation, and an answer after the page went
// only logs. The opener's rule as a table.
#include "Profile/ProfileFixture.h"
#include "TKD/TkdWallet.h"
#include "Tallik/Wallet/ProfileWallet.h"
#include "Tallik/Wallet/ServicePageOpener.h"
#include "Tallik/Widgets/TallikConfirmDialog.h"

#include <QLabel>

#include <deque>
#include <map>

using Tallik::Wallet::ProfileWallet;
using Tallik::Wallet::ServicePageOpener;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

class WalletTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        auto make = [this](auto...) -> void* { return &handles.emplace_back(0); };
        TKD_FAKE_ON(tkd_zaz_api_wtu_create, make);
        TKD_FAKE_ON(tkd_zaz_api_cca_create, make);
        TKD_FAKE_ON(tkd_zaz_api_ccd_create, make);
        TKD_FAKE_ON(tkd_zaz_api_setLink, [this](void* h, const tkd_zaz_api_Link* link) { links[h] = *link; });
        TKD_FAKE_ON(tkd_zaz_api_getRefId, [this](void* h) { return int32_t(links[h].index); });
        TKD_FAKE_ON(tkd_zaz_api_wtu_url, [this](void*) { return view(pageUrl); });
        TKD_FAKE_ON(tkd_zaz_api_cca_url, [this](void*) { return view(pageUrl); });
        ctx().setHostSetting([this](const std::string& name) -> std::optional<std::string> {
            if (name == ServicePageOpener::kAllowHttpSetting && allowHttp) return "1";
            return std::nullopt;
        });
        TKD::TkdWallet::instance(ctx()).setLoader([](TKD::UiContext&, TKD::TkdWallet::Done, auto) {});
    }
    tkd_EString view(const std::string& s) { return tkd_EString{s.data(), int32_t(s.size()), 0}; }
    void complete() { links.at(&handles.back()).onCompleted(int32_t(links.at(&handles.back()).index)); }
    std::vector<std::string> opened() const
    {
        std::vector<std::string> out;
        for (const auto& c : TKDFake::Core::instance().calls())
            if (c.name == "tkd_openUrl") out.push_back(c.args.empty() ? std::string() : c.args[0]);
        return out;
    }

    std::deque<int> handles;
    std::map<void*, tkd_zaz_api_Link> links;
    std::string pageUrl = "https://pay.test/checkout/session?token=one-time-secret";
    bool allowHttp = false;
};

} // namespace

TEST_F(WalletTests, TheOpenerTakesHttpsWithAHostOnlyAndLogsNoToken)
{
    const struct {
        const char* url;
        bool allowHttp, accepted;
    } cases[] = {{"https://pay.test/x?token=1", false, true},
                 {"http://pay.test/x", false, false},
                 {"http://127.0.0.1:9/x", true, true},
                 {"https:///nohost", false, false},
                 {"file:///etc/passwd", true, false},
                 {"javascript:alert(1)", true, false},
                 {"", false, false}};
    for (const auto& c : cases) {
        allowHttp = c.allowHttp;
        EXPECT_EQ(ServicePageOpener::acceptable(ctx(), c.url), c.accepted) << c.url;
    }
    EXPECT_EQ(ServicePageOpener::shown("https://pay.test/checkout?token=abc").toStdString(), "https://pay.test");
}

TEST_F(WalletTests, ATopUpWithoutACardOpensTheCheckoutAndTheCardIsDeletedOnlyAfterAsking)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    ASSERT_TRUE(find<QLabel>("wallet.balance"));
    EXPECT_EQ(find<QLabel>("wallet.balance")->text(), "$0.00");
    EXPECT_TRUE(find("wallet.topUp.20"));
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "wallet");

    page->_startTopUpRequest(20);
    settle();
    ASSERT_TRUE(TKDFake::Core::instance().last("tkd_zaz_api_wtu_create"));
    const auto args = TKDFake::Core::instance().last("tkd_zaz_api_wtu_create")->args;
    ASSERT_GE(args.size(), 4u);
    EXPECT_EQ(args[2], "2000"); // cents
    EXPECT_EQ(args[3], "0");    // not the stored card
    EXPECT_TRUE(page->topUpPending());
    page->_startTopUpRequest(5); // one at a time
    EXPECT_EQ(handles.size(), 1u);
    complete();
    settle();
    EXPECT_FALSE(page->topUpPending());
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_NE(opened()[0].find("one-time-secret"), std::string::npos);
    EXPECT_EQ(allLogs().find("one-time-secret"), std::string::npos) << allLogs();

    // A page that is not https is refused.
    pageUrl = "http://pay.test/card";
    page->_startCCAddRequest();
    complete();
    settle();
    EXPECT_EQ(opened().size(), 1u);

    page->_removeCreditCard();
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    TallikConfirmDialog::answer(ctx(), false);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_api_ccd_create"), 0u);
    page->_removeCreditCard();
    TallikConfirmDialog::answer(ctx(), true);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_api_ccd_create"), 1u);
    complete();
    settle();
    EXPECT_FALSE(page->cardPending());
}

TEST_F(WalletTests, AnAnswerAfterThePageWentOnlyLogs)
{
    auto page = std::make_shared<ProfileWallet>(ctx());
    openAbove(page);
    page->_startTopUpRequest(10);
    area->popPage();
    settle();
    page.reset();
    complete();
    settle();
    EXPECT_TRUE(opened().empty());
    EXPECT_NE(allLogs().find("Topup balance response received, but wallet page was closed"), std::string::npos);
}
