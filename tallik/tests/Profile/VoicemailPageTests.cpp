// The persona's voicemail page over the scripted transport: it loads after opening, the loaded
// answer replaces edits, apply waits for the service and closes on success, and a refusal shows
// "Voicemail update failed" and keeps the page with its edits.
#include "Profile/ProfileFixture.h"
#include "UiSupport/TitledPage.h"
#include "Tallik/Profile/ProfileVoicemail.h"
#include "Tallik/Utils/SubscriptionController.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

using Tallik::Profile::ProfileVoicemail;

namespace {

// Every test starts with the page for "42" already opened on top of another page and its load
// request sent but not yet answered. Page counts are read against that: 2 means the voicemail page
// is still open, 1 means it has closed.
class VoicemailPageTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
        page = std::make_shared<ProfileVoicemail>(ctx(), "42");
        openAbove(page);
    }
    // False both for a disabled button and for one that is not on the page, so a false result
    // alone does not tell which of the two it was.
    bool applyActive()
    {
        auto* apply = find<Tallik::Widgets::RoundLink>("voicemail.apply");
        return apply && !apply->disabled();
    }
    // The texts of the shown warning, or empty.
    std::string warningTitle()
    {
        QWidget* d = dialog();
        auto* title = d ? Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(d, "warningTitle") : nullptr;
        return title ? title->shownLines().join(' ').toStdString() : std::string();
    }

    std::shared_ptr<ProfileVoicemail> page;
};

// What the service has stored: voicemail off, with the text "Hi". The load's answer makes this the
// state that later edits are compared with.
const char* kStored = R"({"retcode":0,"acl_configuration":{"voicemail_enabled":false,)"
                      R"("voicemail_prompt_type":"text","voicemail_prompt_text":"Hi"}})";

} // namespace

TEST_F(VoicemailPageTests, TheLoadReplacesEditsAndApplyClosesOnlyOnceTheServiceTookIt)
{
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(http().sent[0]->request.url, "https://api.test/v4/tallik/widgets/42/acl_configuration");
    EXPECT_FALSE(page->enabled());
    page->setEnabled(true); // edited before the answer came
    settle();
    EXPECT_TRUE(applyActive());
    http().sent[0]->answer(200, kStored);
    settle();
    EXPECT_FALSE(page->enabled());
    EXPECT_EQ(page->prompt().text, "Hi");
    // The early edit is gone and the page equals what was loaded, so there is nothing to apply.
    EXPECT_FALSE(applyActive());

    page->setEnabled(true);
    settle();
    ASSERT_TRUE(applyActive());
    grab(window.get(), "profile-voicemail");
    page->apply();
    settle();
    ASSERT_EQ(http().sent.size(), 2u);
    const auto body = TallikRest::Json::parse(http().sent[1]->request.body.toStdString());
    EXPECT_EQ(body["voicemail_enabled"], true) << body.dump();
    EXPECT_EQ(area->pages().size(), 2u); // waiting for the service
    // After this refusal the edit is still on the page, which is why the second apply below can
    // send a request without a new edit.
    http().sent[1]->answer(500, "{}");
    settle();
    EXPECT_EQ(warningTitle(), "Voicemail update failed");
    EXPECT_EQ(area->pages().size(), 2u);
    EXPECT_TRUE(page->enabled());
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));

    page->apply();
    settle();
    ASSERT_EQ(http().sent.size(), 3u);
    // The accepted answer has two effects: the page closes, leaving the one beneath it, and the
    // shared profile of "42" takes the new configuration, so other pages read voicemail as
    // enabled.
    http().sent[2]->answer(200, R"({"retcode":0,"acl_configuration":{"voicemail_enabled":true,)"
                                R"("voicemail_prompt_type":"text","voicemail_prompt_text":"Hi"}})");
    settle();
    EXPECT_EQ(area->pages().size(), 1u);
    const auto& profiles = Tallik::Utils::SubscriptionController::of(ctx()).profiles();
    ASSERT_TRUE(profiles.count("42"));
    EXPECT_TRUE(profiles.at("42").ivrAclConfig->voicemailEnabled.value_or(false));
}
