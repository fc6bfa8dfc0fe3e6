// The Contacts tab of the real program under Xvfb, signed in to devservice as its demo account
// whose address book holds three telephone contacts (one with three numbers): the list shows
// them with "(+2)", typing narrows it (a name of the book is not suggested a second time), a
// number finds a service user outside the book with the price of calling them, a number that is
// no user's is suggested by itself, and a row opens the contact card with its actions; a contact
// who is a service user shows that user's profile cards on the card; Join meeting on the home
// page starts a meeting call to the picked user's number.
#include "ContactsIntegration/ContactRows.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/PhoneCalls.h"
#include "DevService/WebApi/UiRoutes.h"

#include <gtest/gtest.h>

#include <optional>

using ContactsRun::letterOf;
using SignInRun::AppRun;

namespace {

DevService::Chat::ContactRecord person(const std::string& first, const std::string& last,
                                       std::vector<std::string> phones)
{
    DevService::Chat::ContactRecord r;
    r.firstName = first;
    r.lastName = last;
    r.phones = std::move(phones);
    return r;
}

bool shows(const AppRun& run, const std::string& text)
{
    for (const auto& c : run.controls())
        if (c.name == "rowTitle" && c.text == text) return true;
    return false;
}

} // namespace

TEST(ContactsRun, TheTabListsTheAddressBookTypingNarrowsItAndARowOpensTheCard)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    const auto owner = static_cast<uint64_t>(run.webApi->demoSubscriptionId());
    auto& book = run.chat->contacts();
    book.put(owner, person("Alex", "Smith", {"+1 212 555 0100"}));
    book.put(owner, person("Anna", "Lee", {"+1 212 555 0101"}));
    book.put(owner, person("Bob", "Tel", {"+1 212 555 0102", "+1 212 555 0103", "+1 212 555 0104"}));
    // A service user in no one's book whose calls are priced.
    DevService::Chat::User dora;
    dora.id = static_cast<uint64_t>(run.webApi->createAccount("+12125550177", "Dora"));
    dora.login = "account:" + std::to_string(dora.id);
    dora.firstName = "Dora";
    dora.lastName = "Rate";
    dora.displayName = "Dora Rate";
    dora.phone = "+12125550177";
    ASSERT_EQ(run.chat->addUser(dora, "dora-token"), dora.id);
    run.chat->setUserAccess(dora.id, uint64_t{1000} << 32);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "mwButton.contacts"));
    ASSERT_TRUE(run.waitFor("page.contacts")) << DesktopTest::readFile(run.probeFile());
    ASSERT_TRUE(run.waitUntil([&] {
        return shows(run, "Alex Smith") && shows(run, "Anna Lee") && shows(run, "Bob Tel");
    })) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForAnyText("(+2)")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForText("modeLabel", "All")) << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(letterOf(run, "Alex Smith"), "-") << "the tab's rows have no letter column";
    run.grab("contacts-01-tab");

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "contactsSearch"));
    run.type("bo");
    ASSERT_TRUE(run.waitUntil([&] { return shows(run, "Bob Tel") && !shows(run, "Anna Lee"); }))
        << DesktopTest::readFile(run.probeFile());
    run.grab("contacts-02-search");
    // A name of the book: the service's answer suggests nobody a second time (an echoed entry of
    // the book showed as a "No Name" suggestion).
    const auto answered = [&] {
        const std::string log = run.log();
        size_t n = 0;
        for (size_t at = log.find("receive suggestions response"); at != std::string::npos;
             at = log.find("receive suggestions response", at + 1))
            ++n;
        return n;
    };
    const size_t answersBefore = answered();
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "contactsSearch"));
    run.xdotool({"key", "ctrl+a", "BackSpace"});
    run.type("ann");
    ASSERT_TRUE(run.waitUntil([&] { return shows(run, "Anna Lee") && answered() > answersBefore; }))
        << DesktopTest::readFile(run.probeFile());
    // The answer is handled on the program's thread before a probe written after now.
    ASSERT_TRUE(SignInRun::freshControls(run)) << DesktopTest::readFile(run.probeFile());
    EXPECT_FALSE(shows(run, "No Name")) << DesktopTest::readFile(run.probeFile());
    EXPECT_FALSE(run.find("suggestionsHeader")) << DesktopTest::readFile(run.probeFile());
    // A saved contact is found by a part of its number and by the whole number, as a contact of
    // the book (not only as the service's suggestion of the number).
    for (const char* typed : {"555 0101", "5550101", "+12125550101"}) {
        SCOPED_TRACE(typed);
        ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "contactsSearch"));
        run.xdotool({"key", "ctrl+a", "BackSpace"});
        run.type(typed);
        EXPECT_TRUE(run.waitUntil([&] { return shows(run, "Anna Lee") && !shows(run, "Alex Smith"); }))
            << DesktopTest::readFile(run.probeFile());
    }
    run.grab("contacts-02a-number-search");
    // The number of a service user in no one's book finds the user, whose row shows the price
    // of calling them instead of a number.
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "contactsSearch"));
    run.xdotool({"key", "ctrl+a", "BackSpace"});
    run.type("+12125550177");
    ASSERT_TRUE(run.waitUntil([&] { return shows(run, "Dora Rate"); })) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForText("rowSubtitle", "$0.01/min")) << DesktopTest::readFile(run.probeFile());
    run.grab("contacts-02b-priced-user");
    // A number that is no user's and in no book: the service suggests the number alone, which
    // shows under the Suggestions header titled by the number, its country under it.
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "contactsSearch"));
    run.xdotool({"key", "ctrl+a", "BackSpace"});
    run.type("+12125550199");
    ASSERT_TRUE(run.waitUntil([&] { return shows(run, "+12125550199"); })) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForText("suggestionsHeader", "Suggestions")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForAnyText("United States")) << DesktopTest::readFile(run.probeFile());
    EXPECT_FALSE(shows(run, "No Name"));
    EXPECT_FALSE(shows(run, "Dora Rate"));
    run.grab("contacts-02c-suggested-number");
    // Its card lists the number.
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "rowTitle"));
    ASSERT_TRUE(run.waitFor("page.contactInfo")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForAnyText("Phone numbers")) << DesktopTest::readFile(run.probeFile());
    run.grab("contacts-02d-suggested-number-card");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "contactsSearch"));
    run.xdotool({"key", "ctrl+a", "BackSpace"});
    run.type("bo");
    ASSERT_TRUE(run.waitUntil([&] { return shows(run, "Bob Tel") && !shows(run, "Anna Lee"); }))
        << DesktopTest::readFile(run.probeFile());

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "rowTitle"));
    ASSERT_TRUE(run.waitFor("page.contactInfo")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitFor("action.Call")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitFor("action.Message")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForAnyText("Phone numbers")) << DesktopTest::readFile(run.probeFile());
    run.grab("contacts-03-card");

    // Block the number from the row's menu; the card then shows it blocked and unblocks it.
    const auto row = run.find("contactRow");
    ASSERT_TRUE(row);
    run.xdotool({"mousemove", std::to_string(row->x + row->w / 2), std::to_string(row->y + row->h / 2), "click", "3"});
    ASSERT_TRUE(run.waitForText("menuText", "Block number")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "menuText"));
    ASSERT_TRUE(run.waitForText("confirmMessage", "Would you like to block Bob Tel?"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "confirmYes"));
    ASSERT_TRUE(run.waitForText("relationText", "BLOCKED")) << DesktopTest::readFile(run.probeFile()) << run.log();
    auto sent = [&](const std::string& method, const std::string& path) {
        for (const auto& r : run.webApi->ui().requests())
            if (r.method == method && r.target.find(path) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(sent("POST", "/contacts/blocked"));
    run.grab("contacts-04-blocked");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "relationButton"));
    ASSERT_TRUE(run.waitForText("confirmMessage", "Would you like to unblock"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "confirmYes"));
    EXPECT_TRUE(run.waitGone("relationText")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(sent("PATCH", "/contacts/"));
    run.stop();
}

