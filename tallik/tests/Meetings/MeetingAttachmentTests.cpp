/*
 * Checks how a meeting travels with a chat message: who gets invited, which JSON ends up in the
 * task's appMeta, and how a send waits for the meeting to be created. The fixture's native() makes
 * the fake record and model() the meeting object over it, while invited collects the invitation
 * calls. A state change takes three steps in order: set the record's flags, call loadInfo() on the
 * model, then tellUpdated() to notify the waiting attachment.
 */
#include "Meetings/MeetingsFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "Tallik/Chat/EditorStdAttachmentTile.h"
#include "Tallik/Meetings/MeetingMsgEditorAttachment.h"
#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <nlohmann/json.hpp>

using namespace Tallik::Meetings;
using TKD::Zaz::ZazMeeting;

namespace {

class MeetingAttachmentTest : public MeetingsSupport::MeetingsFixture {};

} // namespace

TEST_F(MeetingAttachmentTest, OnlyTheChatsServiceUsersOtherThanTheOwnerAreInvitedAndTheTitleStandsInForNoText)
{
    const uint64_t pstn = MeetingMsgEditorAttachment::kServiceUidLimit + 5;
    // From {100, 0, 200, pstn, 300} with owner 100, the owner, the zero id and the id above the
    // service limit drop out, leaving 200 and 300 in their given order.
    EXPECT_EQ(MeetingMsgEditorAttachment::invitees({100, 0, 200, pstn, 300}, 100), (std::vector<uint64_t>{200, 300}));

    TKDFake::Meeting& m = native(51, "Kick-off", 1780000000);
    auto meeting = model(m);
    TKD::Zaz::ZazSendMsgTask task(ctx());
    MeetingMsgEditorAttachment::complete(task, {100, 200, pstn, 300}, *meeting);
    EXPECT_EQ(invited, (std::vector<std::vector<uint64_t>>{{200, 300}}));
    EXPECT_EQ(task.text, "Kick-off");
    const auto data = nlohmann::json::parse(task.appMeta.toStdString());
    EXPECT_EQ(data["type"], "meeting-info");
    EXPECT_EQ(data["meetingId"], 51);
    EXPECT_EQ(data["meetingOwner"], 100);
    EXPECT_EQ(data["meetingTitle"], "Kick-off");
    EXPECT_EQ(data["meetingStartTime"], 1780000000);
    // False although task.text now holds the title: the flag tells whether text was there before
    // the title was filled in, so it must be worked out first.
    EXPECT_EQ(data["text_provided"], false);
    // The exact count makes an additional key fail the test too.
    EXPECT_EQ(data.size(), 6u);

    TKD::Zaz::ZazSendMsgTask typed(ctx());
    typed.text = "Join us";
    MeetingMsgEditorAttachment::complete(typed, {100}, *meeting);
    EXPECT_EQ(typed.text, "Join us");
    EXPECT_EQ(nlohmann::json::parse(typed.appMeta.toStdString())["text_provided"], true);
    // The one entry is from the first complete(); a list holding just the owner adds none, not
    // even an empty one.
    EXPECT_EQ(invited.size(), 1u); // nobody to invite: no call
}

TEST_F(MeetingAttachmentTest, AFailedCreationAbandonsTheSendAndTheNextSendCreatesTheMeetingAnew)
{
    TKD::Zaz::ZazCreateMeetingInfo info;
    info.title = "Retro";
    info.startTime = 1780003600;
    MeetingMsgEditorAttachment attachment(ctx(), info);
    EXPECT_TRUE(attachment.answersLater());
    std::vector<std::shared_ptr<ZazMeeting>> made;
    std::vector<TKDFake::Meeting*> natives;
    attachment.create = [&](const TKD::Zaz::ZazCreateMeetingInfo& i) {
        // The id is computed before the push, so the first meeting gets 60 and the second 61. Both
        // start as still being created, which keeps the send pending.
        natives.push_back(&native(60 + natives.size(), i.title.toStdString(), i.startTime, 0, 0,
                                  ZazMeeting::kFlagCreating));
        made.push_back(model(*natives.back()));
        return made.back();
    };
    auto chat = std::make_shared<TKD::Zaz::ZazChat>(ctx(), nullptr);
    TKD::Zaz::ZazSendMsgTask task(ctx());
    std::vector<bool> outcomes;
    // Keeps every answer, so a second call for the same send would show up as an extra entry.
    auto done = [&](bool ok) { outcomes.push_back(ok); };

    attachment.addToSendMessageTask(task, *chat, done);
    ASSERT_EQ(made.size(), 1u);
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), made[0]);
    EXPECT_TRUE(outcomes.empty()); // still being created
    natives[0]->info.flags = ZazMeeting::kFlagCreateFailed;
    made[0]->loadInfo();
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), made[0]);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Create meeting failed");
    EXPECT_TRUE(task.appMeta.isEmpty());
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), made[0]);
    EXPECT_EQ(outcomes.size(), 1u); // no longer listening

    // The same attachment and task are used again, so a failure must leave the attachment able to
    // call create once more.
    attachment.addToSendMessageTask(task, *chat, done);
    ASSERT_EQ(made.size(), 2u);
    natives[1]->info.flags = 0;
    made[1]->loadInfo();
    // made[0] still carries its failure flag; without a check of which meeting was updated, this
    // would add a second false.
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), made[0]); // another meeting: ignored
    EXPECT_EQ(outcomes.size(), 1u);
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), made[1]);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
    EXPECT_EQ(task.text, "Retro");
    EXPECT_EQ(nlohmann::json::parse(task.appMeta.toStdString())["meetingId"], 61);
}

TEST_F(MeetingAttachmentTest, TheStripTileShowsTheTitleOnItsFirstLineAndTheStartOnTheGreyLine)
{
    TKD::Zaz::ZazCreateMeetingInfo info;
    info.title = "Retro";
    info.startTime = 1780003600;
    MeetingMsgEditorAttachment attachment(ctx(), info);
    // Built without a parent, so the unique_ptr owns the widget and tile below merely borrows it.
    std::unique_ptr<QWidget> widget(attachment.buildListItemWidget(ctx(), nullptr));
    auto* tile = dynamic_cast<Tallik::Chat::EditorStdAttachmentTile*>(widget.get());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->title(), "Retro");
    // Expected text comes from the shared formatter, so the check does not depend on the machine's
    // time zone.
    EXPECT_EQ(tile->subtitle(), TallikUtils::DateTimeUtils::formatDateAndTimeSec(1780003600));
    widget->resize(150, 115);
    grab(*widget, "meeting-strip-tile");
}
