/*
 * Drives saving and creating a meeting step by step, with the native calls replaced by fakes that
 * just record what was sent. Nothing moves by itself: a test sets the meeting's flags through
 * update(), which announces the change, and the running save or creation then picks its next step.
 * The tables check that choice alone, and the longer tests check the order of calls, the outcome
 * callback and the warning dialog. The form tests cover how the attendee picker and the labels
 * differ between a new and an edited meeting.
 */
#include "Meetings/MeetingsFixture.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "Tallik/Meetings/CreateMeetingForm.h"
#include "Tallik/Meetings/MeetingCreate.h"
#include "Tallik/Meetings/MeetingSave.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QGuiApplication>

using namespace Tallik::Meetings;
using Next = MeetingSave::Next;

namespace {

// Adds a record of updates and removals to the base fixture, which collects the invitations
// separately in invited.
class MeetingSaveTest : public MeetingsSupport::MeetingsFixture {
protected:
    void SetUp() override
    {
        // The base sets up first, so the fakes below are installed on top of what it prepares.
        MeetingsFixture::SetUp();
        TKD_FAKE_ON(tkd_zaz_mo_updateInfo,
                    [this](void*, void*, void*, uint32_t, uint32_t, uint32_t) { sent.push_back("update"); });
        TKD_FAKE_ON(tkd_zaz_mo_removeAttendees, [this](void*, void*) {
            // The removal itself carries no ids here, so the size of uidSet is recorded; clearing
            // it afterwards keeps the next removal from counting these ids again.
            sent.push_back("remove " + std::to_string(uidSet.size()));
            uidSet.clear();
        });
    }
    // Plays the part of the native side reporting a change. The model must reload before the
    // announcement, or a listener would read the old flags.
    void update(TKDFake::Meeting& m, const std::shared_ptr<TKD::Zaz::ZazMeeting>& model, uint32_t flags)
    {
        m.info.flags = flags;
        model->loadInfo();
        TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), model);
    }
    // Calls in the order they were made, such as "update" and then "remove 1" for a removal of one
    // attendee.
    std::vector<std::string> sent;
};

} // namespace

TEST_F(MeetingSaveTest, TheNextStepFollowsTheFlags)
{
    struct Case {
        // A failure wins over a step still running, and a running step wins over work left to do.
        // With no flags set, removals go before invitations, and done needs both to be empty.
        uint32_t flags;
        bool remove, add;
        Next next;
    } cases[] = {
        {MeetingSave::kUpdateFailed, true, true, Next::report},
        {MeetingSave::kAttendeesFailed | MeetingSave::kUpdating, false, false, Next::report},
        {MeetingSave::kUpdating, true, false, Next::wait},
        {MeetingSave::kAttendeesChanging, false, true, Next::wait},
        {0, true, true, Next::remove},
        {0, false, true, Next::invite},
        {0, false, false, Next::done},
    };
    for (const Case& c : cases) EXPECT_EQ(MeetingSave::next(c.flags, c.remove, c.add), c.next) << c.flags;
}

TEST_F(MeetingSaveTest, ASaveSendsTheUpdateThenTheRemovalsThenTheInvitationsEachAfterThePreviousFinished)
{
    TKDFake::Meeting& m = native(70, "Standup", 1780000000, 2, 62);
    auto meeting = model(m);
    TKD::Zaz::ZazCreateMeetingInfo same{"Standup", "Plans for the week", 1780000000, 2, 62};
    std::vector<bool> outcomes;
    auto done = [&](bool ok) { outcomes.push_back(ok); };
    // With no difference and no attendee changes, done is called with true before start returns,
    // and nothing is sent.
    auto unchanged = MeetingSave::start(ctx(), meeting, same, {}, {}, done);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_TRUE(sent.empty());

    TKD::Zaz::ZazCreateMeetingInfo moved = same;
    moved.startTime += 3600;
    // The time changed, 300 is to be removed and 400 invited, so this save has three steps to go
    // through.
    auto save = MeetingSave::start(ctx(), meeting, moved, {300}, {400}, done);
    EXPECT_EQ(sent, std::vector<std::string>{"update"});
    // While the update runs, a further announcement must not send anything more.
    update(m, meeting, MeetingSave::kUpdating);
    EXPECT_EQ(sent.size(), 1u);
    // Cleared flags mean the update has finished, which releases the removal but not yet the
    // invitation.
    update(m, meeting, 0);
    EXPECT_EQ(sent, (std::vector<std::string>{"update", "remove 1"}));
    EXPECT_TRUE(invited.empty());
    update(m, meeting, MeetingSave::kAttendeesChanging);
    update(m, meeting, 0);
    EXPECT_EQ(invited, (std::vector<std::vector<uint64_t>>{{400}}));
    // Sending the invitation does not finish the save; it takes one more announcement with clear
    // flags.
    EXPECT_EQ(outcomes.size(), 1u);
    update(m, meeting, 0);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));

    // The fake update stores nothing in the meeting, so its title and time are still those of same
    // and this start finds no change.
    auto failing = MeetingSave::start(ctx(), meeting, same, {}, {}, done);
    EXPECT_EQ(outcomes.size(), 3u); // unchanged again
    moved.title = "Daily";
    auto refused = MeetingSave::start(ctx(), meeting, moved, {}, {}, done);
    // The failure ends the save with false, and the user gets a warning as well.
    update(m, meeting, MeetingSave::kUpdateFailed);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true, true, false}));
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Save meeting failed");
}

