// The editor's destination pages over the in-memory store and a scripted persona: the group
// chooser, the dial list, the user chooser with the meeting host and the voicemail owner, each
// from the menu panel's new-option sequence to the saved configuration.
#include "CallFlow/EditorFixture.h"
#include "CallFlow/FlowPeople.h"
#include "TKDFake/Objects.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/CallFlow/FlowMenuChooseDial.h"
#include "Tallik/CallFlow/FlowMenuChooseGroup.h"
#include "Tallik/CallFlow/FlowMenuChooseTallikUser.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/CallFlow/FlowMenuDialRecepientsElement.h"
#include "Tallik/CallFlow/FlowMenuGroupElement.h"
#include "Tallik/CallFlow/FlowMenuMeetingElement.h"
#include "Tallik/CallFlow/FlowMenuVoicemailElement.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/CallFlow/FlowMenuOption.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Persona/ContactPhoneSelector.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QLabel>

using namespace Tallik::CallFlow;
using CallFlowSupport::HostPage;
using TKL::Ivr::IvrExtension;

namespace {

class DestinationTests : public CallFlowSupport::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        people.people = {{7, "Front desk", ""},      {20, "Bob", "+1 555 0101"},  {30, "Carol", "+1 (555) 0102"},
                         {0, "Dave", "+1 555 0103"}, {0, "Frank", "+1 555 0104"}, {0, "Eve", ""}};
        people.install(ctx());
        userNames = {{7, "Front desk"}, {20, "Bob"}, {30, "Carol"}};
        addFlow(7);
        open();
    }
    // The menu panel's new-option sequence up to the type's own page.
    void startOption(const QString& key, const QString& type)
    {
        click("flow.menu.add", menuPanel("main"));
        click("flow.key." + key);
        click("flow.type." + type);
    }
    void pick(Tallik::Contacts::ContactsPickerWidget* picker, const std::string& name)
    {
        ASSERT_TRUE(picker && picker->filter());
        CallFlowSupport::tapPickerRow(*picker, name);
    }
    // The dial card of a new option on key 4 to Bob, with a typed label (so that the option's name no
    // longer follows the contact); Bob's contact handle, or null when the card is not there.
    tkd_zaz_cnt* dialCardToBob()
    {
        auto* editor = pickedOption<FlowMenuChooseDial>("4", "DialSomeoneType", "Bob");
        if (!editor) return nullptr;
        editor->setLabel("Sales desk");
        auto* element = find<FlowMenuDialRecepientsElement>("flow.dial.element");
        if (!element || element->recipients().size() != 1u || !element->recipients()[0].second) return nullptr;
        return element->recipients()[0].second->handle();
    }
    // The option editor after the new-option sequence of type, with the row name picked on its chooser.
    template <class Chooser>
    FlowMenuOption* pickedOption(const QString& key, const QString& type, const std::string& name)
    {
        startOption(key, type);
        auto* chooser = top<Chooser>();
        if (!chooser) {
            ADD_FAILURE() << "no chooser for " << type.toStdString();
            return nullptr;
        }
        pick(chooser->picker(), name);
        chooser->onNext();
        settle();
        return top<FlowMenuOption>();
    }
    std::shared_ptr<TKD::Zaz::ZazContactsList> contacts()
    {
        return TKD::Zaz::ZazState::of(ctx()).client()->selectedPersona()->contactsList();
    }
    std::vector<std::string> labels(const QString& name)
    {
        std::vector<std::string> out;
        for (auto* l : findAll<QLabel>(name)) out.push_back(l->text().toStdString());
        return out;
    }
    // The chip names on a destination card; with a shot name the card is grabbed 450 wide too.
    std::vector<std::string> cardChips(std::unique_ptr<QWidget> card, const QString& shot = {})
    {
        std::vector<std::string> out;
        for (auto* l : card->findChildren<QLabel*>("flow.chip.name")) out.push_back(l->text().toStdString());
        if (!shot.isEmpty()) {
            card->resize(450, card->sizeHint().height());
            grab(card.get(), shot);
        }
        return out;
    }
    TallikRest::Json savedOption(const char* key)
    {
        EXPECT_FALSE(sent.empty());
        if (sent.empty()) return {};
        const auto json = sent.back().json();
        return json["ivrs"]["main"]["extensions"][key];
    }

    CallFlowSupport::FlowPeople people;
};

} // namespace