TEST(ContactsRun, AServiceUsersContactCardShowsTheProfileCardsTheUserStored)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    const auto owner = static_cast<uint64_t>(run.webApi->demoSubscriptionId());
    // A user who never signed in: the chat user takes the account's id, as at a first sign-in.
    const int64_t eve = run.webApi->createAccount("+12125550190", "Eve");
    DevService::Chat::User user;
    user.id = static_cast<uint64_t>(eve);
    user.login = "account:" + std::to_string(eve);
    user.firstName = "Eve";
    user.lastName = "Card";
    user.displayName = "Eve Card";
    user.phone = "+12125550190";
    ASSERT_EQ(run.chat->addUser(user, "eve-token"), user.id);
    run.webApi->ui().setProfileContent(
        eve, R"({"contents":[{"type":"memo","alignment":"full_width","caption":"About","memo":"Plumber in town"}]})");
    auto record = person("Eve", "Card", {"+12125550190"});
    record.userId = user.id;
    run.chat->contacts().put(owner, record);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "mwButton.contacts"));
    ASSERT_TRUE(run.waitUntil([&] { return shows(run, "Eve Card"); })) << DesktopTest::readFile(run.probeFile());
    for (const auto& c : run.controls())
        if (c.name == "rowTitle" && c.text == "Eve Card")
            run.xdotool({"mousemove", std::to_string(c.x + c.w / 2), std::to_string(c.y + c.h / 2), "click", "1"});
    ASSERT_TRUE(run.waitFor("page.contactInfo")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(run.waitForAnyText("Plumber in town")) << DesktopTest::readFile(run.probeFile()) << run.log();
    bool asked = false;
    for (const auto& r : run.webApi->ui().requests())
        if (r.method == "GET" &&
            r.target.find("/subscriptions/" + std::to_string(eve) + "/external_configurations/") != std::string::npos)
            asked = true;
    EXPECT_TRUE(asked);
    run.grab("contacts-05-profile-cards");
    run.stop();
}

