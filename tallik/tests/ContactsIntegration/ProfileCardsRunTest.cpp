// The profile cards of the real program under Xvfb, signed in to devservice as its demo account:
// the persona's profile editor adds a memo card and saves it, devservice then holds exactly the
// cards' JSON; deleting the card and saving stores an empty list.
#include "SignInIntegration/SignInSteps.h"

#include "DevService/WebApi/UiRoutes.h"

#include <gtest/gtest.h>

using SignInRun::AppRun;

namespace {

// Turns the wheel over the control until it lies inside the 800-pixel screen.
void scrollIntoView(AppRun& run, const std::string& name)
{
    for (int i = 0; i < 20; ++i) {
        auto c = run.waitFor(name);
        ASSERT_TRUE(c) << name << "\n" << DesktopTest::readFile(run.probeFile());
        if (c->y + c->h < 760) return;
        run.xdotool({"mousemove", std::to_string(c->x + c->w / 2), "400", "click", "--repeat", "3", "5"});
        run.waitForChange(std::chrono::milliseconds(500));
    }
}

void clickText(AppRun& run, const std::string& name, const std::string& text)
{
    std::optional<SignInRun::Control> found;
    run.waitUntil([&] {
        for (const auto& c : run.controls())
            if (c.name == name && c.text == text) {
                found = c;
                return true;
            }
        return false;
    });
    ASSERT_TRUE(found) << name << " " << text << "\n" << DesktopTest::readFile(run.probeFile());
    run.click(*found);
}

} // namespace

TEST(ProfileCardsRun, AMemoCardIsStoredAsTheServiceExpectsAndItsDeletionToo)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    // Profile → Personas → the account's persona → Edit profile.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.profile"));
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "profile.entry.Personas"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Personas"));
    const std::string prefix = "profile.list.row.";
    std::optional<SignInRun::Control> row;
    run.waitUntil([&] {
        for (const auto& c : run.controls())
            if (c.name.rfind(prefix, 0) == 0) row = c;
        return row.has_value();
    });
    ASSERT_TRUE(row) << DesktopTest::readFile(run.probeFile());
    const int64_t me = std::stoll(row->name.substr(prefix.size()));
    run.click(*row);
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Edit_profile"));
    ASSERT_TRUE(run.waitFor("profile.edit.cards")) << DesktopTest::readFile(run.probeFile());

    // + → Memo → caption and text → Save.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugcAddLink"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("ugcAddLink"));
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Memo"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("ugcCaptionField"));
    run.type("About");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("ugcMemoField"));
    run.type("Plumber in town");
    ASSERT_TRUE(run.waitForText("ugcCaptionField", "About")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-profile-cards-01-memo");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("ugcSave"));
    ASSERT_TRUE(run.waitForAnyText("Plumber in town")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-profile-cards-02-editor");

    // Apply stores the cards.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("roundApply"));
    ASSERT_TRUE(run.waitUntil([&] {
        auto stored = run.webApi->ui().profileContent(me);
        return stored && stored->find("Plumber in town") != std::string::npos;
    })) << run.log();
    EXPECT_EQ(*run.webApi->ui().profileContent(me),
              R"({"contents":[{"type":"memo","alignment":"full_width","caption":"About","memo":"Plumber in town"}]})");
    run.grab("e2e-profile-cards-03-saved");

    // The editor opened again reads the stored card; the card's menu deletes it, and apply stores
    // the empty list.
    ASSERT_TRUE(run.waitGone("profile.edit.cards")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Edit_profile"));
    ASSERT_TRUE(run.waitForAnyText("Plumber in town")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugcMemo"));
    // The pointer over the card shows its "more" button, which opens the card's menu.
    const auto memo = run.waitFor("ugcMemo");
    ASSERT_TRUE(memo);
    run.xdotool({"mousemove", std::to_string(memo->x + memo->w / 2), std::to_string(memo->y + memo->h / 2)});
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("ugcMore"));
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Delete"));
    ASSERT_TRUE(run.waitGone("ugcMemo")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("roundApply"));
    ASSERT_TRUE(run.waitUntil([&] {
        auto stored = run.webApi->ui().profileContent(me);
        return stored && stored->find("Plumber in town") == std::string::npos;
    })) << run.log();
    EXPECT_EQ(*run.webApi->ui().profileContent(me), R"({"contents":[]})");
    run.stop();
}