TEST_F(DestinationTests, TheGroupChooserListsOwnedGroupsOnlyAndTheCardShowsTheChoice)
{
    people.groups = {{0, "Zero", 1}, {5, "Design team", 1}, {6, "Not mine", 99}, {9, "Support crew", 1}};
    startOption("3", "CompanySearchType");
    auto* chooser = top<FlowMenuChooseGroup>();
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->groups().size(), 2u);
    EXPECT_EQ(chooser->groups()[0].groupId, 5u);
    EXPECT_EQ(chooser->groups()[1].groupId, 9u);
    EXPECT_FALSE(find("flow.group.6"));
    ASSERT_TRUE(find("flow.group.5"));
    EXPECT_EQ(find("flow.group.5")->y(), 10);
    // Each card: the group's name in bold on one line.
    auto* name = find("flow.group.5")->findChild<QLabel*>("flow.avatarRow.name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Design team");
    EXPECT_EQ(name->font().weight(), QFont::Bold);
    EXPECT_FALSE(name->wordWrap());
    shot("group-chooser");
    click("flow.group.9");
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->option().subscriptionId, 9);
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Support crew"}));
    // Exactly the chooser went: the type and key choosers stay below the editor.
    EXPECT_EQ(area->pages().size(), 4u);
    shot("group-option");
    ASSERT_TRUE(applyActive());
    click("flow.apply");
    const auto option = savedOption("3");
    EXPECT_EQ(option["type"], "discover");
    EXPECT_EQ(option["key_type"], "hub_id");
    EXPECT_EQ(option["key"], "9");

    // A group owned by someone else shows only the caption; no groups: the empty text.
    IvrExtension foreign = FlowMenuUtils::companyDirectory(6);
    EXPECT_FALSE(FlowMenuGroupElement::_getGroupInfo(ctx(), foreign));
    EXPECT_FALSE(FlowMenuGroupElement::_getGroupInfo(ctx(), FlowMenuUtils::companyDirectory(0)));
    people.groups.clear();
    auto empty = std::make_shared<FlowMenuChooseGroup>(ctx(), [](uint64_t) {});
    EXPECT_TRUE(empty->groups().empty());
}

// The dial list's picker is the general one: the chips of the picked contacts stand under its search,
// the search text survives the page's redraw after the first pick, and a telephone contact with
// several numbers opens the number chooser instead of being picked whole.
TEST_F(DestinationTests, TheDialPickerShowsChipsKeepsItsSearchAndOpensTheNumberChooser)
{
    people.people.push_back({0, "Gina", "+1 555 0105", {"+1 555 0105", "+1 555 0106"}});
    startOption("4", "DialSomeoneType");
    auto* chooser = top<FlowMenuChooseDial>();
    ASSERT_TRUE(chooser);
    auto* search = chooser->picker()->findChild<QLineEdit*>();
    ASSERT_TRUE(search);
    search->setText("B");
    pick(chooser->picker(), "Bob");
    settle();
    chooser = top<FlowMenuChooseDial>();
    auto* picker = chooser->picker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->findChild<QLineEdit*>());
    EXPECT_EQ(picker->findChild<QLineEdit*>()->text(), "B") << "the search text after the redraw";
    shot("dial-chooser-chips");
    auto* chips = picker->findChild<QWidget*>("selectedContacts");
    ASSERT_TRUE(chips) << "the picked contacts' chips";
    EXPECT_TRUE(chips->isVisible()) << picker->isVisible();
    pick(picker, "Gina");
    settle();
    EXPECT_TRUE(CallFlowSupport::shownWidget<Tallik::Widgets::ContactPhoneSelector>(window.get())) << "the number chooser";
    EXPECT_EQ(chooser->selector()->selection().size(), 1u) << "the chooser adds the numbers itself";
    shot("dial-number-chooser");
}

