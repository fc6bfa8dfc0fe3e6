// The cell phone change after a verified code: this account's own number only rewrites the
// stored sign-in and closes; another account's asks for a new number and starts over; a new
// number is bound by the number update, whose sign-in is stored only after it succeeded. The
// running session takes the new tokens of either branch.
#include "Profile/ProfileFixture.h"
#include "TKD/Rest/TkdRESTRequest.h"
#include "TKD/TkdAppConfig.h"
#include "TKD/TkdUserSession.h"
#include "Tallik/Account/ChangeCellPhonePage.h"
#include "Tallik/Pnv/PNVWidget.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QPointer>

#include <string>

using Tallik::Account::ChangeCellPhonePage;
using Tallik::Widgets::TallikWarningDialog;

namespace {

// Feeds onVerified with a sign-in or a sign-up token, as if a code had just been verified, and
// judges the page by the native calls the fakes record. A login for subscription 42 matches the
// stored one and takes the short way; a login for 7 does not and brings up a dialog. The token way
// stays pending until a test completes or fails the request itself, under the refId caught when
// the link was set. writes() then tells whether a sign-in was stored, and shown() whether the page
// is still on top.
class ChangeCellPhoneTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // The fixture's ints serve as native handles: only their addresses are used. The fakes
        // have to be in place before init() and the page below, which would otherwise run without
        // these answers.
        TKD_FAKE_ON(tkd_cfg_create, [this](auto...) -> void* { return &m_cfg; });
        TKD_FAKE_ON(tkd_cfg_identity_getSubscriptionId, [this](void*) {
            // The answer points into the member's characters instead of copying them, so the
            // string has to live as long as the fixture.
            return tkd_EString{stored.data(), int32_t(stored.size()), 0};
        });
        TKD_FAKE_ON(tkd_rest_spnu_create, [this](auto...) -> void* { return &m_update; });
        // A later link overwrites the earlier one, so refId names the newest request; -1 means
        // that none was linked yet, which the tests rule out before they answer.
        TKD_FAKE_ON(tkd_rest_setLink, [this](void*, const tkd_rest_Link* link) { refId = int32_t(link->refId); });
        TKD::TkdAppConfig::of(ctx()).init();
        page = std::make_shared<ChangeCellPhonePage>(ctx());
        openAbove(page);
    }
    // One access token write stands for one stored sign-in. The count runs on when a test opens a
    // second page.
    size_t writes() const { return TKDFake::Core::instance().count("tkd_cfg_identity_setAccessToken"); }
    static TKD::Rest::TkdRESTLoginInfo login(uint64_t id)
    {
        TKD::Rest::TkdRESTLoginInfo l;
        l.subscriptionId = id;
        l.accessToken = "access";
        l.refreshToken = "refresh";
        l.expiresIn = 3600;
        return l;
    }
    // Asks about whatever page currently points to, so after a test replaces it the answer is for
    // the new page. The area must hold at least one page for back().
    bool shown() const { return area->pages().back() == page; }

    std::string stored = "42";
    std::shared_ptr<ChangeCellPhonePage> page;
    int32_t refId = -1;
    int m_cfg = 0;
    int m_update = 0;
};

} // namespace

TEST_F(ChangeCellPhoneTests, ThisAccountsNumberRewritesTheSignInAndClosesWithoutAnUpdate)
{
    grab(window.get(), "account-change-cell-phone");
    page->onVerified(login(42), std::nullopt);
    // Both counts are read before settle(): storing and flushing happen inside onVerified, while
    // the closing is checked only after it.
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_cfg_identity_flush"), 1u);
    settle();
    EXPECT_FALSE(shown());
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_spnu_create"), 0u);
}

TEST_F(ChangeCellPhoneTests, AnAnswerWithoutAChatTokenKeepsTheStoredOne)
{
    // login() sets no wsToken, so this answer has only the access and refresh tokens to store.
    auto withoutChat = login(42);
    page->onVerified(withoutChat, std::nullopt);
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_cfg_identity_setWSToken"), 0u);
    auto withChat = login(42);
    withChat.wsToken = "chat";
    page = std::make_shared<ChangeCellPhonePage>(ctx());
    openAbove(page);
    page->onVerified(withChat, std::nullopt);
    const auto* set = TKDFake::Core::instance().last("tkd_cfg_identity_setWSToken");
    ASSERT_NE(set, nullptr);
    // The recorder keeps arguments as text with strings in quotes, hence the quotes inside the
    // expected value.
    EXPECT_EQ(set->args.back(), "\"chat\"");
}

TEST_F(ChangeCellPhoneTests, AnotherAccountsNumberAsksForANewOne)
{
    page->onVerified(login(7), std::nullopt);
    ASSERT_TRUE(dialog());
    QStringList texts;
    for (auto* l : dialog()->findChildren<QLabel*>()) texts << l->text();
    // contains() on a string list matches a whole label, so the wording has to be exact; the
    // joined texts only help to read a failure.
    EXPECT_TRUE(texts.contains("Enter new number")) << texts.join("|").toStdString();
    EXPECT_EQ(writes(), 0u);
    Tallik::Widgets::OverlayLayer::closeDialog(ctx());
    settle();
    EXPECT_TRUE(shown());
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_spnu_create"), 0u);
}

