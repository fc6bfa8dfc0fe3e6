// The groups of the real program under Xvfb, signed in to devservice as its demo account, with the
// web API's groups mirrored on the chat roster: an invitation the assistant chat announces rings
// the bell and Accept confirms it at once, and a group made on the Groups tab opens its page once
// the chat server brings it.
#include "GroupsIntegration/People.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Control.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/Roster.h"
#include "DevService/WebApi/ChatLinks.h"
#include "DevService/WebApi/UiRoutes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

using GroupsRun::chatUser;
using SignInRun::AppRun;
using SignInRun::clickUntil;

namespace {

constexpr const char* kBobPhone = "+12025550177";

// The index of the first recorded request with that method whose target holds path, or -1.
int requestIndex(AppRun& run, const std::string& method, const std::string& path, size_t from = 0)
{
    const auto all = run.webApi->ui().requests();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].method == method && all[i].target.find(path) != std::string::npos) return int(i);
    return -1;
}

std::string probe(const AppRun& run)
{
    return DesktopTest::readFile(run.probeFile());
}

} // namespace

TEST(GroupsRun, AnAnnouncedInvitationRingsTheBellAndAcceptConfirmsItBeforeTheServiceAnswers)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    DevService::WebApi::mirrorGroupsToRoster(*run.webApi, run.chat);
    const int64_t demo = run.webApi->demoSubscriptionId();
    const int64_t bob = run.webApi->createAccount(kBobPhone, "Bob");
    const int64_t group = run.webApi->putGroup(bob, "Ops");
    const int64_t invite = run.webApi->putGroupInvite(group, demo, bob);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));
    const auto me = chatUser(run);
    ASSERT_TRUE(me) << run.log();
    ASSERT_TRUE(run.waitFor("notificationBell")) << probe(run);

    // The assistant chat announces the invitation.
    DevService::Chat::Injection hub;
    hub.chat = DevService::Chat::Module::privateChatId(0, *me);
    hub.text = "Bob invited you to join the group";
    hub.appMeta =
        nlohmann::json{
            {"type", "HubInviteInvitationPending"}, {"invite_id", invite}, {"group_id", group}, {"group_name", "Ops"},
            {"user_subscription_id", bob},          {"user_name", "Bob"}}
            .dump();
    run.chat->control().inject(hub);
    ASSERT_TRUE(run.waitForText("notificationBellBadge", "1")) << probe(run);
    run.grab("e2e-groups-01-bell");

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "notificationBellButton"));
    ASSERT_TRUE(run.waitFor("notification.Accept")) << probe(run) << run.log();
    EXPECT_TRUE(run.find("notification.Decline")) << probe(run);
    EXPECT_TRUE(run.waitForAnyText("invited you to join the group")) << probe(run);
    run.grab("e2e-groups-02-invitation");

    // The answer is held back: the buttons go while it is awaited.
    const size_t before = run.webApi->ui().requests().size();
    run.webApi->slowNext(1, 6000);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "notification.Accept"));
    const std::string path = "/tallik/invites/" + std::to_string(invite);
    int put = -1;
    ASSERT_TRUE(run.waitUntil([&] { return (put = requestIndex(run, "PUT", path, before)) >= 0; },
                              std::chrono::seconds(20)))
        << probe(run) << run.log();
    EXPECT_NE(run.webApi->ui().requests()[size_t(put)].body.find("confirmation_status=confirmed"), std::string::npos)
        << run.webApi->ui().requests()[size_t(put)].body;
    ASSERT_TRUE(run.waitUntil([&] { return !run.find("notification.Accept") && !run.find("notification.Decline"); },
                              std::chrono::seconds(5), std::chrono::milliseconds(100)))
        << probe(run);
    // No reload of the invitations yet: the service has not answered.
    EXPECT_EQ(requestIndex(run, "GET", "/tallik/invites", size_t(put) + 1), -1);
    run.grab("e2e-groups-03-accepted");
    // Once it answers, the invitations are read again and the buttons stay away.
    ASSERT_TRUE(run.waitUntil([&] { return requestIndex(run, "GET", "/tallik/invites", size_t(put) + 1) >= 0; },
                              std::chrono::seconds(30)))
        << run.log();
    EXPECT_FALSE(run.find("notification.Accept")) << probe(run);
    run.stop();
}