TEST_F(DestinationTests, TheDialListKeepsOnePerPickedNumberInDigitsAndTheChipsRemoveThem)
{
    startOption("4", "DialSomeoneType");
    auto* chooser = top<FlowMenuChooseDial>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(people.filterMode, 1u);
    auto* next = find<Tallik::Chat::NewChatNextButton>("flow.next");
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->enabled());
    // Numbers are resolved: Dave's and Frank's look up to service users; Eve has no number and is
    // refused with the not-available warning.
    people.serviceUsers = {{"15550103", 50}, {"15550104", 60}};
    pick(chooser->picker(), "Bob");
    pick(chooser->picker(), "Dave");
    pick(chooser->picker(), "Frank");
    pick(chooser->picker(), "Eve");
    settle();
    auto* warning = CallFlowSupport::shownWidget<Tallik::Widgets::TallikWarningDialog>(window.get());
    ASSERT_TRUE(warning);
    EXPECT_EQ(chooser->selector()->selection().size(), 3u);
    Tallik::Widgets::OverlayLayer::closeDialog(ctx(), warning);
    settle();
    EXPECT_TRUE(next->enabled());
    shot("dial-chooser");
    chooser->onNext();
    settle();
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    // Two address-book contacts (no user id of their own) stay two numbers.
    std::vector<std::pair<std::string, int64_t>> numbers;
    for (const auto& n : editor->option().phoneNumbers.numbers)
        numbers.emplace_back(n.number.toStdString(), n.subscriptionId);
    EXPECT_EQ(numbers,
              (std::vector<std::pair<std::string, int64_t>>{{"15550101", 20}, {"15550103", 0}, {"15550104", 0}}));
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Bob", "Dave", "Frank"}));
    shot("dial-option");

    // Removing a chip drops its number; reopening ticks the rest; confirming replaces the list.
    auto chips = findAll<QWidget>("flow.chip");
    ASSERT_EQ(chips.size(), 3);
    click("flow.chip.remove", chips[1]);
    editor = top<FlowMenuOption>();
    ASSERT_EQ(editor->option().phoneNumbers.numbers.size(), 2u);
    click("flow.dial.choose");
    chooser = top<FlowMenuChooseDial>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->selector()->selection().size(), 2u);
    pick(chooser->picker(), "Carol");
    chooser->onNext();
    settle();
    editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->option().phoneNumbers.numbers.size(), 3u);
    EXPECT_EQ(editor->option().phoneNumbers.numbers[2].number, "15550102");
    ASSERT_TRUE(applyActive());
    click("flow.apply");
    ASSERT_EQ(sent.size(), 1u);
    const auto option = savedOption("4");
    EXPECT_EQ(option["type"], "dial");
    ASSERT_EQ(option["numbers"].size(), 3u);
    EXPECT_EQ(option["numbers"][0]["category"], "detect");
    EXPECT_EQ(option["numbers"][0]["number"], "15550101");
    EXPECT_EQ(option["numbers"][0]["timeout"], 15);
    EXPECT_EQ(option["numbers"][0]["key_type"], "subscription_id");
    EXPECT_EQ(option["numbers"][0]["key"], "20");
    EXPECT_FALSE(option["numbers"][1].contains("key"));
}

TEST_F(DestinationTests, AMeetingHostIsPickedFromServiceUsersOnly)
{
    startOption("5", "MeetingSomeoneType");
    auto* chooser = top<FlowMenuChooseTallikUser>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(people.filterMode, 3u);
    EXPECT_EQ(people.filterKinds.back(), 3);
    EXPECT_EQ(chooser->picker()->rowCount(), 3); // Front desk, Bob, Carol
    EXPECT_FALSE(find("flow.user.fixed"));
    EXPECT_FALSE(find<Tallik::Chat::NewChatNextButton>("flow.next")->enabled());
    pick(chooser->picker(), "Bob");
    pick(chooser->picker(), "Carol"); // single choice: Carol replaces Bob
    EXPECT_TRUE(find<Tallik::Chat::NewChatNextButton>("flow.next")->enabled());
    shot("user-chooser");
    chooser->onNext();
    settle();
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->option().subscriptionId, 30);
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Carol"}));
    shot("meeting-option");
    click("flow.apply");
    const auto option = savedOption("5");
    EXPECT_EQ(option["type"], "conference");
    EXPECT_EQ(option["key_type"], "subscription_id");
    EXPECT_EQ(option["key"], "30");
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_cnf_destroy"), 1u);
}