TEST_F(ChangeCellPhoneTests, ANewNumberIsBoundAndItsSignInStoredOnlyAfterSuccess)
{
    TKD::Rest::TkdRESTSignupToken token;
    token.token = "sig";
    token.timestamp = 99;
    page->onVerified(std::nullopt, token);
    settle();
    ASSERT_EQ(TKDFake::Core::instance().count("tkd_rest_spnu_create"), 1u);
    ASSERT_GE(refId, 0);
    const std::string failure = "refused";
    // The request is failed by its refId. Both strings point into failure, and 7 is the length of
    // "refused".
    TKD::Rest::TkdRESTRequest::__onFailed(ctx(), refId, 4, 6, tkd_EString{failure.data(), 7, 0},
                                          tkd_EString{failure.data(), 7, 0});
    settle();
    ASSERT_TRUE(TallikWarningDialog::last(ctx()));
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Failed to update phone number");
    EXPECT_EQ(writes(), 0u);
    Tallik::Widgets::OverlayLayer::closeDialog(ctx());
    settle();
    EXPECT_TRUE(shown());

    // The same page takes the token again after the failure, which shows that it stays usable.
    // This creates a second request with a refId of its own, so the running count is 2.
    page->onVerified(std::nullopt, token);
    settle();
    ASSERT_EQ(TKDFake::Core::instance().count("tkd_rest_spnu_create"), 2u);
    TKD::Rest::TkdRESTRequest::__onCompleted(ctx(), refId);
    settle();
    EXPECT_EQ(writes(), 1u);
    EXPECT_FALSE(shown());
}

TEST_F(ChangeCellPhoneTests, TheVerificationWidgetMayOutliveThePageThatClosedOnTheBoundNumber)
{
    TKD::Rest::TkdRESTSignupToken token;
    token.token = "sig";
    token.timestamp = 99;
    // Found before the page closes, because afterwards it could no longer be looked up reliably.
    // The QPointer turns null when the widget is deleted.
    QPointer<QWidget> pnv = Tallik::Widgets::childOf<Tallik::Pnv::PNVWidget>(window);
    ASSERT_TRUE(pnv);
    page->onVerified(std::nullopt, token);
    settle();
    ASSERT_GE(refId, 0);
    TKD::Rest::TkdRESTRequest::__onCompleted(ctx(), refId);
    EXPECT_FALSE(shown());
    // The page ends first; the widget, deleted after, leaves the state's listeners as it goes.
    std::weak_ptr<ChangeCellPhonePage> gone = page;
    bool pageEndedFirst = false;
    // destroyed is emitted from the widget's destructor, so reading gone at that moment records
    // which of the two ended first.
    const auto ended = QObject::connect(pnv.data(), &QObject::destroyed, [&] { pageEndedFirst = gone.expired(); });
    // The test's own reference has to go, or it would keep the page alive and gone could never
    // expire.
    page.reset();
    settle();
    QObject::disconnect(ended);
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(pnv);
    EXPECT_TRUE(pageEndedFirst);
}

// The number change spends the old refresh token: the running session must refresh with the new
// one, or the service takes its next refresh for a replay and signs the device out.
TEST_F(ChangeCellPhoneTests, TheRunningSessionTakesTheNewTokensOfEitherBranch)
{
    int nativeSession = 0;
    // Needed before the session starts: the test requires a native handle in impl(), and that
    // handle is the first argument expected below.
    TKD_FAKE_ON(tkd_us_create, [&](auto...) -> void* { return &nativeSession; });
    TKD::TkdUserSession::startDefaultSession(ctx());
    ASSERT_TRUE(TKD::TkdUserSession::current(ctx()));
    ASSERT_TRUE(TKD::TkdUserSession::current(ctx())->impl());
    auto& core = TKDFake::Core::instance();
    page->onVerified(login(42), std::nullopt);
    ASSERT_EQ(core.count("tkd_us_replaceTokens"), 1u);
    // describe() gives the handle in the recorder's text form. The order is session, access token,
    // refresh token, lifetime, with 3600 coming from login().
    const std::vector<std::string> expected{core.describe(TKD::TkdUserSession::current(ctx())->impl()), "\"access\"",
                                            "\"refresh\"", "3600"};
    EXPECT_EQ(core.last("tkd_us_replaceTokens")->args, expected);
    settle();

    page = std::make_shared<ChangeCellPhonePage>(ctx());
    openAbove(page);
    TKD::Rest::TkdRESTSignupToken token;
    token.token = "sig";
    token.timestamp = 99;
    const std::string access = "access2", refresh = "refresh2";
    // Must be set before the request completes, when the new sign-in is read. Its values differ
    // from the first branch's ("refresh2" and 60 against "refresh" and 3600), so leftovers of that
    // branch cannot pass the checks below.
    TKD_FAKE_ON(tkd_rest_spnu_loginInfo, [&](void*) {
        tkd_rest_LoginInfo l{};
        l.subscriptionId = 42;
        l.accessToken = tkd_EString{access.data(), int32_t(access.size()), 0};
        l.refreshToken = tkd_EString{refresh.data(), int32_t(refresh.size()), 0};
        l.expiresIn = 60;
        return l;
    });
    page->onVerified(std::nullopt, token);
    settle();
    ASSERT_GE(refId, 0);
    EXPECT_EQ(core.count("tkd_us_replaceTokens"), 1u) << "nothing before the update answered";
    TKD::Rest::TkdRESTRequest::__onCompleted(ctx(), refId);
    settle();
    ASSERT_EQ(core.count("tkd_us_replaceTokens"), 2u);
    EXPECT_EQ(core.last("tkd_us_replaceTokens")->args.at(2), "\"refresh2\"");
    EXPECT_EQ(core.last("tkd_us_replaceTokens")->args.at(3), "60");
}
