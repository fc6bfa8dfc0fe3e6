/*
 * Checks the helpers that turn IVR data into text and numbers: menu prompts, clock times, opening
 * hours, key letters and money. The prompt tests build on each other, from the text of one option,
 * to the joined text of a menu, to updateAutoPrompts() storing that text in a whole flow. They
 * install a text hook that appends its arguments to the template, so an expected string shows both
 * the template chosen and the values handed over. The other tests need no context.
 */
#include "TKL/Ivr/IvrUtils.h"

#include "RestSupport/RestFixture.h"
#include "TKL/Ivr/WorkingDay.h"
#include "TKL/TklUtils.h"
#include "TKL/Utils/FlowModelUtils.h"
#include "TKL/Utils/Money.h"

#include <gtest/gtest.h>

using namespace TKL::Ivr;

namespace {

IvrExtension option(const char* type, const char* name, bool custom = false)
{
    IvrExtension e(type);
    e.name = name;
    e.customName = custom;
    return e;
}

// The type stays "dial"; the voicemail category of its number is what selects the voice mail
// wording.
IvrExtension voicemailDial(const char* name)
{
    IvrExtension e = option("dial", name);
    IvrExtensionPhoneNumber n;
    n.category = IvrExtensionPhoneNumber::voicemail;
    e.phoneNumbers.numbers.push_back(n);
    return e;
}

// The window's text hook stands in for the app's: it gives the template back with the values it was
// handed, in their order.
class IvrPromptTexts : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        // The hook is set on the context's own TklUtils, the instance the prompt code reaches
        // through the ctx() passed to it.
        ctx().single<TKL::TklUtils>().loc = [](const QString& text, const TKL::TklUtils::Args& args) {
            QString out = text;
            for (const auto& [name, value] : args) out += " [" + name + "=" + value.toString() + "]";
            return out;
        };
    }
};

} // namespace