// A group card shows the chip of the owned group it names, an unnamed one too; a group owned by
// someone else, or none, leaves the caption alone.
TEST_F(DestinationTests, AGroupCardShowsTheChipOfAnyOwnedGroupItNames)
{
    people.groups = {{5, "Design team", 1}, {7, "", 1}, {6, "Not mine", 99}};
    struct Case {
        int64_t id;
        std::vector<std::string> chips;
    };
    for (const Case& c : {Case{7, {""}}, Case{5, {"Design team"}}, Case{6, {}}, Case{0, {}}}) {
        IvrExtension option = FlowMenuUtils::companyDirectory(c.id);
        std::unique_ptr<QWidget> card(FlowMenuGroupElement::build(ctx(), option, {}, {},
                                                                  FlowMenuGroupElement::_getGroupInfo(ctx(), option)));
        EXPECT_EQ(cardChips(std::move(card), c.id == 7 ? "callflow-group-unnamed" : ""), c.chips) << c.id;
    }
}

// A meeting card shows the chip of its host as soon as there is one, before the host's name has
// arrived too; without a host (a subscription id below 1) it shows its caption alone.
TEST_F(DestinationTests, AMeetingCardShowsItsHostsChipBeforeTheNameArrives)
{
    people.people.push_back({40, "", ""}); // a service user whose profile has not arrived
    struct Case {
        int64_t id;
        std::vector<std::string> chips;
    };
    for (const Case& c : {Case{40, {""}}, Case{20, {"Bob"}}, Case{0, {}}, Case{-1, {}}}) {
        IvrExtension option("conference");
        option.subscriptionId = c.id;
        std::unique_ptr<QWidget> card(FlowMenuMeetingElement::build(
            ctx(), option, {}, {}, FlowMenuMeetingElement::_getMeetingContact(ctx(), option)));
        EXPECT_EQ(cardChips(std::move(card), c.id == 40 ? "callflow-meeting-host-unnamed" : ""), c.chips) << c.id;
    }
}

TEST_F(DestinationTests, TheVoicemailOwnerStartsAsTheFlowAndTheFixedRowOrThePickerChangesIt)
{
    startOption("6", "RecordVoiceType");
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Front desk"}));
    shot("voicemail-option");
    click("flow.voicemail.card");
    auto* chooser = top<FlowMenuChooseTallikUser>();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(chooser->fixedUser());
    EXPECT_EQ(chooser->fixedUser()->userId, 7u);
    ASSERT_TRUE(find("flow.user.fixed"));
    // The fixed row stands in the picker's column, at most 450 wide and centred, inset 40 within it.
    {
        QWidget* fixed = find("flow.user.fixed");
        const int across = fixed->parentWidget()->width();
        ASSERT_GT(across, Tallik::CallFlow::FlowUi::kColumnWidth);
        EXPECT_EQ(fixed->width(), Tallik::CallFlow::FlowUi::kColumnWidth);
        EXPECT_NEAR(fixed->mapTo(fixed->parentWidget(), QPoint(0, 0)).x(),
                    (across - Tallik::CallFlow::FlowUi::kColumnWidth) / 2, 1);
        EXPECT_EQ(fixed->layout()->contentsMargins(), QMargins(40, 20, 40, 0));
    }
    shot("voicemail-chooser");
    pick(chooser->picker(), "Carol");
    chooser->onNext();
    settle();
    editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->option().phoneNumbers.numbers.size(), 1u);
    EXPECT_EQ(editor->option().phoneNumbers.numbers[0].subscriptionId, 30);
    EXPECT_EQ(FlowMenuUtils::extType(editor->option()), FlowMenuOptionType::RecordVoiceType);
    EXPECT_EQ(editor->option().name.toStdString(), "Carol voicemail");
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Carol"}));
    // The fixed row chooses the flow again with one tap.
    click("flow.voicemail.card");
    click("flow.user.fixed");
    editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->option().phoneNumbers.numbers[0].subscriptionId, 7);
    click("flow.apply");
    const auto option = savedOption("6");
    EXPECT_EQ(option["type"], "dial");
    ASSERT_EQ(option["numbers"].size(), 1u);
    EXPECT_EQ(option["numbers"][0]["category"], "voicemail");
    EXPECT_EQ(option["numbers"][0]["key"], "7");
}

TEST_F(DestinationTests, AnAutomaticNameFollowsAContactRenamedWhileTheOptionIsOpenAndACustomOneStays)
{
    auto* editor = pickedOption<FlowMenuChooseDial>("4", "DialSomeoneType", "Bob");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->option().name, "Bob");
    auto contacts = this->contacts();
    ASSERT_TRUE(contacts);
    userNames[20] = "Robert";
    contacts->onContactChanged(nullptr);
    settle();
    editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->option().name, "Robert") << "the automatic name follows the contact";
    editor->setLabel("Sales desk");
    userNames[20] = "Bobby";
    contacts->onContactChanged(nullptr);
    settle();
    EXPECT_EQ(top<FlowMenuOption>()->option().name, "Sales desk") << "a typed label stays";
}

