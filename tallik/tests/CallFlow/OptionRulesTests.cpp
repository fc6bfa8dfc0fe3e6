// The option rules: key letters and free keys, option types and their stored forms, new options,
// automatic names and the test number.
#include "CallFlow/CallFlowFixture.h"
#include "TKL/Utils/FlowModelUtils.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"

using namespace Tallik::CallFlow;
using TKL::Ivr::IvrExtension;
using TKL::Ivr::IvrExtensionPhoneNumber;
using TKL::Utils::FlowModelUtils;

// Checks how key indexes, option types and shown names are derived by calling FlowModelUtils and
// FlowMenuUtils directly, without opening a page. Options come from the FlowMenuUtils builders and
// are read back through extType, a JSON round trip or autoExtensionName, so a builder and its
// readers have to change together. The naming test also depends on the fixture's name tables and
// on a flow with named menus, which are filled before the names are asked for.
class OptionRulesTests : public CallFlowSupport::CallFlowFixture {};

TEST_F(OptionRulesTests, KeyLettersAndFreeKeys)
{
    // Key indexes are zero-based in keypad order: "5" gives 4, and "0" follows "9" as index 9.
    // Text that names no key gives -1.
    EXPECT_EQ(FlowModelUtils::letterToKey("5"), 4);
    EXPECT_EQ(FlowModelUtils::letterToKey("0"), 9);
    EXPECT_EQ(FlowModelUtils::letterToKey("auto"), 12);
    EXPECT_EQ(FlowModelUtils::letterToKey("A"), -1);
    // The way back is not a plain inverse: index 12 is read from "auto" but shown as "S". Indexes
    // without a letter, here 14 and -1, give an empty string.
    const std::pair<int, const char*> shown[] = {{0, "1"},  {9, "0"},  {10, "*"}, {11, "#"},
                                                 {12, "S"}, {13, "T"}, {14, ""},  {-1, ""}};
    for (auto [key, letter] : shown) EXPECT_EQ(FlowModelUtils::shownLetter(key), letter) << key;

    TKL::Ivr::IvrConfig menu;
    // "1" and "#" take indexes 0 and 11, the two ends of the keypad keys, so a free-key list that
    // starts or stops one off shows up.
    menu.extensions.put(FlowModelUtils::letterToKey("1"), IvrExtension("say"));
    menu.extensions.put(FlowModelUtils::letterToKey("#"), IvrExtension("say"));
    EXPECT_EQ(FlowModelUtils::getIvrAvailableDtmfKeys(menu, false),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}));
    // With the flag true the two non-keypad entries 12 and 13 are left out as well, although both
    // are free in this menu.
    EXPECT_EQ(FlowModelUtils::getIvrAvailableDtmfKeys(menu, true), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(OptionRulesTests, StoredTypesReadBackAsTheirOptionType)
{
    // The last row has no builder behind it: a bare "fax" extension has to be read as a dial
    // option.
    const std::pair<IvrExtension, FlowMenuOptionType> cases[] = {
        {FlowMenuUtils::goToMenu("m"), FlowMenuOptionType::GoToMenuType},
        {FlowMenuUtils::dialList({{"15550001", 9}}), FlowMenuOptionType::DialSomeoneType},
        {FlowMenuUtils::playMessage({}, "main"), FlowMenuOptionType::PlayMessageType},
        {FlowMenuUtils::directions({}), FlowMenuOptionType::DirectionsHoursType},
        {FlowMenuUtils::companyDirectory(3), FlowMenuOptionType::CompanySearchType},
        {FlowMenuUtils::meeting(4), FlowMenuOptionType::MeetingSomeoneType},
        {FlowMenuUtils::recordVoicemail(7), FlowMenuOptionType::RecordVoiceType},
        {FlowMenuUtils::charge(7), FlowMenuOptionType::ChargeType},
        {IvrExtension("fax"), FlowMenuOptionType::DialSomeoneType},
    };
    for (const auto& [option, type] : cases) {
        EXPECT_EQ(FlowMenuUtils::extType(option), type) << option.type.toStdString();
        // The JSON form keeps the type.
        EXPECT_EQ(FlowMenuUtils::extType(IvrExtension::fromJson(option.toJson())), type) << option.type.toStdString();
    }
    // Switching a "say" option to each type in the table must give an option that reads back as
    // that type. A type added to kFlowMenuOptionTypes is covered here without a new row.
    for (const auto& info : kFlowMenuOptionTypes)
        EXPECT_EQ(FlowMenuUtils::extType(FlowMenuUtils::applyOptionTypeToExtension(IvrExtension("say"), 7, info.type)),
                  info.type)
            << info.name;
    EXPECT_EQ(toString(FlowMenuOptionType::ChargeType), "FlowMenuOptionType.ChargeType");
    EXPECT_EQ(toString(FlowMenuOptionMode::edit), "FlowMenuOptionMode.edit");
}

TEST_F(OptionRulesTests, NewOptionsCarryTheirContent)
{
    // Changing the type to "go to menu" fills in the flow id passed along, 7, as text. The menu
    // key stays empty, since no menu has been picked yet.
    const IvrExtension goTo =
        FlowMenuUtils::applyOptionTypeToExtension(IvrExtension("say"), 7, FlowMenuOptionType::GoToMenuType);
    EXPECT_EQ(goTo.redirectFlowId, "7");
    EXPECT_TRUE(goTo.redirectMenuKey.isEmpty());

    // A voicemail option is stored as a phone number entry whose subscription id is the mailbox
    // owner, not as a field of its own.
    const IvrExtension vm = FlowMenuUtils::recordVoicemail(7);
    ASSERT_EQ(vm.phoneNumbers.numbers.size(), 1u);
    EXPECT_EQ(vm.phoneNumbers.numbers[0].category, IvrExtensionPhoneNumber::voicemail);
    EXPECT_EQ(vm.phoneNumbers.numbers[0].subscriptionId, 7);
    EXPECT_EQ(vm.phoneNumbers.numbers[0].timeout, 15);

    const IvrExtension pay = FlowMenuUtils::charge(7);
    EXPECT_EQ(pay.message.prefer, "text");
    EXPECT_EQ(pay.message.text, "Please confirm selected payment amount.");
    // Both handlers are optional and are dereferenced below, so the test has to stop here if one
    // is absent.
    ASSERT_TRUE(pay.onSuccess && pay.onFailure);
    EXPECT_EQ(pay.onSuccess->name, "Success handler");
    EXPECT_EQ(pay.onSuccess->redirectFlowId, "7");
    EXPECT_EQ(pay.onFailure->message.text, "Payment failed");

    // The menu key passed to playMessage is where the caller goes once the message ends.
    const IvrExtension say = FlowMenuUtils::playMessage({}, "menu-b");
    ASSERT_TRUE(say.redirectAfterMessage);
    EXPECT_EQ(say.redirectAfterMessage->key, "menu-b");
}

TEST_F(OptionRulesTests, DialListKeepsOneEntryPerPickedNumber)
{
    // Two unresolved contacts (user id 0) and one person with two numbers: four numbers dialled.
    const IvrExtension dial =
        FlowMenuUtils::dialList({{"15550001", 0}, {"15550002", 0}, {"15550003", 9}, {"15550004", 9}});
    // Merging entries by user id would leave two or three numbers here instead of four. The
    // assertion also keeps the loop below within the list.
    ASSERT_EQ(dial.phoneNumbers.numbers.size(), 4u);
    const char* expected[] = {"15550001", "15550002", "15550003", "15550004"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dial.phoneNumbers.numbers[i].number, expected[i]);
        EXPECT_EQ(dial.phoneNumbers.numbers[i].category, IvrExtensionPhoneNumber::detect);
    }
}