TEST(ContactsRun, JoinMeetingStartsAMeetingCallFromTheOwnNumberToThePickedUsersNumber)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    const auto owner = static_cast<uint64_t>(run.webApi->demoSubscriptionId());
    // Meetings are between numbers: the persona's own, and the one the host's profile lists.
    run.chat->setUserProfile(owner, R"({"phone_numbers":[{"country":"US","e164":"+12125550111","global":"+1 212-555-0111",)"
                                    R"("local":"(212) 555-0111","name":"Main"}]})");
    const int64_t eve = run.webApi->createAccount("+12125550190", "Eve");
    DevService::Chat::User user;
    user.id = static_cast<uint64_t>(eve);
    user.login = "account:" + std::to_string(eve);
    user.firstName = "Eve";
    user.lastName = "Card";
    user.displayName = "Eve Card";
    user.phone = "+12125550190";
    ASSERT_EQ(run.chat->addUser(user, "eve-token"), user.id);
    run.chat->setUserProfile(user.id, R"({"phone_numbers":[{"country":"US","e164":"+12125550190",)"
                                      R"("global":"+1 212-555-0190","local":"(212) 555-0190","name":"Mobile"}]})");
    auto record = person("Eve", "Card", {"+12125550190"});
    record.userId = user.id;
    run.chat->contacts().put(owner, record);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.home"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("homeJoinMeeting"));
    ASSERT_TRUE(run.waitFor("joinMeeting")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("pickerSearch"));
    run.type("Eve");
    ASSERT_TRUE(run.waitForText("rowTitle", "Eve Card")) << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(letterOf(run, "Eve Card"), "-") << "the join-meeting picker's rows have no letter column";
    ASSERT_NO_FATAL_FAILURE(SignInRun::pickAndJoin(run, "Eve Card", "contacts-06-join-meeting"));
    // The conference window opens on its lobby; asking to join sends the start.
    int lobby = 0;
    ASSERT_TRUE(run.waitUntil([&] {
        for (int w = 2; w <= 8 && !lobby; ++w)
            if (run.find("lobbyAskToJoin", w)) lobby = w;
        return lobby != 0;
    })) << run.log();
    run.grab("contacts-07-meeting-lobby");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("lobbyAskToJoin", lobby));

    // The start reaches the service as a meeting call from the persona's number to Eve's.
    auto& calls = run.chat->phoneCalls();
    std::optional<DevService::Chat::PhoneCalls::Call> started;
    ASSERT_TRUE(run.waitUntil([&] {
        for (uint64_t id : calls.calls(owner))
            if (auto c = calls.call(id); c && c->intent == 2) started = c;
        return started.has_value();
    })) << run.log();
    EXPECT_NE(started->peerNumber.find("12125550190"), std::string::npos) << started->peerNumber;
    EXPECT_NE(started->ownNumber.find("12125550111"), std::string::npos) << started->ownNumber;
    EXPECT_EQ(run.log().find("=> []"), std::string::npos) << "a meeting call to no number";
    run.stop();
}