// A contact change that leaves the dial card's chips as they were keeps the card, so a press on it
// goes on; a renamed recipient draws the card anew under the new name.
TEST_F(DestinationTests, AContactChangeKeepsTheDialCardWhileItsChipsShowTheSame)
{
    tkd_zaz_cnt* bob = dialCardToBob();
    ASSERT_TRUE(bob);
    QPointer<QWidget> chip = find("flow.chip");
    QPointer<QWidget> choose = find("flow.dial.choose");
    ASSERT_TRUE(chip && choose);
    QTest::mousePress(choose, Qt::LeftButton, {}, choose->rect().center());
    contacts()->onContactChanged(bob);
    settle();
    ASSERT_TRUE(chip && choose) << "the card was made anew under the press";
    QTest::mouseRelease(choose, Qt::LeftButton, {}, choose->rect().center());
    settle();
    ASSERT_TRUE(top<FlowMenuChooseDial>()) << "the press outlasts the change";
    area->popPage();
    settle();
    auto* element = find<FlowMenuDialRecepientsElement>("flow.dial.element");
    ASSERT_TRUE(element);
    auto* fakeBob = static_cast<TKDFake::Contact*>(static_cast<void*>(bob));
    fakeBob->info.name = fakeBob->view("Robert");
    contacts()->onContactChanged(bob);
    settle();
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Robert"}));
    EXPECT_EQ(top<FlowMenuOption>()->option().name, "Sales desk");
    shot("dial-recipient-renamed");
}

// A recipient renamed while the person holds the card's first row: the card and the row stay, the
// chip shows the new name, and the release opens the chooser.
TEST_F(DestinationTests, ARenamedRecipientKeepsAPressOnTheDialCard)
{
    tkd_zaz_cnt* bob = dialCardToBob();
    ASSERT_TRUE(bob);
    QPointer<QWidget> choose = find("flow.dial.choose");
    ASSERT_TRUE(choose);
    QTest::mousePress(choose, Qt::LeftButton, {}, choose->rect().center());
    auto* fakeBob = static_cast<TKDFake::Contact*>(static_cast<void*>(bob));
    fakeBob->info.name = fakeBob->view("Robert");
    contacts()->onContactChanged(bob);
    settle();
    ASSERT_TRUE(choose) << "the card's first row under the press";
    EXPECT_EQ(find("flow.dial.choose"), choose.data());
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Robert"}));
    shot("dial-recipient-renamed-under-press");
    QTest::mouseRelease(choose, Qt::LeftButton, {}, choose->rect().center());
    settle();
    EXPECT_TRUE(top<FlowMenuChooseDial>()) << "the press outlasts the change";
}

// Typing a label redraws only what follows it: the destination's element above (which looks its
// recipients up, at the service for a meeting address) is not made again, and the label field
// keeps the focus and its cursor.
TEST_F(DestinationTests, TypingALabelLeavesTheDestinationElementAndTheFieldInPlace)
{
    startOption("4", "DialSomeoneType");
    auto* chooser = top<FlowMenuChooseDial>();
    ASSERT_TRUE(chooser);
    pick(chooser->picker(), "Bob");
    chooser->onNext();
    settle();
    ASSERT_TRUE(top<FlowMenuOption>());
    QApplication::setActiveWindow(window.get());
    QPointer<QWidget> element = find("flow.dial.element");
    QPointer<QLineEdit> field = find<QLineEdit>("flow.option.label");
    ASSERT_TRUE(element && field);
    field->setFocus(Qt::MouseFocusReason);
    for (QChar ch : QString("Sales")) {
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        settle();
    }
    ASSERT_TRUE(field) << "the label field was made again";
    EXPECT_EQ(field->text(), "Sales");
    EXPECT_EQ(QApplication::focusWidget(), field.data());
    EXPECT_TRUE(element) << "the recipients element was made again";
    EXPECT_EQ(top<FlowMenuOption>()->option().name, "Sales");
    EXPECT_TRUE(applyActive());
    // Emptied, the field shows the automatic name again as its grey placeholder.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    settle();
    ASSERT_TRUE(field);
    EXPECT_EQ(top<FlowMenuOption>()->option().name, "Bob");
    EXPECT_FALSE(top<FlowMenuOption>()->option().customName);
}