TEST(GroupsRun, AGroupMadeOnTheTabOpensItsPageOnceTheChatServerBringsIt)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    DevService::WebApi::mirrorGroupsToRoster(*run.webApi, run.chat);
    const uint64_t eve = GroupsRun::addPerson(run, "Eve", "Card", "+12125550190");
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));
    ASSERT_TRUE(chatUser(run)) << run.log();

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "mwButton.groups"));
    ASSERT_TRUE(run.waitFor("page.groups")) << probe(run);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "groupsAddButton"));
    ASSERT_TRUE(run.waitFor("nameField")) << probe(run);
    EXPECT_TRUE(run.find("invalidName")) << probe(run); // an empty name fails the rule
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "nameField"));
    run.type("Night Shift");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "bioField"));
    run.type("Who answers after six");
    ASSERT_TRUE(run.waitForText("nameField", "Night Shift")) << probe(run);
    EXPECT_TRUE(run.waitGone("invalidName")) << probe(run);
    run.grab("e2e-groups-04-create");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "roundApply"));

    int made = -1;
    ASSERT_TRUE(run.waitUntil([&] { return (made = requestIndex(run, "POST", "/tallik/groups")) >= 0; }))
        << probe(run) << run.log();
    const auto body = nlohmann::json::parse(run.webApi->ui().requests()[size_t(made)].body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << run.webApi->ui().requests()[size_t(made)].body;
    EXPECT_EQ(body.value("name", ""), "Night Shift");
    EXPECT_EQ(body.value("description", ""), "Who answers after six");
    // The roster brings the group and the tab opens its page.
    ASSERT_TRUE(run.waitForText("groupViewName", "Night Shift")) << probe(run) << run.log();
    EXPECT_TRUE(run.waitForText("groupViewBio", "Who answers after six")) << probe(run);
    EXPECT_TRUE(run.waitForText("groupTileName", "Night Shift")) << probe(run);
    EXPECT_FALSE(run.find("nameField")) << probe(run); // the create page closed
    EXPECT_TRUE(run.waitFor("groupsPersonaHeader")) << probe(run);
    run.waitForChange(std::chrono::milliseconds(1000));
    run.grab("e2e-groups-05-created");

    // The owner invites Eve: the "next" button waits for a pick, then sends and closes at once.
    ASSERT_NO_FATAL_FAILURE(clickUntil(run, "roundDots", "contextMenu"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "menuText", "Invite members"));
    ASSERT_TRUE(run.waitFor("groupInvitePicker")) << probe(run);
    ASSERT_TRUE(run.waitFor("roundNext")) << probe(run);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "pickerSearch"));
    run.type("Eve");
    // The list narrows to Eve; picked once the list is at rest.
    ASSERT_TRUE(run.waitUntil([&] {
        int rows = 0;
        for (const auto& c : run.controls()) rows += c.name == "rowTitle";
        return rows == 1 && run.find("rowTitle")->text == "Eve Card";
    })) << probe(run);
    run.waitForChange(std::chrono::milliseconds(1000));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "rowTitle", "Eve Card"));
    run.waitForChange(std::chrono::milliseconds(1000));
    run.grab("e2e-groups-06-invite");
    const size_t before = run.webApi->ui().requests().size();
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "roundNext"));
    int bulk = -1;
    ASSERT_TRUE(run.waitUntil([&] { return (bulk = requestIndex(run, "POST", "/invites/bulk", before)) >= 0; }))
        << probe(run) << run.log();
    EXPECT_NE(run.webApi->ui().requests()[size_t(bulk)].body.find("\"subscription_id\":\"" + std::to_string(eve) +
                                                                  "\""),
              std::string::npos)
        << run.webApi->ui().requests()[size_t(bulk)].body;
    EXPECT_TRUE(run.waitGone("groupInvitePicker")) << probe(run);
    run.stop();
}