TEST_F(OptionRulesTests, AutomaticNames)
{
    // Ids 9 and 10 serve as people, while 7 is the owner of the voicemail option below.
    userNames = {{9, "Ann"}, {10, "Bob"}, {7, "Front desk"}};
    numberNames = {{"15550005", "Carol"}};
    flowNames = {{42, "Night line"}};
    TKL::Ivr::IvrWidget flow{7, {}};
    flow.config.putConfig("main", FlowMenuManager::newMenu("Main menu"));
    flow.config.putConfig("u-1", FlowMenuManager::newMenu("Sales"));

    // Each pair is a number and a user id. A known id gives the user's name, id 0 falls back to
    // the name kept for the number, and without one the number itself is shown.
    IvrExtension twoPeople = FlowMenuUtils::dialList({{"15550001", 9}, {"15550002", 10}});
    IvrExtension byNumber = FlowMenuUtils::dialList({{"15550005", 0}});
    IvrExtension unnamed = FlowMenuUtils::dialList({{"15550006", 0}});
    IvrExtension noOwner = FlowMenuUtils::recordVoicemail(0);
    // Missing data does not give one common fallback: an empty dial list is "Dial", a voicemail
    // without an owner and a redirect without a target are "Extension", and a menu key not found
    // in the flow gives an empty name.
    const std::pair<IvrExtension, const char*> cases[] = {
        {twoPeople, "Ann, Bob"},
        {byNumber, "Carol"},
        {unnamed, "15550006"},
        {FlowMenuUtils::dialList({}), "Dial"},
        {FlowMenuUtils::recordVoicemail(7), "Front desk voicemail"},
        {noOwner, "Extension"},
        {FlowMenuUtils::goToMenu("u-1"), "Sales"},
        {FlowMenuUtils::goToMenu("gone"), ""},
        {FlowMenuUtils::goToFlow(42), "Night line"},
        {IvrExtension("redirect"), "Extension"},
        {FlowMenuUtils::playMessage({}, "main"), "Message"},
        {FlowMenuUtils::meeting(10), "Meeting with Bob"},
        {FlowMenuUtils::companyDirectory(3), "Company directory"},
        {FlowMenuUtils::directions({}), "Directions and hours"},
        {FlowMenuUtils::charge(7), "Make a payment"},
    };
    for (const auto& [option, name] : cases)
        EXPECT_EQ(FlowMenuUtils::autoExtensionName(option, flow, names), name) << name;
    // The flow id is appended as plain decimal digits without padding, whatever its length.
    EXPECT_EQ(FlowMenuUtils::getTestFlowPhoneNumber(7), "999002+7");
    EXPECT_EQ(FlowMenuUtils::getTestFlowPhoneNumber(4213), "999002+4213");
}