// Removing a recipient's chip draws the recipients and the name again in place: the label field
// (with its text and undo history) and the key card stay.
TEST_F(DestinationTests, RemovingAChipLeavesTheLabelFieldAndTheKeyCardInPlace)
{
    startOption("4", "DialSomeoneType");
    auto* chooser = top<FlowMenuChooseDial>();
    ASSERT_TRUE(chooser);
    pick(chooser->picker(), "Bob");
    pick(chooser->picker(), "Carol");
    chooser->onNext();
    settle();
    ASSERT_TRUE(top<FlowMenuOption>());
    QApplication::setActiveWindow(window.get());
    QPointer<Tallik::Widgets::KitLineEdit> field = find<Tallik::Widgets::KitLineEdit>("flow.option.label");
    QPointer<QWidget> key = find("flow.option.key");
    ASSERT_TRUE(field && key);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, "Front");
    settle();
    ASSERT_TRUE(field);
    auto chips = findAll<QWidget>("flow.chip");
    ASSERT_EQ(chips.size(), 2);
    click("flow.chip.remove", chips[1]);
    settle();
    ASSERT_TRUE(top<FlowMenuOption>());
    EXPECT_EQ(top<FlowMenuOption>()->option().phoneNumbers.numbers.size(), 1u);
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Bob"}));
    ASSERT_TRUE(field) << "the label field was made again";
    EXPECT_TRUE(key) << "the key card was made again";
    EXPECT_EQ(field->text(), "Front");
    EXPECT_TRUE(field->isUndoAvailable());
    EXPECT_EQ(top<FlowMenuOption>()->option().name, "Front");
    EXPECT_TRUE(applyActive());
    shot("dial-chip-removed");
}

// A label typed after the recipients card was drawn stays the option's name when the card hands
// back a new list from its chooser.
TEST_F(DestinationTests, ALabelTypedBeforeNewRecipientsArePickedStays)
{
    ASSERT_TRUE(pickedOption<FlowMenuChooseDial>("4", "DialSomeoneType", "Bob"));
    top<FlowMenuOption>()->setLabel("Front");
    settle();
    click("flow.dial.choose");
    auto* chooser = top<FlowMenuChooseDial>();
    ASSERT_TRUE(chooser);
    pick(chooser->picker(), "Carol");
    chooser->onNext();
    settle();
    auto* editor = top<FlowMenuOption>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->option().phoneNumbers.numbers.size(), 2u);
    EXPECT_EQ(editor->option().name, "Front");
    EXPECT_TRUE(editor->option().customName);
    EXPECT_EQ(find<QLineEdit>("flow.option.label")->text(), "Front");
}

// The meeting card follows its host's contact while the option is open, under a typed label too;
// a contact change that leaves the host and the name as they were leaves the page as it is.
TEST_F(DestinationTests, TheMeetingCardFollowsItsHostsContactUnderATypedLabel)
{
    auto* editor = pickedOption<FlowMenuChooseTallikUser>("5", "MeetingSomeoneType", "Bob");
    ASSERT_TRUE(editor);
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Bob"}));
    editor->setLabel("Sales meeting");
    auto contacts = this->contacts();
    ASSERT_TRUE(contacts);
    QPointer<QWidget> field = find("flow.option.label");
    contacts->onContactChanged(nullptr);
    settle();
    EXPECT_TRUE(field) << "nothing shown changed: the label field stays";
    people.people[1].name = "Robert";
    contacts->onContactChanged(nullptr);
    settle();
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Robert"}));
    ASSERT_TRUE(top<FlowMenuOption>());
    EXPECT_EQ(top<FlowMenuOption>()->option().name, "Sales meeting");
    EXPECT_EQ(find<QLineEdit>("flow.option.label")->text(), "Sales meeting");
    shot("meeting-host-renamed");
}

