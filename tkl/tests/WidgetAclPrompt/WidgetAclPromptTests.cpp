/*
 * Checks the conversion between a widget configuration's greeting and an IvrPrompt in both
 * directions.
 */
#include "TKL/Ivr/IvrPrompt.h"
#include "TallikRest/Account/WidgetAclConfiguration.h"

#include <gtest/gtest.h>

using TallikRest::Account::WidgetAclConfiguration;
using TKL::Ivr::IvrPrompt;

TEST(WidgetAclPromptTest, GreetingOfAConfigurationAsAPrompt)
{
    // An unset prompt type becomes "text_auto" and other unset values become empty text, with or
    // without a configuration. The leading flag has no counterpart in a prompt and is lost.
    struct Case {
        const char* what;
        std::optional<WidgetAclConfiguration> configuration;
        IvrPrompt prompt;
    } cases[] = {
        {"none", std::nullopt, IvrPrompt{"text_auto", "", "", "", ""}},
        {"no prompt type", WidgetAclConfiguration{true, std::nullopt, "auto", std::nullopt, std::nullopt, std::nullopt},
         IvrPrompt{"text_auto", "auto", "", "", ""}},
        {"all set", WidgetAclConfiguration{false, "url_record", "a", "t", "https://u/1.mp3", "https://u/2.mp3"},
         IvrPrompt{"url_record", "a", "t", "https://u/1.mp3", "https://u/2.mp3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WidgetAclConfiguration::toIvrPrompt(c.configuration), c.prompt) << c.what;
}

TEST(WidgetAclPromptTest, ConfigurationOfAPromptRoundTrips)
{
    // The empty fourth value must return as a set but empty text, which differs from an unset one.
    const IvrPrompt prompt{"text", "auto", "Leave a message", "", "https://u/r.mp3"};
    const WidgetAclConfiguration c = WidgetAclConfiguration::fromIvrPromt(prompt, true);
    EXPECT_EQ(c, (WidgetAclConfiguration{true, "text", "auto", "Leave a message", "", "https://u/r.mp3"}));
    EXPECT_EQ(WidgetAclConfiguration::toIvrPrompt(c), prompt);
    // The flag comes from the argument alone, as the prompt cannot carry it.
    EXPECT_EQ(WidgetAclConfiguration::fromIvrPromt(prompt, false).voicemailEnabled, false);
}