TEST(ContactsRun, AChatsShareContactPickerShowsTheLetterOnTheFirstRowOfEachLetterOnly)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    const auto owner = static_cast<uint64_t>(run.webApi->demoSubscriptionId());
    auto& book = run.chat->contacts();
    book.put(owner, person("Alex", "Smith", {"+1 212 555 0100"}));
    book.put(owner, person("Anna", "Lee", {"+1 212 555 0101"}));
    const int64_t eve = run.webApi->createAccount("+12125550190", "Eve");
    DevService::Chat::User user;
    user.id = static_cast<uint64_t>(eve);
    user.login = "account:" + std::to_string(eve);
    user.firstName = "Eve";
    user.lastName = "Card";
    user.displayName = "Eve Card";
    user.phone = "+12125550190";
    ASSERT_EQ(run.chat->addUser(user, "eve-token"), user.id);
    auto record = person("Eve", "Card", {"+12125550190"});
    record.userId = user.id;
    book.put(owner, record);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    // Contacts → Eve Card → Message: the chat with her; its add menu → Contact.
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "mwButton.contacts"));
    const auto eveRow = SignInRun::withText(run, "rowTitle", "Eve Card");
    ASSERT_TRUE(eveRow) << DesktopTest::readFile(run.probeFile());
    run.click(*eveRow);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "action.Message"));
    ASSERT_TRUE(run.waitFor("MessageFieldFocusNode")) << DesktopTest::readFile(run.probeFile()) << run.log();
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "MsgEditorAdd"));
    const auto menu = run.waitFor("MsgAddMenu");
    ASSERT_TRUE(menu) << DesktopTest::readFile(run.probeFile());
    // The add menu's rows are 40 high inside 16 of padding; "Contact" is the one above "File".
    run.xdotool({"mousemove", std::to_string(menu->x + menu->w / 2), std::to_string(menu->y + menu->h - 16 - 40 - 20),
                 "click", "1"});
    ASSERT_TRUE(run.waitFor("ChooseContactDialog")) << DesktopTest::readFile(run.probeFile());
    ASSERT_TRUE(run.waitUntil([&] { return letterOf(run, "Eve Card").has_value(); }))
        << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(letterOf(run, "Alex Smith"), "A") << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(letterOf(run, "Anna Lee"), "") << "a later row of the letter";
    EXPECT_EQ(letterOf(run, "Eve Card"), "E");
    run.grab("contacts-08-share-contact-picker");
    run.stop();
}