// The host renamed while the person holds the meeting card, on its host's picture or elsewhere:
// the card stays with the new name and picture, and the release opens the choice of a host.
TEST_F(DestinationTests, AMeetingCardKeepsAPressWhileItsHostIsRenamed)
{
    for (const bool onPicture : {false, true}) {
        people.people[1].name = "Bob";
        ASSERT_TRUE(pickedOption<FlowMenuChooseTallikUser>("5", "MeetingSomeoneType", "Bob")) << onPicture;
        QPointer<QWidget> card = find("flow.meeting.element");
        ASSERT_TRUE(card);
        QWidget* chip = card->findChild<QWidget*>("flow.chip");
        ASSERT_TRUE(chip);
        QWidget* picture = chip->layout()->itemAt(0)->widget();
        const QPoint at = onPicture ? picture->mapTo(window.get(), picture->rect().center())
                                    : card->mapTo(window.get(), QPoint(card->width() - 8, 8));
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        auto contacts = this->contacts();
        ASSERT_TRUE(contacts);
        people.people[1].name = onPicture ? "Alice" : "Robert";
        contacts->onContactChanged(nullptr);
        settle();
        ASSERT_TRUE(card) << "the card the press went to";
        EXPECT_EQ(find("flow.meeting.element"), card.data());
        EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{onPicture ? "Alice" : "Robert"}));
        if (!onPicture) shot("meeting-host-renamed-under-press");
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
        settle();
        EXPECT_TRUE(top<FlowMenuChooseTallikUser>()) << "the press opened the choice of a host, " << onPicture;
        area->popToHome();
        settle();
    }
}

// A contact renamed while the label field has the focus: the automatic name moves into the
// field's placeholder in place, and a meeting card shows its renamed host, without the page (and
// the field with its focus and cursor) being made again.
TEST_F(DestinationTests, AContactRenamedWhileTheLabelFieldHasTheFocusLeavesTheFieldInPlace)
{
    auto* editor = pickedOption<FlowMenuChooseDial>("4", "DialSomeoneType", "Bob");
    ASSERT_TRUE(editor);
    QApplication::setActiveWindow(window.get());
    QPointer<Tallik::Widgets::KitLineEdit> field = find<Tallik::Widgets::KitLineEdit>("flow.option.label");
    QPointer<QWidget> key = find("flow.option.key");
    ASSERT_TRUE(field && key);
    field->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(field->hint(), "Bob");
    auto contacts = this->contacts();
    ASSERT_TRUE(contacts);
    userNames[20] = "Robert";
    contacts->onContactChanged(nullptr);
    settle();
    ASSERT_TRUE(field) << "the label field was made again";
    EXPECT_TRUE(key) << "the key field was made again";
    EXPECT_EQ(QApplication::focusWidget(), field.data());
    EXPECT_EQ(top<FlowMenuOption>()->option().name, "Robert");
    EXPECT_EQ(field->hint(), "Robert");
    EXPECT_TRUE(applyActive());
}

TEST_F(DestinationTests, AMeetingHostRenamedWhileALabelIsTypedLeavesTheFieldInPlace)
{
    auto* editor = pickedOption<FlowMenuChooseTallikUser>("5", "MeetingSomeoneType", "Bob");
    ASSERT_TRUE(editor);
    QApplication::setActiveWindow(window.get());
    QPointer<Tallik::Widgets::KitLineEdit> field = find<Tallik::Widgets::KitLineEdit>("flow.option.label");
    ASSERT_TRUE(field);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, "Sal");
    field->setCursorPosition(1);
    auto contacts = this->contacts();
    ASSERT_TRUE(contacts);
    people.people[1].name = "Robert";
    contacts->onContactChanged(nullptr);
    settle();
    EXPECT_EQ(labels("flow.chip.name"), (std::vector<std::string>{"Robert"}));
    ASSERT_TRUE(field) << "the label field was made again";
    EXPECT_EQ(QApplication::focusWidget(), field.data());
    EXPECT_EQ(field->text(), "Sal");
    EXPECT_EQ(field->cursorPosition(), 1);
    shot("option-host-renamed-label-kept");
}

