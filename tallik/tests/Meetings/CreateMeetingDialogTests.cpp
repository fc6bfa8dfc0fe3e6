// The create-meeting dialog shown for a signed-in persona: the user's invite info starts loading
// when it opens, and the whole dialog is covered by the busy indicator while its meeting is saved.
#include "ChatPages/ChatPagesFixture.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "Tallik/Meetings/CreateMeetingDialog.h"
#include "Tallik/Meetings/CreateMeetingForm.h"
#include "Tallik/Meetings/MeetingSave.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QApplication>

#include <deque>
#include <string>

using Tallik::Meetings::CreateMeetingDialog;
using Tallik::Meetings::CreateMeetingForm;
using Tallik::Meetings::MeetingSave;

namespace {

class CreateMeetingDialogTest : public ChatPages::ChatPagesFixture {
protected:
    std::shared_ptr<TKD::Zaz::ZazMeeting> meeting()
    {
        m_native = &fake().make<TKDFake::Meeting>();
        m_native->info.id = 81;
        m_native->info.hostId = ChatPages::kMe;
        m_native->info.startTime = 1780000000;
        m_native->info.title = keep("Retro");
        m_native->info.description = keep("Plans");
        m_native->info.accessCode = keep("123456");
        auto m =
            std::make_shared<TKD::Zaz::ZazMeeting>(ctx(), static_cast<tkd_zaz_mo*>(m_native->handle()), ChatPages::kMe);
        m->loadInfo();
        return m;
    }
    void update(const std::shared_ptr<TKD::Zaz::ZazMeeting>& m, uint32_t flags)
    {
        m_native->info.flags = flags;
        m->loadInfo();
        TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), m);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QWidget* shown(const char* name)
    {
        for (QWidget* w : QApplication::allWidgets())
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }
    tkd_EString keep(const std::string& s)
    {
        m_strings.push_back(s);
        return {m_strings.back().data(), int32_t(m_strings.back().size()), 0};
    }
    TKDFake::Meeting* m_native = nullptr;
    std::deque<std::string> m_strings;
};

} // namespace

TEST_F(CreateMeetingDialogTest, TheInviteInfoLoadsAtOpeningAndASaveCoversTheDialogUntilItEnds)
{
    auto m = meeting();
    const size_t asked = fake().count("tkd_zaz_api_gii_create");
    CreateMeetingDialog::show(ctx(), nullptr, m, nullptr);
    turn();
    settle();
    EXPECT_GT(fake().count("tkd_zaz_api_gii_create"), asked) << "the user's invite info is asked for at opening";
    auto* form = dynamic_cast<CreateMeetingForm*>(shown("createMeetingForm"));
    ASSERT_TRUE(form);
    EXPECT_FALSE(shown("meetingBusy"));
    // The button stays in the dialog's footer, out of the scrolling form.
    QWidget* save = shown("groupPrimary.Save changes");
    ASSERT_TRUE(save);
    EXPECT_FALSE(form->isAncestorOf(save));
    QWidget* footer = save;
    while (footer && footer->objectName() != "dialogFooter") footer = footer->parentWidget();
    EXPECT_TRUE(footer) << "in the dialog's footer";

    // A changed title is saved: the dialog is covered while the update runs.
    form->setTitle("Retro 2");
    form->submit();
    update(m, MeetingSave::kUpdating);
    settle();
    QWidget* busy = shown("meetingBusy");
    ASSERT_TRUE(busy) << "a busy indicator covers the dialog while its meeting is pending";
    EXPECT_EQ(busy->size(), busy->parentWidget()->size());
    grab(*root(), "create-meeting-busy");

    // A refused update: the cover goes, the dialog stays with its contents.
    update(m, MeetingSave::kUpdateFailed);
    settle();
    EXPECT_FALSE(shown("meetingBusy"));
    ASSERT_TRUE(shown("createMeetingForm"));
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Save meeting failed");
    Tallik::Widgets::OverlayLayer::removeTopItem(ctx());

    // Pressed again: covered, then closed once the update has gone through.
    form->submit();
    update(m, MeetingSave::kUpdating);
    settle();
    EXPECT_TRUE(shown("meetingBusy"));
    update(m, 0);
    turn();
    settle();
    EXPECT_FALSE(shown("createMeetingForm")) << "saved: the dialog closes";
}

// A save that fails at once (the meeting still carries a failure, nothing to send first) is
// reported and leaves the dialog ready: pressed again once the failure is gone, it saves and closes.
TEST_F(CreateMeetingDialogTest, ASaveThatFailsWithinItsStartLeavesTheButtonToPressAgain)
{
    auto m = meeting();
    m_native->info.flags = MeetingSave::kAttendeesFailed;
    m->loadInfo();
    CreateMeetingDialog::show(ctx(), nullptr, m, nullptr);
    turn();
    settle();
    auto* form = dynamic_cast<CreateMeetingForm*>(shown("createMeetingForm"));
    ASSERT_TRUE(form);
    form->submit();
    turn();
    settle();
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Save meeting failed");
    EXPECT_FALSE(shown("meetingBusy"));
    Tallik::Widgets::OverlayLayer::removeTopItem(ctx());
    turn();
    settle();
    ASSERT_TRUE(shown("createMeetingForm")) << "the dialog stays with its contents";
    grab(*root(), "edit-meeting-failed-at-once");

    m_native->info.flags = 0;
    m->loadInfo();
    form->submit();
    turn();
    settle();
    EXPECT_FALSE(shown("createMeetingForm")) << "pressed again, nothing to change: saved and closed";
}

TEST_F(CreateMeetingDialogTest, OnClosedRunsOnceWhenTheDialogGoesAwayInBothModes)
{
    int closed = 0;
    CreateMeetingDialog::show(ctx(), nullptr, nullptr, [&closed] { ++closed; });
    turn();
    settle();
    auto* form = dynamic_cast<CreateMeetingForm*>(shown("createMeetingForm"));
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isEditMode());
    EXPECT_TRUE(shown("groupPrimary.Continue"));
    // "Schedule meeting" stands in the middle of the title bar.
    QWidget* title = shown("dialogTitle");
    QWidget* frame = shown("dialogFrame");
    ASSERT_TRUE(title && frame);
    EXPECT_EQ(title->mapTo(frame, title->rect().center()).x(), frame->rect().center().x());
    grab(*frame, "meeting-schedule-dialog");
    Tallik::Widgets::OverlayLayer::removeTopItem(ctx());
    turn();
    settle();
    EXPECT_FALSE(shown("createMeetingForm"));
    EXPECT_EQ(closed, 1);

    // Given a meeting: edit mode, and another dialog taking the slot closes it.
    CreateMeetingDialog::show(ctx(), nullptr, meeting(), [&closed] { ++closed; });
    turn();
    settle();
    form = dynamic_cast<CreateMeetingForm*>(shown("createMeetingForm"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isEditMode());
    CreateMeetingDialog::show(ctx());
    turn();
    settle();
    EXPECT_EQ(closed, 2);
    Tallik::Widgets::OverlayLayer::removeTopItem(ctx());
    turn();
    settle();
    EXPECT_EQ(closed, 2);
}
