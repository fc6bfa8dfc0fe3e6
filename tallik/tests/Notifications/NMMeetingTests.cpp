#include "Groups/GroupsFixture.h"

#include "TKD/Zaz/ZazMeetingInfo.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazTeamInviteInfo.h"
#include "Tallik/Notifications/NMGroupInvite.h"
#include "Tallik/Notifications/NMMeeting.h"
#include "Tallik/Notifications/NMText.h"
#include "Tallik/Notifications/NotificationList.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "UiSupport/UiFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

using Groups::GroupsFixture;
using namespace Tallik::Notifications;
using TKD::Zaz::ZazMsgType;

namespace {

class NMMeetingTest : public GroupsFixture {
protected:
    std::shared_ptr<TKD::Zaz::ZazMessage> meeting(ZazMsgType type, uint64_t id, const char* status)
    {
        auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
        m->type = type;
        m->ts = id;
        m->time = uint32_t(QDateTime::currentSecsSinceEpoch());
        TKD::Zaz::ZazMeetingInfo info;
        info.meetingId = int64_t(id) + 1000;
        info.meetingTitle = "Roadmap";
        info.meetingStartTime = 1780000000;
        info.status = status;
        m->meta = info;
        return m;
    }
    // Rebuilt entries show once the event loop ran.
    static QWidget* named(QWidget& root, const QString& name)
    {
        QCoreApplication::processEvents();
        for (QWidget* w : root.findChildren<QWidget*>(name))
            if (w->isVisibleTo(&root)) return w;
        return nullptr;
    }
    static size_t shown(QWidget& root, const QString& name)
    {
        QCoreApplication::processEvents();
        size_t n = 0;
        for (QWidget* w : root.findChildren<QWidget*>(name)) n += w->isVisibleTo(&root) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(NMMeetingTest, StatusesTagsAndSentences)
{
    EXPECT_EQ(NMMeeting::tagOf("accepted"), NMMeeting::Tag::accepted);
    EXPECT_EQ(NMMeeting::tagOf("canceled"), NMMeeting::Tag::canceled);
    EXPECT_EQ(NMMeeting::tagOf("rejected"), NMMeeting::Tag::declined);
    EXPECT_EQ(NMMeeting::tagOf("pending"), NMMeeting::Tag::none);
    EXPECT_EQ(NMMeeting::removalText("closed", "Roadmap"), "Canceled meeting \"Roadmap\"");
    EXPECT_EQ(NMMeeting::removalText("removed", "Roadmap"), "Removed you from the \"Roadmap\" meeting");
    EXPECT_EQ(NMMeeting::mentionText("Ann", "Design"), "User Ann  mentioned you in 'Design' ");
}

TEST_F(NMMeetingTest, TheSentencesSetTheirNamesApart)
{
    namespace KitColors = Tallik::Widgets::KitColors;
    auto bold = [](const NMText::Runs& runs) {
        QStringList out;
        for (const auto& r : runs)
            if (r.semibold) out << r.text;
        return out;
    };
    const auto mention = NMMeeting::mentionRuns("Ann", "Design");
    EXPECT_EQ(bold(mention), (QStringList{"Ann", "you", "Design"}));
    EXPECT_EQ(mention.back().text, QString::fromUtf8("\u27a6"));
    EXPECT_EQ(mention.back().color, KitColors::accent);
    EXPECT_EQ(bold(NMMeeting::removalRuns("closed", "Roadmap")), QStringList{"Roadmap"});
    EXPECT_EQ(bold(NMMeeting::removalRuns("removed", "Roadmap")), QStringList{"Roadmap"});

    NMGroupInvite::Names n;
    n.teamSender = "Cat";
    n.teamName = "Sales";
    n.personaName = "Support line";
    QStringList dark;
    for (const auto& r : NMGroupInvite::read(ZazMsgType::teamInvite, n, false).runs)
        if (r.color == KitColors::darkText) dark << r.text;
    EXPECT_EQ(dark, (QStringList{"Sales", "Support line"}));
    n.teamUserData = R"({"invitation_status": "later"})";
    EXPECT_EQ(NMGroupInvite::read(ZazMsgType::teamInvite, n, false).tag, NMGroupInvite::TagKind::blank);

    // Names are shown as typed, never read as markup; a double blank stays double.
    const QString markup = NMText::markup(NMMeeting::mentionRuns("<b>Eve</b>", "R&D"));
    EXPECT_TRUE(markup.contains("&lt;b&gt;Eve&lt;/b&gt;")) << markup.toStdString();
    EXPECT_TRUE(markup.contains("R&amp;D"));
    EXPECT_TRUE(markup.contains("&nbsp; mentioned"));
    QLabel* label = NMText::label(NMMeeting::mentionRuns("Ann", "Design"));
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    delete label;
}

TEST_F(NMMeetingTest, AnAnswerDisablesBothButtonsAndARefusalOtherThanTheNetworkOffersTheWipe)
{
    std::vector<std::pair<bool, uint64_t>> sent;
    NMMeeting::Failed fail;
    NMMeeting::answers(ctx()).send = [&](bool accept, uint64_t meetingId, auto, NMMeeting::Failed failed) {
        sent.emplace_back(accept, meetingId);
        fail = failed;
    };
    NotificationList list(ctx(), nullptr);
    UiSupport::UiFixture::onWhite(list);
    list.setMessages({meeting(ZazMsgType::meetingInvite, 7, "pending"),
                      meeting(ZazMsgType::meetingInvite, 8, "canceled"),
                      meeting(ZazMsgType::meetingRemove, 9, "closed")});
    list.resize(NotificationList::kWidth, 420);
    list.show();
    QCoreApplication::processEvents();
    UiSupport::UiFixture::grab(list, "notifications-meetings");
    auto* tag = list.findChild<QWidget*>("tag.CANCELED");
    ASSERT_TRUE(tag);
    EXPECT_TRUE(tag->styleSheet().contains(QString("border-radius: %1px").arg(tag->height() / 2))) << "a pill";
    auto* accept = named(list, "notification.Accept");
    ASSERT_TRUE(accept);
    // Two pills, 14 apart, between two spacers as wide as each of them.
    auto* decline = named(list, "notification.Decline");
    ASSERT_TRUE(decline);
    for (QWidget* b : {accept, decline}) {
        auto* pill = b->findChild<QLabel*>("notificationPill");
        ASSERT_TRUE(pill);
        EXPECT_TRUE(pill->styleSheet().contains("border-radius: 17px"));
    }
    EXPECT_NEAR(accept->width(), decline->width(), 1);
    EXPECT_EQ(accept->geometry().left() - decline->geometry().right() - 1, 14);
    QWidget* row = accept->parentWidget();
    const int rowRight = row->width() - accept->geometry().right() - 1;
    EXPECT_GE(rowRight, accept->width() - 2) << "the spacer after Accept";
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_EQ(sent, (std::vector<std::pair<bool, uint64_t>>{{true, 1007}}));
    EXPECT_TRUE(named(list, "notification.Accept.busy"));
    auto* busy = named(list, "notificationButtonBusy");
    ASSERT_TRUE(busy) << "the pressed answer shows the busy indicator";
    EXPECT_TRUE(named(list, "notification.Accept.busy")->isAncestorOf(busy));
    EXPECT_EQ(busy->width(), NotificationMessage::kBusySize);
    EXPECT_FALSE(named(list, "notification.Accept"));
    NMMeeting::answer(ctx(), 7, 1007, false, NMMeeting::answers(ctx()).send, nullptr);
    EXPECT_EQ(sent.size(), 1u); // one answer at a time

    const size_t wipesBefore = shown(list, "notificationWipe");
    fail(TKD::TallikError(TKD::TallikError::Network, 0));
    EXPECT_TRUE(named(list, "notification.Accept"));
    EXPECT_FALSE(NMMeeting::answers(ctx()).failedMap.count(7));
    QTest::mouseClick(named(list, "notification.Decline"), Qt::LeftButton);
    fail(TKD::TallikError(TKD::TallikError::Service, 17, std::nullopt, QString("Not allowed")));
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Fail reject invite");
    EXPECT_TRUE(NMMeeting::answers(ctx()).failedMap.count(7));
    EXPECT_EQ(shown(list, "notificationWipe"), wipesBefore + 1);
}

TEST_F(NMMeetingTest, AListRebuildAfterAnAnswerEndedShowsTheEntryAsItNowStands)
{
    NMMeeting::Done done;
    NMMeeting::Failed fail;
    NMMeeting::answers(ctx()).send = [&](bool, uint64_t, NMMeeting::Done d, NMMeeting::Failed f) {
        done = std::move(d);
        fail = std::move(f);
    };
    NotificationList list(ctx(), nullptr);
    UiSupport::UiFixture::onWhite(list);
    list.setMessages({meeting(ZazMsgType::meetingInvite, 7, "pending")});
    list.resize(NotificationList::kWidth, 300);
    list.show();
    QTest::mouseClick(named(list, "notification.Accept"), Qt::LeftButton);
    ASSERT_TRUE(named(list, "notification.Accept.busy"));
    // The request ends; the entry is not redrawn for that. Another event redraws the list: the
    // message still waits for an answer, so Accept and Decline act again.
    done();
    list.rebuild();
    EXPECT_TRUE(named(list, "notification.Accept"));
    EXPECT_FALSE(named(list, "notification.Accept.busy"));
    const size_t wipes = shown(list, "notificationWipe");
    // A refusal marks the message: the list's next redraw offers the wipe on the entry it shows.
    QTest::mouseClick(named(list, "notification.Decline"), Qt::LeftButton);
    list.rebuild(); // the entry's view is made again while the answer runs
    fail(TKD::TallikError(TKD::TallikError::Service, 17, std::nullopt, QString("Not allowed")));
    list.rebuild();
    EXPECT_EQ(shown(list, "notificationWipe"), wipes + 1);
    EXPECT_TRUE(named(list, "notification.Decline"));
    UiSupport::UiFixture::grab(list, "notifications-meeting-answer-ended");
}

TEST_F(NMMeetingTest, AFromUserEntrysAvatarIs48SquareWithoutABorder)
{
    NotificationList list(ctx(), nullptr);
    list.setMessages({meeting(ZazMsgType::meetingInvite, 7, "pending"),
                      meeting(ZazMsgType::meetingRemove, 9, "closed")});
    const auto avatars = list.findChildren<QWidget*>("notificationFromUserAvatar");
    ASSERT_EQ(avatars.size(), 2u);
    for (QWidget* avatar : avatars) EXPECT_EQ(avatar->size(), QSize(48, 48)); // a border would grow it by 3 each way
}

TEST_F(NMMeetingTest, ATeamInvitationsButtonsAnswerByItsToken)
{
    auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
    m->type = ZazMsgType::teamInvite;
    m->time = uint32_t(QDateTime::currentSecsSinceEpoch());
    TKD::Zaz::ZazTeamInviteInfo info;
    info.msgInviteToken = "tok42";
    info.teamName = "Acme";
    info.senderName = "Ann";
    info.personaName = "Support";
    m->meta = info;
    NotificationList list(ctx(), nullptr);
    list.setMessages({m});
    list.show();
    auto* decline = named(list, "notification.Decline");
    ASSERT_TRUE(decline);
    http().sent.clear();
    QTest::mouseClick(decline, Qt::LeftButton);
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_TRUE(last().request.url.endsWith("invitations/tok42/reject")) << last().request.url.toStdString();
}