TEST(GroupsRun, ANumberBoughtForAGroupIsAssignedToItAndItsNumbersPanelListsIt)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    DevService::Chat::AvailableNumber offer;
    offer.country = "US";
    offer.international = "+12125550150";
    offer.local = "(212) 555-0150";
    run.chat->numbers().setAvailable({"US"}, {offer});
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));
    const auto me = chatUser(run);
    ASSERT_TRUE(me) << run.log();
    // A group of the demo account, on the web API and on the roster.
    const int64_t demo = run.webApi->demoSubscriptionId();
    const int64_t group = run.webApi->putGroup(demo, "Sales");
    DevService::Chat::RosterGroup roster;
    roster.id = static_cast<uint64_t>(group);
    roster.owner = *me;
    roster.userId = static_cast<uint64_t>(group);
    roster.firstName = "Sales";
    run.chat->roster().putGroup(roster);
    run.chat->roster().addMember(roster.id, *me);

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "mwButton.groups"));
    // The tile shows the group as the demo account's once the roster told its owner.
    ASSERT_TRUE(run.waitFor("groupOwnerBadge")) << probe(run);
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        run.waitForChange(std::chrono::milliseconds(500));
        ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "groupTileName", "Sales"));
        opened = run.waitForText("groupViewName", "Sales", 1, std::chrono::seconds(10));
    }
    ASSERT_TRUE(opened) << probe(run);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "roundDots"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "menuText", "Manage group"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(run, "manageNumbersAssignButton", "pnmAssign"));
    ASSERT_NO_FATAL_FAILURE(clickUntil(run, "pnmAddNew", "pnmBuy"));
    const std::string offered = "pnmOffer." + offer.international;
    ASSERT_TRUE(run.waitFor(offered)) << probe(run) << run.log();
    run.grab("e2e-groups-06-buy");
    ASSERT_NO_FATAL_FAILURE(clickUntil(run, offered, "pnmConfirm"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSpaced(run, "groupPrimary.Add number"));
    // Bought: the assignment page lists it among the numbers to assign.
    const std::string assign = "pnmAction." + offer.international;
    ASSERT_TRUE(run.waitFor(assign)) << probe(run) << run.log();
    ASSERT_TRUE(run.waitUntil([&] { return !run.chat->numbers().numbers(uint64_t(demo)).empty(); })) << run.log();
    run.grab("e2e-groups-07-bought");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, assign));
    ASSERT_TRUE(run.waitUntil([&] {
        for (const auto& n : run.chat->numbers().numbers(uint64_t(demo)))
            if (n.ownerId == uint64_t(group)) return true;
        return false;
    })) << run.log();
    // The group's panel lists it.
    ASSERT_TRUE(run.waitFor("manageNumbersUnlink." + offer.international)) << probe(run) << run.log();
    // The shown page follows the group's numbers: with one assigned it offers the call-flow presets.
    ASSERT_TRUE(run.waitFor("flow.presets.panel")) << probe(run) << run.log();
    EXPECT_TRUE(run.waitFor("flow.presets.caption")) << probe(run) << run.log(); // the group's preset loaded
    run.grab("e2e-groups-08-assigned");

    // "Edit members": the members page lists the owner under "1 member"; back to the management page.
    ASSERT_NO_FATAL_FAILURE(clickUntil(run, "groupManageMembersSection", "groupMembersView"));
    EXPECT_TRUE(run.waitForText("groupMembersSection", "1 member")) << probe(run);
    EXPECT_TRUE(run.waitForText("groupMemberName", "Demo User")) << probe(run);
    EXPECT_TRUE(run.waitForText("groupTileName", "Sales")) << probe(run);
    run.waitForChange(std::chrono::milliseconds(1500));
    run.grab("e2e-groups-08-members");
    ASSERT_NO_FATAL_FAILURE(clickUntil(run, "roundBack", "groupManagePrivacy"));

    // Privacy and visibility → Preview: the group's page as the contacts see it.
    ASSERT_NO_FATAL_FAILURE(clickUntil(run, "groupManagePrivacy", "privacy.row.Join_policy"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "privacy.menu"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "menuText", "Preview your contact"));
    ASSERT_TRUE(run.waitForText("privacy.preview.label", "As seen by")) << probe(run);
    EXPECT_TRUE(run.waitForText("groupViewName", "Sales")) << probe(run);
    run.grab("e2e-groups-09-preview");
    run.stop();
}
