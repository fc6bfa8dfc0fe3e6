/*
 * Checks how deleting a meeting asks first and then branches: ask leaves a pending confirmation,
 * and its onYes cancels the meeting for the host or rejects it for an attendee. Callbacks that
 * count their calls show which branch ran.
 */
#include "Tallik/Meetings/MeetingDelete.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "UiSupport/UiFixture.h"

using namespace Tallik::Meetings;
using Tallik::Widgets::TallikConfirmDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace {
class MeetingDeleteTest : public UiSupport::UiFixture {};
} // namespace

TEST_F(MeetingDeleteTest, AnAttendeesRejectIgnoresItsOutcomeAndTheHostCancels)
{
    EXPECT_EQ(MeetingDelete::confirmText(true, "Standup"), "Cancel meeting \"Standup\" ?");
    EXPECT_EQ(MeetingDelete::confirmText(false, "Standup"), "Reject meeting \"Standup\" attendee ?");

    int cancels = 0, rejects = 0, rebuilds = 0;
    // Reports the failure from inside the call, so the outcome is known once onYes returns and no
    // events need to run.
    MeetingDelete::Reject failing = [&](auto, auto failed) {
        ++rejects;
        failed(TKD::Zaz::Api::ZazError(4, 17, "Not allowed"));
    };
    MeetingDelete::ask(
        ctx(), false, "Standup", [&] { ++cancels; }, failing, [&] { ++rebuilds; });
    const auto& pending = TallikConfirmDialog::pending(ctx());
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->title, "Delete meeting");
    pending->onYes();
    EXPECT_EQ(rejects, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(TallikWarningDialog::last(ctx()).has_value()) << "a refused reject is not reported";
    EXPECT_EQ(rebuilds, 1) << "the tile rebuilds whatever the outcome";

    MeetingDelete::ask(
        ctx(), true, "Standup", [&] { ++cancels; }, failing);
    // The host's branch leaves rejects at the 1 counted above.
    TallikConfirmDialog::pending(ctx())->onYes();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(rejects, 1);
}
