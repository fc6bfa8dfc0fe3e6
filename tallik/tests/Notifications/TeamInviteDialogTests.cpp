#include "Groups/GroupsFixture.h"

#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazTeamInviteInfo.h"
#include "Tallik/Notifications/NotificationMessage.h"
#include "Tallik/Notifications/TeamInviteDialog.h"
#include "Tallik/Notifications/GetTeamInfiteInfo.h"
#include "UiSupport/UiFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using Groups::GroupsFixture;
using namespace Tallik::Notifications;

namespace {

class TeamInviteDialogTest : public GroupsFixture {};

} // namespace

TEST_F(TeamInviteDialogTest, DetailsReadWhatTheAnswerHoldsAndNamesJoinWhatIsThere)
{
    const auto answer = TallikRest::Json::parse(R"({
        "user": {"first_name": "Ann", "last_name": "Lee"},
        "group": {"avatar": {"url": "https://cdn.example.test/g.png"}, "description": "Support team"},
        "avatars": [{"url": "https://cdn.example.test/1.png"}, {"url": ""}, {"url": "https://cdn.example.test/2.png"}],
        "subscriptions_total": 12,
        "subscription": {"first_name": "Help", "last_name": "", "avatar": {"url": "https://cdn.example.test/p.png"}},
        "retcode": 0})");
    // read() is called directly and send() is not, so an empty token and a null callback are
    // enough here.
    GetTeamInfiteInfo info(ctx(), {}, nullptr);
    info.read(answer);
    EXPECT_EQ(info.inviterName, "Ann Lee");
    EXPECT_EQ(info.groupAvatarUrl, "https://cdn.example.test/g.png");
    EXPECT_EQ(info.groupDescription, "Support team");
    // The list in the answer has three entries; the middle one has an empty url and is dropped,
    // which leaves 2.
    EXPECT_EQ(info.memberAvatarUrls.size(), 2);
    EXPECT_EQ(info.membersTotal, 12);
    // An empty last name adds no trailing space: "Help" joined with "" stays "Help". The line
    // below checks the mirror case, where a missing first name adds no leading space.
    EXPECT_EQ(info.personaName, "Help");
    EXPECT_EQ(GetTeamInfiteInfo::makeName(TallikRest::Json::parse(R"({"last_name": "Lee"})")), "Lee");
    // An answer that holds nothing but the return code still reads: text fields stay empty and the
    // total stays 0.
    GetTeamInfiteInfo empty(ctx(), {}, nullptr);
    empty.read(TallikRest::Json::parse(R"({"retcode": 0})"));
    EXPECT_TRUE(empty.inviterName.isEmpty());
    EXPECT_EQ(empty.membersTotal, 0);
}