TEST_F(MeetingSaveTest, EditingWithoutThePersonasContactsKeepsTheAttendees)
{
    TKDFake::Meeting& m = native(71, "Planning", 1780000000, 0, 62);
    m.attendees = {{100, 1, 0}, {200, 3, 0}};
    auto meeting = model(m);
    CreateMeetingForm form(ctx(), nullptr);
    auto labelText = [&form](const char* name) {
        auto* l = form.findChild<QLabel*>(name);
        // A label that is missing reads as "none", so the comparison fails with a message instead
        // of crashing on a null pointer.
        return l ? l->text() : QString("none");
    };
    EXPECT_EQ(labelText("meetingTitleLabel"), "Add title");
    EXPECT_EQ(labelText("meetingWhenLabel"), "Add date and time");
    // Filling the form from a meeting also switches its labels from inviting an entry to naming
    // the value.
    form.editFrom(*meeting);
    EXPECT_TRUE(form.isEditMode());
    EXPECT_EQ(labelText("meetingTitleLabel"), "Title");
    EXPECT_EQ(labelText("meetingWhenLabel"), "Date and time");
    EXPECT_FALSE(form.attendees()); // no picker: the save changes no attendee
    EXPECT_EQ(form.info().title, "Planning");
    EXPECT_EQ(form.info().startTime, 1780000000u);
    EXPECT_EQ(form.info().repeatDays, 62u);
}

TEST_F(MeetingSaveTest, ACreatedMeetingInvitesItsAttendeesThenCopiesTheInvitation)
{
    using CNext = MeetingCreate::Next;
    const struct {
        // The failed flag is checked before the creating flag: with both set the answer is report,
        // not wait.
        uint32_t flags;
        bool add;
        CNext next;
    } cases[] = {{TKD::Zaz::ZazMeeting::kFlagCreateFailed | TKD::Zaz::ZazMeeting::kFlagCreating, true, CNext::report},
                 {TKD::Zaz::ZazMeeting::kFlagCreating, true, CNext::wait},
                 {MeetingSave::kAttendeesChanging, false, CNext::wait},
                 {0, true, CNext::invite},
                 {MeetingSave::kAttendeesFailed, false, CNext::done}}; // a failed invitation is not reported
    for (const auto& c : cases) EXPECT_EQ(MeetingCreate::next(c.flags, c.add), c.next) << c.flags;

    // Emptied so that the check for the meeting link cannot pass on text left there earlier.
    QGuiApplication::clipboard()->clear();
    TKDFake::Meeting& m = native(72, "Retro", 1780000000, 5, 32, TKD::Zaz::ZazMeeting::kFlagCreating, "654321");
    auto meeting = model(m);
    std::vector<bool> outcomes;
    // The fake core is shared and may already hold notifications, so just the increase from here
    // on is counted.
    const size_t notesBefore = TKDFake::Core::instance().count("tkd_showNotification");
    size_t notesAtClose = 0;
    auto create = MeetingCreate::start(ctx(), meeting, {7, 8}, [&](bool ok) {
        outcomes.push_back(ok);
        // Read inside the callback, because only there can the order be seen: the notification
        // must not yet have been sent when the outcome arrives.
        notesAtClose = TKDFake::Core::instance().count("tkd_showNotification") - notesBefore;
    });
    EXPECT_TRUE(invited.empty()); // still being created
    // Creation has finished, so 7 and 8 are invited in one call; the outcome still waits for that
    // invitation.
    update(m, meeting, 0);
    EXPECT_EQ(invited, (std::vector<std::vector<uint64_t>>{{7, 8}}));
    EXPECT_TRUE(outcomes.empty());
    update(m, meeting, MeetingSave::kAttendeesChanging);
    EXPECT_TRUE(outcomes.empty());
    update(m, meeting, 0);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(notesAtClose, 0u) << "the dialog closes before the notification";
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Meeting link: https://meet.example.test/j/72"));
    const auto* note = TKDFake::Core::instance().last("tkd_showNotification");
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note->args.at(1).find("Meeting has been scheduled. Info has been copied to clipboard"),
              std::string::npos);

    CreateMeetingForm form(ctx(), nullptr);
    EXPECT_FALSE(form.findChild<QWidget*>("meetingAttendeesPicker")); // from the message editor: none
    form.withAttendees();
    // Runs the pending deleteLater calls, so the lookup below sees the form as it is after the
    // change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.findChild<QWidget*>("meetingAttendeesPicker"));
    bool labelled = false;
    for (auto* l : form.findChildren<QLabel*>()) labelled |= l->text() == "Add attendees";
    EXPECT_TRUE(labelled);

    // A second meeting whose creation fails: the outcome is false, added after the true of the
    // first.
    TKDFake::Meeting& f = native(73, "Retro", 1780000000, 5, 32, TKD::Zaz::ZazMeeting::kFlagCreating);
    auto failing = model(f);
    auto refused = MeetingCreate::start(ctx(), failing, {7}, [&](bool ok) { outcomes.push_back(ok); });
    update(f, failing, TKD::Zaz::ZazMeeting::kFlagCreateFailed);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Create meeting failed");
}
