/*
 * Pins down how an IVR configuration document is read into IvrRootConfig and how it is written
 * back. Most tests send JSON through fromJson and toJson and compare the resulting text with a
 * golden file or a literal, so member order and number format are part of what is checked. Reading
 * fills in defaults and drops what it does not keep, which means that only documents already in
 * written form come back unchanged. The last tests change model objects directly to check copying,
 * equality and the defaults of options made in code.
 */
#include "TKL/Ivr/IvrRootConfig.h"
#include "TestSupport/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace TKL::Ivr;
using TallikRest::Json;

namespace {

// The path starts at TK_SOURCE_DIR, so the source tree must be there when the tests run. A file
// that cannot be opened gives empty text rather than an error, which is why the round-trip test
// first asserts that the text is not empty.
std::string golden(const std::string& name)
{
    std::ifstream in(std::string(TK_SOURCE_DIR) + "/tkl/tests/IvrRootConfig/golden/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The two-space indent and the final newline are part of the golden files; changing either breaks
// the byte-for-byte comparison.
std::string written(const IvrRootConfig& root)
{
    return root.toJson().dump(2) + "\n";
}

IvrRootConfig read(const char* json)
{
    return IvrRootConfig::fromJson(Json::parse(json));
}

// The option written for a document whose main menu has this option under key 1.
Json optionRoundTrip(const std::string& option)
{
    // The option text is pasted into the document unchanged, so it must be valid JSON by itself.
    const IvrRootConfig root = read(("{\"ivrs\":{\"main\":{\"extensions\":{\"1\":" + option + "}}}}").c_str());
    return root.toJson()["ivrs"]["main"]["extensions"]["1"];
}

} // namespace

TEST(IvrRootConfigTest, EmptyDocumentWritesEveryMemberWithDefaults)
{
    const IvrRootConfig root = read("{}");
    EXPECT_TRUE(root.configs().empty());
    EXPECT_FALSE(root.voicemail.enabled);
    // The same file is used again in the round trip below, so the defaults written for an empty
    // document must also read back as those same defaults.
    EXPECT_EQ(written(root), golden("empty.json"));
}

TEST(IvrRootConfigTest, GoldenDocumentsRoundTripByteForByte)
{
    for (const char* name : {"empty.json", "every_option.json"}) {
        const std::string text = golden(name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(written(IvrRootConfig::fromJson(Json::parse(text))), text) << name;
    }
}

TEST(IvrRootConfigTest, GoldenDocumentReadsEveryOptionType)
{
    const IvrRootConfig root = IvrRootConfig::fromJson(Json::parse(golden("every_option.json")));
    // The main menu comes back as a pointer, so it is asserted before the reference to its options
    // is taken.
    const IvrConfig* main = root.mainIvrConfig();
    ASSERT_NE(main, nullptr);
    const IvrExtensions& x = main->extensions;
    EXPECT_EQ(x.options().size(), 15u);
    // Options are looked up by key number, not by the letter in the document: the letter "1" is
    // key 0. A letter that is not known is stored under -1, as the option named "Odd key" shows.
    EXPECT_EQ(x.find(0)->phoneNumbers.numbers[1].subscriptionId, 4521);
    EXPECT_EQ(x.find(0)->phoneNumbers.numbers[2].meetingUrl, "https://meet.test/room");
    EXPECT_TRUE(x.find(1)->dialRedirectsToVoicemail());
    EXPECT_FALSE(x.find(0)->dialRedirectsToVoicemail());
    EXPECT_EQ(x.find(2)->redirectMenuKey, "billing");
    EXPECT_EQ(x.find(3)->redirectFlowId, "9001");
    EXPECT_EQ(x.find(4)->subscriptionId, 77);
    EXPECT_EQ(x.find(6)->redirectAfterMessage->key, "main");
    EXPECT_EQ(x.find(7)->directionsAndShedule.workingSchedule.size(), 2u);
    EXPECT_TRUE(x.find(7)->directionsAndShedule.workingSchedule[1].closed());
    EXPECT_EQ(x.find(7)->directionsAndShedule.mapZoom, 15);
    // Amounts are held in whole cents, so 1250 stands for 12.5 in the document.
    EXPECT_EQ(x.find(8)->chargeAmount, 1250);
    EXPECT_EQ(x.find(8)->onSuccess->type, "say");
    EXPECT_EQ(x.find(9)->donateMin, 500.0);
    EXPECT_EQ(x.find(11)->type, "hangup");
    EXPECT_EQ(x.find(-1)->name, "Odd key");
    EXPECT_EQ(root.settings.attempts, 3);
    EXPECT_EQ(root.configsSorted().front().first, "main");
}

TEST(IvrRootConfigTest, ReadingRulesAndWrittenForms)
{
    // Every row is one read followed by one write, compared as compact text. That makes 12 versus
    // 12.0 and null versus absent visible: an amount of 12 is written as 12.0, and a missing one
    // stays as null.
    struct Case {
        const char* option;
        const char* written;
    } cases[] = {
        // A discover option whose key is the text 77 and which has no name.
        {R"({"type":"discover","key":"77"})",
         R"({"type":"discover","name":"","key_type":"hub_id","key":"77","app_data":{"custom_name":false}})"},
        // No key: -1.
        {R"({"type":"conference","name":"Room"})",
         R"({"type":"conference","name":"Room","key_type":"subscription_id","key":"-1","app_data":{"custom_name":false}})"},
        // A redirect with neither target: type and name only.
        {R"({"type":"redirect","name":"x","key":"5"})", R"({"type":"redirect","name":"x"})"},
        // 12.5 dollars are 1250 cents and go back as 12.5; 0.29 stays 0.29; no amount is null.
        {R"({"type":"charge","key":"1","amount":12.5})",
         R"({"type":"charge","name":"","key_type":"subscription_id","key":"1","amount":12.5,"description":"","message":{"prefer":"text","text_auto":"","text":""},"app_data":{"donate_min":null,"donate_max":null,"donate_optimal":null,"custom_name":false}})"},
        {R"({"type":"charge","key":"1","amount":12})",
         R"({"type":"charge","name":"","key_type":"subscription_id","key":"1","amount":12.0,"description":"","message":{"prefer":"text","text_auto":"","text":""},"app_data":{"donate_min":null,"donate_max":null,"donate_optimal":null,"custom_name":false}})"},
        {R"({"type":"charge","key":"1","amount":0.29})",
         R"({"type":"charge","name":"","key_type":"subscription_id","key":"1","amount":0.29,"description":"","message":{"prefer":"text","text_auto":"","text":""},"app_data":{"donate_min":null,"donate_max":null,"donate_optimal":null,"custom_name":false}})"},
        {R"({"type":"charge","key":"1"})",
         R"({"type":"charge","name":"","key_type":"subscription_id","key":"1","amount":null,"description":"","message":{"prefer":"text","text_auto":"","text":""},"app_data":{"donate_min":null,"donate_max":null,"donate_optimal":null,"custom_name":false}})"},
        // A directions option without app data: zoom 12, no map link; a missing time zone reads
        // as the empty text.
        {R"({"type":"directions"})",
         R"({"type":"directions","name":"","street1":"","working_hours_enabled":false,"working_hours":[],"timezone":"","message":{"text":"Press 1 to hear this message again. Press 2 to hear our full working hours. Press 3 to go back."},"app_data":{"map_url":"","map_zoom":12,"custom_name":false},"country":"","state":"","city":"","street2":"","zip_code":""})"},
        // A prompt without "prefer" reads "text"; a bare file name loses its url.
        {R"({"type":"say","message":{"text":"hi","url":"greeting.mp3","url_record":"https://r.test/a#frag"}})",
         R"({"type":"say","name":"","message":{"prefer":"text","text_auto":"","text":"hi"},"app_data":{"custom_name":false}})"},
        // A link with a scheme keeps its member even with characters that want percent-encoding.
        {R"({"type":"say","message":{"prefer":"url","url":"https://cdn.test/rec/my greeting.mp3","url_record":"https://cdn.test/r|1.m4a"}})",
         R"({"type":"say","name":"","message":{"prefer":"url","text_auto":"","text":"","url":"https://cdn.test/rec/my greeting.mp3","url_record":"https://cdn.test/r|1.m4a"},"app_data":{"custom_name":false}})"},
        // A voicemail number without a subscription: the meeting link, even empty.
        {R"({"type":"dial","numbers":[{"category":"voicemail","key_type":"subscription_id","key":"0"},7,{"category":"fax","number":"1"}]})",
         R"({"type":"dial","name":"","numbers":[{"category":"voicemail","priority":0,"key_type":"meeting_url","key":""},{"category":"","priority":0,"number":"1","timeout":0}],"app_data":{"custom_name":false}})"},
        // An unknown type keeps type and name only.
        {R"({"type":"fax","name":"f","key":"3","amount":2})", R"({"type":"fax","name":"f"})"},
    };
    // Two rows do more than their notes say. In the dial row the entry 7 is skipped because it is
    // not an object, and the category "fax" is written as empty text while its number is kept. In
    // the bare file name row url_record is dropped too, although it has a scheme; it ends in a
    // fragment.
    for (const Case& c : cases) EXPECT_EQ(optionRoundTrip(c.option).dump(), c.written) << c.option;
}

TEST(IvrRootConfigTest, AttemptsAreAlsoWrittenAsTimeoutLimit)
{
    // One stored value feeds both members, so they cannot differ in the output. Without attempts
    // neither is written.
    EXPECT_EQ(read(R"({"settings":{"attempts":3}})").toJson()["settings"].dump(),
              R"({"attempts":3,"timeout_limit":3})");
    // timeout_limit is never read.
    EXPECT_EQ(read(R"({"settings":{"timeout_limit":4}})").toJson()["settings"].dump(), "{}");
}

TEST(IvrRootConfigTest, WrongTypesFailTheWholeRead)
{
    // One wrong member at any depth shown here throws out of the whole read. Ids are strict about
    // their form: the discover key must be text, so 77 fails where "77" is accepted. A voicemail
    // object needs more than its enabled flag, although leaving out voicemail altogether is fine.
    // A working day needs its intervals, and an interval needs both ends.
    const char* bad[] = {
        R"({"ivrs":"main"})",
        R"({"ivrs":{"main":{"extensions":{"1":{"type":"discover","key":77}}}}})",
        R"({"ivrs":{"main":{"display_name":5}}})",
        R"({"voicemail":{"enabled":true}})",
        R"({"voicemail":{"prompts":{"welcome":{}}}})",
        R"({"settings":{"attempts":2.5}})",
        R"({"access_lists":{}})",
        R"({"ivrs":{"main":{"extensions":{"1":{"type":"directions","working_hours":[{"day_of_week":"Monday"}]}}}}})",
        R"({"ivrs":{"main":{"extensions":{"1":{"type":"directions","working_hours":[{"day_of_week":"Monday","intervals":[{"start_time":"09:00"}]}]}}}}})",
        R"({"ivrs":{"main":{"extensions":{"1":{"type":"charge","amount":"12"}}}}})",
        R"([])",
    };
    for (const char* json : bad) EXPECT_THROW(read(json), TallikRest::JsonTypeError) << json;
    // Members that are not objects are skipped, not failed.
    EXPECT_EQ(read(R"({"ivrs":{"main":{"extensions":{"1":3}},"x":1}})").configs().size(), 1u);
}

TEST(IvrRootConfigTest, ARepeatedKeyReplacesTheEarlierOptionInPlace)
{
    // Neither "x" nor "y" is a known letter, so both map to -1. The option named "c" takes the
    // place of "b", leaving two entries in the order in which their keys first appeared.
    const IvrRootConfig root = read(
        R"({"ivrs":{"main":{"extensions":{"2":{"type":"say","name":"a"},"x":{"type":"say","name":"b"},"y":{"type":"say","name":"c"}}}}})");
    const auto& entries = root.mainIvrConfig()->extensions.options().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].first, -1);
    EXPECT_EQ(entries[1].second.name, "c");
}

// A clone is a deep copy: a failed save of an edited clone leaves the live flow as it was.
TEST(IvrRootConfigTest, EditingACloneLeavesTheRootUnchanged)
{
    const IvrRootConfig root = IvrRootConfig::fromJson(Json::parse(golden("every_option.json")));
    IvrRootConfig copy = root.clone();
    EXPECT_EQ(copy, root);
    // The edits reach different depths: an option's own field, the follow-up option nested inside
    // it, a list of numbers and two parts of the root. The nested option is the one a shallow copy
    // would most easily share, and then "thanks" would change in the root as well.
    copy.mainIvrConfig()->extensions.find(0)->name = "Renamed";
    copy.mainIvrConfig()->extensions.find(8)->onSuccess->name = "changed";
    copy.mainIvrConfig()->extensions.find(0)->phoneNumbers.numbers.clear();
    copy.settings.attempts = 9;
    copy.voicemail.welcome.text = "x";
    EXPECT_EQ(root.mainIvrConfig()->extensions.find(0)->name, "Sales");
    EXPECT_EQ(root.mainIvrConfig()->extensions.find(8)->onSuccess->name, "thanks");
    EXPECT_EQ(root.mainIvrConfig()->extensions.find(0)->phoneNumbers.numbers.size(), 3u);
    EXPECT_NE(copy, root);
    // Comparing the whole document catches a leaked change that the single checks above do not
    // look at.
    EXPECT_EQ(written(root), golden("every_option.json"));

    // Two menus made without options do not share an option set.
    IvrConfig a, b;
    a.extensions.put(0, IvrExtension("say"));
    EXPECT_TRUE(b.extensions.options().empty());
}

TEST(IvrRootConfigTest, OptionEqualityFollowsTheWrittenJson)
{
    // Since equality goes by what toJson() writes, a difference in a part not written for this
    // type goes unnoticed. The subscription is written, so 5 against 6 is a difference. A null
    // pointer is never equal.
    IvrExtension a("conference");
    a.subscriptionId = 5;
    IvrExtension b = a.clone();
    EXPECT_TRUE(a.equalsTo(&b));
    // The directions part is not written for a conference.
    b.directionsAndShedule.street1 = "Elsewhere";
    EXPECT_TRUE(a.equalsTo(&b));
    b.subscriptionId = 6;
    EXPECT_FALSE(a.equalsTo(&b));
    EXPECT_FALSE(a.equalsTo(nullptr));
    // The default preference of a new option depends on its type. This differs from reading, where
    // a prompt without "prefer" gets "text" even for a say option.
    EXPECT_EQ(IvrExtension("charge").message.prefer, "text");
    EXPECT_EQ(IvrExtension("say").message.prefer, "text_auto");
}

TEST(IvrRootConfigTest, ADirectionsOptionMadeInCodeWritesNoTimeZoneAsNull)
{
    // Read without "timezone", the zone is the empty text; only an option made in code has none.
    const IvrExtension read = IvrExtension::fromJson(Json::parse(R"({"type":"directions"})"));
    ASSERT_TRUE(read.timezone.has_value());
    EXPECT_EQ(*read.timezone, "");
    EXPECT_TRUE(IvrExtension("directions").toJson()["timezone"].is_null());
}