// A voicemail box given by a meeting link shows the link's owner once the service names it, and
// keeps showing that owner when the contacts change.
TEST_F(DestinationTests, AVoicemailBoxOfAMeetingLinkKeepsItsOwnerAcrossContactChanges)
{
    useTestApi();
    const auto flow = store().flowForId(7);
    ASSERT_TRUE(flow);
    IvrExtension option("dial");
    TKL::Ivr::IvrExtensionPhoneNumber box;
    box.category = TKL::Ivr::IvrExtensionPhoneNumber::voicemail;
    box.meetingUrl = "https://meet.test/carol";
    option.phoneNumbers.numbers.push_back(box);
    FlowMenuVoicemailElement card(ctx(), *flow, option, {}, {});
    auto* lookUp = sentTo("meeting_url/");
    ASSERT_TRUE(lookUp);
    lookUp->answer(200, R"({"subscription":{"id":"30"}})");
    settle();
    auto chipNames = [&card] {
        std::vector<std::string> out;
        for (auto* l : card.findChildren<QLabel*>("flow.chip.name")) out.push_back(l->text().toStdString());
        return out;
    };
    EXPECT_EQ(chipNames(), (std::vector<std::string>{"Carol"}));
    contacts()->onContactChanged(nullptr);
    settle();
    EXPECT_EQ(chipNames(), (std::vector<std::string>{"Carol"}));
}

// A voicemail card shows its owner's chip, before the owner's name has arrived too; a first
// number that names no owner at all shows the caption alone.
TEST_F(DestinationTests, AVoicemailCardShowsItsOwnersChipBeforeTheNameArrives)
{
    people.people.push_back({40, "", ""}); // a service user whose profile has not arrived
    const auto flow = store().flowForId(7);
    ASSERT_TRUE(flow);
    struct Case {
        int64_t owner;
        std::vector<std::string> chips;
    };
    for (const Case& c : {Case{40, {""}}, Case{30, {"Carol"}}, Case{0, {}}}) {
        IvrExtension option("dial");
        TKL::Ivr::IvrExtensionPhoneNumber box;
        box.category = TKL::Ivr::IvrExtensionPhoneNumber::voicemail;
        box.subscriptionId = c.owner;
        option.phoneNumbers.numbers.push_back(box);
        FlowMenuVoicemailElement card(ctx(), *flow, option, {}, {});
        std::vector<std::string> chips;
        for (auto* l : card.findChildren<QLabel*>("flow.chip.name")) chips.push_back(l->text().toStdString());
        EXPECT_EQ(chips, c.chips) << c.owner;
        if (c.owner == 40) {
            card.resize(450, card.sizeHint().height());
            grab(&card, "callflow-voicemail-owner-unnamed");
        }
    }
}

// Any contact's change reaches the card; the card stays through them, its owner's rename too,
// which its chip shows in place, so a press on it outlasts them and still opens the chooser.
TEST_F(DestinationTests, AVoicemailCardStaysThroughOtherContactsChanges)
{
    const auto flow = store().flowForId(7);
    ASSERT_TRUE(flow);
    IvrExtension option("dial");
    TKL::Ivr::IvrExtensionPhoneNumber box;
    box.category = TKL::Ivr::IvrExtensionPhoneNumber::voicemail;
    box.subscriptionId = 30;
    option.phoneNumbers.numbers.push_back(box);
    // Its taps open pages on the fixture's page area.
    FlowMenuVoicemailElement card(ctx(), *flow, option, FlowPanelNavigator{area->currentPage()}, {});
    card.resize(450, card.sizeHint().height());
    card.show();
    settle();
    auto shown = [&card]() -> QWidget* {
        for (QWidget* w : card.findChildren<QWidget*>("flow.voicemail.card"))
            if (!w->isHidden()) return w;
        return nullptr;
    };
    const QPointer<QWidget> before = shown();
    ASSERT_TRUE(before);
    people.people[1].name = "Robert"; // not the owner
    contacts()->onContactChanged(nullptr);
    settle();
    EXPECT_EQ(shown(), before.data());
    const QPoint middle = before->rect().center();
    QTest::mousePress(before, Qt::LeftButton, {}, middle);
    people.people[2].name = "Caroline";
    contacts()->onContactChanged(nullptr);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(before);
    EXPECT_EQ(shown(), before.data()) << "the same card shows the owner's new name";
    std::vector<std::string> chips;
    for (auto* l : shown()->findChildren<QLabel*>("flow.chip.name")) chips.push_back(l->text().toStdString());
    EXPECT_EQ(chips, (std::vector<std::string>{"Caroline"}));
    grab(&card, "callflow-voicemail-owner-renamed-in-place");
    QTest::mouseRelease(before, Qt::LeftButton, {}, middle);
    settle();
    EXPECT_TRUE(top<FlowMenuChooseTallikUser>()) << "the press across the rename opened the chooser";
}