TEST_F(TeamInviteDialogTest, TheDialogFetchesByTheEncodedTokenWithoutAuthorisationAndShowsTheInvitation)
{
    auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
    m->type = TKD::Zaz::ZazMsgType::teamInvite;
    TKD::Zaz::ZazTeamInviteInfo meta;
    // The token holds & and =, which would split the query string if sent raw. Encoded they become
    // %26 and %3D, so "a&b=c" must arrive as a%26b%3Dc.
    meta.msgInviteToken = "a&b=c";
    meta.senderName = "Ann";
    m->meta = meta;
    // Requests recorded earlier are dropped so that the size check below counts what the dialog's
    // constructor sends.
    http().sent.clear();
    TeamInviteDialog dialog(ctx(), nullptr, m);
    EXPECT_EQ(dialog.state(), TeamInviteDialog::State::loading);
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(last().request.method, "GET");
    EXPECT_TRUE(last().request.url.contains("invitations/by_token?token=a%26b%3Dc"))
        << last().request.url.toStdString();
    // The answer is handled inside this call: the state is checked right after it without running
    // the event loop.
    last().answer(200, R"({"user": {"first_name": "Ann"}, "subscriptions_total": 3,
                           "subscription": {"first_name": "Sales"}, "retcode": 0})");
    EXPECT_EQ(dialog.state(), TeamInviteDialog::State::loaded);
    dialog.resize(500, 560);
    UiSupport::UiFixture::onWhite(dialog);
    // The qualified call runs QWidget's own show(), whatever show() the dialog class may declare.
    dialog.QWidget::show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.findChild<QWidget*>("teamInviteAccept"));
    // The inviter's picture: 65 square, without a border (which would grow it) or presence status.
    auto* inviter = dialog.findChild<QWidget*>("teamInviteInviter");
    ASSERT_TRUE(inviter);
    EXPECT_EQ(inviter->size(), QSize(65, 65));
    // Decline sits 8 under Accept.
    auto* accept = dialog.findChild<QWidget*>("teamInviteAccept");
    auto* decline = dialog.findChild<QWidget*>("teamInviteDecline");
    ASSERT_TRUE(accept && decline);
    // Both points are mapped into dialog coordinates: the top of Decline minus the y just below
    // Accept. Adding accept->height() makes the result the bare gap between the two.
    EXPECT_EQ(decline->mapTo(&dialog, QPoint(0, 0)).y() - accept->mapTo(&dialog, QPoint(0, accept->height())).y(), 8);
    UiSupport::UiFixture::grab(dialog, "team-invite");

    TeamInviteDialog withMembers(ctx(), nullptr, m);
    // last() now means the request of withMembers; the first dialog is still alive but was
    // answered above.
    last().answer(200, R"({"user": {"first_name": "Ann"}, "subscriptions_total": 3, "retcode": 0,
                           "avatars": [{"url": "https://pics.test/1.png"}, {"url": ""}, {"url": "https://pics.test/3.png"}]})");
    auto avatars = withMembers.findChildren<QWidget*>("teamInviteMemberAvatar");
    ASSERT_EQ(avatars.size(), 2u); // the empty address left out
    EXPECT_EQ(avatars[0]->geometry(), QRect(0, 0, 20, 20));
    // The pictures are 20 wide and step by 10, so neighbours overlap by half and two of them span
    // 10 + 20 = 30.
    EXPECT_EQ(avatars[1]->geometry(), QRect(10, 0, 20, 20));
    auto* text = withMembers.findChild<QLabel*>("teamInviteMembers");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->geometry().x(), 35);
    // The count comes from subscriptions_total, 3, and not from the two pictures that are shown.
    EXPECT_EQ(text->text(), "3 members");
    withMembers.resize(500, 560);
    UiSupport::UiFixture::onWhite(withMembers);
    withMembers.QWidget::show();
    QCoreApplication::processEvents();
    UiSupport::UiFixture::grab(withMembers, "team-invite-members");

    TeamInviteDialog failing(ctx(), nullptr, m);
    // The HTTP status is 200, yet the non-zero return code in the body is enough to make the
    // dialog fail.
    last().answer(200, R"({"retcode": 5})");
    EXPECT_EQ(failing.state(), TeamInviteDialog::State::failed);
}