TEST_F(IvrPromptTexts, OptionTexts)
{
    // Keys are numbers from 0 and the text names the button: key 0 is "1", key 9 is "0" and key 10
    // is "*". A say option uses its name only if it is marked custom, otherwise the word
    // "message". For voice mail the word "voicemail" is cut from the name and the space before it
    // stays, giving "Support ". A hangup or an option without a name gives no text.
    struct Case {
        int key;
        IvrExtension option;
        const char* text;
    } cases[] = {
        {0, option("dial", "Sales"), "To call @[name] press @[key] [key=1] [name=Sales]"},
        {1, option("say", "made up"), "To listen to a @[message] press @[key] [key=2] [message=message]"},
        {1, option("say", "weather report", true),
         "To listen to a @[message] press @[key] [key=2] [message=weather report]"},
        {2, voicemailDial("Support voicemail"),
         "To leave a voice mail for @[name] press @[key] [key=3] [name=Support ]"},
        {3, option("redirect", "Billing"), "For @[name] press @[key] [key=4] [name=Billing]"},
        {4, option("directions", "our office"), "For @[name] press @[key] [key=5] [name=our office]"},
        {5, option("discover", "the directory"), "For @[name] press @[key] [key=6] [name=the directory]"},
        {9, option("conference", "the team room"), "To connect to @[name] press @[key] [key=0] [name=the team room]"},
        {10, option("charge", "pay your bill"), "To @[name] press @[key] [key=*] [name=pay your bill]"},
        {11, option("hangup", "leave"), ""},
        {11, option("dial", ""), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IvrUtils::_generateAutoPromptImpl(ctx(), {c.key, c.option}), c.text) << c.option.type.toStdString();
}

TEST_F(IvrPromptTexts, MenuTextSkipsAutoAndTimeoutAndJoinsInKeyOrder)
{
    // The options are put in out of order, yet the text follows the keys 0, 1, 2. Keys 12 and 13
    // are "auto" and "fail_timeout_limit", which a caller cannot press, so they are left out. The
    // hangup on key 11 yields empty text and must not leave a stray comma.
    IvrConfig menu;
    menu.extensions.put(12, option("say", "intro", true));
    menu.extensions.put(2, voicemailDial("Support voicemail"));
    menu.extensions.put(0, option("dial", "Sales"));
    menu.extensions.put(11, option("hangup", "x"));
    menu.extensions.put(1, option("say", "made up"));
    menu.extensions.put(13, option("dial", "Retry"));
    EXPECT_EQ(IvrUtils::_generateAutoPrompt(ctx(), menu),
              "To call @[name] press @[key] [key=1] [name=Sales], "
              "To listen to a @[message] press @[key] [key=2] [message=message], "
              "To leave a voice mail for @[name] press @[key] [key=3] [name=Support ]");
}

TEST_F(IvrPromptTexts, UpdateAutoPromptsKeepsTypedTextAndAddsOnlyWhenNeeded)
{
    IvrWidget flow;
    IvrConfig typed;
    typed.extensions.put(0, option("dial", "Sales"));
    IvrPrompt p;
    p.prefer = "text";
    p.text = "My own words";
    p.textAuto = "old";
    typed.prompts.put(IvrPrompts::menu, p);
    IvrConfig unnamed;
    unnamed.extensions.put(0, option("dial", ""));
    // This copy is taken before the prompt is added, so "a" and "b" differ only in having one.
    IvrConfig unnamedWithPrompt = unnamed;
    unnamedWithPrompt.prompts.put(IvrPrompts::menu, p);
    IvrConfig fresh;
    fresh.extensions.put(4, option("redirect", "Billing"));
    flow.config.putConfig("main", typed);
    flow.config.putConfig("a", unnamed);
    flow.config.putConfig("b", unnamedWithPrompt);
    flow.config.putConfig("c", fresh);

    // An existing prompt gets only its textAuto replaced, even by empty text as in "b"; the typed
    // text and the preference stay. A menu without a prompt gets one only if there is text to
    // store, so "a" stays without and "c" gains one that prefers the automatic text.
    IvrUtils::updateAutoPrompts(ctx(), flow);
    const IvrPrompt* main = flow.config.ivrs.find("main")->prompts.find(IvrPrompts::menu);
    EXPECT_EQ(main->prefer, "text");
    EXPECT_EQ(main->text, "My own words");
    EXPECT_EQ(main->textAuto, "To call @[name] press @[key] [key=1] [name=Sales]");
    EXPECT_EQ(flow.config.ivrs.find("a")->prompts.find(IvrPrompts::menu), nullptr);
    EXPECT_EQ(flow.config.ivrs.find("b")->prompts.find(IvrPrompts::menu)->textAuto, "");
    const IvrPrompt* added = flow.config.ivrs.find("c")->prompts.find(IvrPrompts::menu);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->prefer, "text_auto");
    EXPECT_EQ(added->textAuto, "For @[name] press @[key] [key=5] [name=Billing]");
}

TEST_F(IvrPromptTexts, WithoutTheAppsHookATemplateComesBackAsWritten)
{
    // With no hook the template is returned with its placeholders unfilled, and nothing is thrown.
    ctx().single<TKL::TklUtils>().loc = nullptr;
    EXPECT_EQ(IvrUtils::_generateAutoPromptImpl(ctx(), {0, option("dial", "Sales")}), "To call @[name] press @[key]");
}

TEST(IvrUtilsTest, TwelveHourTimes)
{
    // Hour 0 becomes 12am and hour 12 stays 12pm; later hours lose 12, so 16:19 is 4:19pm. A
    // leading zero is dropped, and a one-digit hour is accepted as input.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"09:05", "9:05am"},  {"16:19", "4:19pm"}, {"12:30", "12:30pm"}, {"00:15", "12:15am"},
                 {"23:59", "11:59pm"}, {"7:00", "7:00am"},  {"11:00", "11:00am"}, {"13:00", "1:00pm"}};
    for (const Case& c : cases) EXPECT_EQ(IvrUtils::convertTo12HFormat(c.in), c.out) << c.in;
    // Minutes need two digits, so "9:5" fails. The final newline is tested because $ in a
    // Perl-style pattern also matches just before one. The message must repeat the input
    // unchanged.
    for (const char* bad : {"24:00", "9:5", "", "09:60", "ab:cd", " 09:00", "09:00\n"}) {
        try {
            IvrUtils::convertTo12HFormat(bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Invalid time string passed to convertTo12HFormat. 24-hour 16:19 format supported "
                                  "only. You passed: ") +
                          bad);
        }
    }
}

