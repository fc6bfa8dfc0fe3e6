#include "FakeFixture.h"
#include "TKD/UiContext.h"
#include "tkapp_host.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

struct Settings {
    std::map<std::string, std::string> values;
    int calls = 0;
};

int32_t answer(void* host, const char* name, char* buffer, int32_t capacity)
{
    auto* s = static_cast<Settings*>(host);
    ++s->calls;
    auto it = s->values.find(name);
    if (it == s->values.end()) return -1;
    std::memcpy(buffer, it->second.data(), std::min(it->second.size(), size_t(capacity)));
    return int32_t(it->second.size());
}

} // namespace

using ContextSetting = FakeFixture;

TEST_F(ContextSetting, AnswersTheHostTablesTextsAndEmptyForOthers)
{
    Settings host;
    host.values = {{"TK_WEB_SITE_URL", "https://site.test"},
                   {"TK_EXTRA_CA_FILE", std::string(1000, 'c')},
                   {"TK_USER_LINK_HOST_PREFIXES", "\xC3\xA9t\xC3\xA9,\xF0\x9F\x98\x80"},
                   {"EMPTY", ""}};
    const tkapp_HostTable table{TKAPP_HOST_VERSION, &host, 1, nullptr, nullptr, nullptr, &answer};
    TKD::UiContext ctx(1);
    EXPECT_EQ(ctx.setting("TK_WEB_SITE_URL"), QString()) << "no host yet";
    ctx.setHostSetting(TKD::UiContext::settingsOf(table));
    EXPECT_EQ(ctx.setting("TK_WEB_SITE_URL"), "https://site.test");
    EXPECT_EQ(ctx.setting("TK_EXTRA_CA_FILE"), QString(1000, 'c')) << "longer than the first buffer";
    EXPECT_EQ(ctx.setting("TK_USER_LINK_HOST_PREFIXES"), QString::fromUtf8("\xC3\xA9t\xC3\xA9,\xF0\x9F\x98\x80"));
    EXPECT_EQ(ctx.setting("EMPTY"), QString());
    EXPECT_EQ(ctx.setting("TK_API_CLIENT_SECRET"), QString());
}

TEST_F(ContextSetting, ATableWithoutSettingsAnswersEmpty)
{
    const tkapp_HostTable table{TKAPP_HOST_VERSION, nullptr, 1, nullptr, nullptr, nullptr, nullptr};
    TKD::UiContext ctx(1);
    ctx.setHostSetting(TKD::UiContext::settingsOf(table));
    EXPECT_EQ(ctx.setting("TK_WEB_SITE_URL"), QString());
}

TEST_F(ContextSetting, ATimerTaskThatThrowsIsAZoneGuardLineAndTheWindowGoesOn)
{
    TKD::UiContext ctx(1);
    bool later = false;
    ctx.scheduler().after(0, [] { throw std::runtime_error("boom"); });
    ctx.scheduler().after(0, [&later] { later = true; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(later);
    const auto panics = fake().logTexts("panic");
    ASSERT_FALSE(panics.empty());
    EXPECT_EQ(panics.back(), "[ZONE GUARD] Unhandled Ux exception: Timer task: boom StackTrace=");
}

TEST_F(ContextSetting, TheTermsOfServicePageOpensThroughTheFacadeOnTheSitesHost)
{
    struct Case {
        std::optional<std::string> site;
        std::string opened; // empty: nothing opened
    };
    const Case cases[] = {
        {"https://site.test/about?x=1", "https://site.test/terms-of-service"},
        {"site.test:8443", "https://site.test:8443/terms-of-service"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        fake().reset();
        TKD::UiContext ctx(1);
        ctx.tkd.init("UX");
        ctx.setHostSetting([&c](const std::string& name) -> std::optional<std::string> {
            if (name == TKD::Tkd::kWebSiteSetting) return c.site;
            return std::nullopt;
        });
        ctx.tkd.openTermOfServiceURL();
        const std::string label = c.site.value_or("<none>");
        if (c.opened.empty()) {
            EXPECT_EQ(fake().count("tkd_openUrl"), 0u) << label;
            const auto& logs = fake().logs();
            EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const TKDFake::LogLine& l) {
                return l.level == "warning" && l.text.find("No web host for the terms of service") != std::string::npos;
            })) << label;
            continue;
        }
        ASSERT_EQ(fake().count("tkd_openUrl"), 1u) << label;
        EXPECT_EQ(fake().last("tkd_openUrl")->args.at(0), "\"" + c.opened + "\"") << label;
        const auto& logs = fake().logs();
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const TKDFake::LogLine& l) {
            return l.level == "event" && l.text.rfind("Try open url [", 0) == 0;
        })) << label << ": through Tkd's openUrl";
    }
}