TEST_F(TeamInviteDialogTest, AnUnansweredEntrysAvatarOpensTheDialogOverTheOpenPopup)
{
    auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
    m->type = TKD::Zaz::ZazMsgType::teamInvite;
    TKD::Zaz::ZazTeamInviteInfo meta;
    meta.msgInviteToken = "t1";
    meta.senderName = "Ann";
    meta.senderUid = 5;
    m->meta = meta;
    auto context = std::make_shared<NMContext>();
    // Counts calls of the popup's close callback. It has to stay at 0, because the invitation
    // dialog opens while the popup remains open.
    int closes = 0;
    context->close = [&closes] { ++closes; };
    NotificationMessage entry(ctx(), m, context);
    // The widget is created without a parent, so the unique_ptr is its owner.
    std::unique_ptr<QWidget> view(entry.createWidget(nullptr));
    view->show();
    QCoreApplication::processEvents();
    auto* avatar = view->findChild<QWidget*>("notificationTeamAvatar");
    ASSERT_TRUE(avatar);
    QTest::mouseClick(avatar, Qt::LeftButton, {}, avatar->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 0);
    int dialogs = 0;
    // The click hands no pointer back to the test, so the dialog is looked up by object name among
    // the application's widgets. Exactly one may exist.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "teamInviteDialog") ++dialogs;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(TeamInviteDialogTest, AnAnswerThatDoesNotReadAsTheDetailsShowsTheFailure)
{
    auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
    m->type = TKD::Zaz::ZazMsgType::teamInvite;
    TKD::Zaz::ZazTeamInviteInfo meta;
    meta.msgInviteToken = "t1";
    m->meta = meta;
    // Each passes the request framework's return-code check.
    const char* const answers[] = {
        R"({"user": {"first_name": "Ann"}, "subscriptions_total": 3})",
        R"({"user": "Ann", "retcode": 0})",
        R"({"user": {"first_name": 5}, "retcode": 0})",
        R"({"group": {"avatar": "https://pics.test/g.png"}, "retcode": 0})",
        R"({"avatars": {"url": "https://pics.test/1.png"}, "retcode": 0})",
        R"({"avatars": ["https://pics.test/1.png"], "retcode": 0})",
        R"({"subscriptions_total": "3", "retcode": 0})",
    };
    // Apart from the first answer, which lacks the return code, these carry retcode 0 with a field
    // of the wrong JSON type: a string or list where an object belongs, a number as a name, a
    // string as a total. One such field fails the whole answer, and the dialog shows the failure
    // view without an Accept button.
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        TeamInviteDialog dialog(ctx(), nullptr, m);
        last().answer(200, answer);
        EXPECT_EQ(dialog.state(), TeamInviteDialog::State::failed);
        EXPECT_TRUE(dialog.findChild<QWidget*>("teamInviteFailed"));
        EXPECT_FALSE(dialog.findChild<QWidget*>("teamInviteAccept"));
        // Compares the pointers, not the text, so the picture is taken in the first pass only.
        if (answer == answers[0]) {
            dialog.resize(450, 200);
            UiSupport::UiFixture::onWhite(dialog);
            dialog.QWidget::show();
            QCoreApplication::processEvents();
            UiSupport::UiFixture::grab(dialog, "team-invite-unreadable");
        }
    }
    // Null members count as absent.
    TeamInviteDialog dialog(ctx(), nullptr, m);
    // Null is treated differently from a wrong type: the same fields that fail the dialog above
    // load here as if they were not in the answer.
    last().answer(200, R"({"user": null, "avatars": null, "subscriptions_total": null, "retcode": 0})");
    EXPECT_EQ(dialog.state(), TeamInviteDialog::State::loaded);
}

TEST_F(TeamInviteDialogTest, TheDetailsRequestEndsDoneWithReturnCodeZeroOrMinusOne)
{
    struct Case {
        const char* answer;
        int64_t retcode;
    };
    // The second case shows that the server's own code is not passed on: 5 is reported as -1. The
    // third has code 0 but an unreadable user, and ends as -1 too.
    const Case cases[] = {
        {R"({"retcode": 0})", 0},
        {R"({"retcode": 5})", -1},
        {R"({"user": "Ann", "retcode": 0})", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        int updates = 0;
        auto req = std::make_shared<GetTeamInfiteInfo>(ctx(), "t1", [&] { ++updates; });
        EXPECT_FALSE(req->done);
        // The code is -1 before the answer as well, so done is what tells an unanswered request
        // from a failed one.
        EXPECT_EQ(req->retcode, -1);
        req->send();
        last().answer(200, c.answer);
        EXPECT_TRUE(req->done);
        EXPECT_EQ(req->retcode, c.retcode);
        EXPECT_EQ(updates, 1);
    }
    // A request gone before its answer tells nobody.
    int updates = 0;
    auto req = std::make_shared<GetTeamInfiteInfo>(ctx(), "t1", [&] { ++updates; });
    req->send();
    // Drops the test's reference while the request is still out. The answer that follows must not
    // reach the callback, which would touch a counter the request does not own.
    req.reset();
    last().answer(200, R"({"retcode": 0})");
    EXPECT_EQ(updates, 0);
}
