/*
 * Checks how the terms-of-service address is derived from one host setting, and how the bare link,
 * the consent sentence and the direct open calls hand it to the native opener. Each test sets the
 * setting with site() before it builds or opens anything, because the address is worked out from
 * ctx(). The outcome is read back from the fake core, which records the "tkd_openUrl" calls, and
 * from the logs.
 */
#include "LoginFixture.h"
#include "Tallik/Login/CenteredTermOfService.h"
#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Login/TermsOfServiceLink.h"

using namespace Tallik::Login;
using Tallik::Widgets::RunsText;

namespace {

class Terms : public Login::LoginFixture {
protected:
    // A nullopt value stands for a setting that is not there, which differs from one set to "".
    // Names other than kSiteSetting always get nullopt.
    void site(std::optional<std::string> value)
    {
        ctx().setHostSetting([value](const std::string& name) -> std::optional<std::string> {
            if (name == TermsOfServiceLink::kSiteSetting) return value;
            return std::nullopt;
        });
    }
    size_t opens() const { return TKDFake::Core::instance().count("tkd_openUrl"); }
    // Needs at least one recorded open, as last() is dereferenced directly; tests assert opens()
    // first.
    std::string opened() const { return TKDFake::Core::instance().last("tkd_openUrl")->args.at(0); }
};

TEST_F(Terms, ThePageIsHttpsOnTheConfiguredHost)
{
    const std::pair<std::optional<std::string>, QString> cases[] = {
        {"https://site.test", "https://site.test/terms-of-service"},
        {"https://site.test/", "https://site.test/terms-of-service"},
        {"site.test", "https://site.test/terms-of-service"},
        {"http://site.test:8443/about?x=1#top", "https://site.test:8443/terms-of-service"},
        {"https://user:pw@site.test", "https://site.test/terms-of-service"},
        {"", ""},
        {std::nullopt, ""},
        {"https://", ""},
    };
    for (const auto& [value, url] : cases) {
        site(value);
        EXPECT_EQ(TermsOfServiceLink::url(ctx()), url) << value.value_or("<none>");
    }
}

TEST_F(Terms, TheBareLinkOpensThePageThroughTheNativeOpener)
{
    site("https://site.test");
    std::unique_ptr<QWidget> link(TermsOfServiceLink::build(ctx(), root()));
    link->show();
    EXPECT_EQ(static_cast<RunsText*>(link.get())->text(), "Terms of Service");
    clickOn(link.get());
    ASSERT_EQ(opens(), 1u);
    EXPECT_NE(opened().find("https://site.test/terms-of-service"), std::string::npos);
}

TEST_F(Terms, TheConsentSentenceOpensThePageOnlyFromItsLinkAndLogsTheAddress)
{
    site("site.test");
    auto* line = static_cast<RunsText*>(CenteredTermOfService::build(ctx(), root()));
    // The 40 spare pixels put about 20 on either side of a centred sentence, so the click at x =
    // 22 lands on its first word.
    line->resize(line->sizeHint() + QSize(40, 10));
    line->show();
    EXPECT_EQ(line->text(), "By continuing, you agree to the Terms of Service");
    clickOn(line, QPoint(22, line->height() / 2));
    EXPECT_EQ(opens(), 0u) << "the leading words are no link";
    const auto rects = line->clickableRects();
    ASSERT_EQ(rects.size(), 1u);
    clickOn(line, rects[0].center().toPoint());
    ASSERT_EQ(opens(), 1u);
    // The log names the site without the page's path, and with the https that the setting
    // "site.test" lacks.
    EXPECT_NE(allLogs().find("Try open url [https://site.test]"), std::string::npos);
    grab(*line, "login_terms_consent");
}

TEST_F(Terms, WithoutAHostNothingOpens)
{
    site("");
    TermsOfServiceLink::open(ctx());
    TermsOfServiceLink::openLogged(ctx());
    EXPECT_EQ(opens(), 0u);
    EXPECT_FALSE(logs("warning").empty());
}

} // namespace