TEST(IvrUtilsTest, WorkingScheduleDescription)
{
    IvrDirectionsExtension d;
    // Day names are cut to three letters. Each day's text ends with a space, including the last
    // one, and the line break comes after it. A day without intervals reads "Closed".
    d.workingSchedule = {{"Monday", {{"09:00", "18:00"}}}, {"Friday", {{"10:00", "16:00"}}}};
    EXPECT_EQ(d.workingScheduleDescription(), "Mon: 9:00am - 6:00pm \nFri: 10:00am - 4:00pm ");
    d.workingSchedule = {{"Sunday", {}}};
    EXPECT_EQ(d.workingScheduleDescription(), "Sun: Closed ");
    // "24:00" is refused by the time conversion, and the exception passes through the description.
    d.workingSchedule = {{"Tuesday", {{"9:00", "24:00"}}}};
    EXPECT_THROW(d.workingScheduleDescription(), std::invalid_argument);
}

TEST(IvrUtilsTest, WorkingDaySeconds)
{
    // Nine hours and thirty minutes are 9 * 3600 + 30 * 60 = 34200 seconds.
    EXPECT_EQ(WorkingDay::seconds("09:30"), 34200);
    EXPECT_EQ((WorkingDay{"Monday", true, "00:00", "23:59"}).toSeconds(), 86340);
    for (const char* bad : {"0930", "ab:30", "09:x"})
        EXPECT_THROW(WorkingDay::seconds(bad), std::invalid_argument) << bad;
}

TEST(IvrUtilsTest, KeyLettersBothWays)
{
    using TKL::Utils::FlowModelUtils;
    // The position in this array is the key number, so reordering it changes the expected mapping.
    // Unknown letters give -1, and -1 gives empty text, so they do not survive the way back.
    const char* letters[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "*", "#", "auto", "fail_timeout_limit"};
    for (int k = 0; k < 14; ++k) {
        EXPECT_EQ(FlowModelUtils::letterToKey(letters[k]), k);
        EXPECT_EQ(FlowModelUtils::keyToLetter(k), letters[k]);
    }
    EXPECT_EQ(FlowModelUtils::letterToKey("10"), -1);
    EXPECT_EQ(FlowModelUtils::letterToKey(""), -1);
    EXPECT_EQ(FlowModelUtils::keyToLetter(-1), "");
}

TEST(IvrUtilsTest, CentsRoundHalfAwayFromZero)
{
    using TKL::Utils::Money;
    // The product 1.005 * 100 comes out just under 100.5 in a double, so plain rounding would give
    // 100 where 101 is expected. In the same way 0.29 * 100 falls just short of 29, and cutting
    // off the fraction would lose a cent. Negative amounts mirror the positive ones.
    struct Case {
        double dollars;
        int64_t cents;
    } cases[] = {{0.29, 29}, {12.5, 1250},  {1.005, 101}, {-1.005, -101},   {0.004, 0},
                 {0.005, 1}, {19.99, 1999}, {-0.29, -29}, {1e6, 100000000}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(Money::centsOf(c.dollars), c.cents) << c.dollars;
    // 1e300 dollars do not fit into 64-bit cents, so the call must throw rather than return a
    // meaningless number.
    EXPECT_THROW(Money::centsOf(1e300), std::range_error);
    EXPECT_EQ(Money::dollarsOf(29), 0.29);
}
