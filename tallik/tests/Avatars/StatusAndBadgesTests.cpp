// The status dot's colours and texts, its tap form, and the unread and update badges.
#include "AvatarFixture.h"
#include "TKD/TkdUpdateService.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Badges/StatusDot.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Badges/UpdateBadge.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QTest>

#include <algorithm>

namespace KitColors = Tallik::Widgets::KitColors;
using Tallik::Widgets::StatusDot;
using Tallik::Widgets::UnreadBadge;
using Tallik::Widgets::UpdateBadge;
using Tallik::Widgets::UserStatus;

namespace {

using StatusAndBadges = AvatarFixture;

// Sends the enter or leave event straight to the widget, so no real pointer is involved. sendEvent
// handles it before returning, so a caller can check hover state, tooltip or picture on the next
// line.
void hover(QWidget* w, bool in)
{
    if (in) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }
}

} // namespace

// The lookup is tested as a plain function of connection and code, without a client or a user. The
// connection comes first: code 5 is red while connected but grey with "Disconnected" when not.
// Code 0 shares the grey of the unknown codes yet has its own text, and uint32_t(-1), the largest
// value, checks that a code far outside the table falls back to "Disconnected".
TEST_F(StatusAndBadges, StatusTableKeepsCodeTwoGreyAndFourAmber)
{
    struct Case {
        bool connected;
        uint32_t code;
        QRgb colour;
        const char* text;
    } cases[] = {
        {false, 1, KitColors::grey, "Disconnected"},  {false, 5, KitColors::grey, "Disconnected"},
        {true, 0, KitColors::grey, "Appear offline"}, {true, 1, KitColors::green, "Active"},
        {true, 2, KitColors::grey, "Disconnected"},   {true, 3, KitColors::amber, "Away"},
        {true, 4, KitColors::amber, "Away"},          {true, 5, KitColors::red, "Do not disturb"},
        {true, 6, KitColors::grey, "Disconnected"},   {true, uint32_t(-1), KitColors::grey, "Disconnected"},
    };
    for (const Case& c : cases) {
        const UserStatus::Look look = UserStatus::lookOf(c.connected, c.code);
        EXPECT_EQ(look.color, c.colour) << c.connected << " " << c.code;
        EXPECT_EQ(look.tooltip, c.text) << c.connected << " " << c.code;
    }
}

// The user's own code stays 5 throughout; just the client state changes between the two readings.
// Red turning to grey therefore shows that colour and tooltip are worked out from the current
// connection at the time of the call.
TEST_F(StatusAndBadges, DisconnectedClientTurnsEveryDotGrey)
{
    users[7] = FakeUser{1, "Ann", "", 5};
    startClient(TKD::Zaz::ZazClient::kStateReady);
    auto user = userOf(7);
    EXPECT_EQ(UserStatus::statusColor(ctx(), *user).rgba(), KitColors::red);
    setState(TKD::Zaz::ZazClient::kStateDisconnected);
    EXPECT_EQ(UserStatus::statusColor(ctx(), *user).rgba(), KitColors::grey);
    EXPECT_EQ(UserStatus::statusTooltip(ctx(), *user), "Disconnected");
    std::unique_ptr<QWidget> dot(UserStatus::buildIndicator(ctx(), *user, nullptr, 12));
    EXPECT_EQ(dot->size(), QSize(12, 12));
    // The cast is unchecked, so this line relies on buildIndicator returning a StatusDot.
    EXPECT_EQ(static_cast<StatusDot*>(dot.get())->color().rgba(), KitColors::grey);
}

TEST_F(StatusAndBadges, DotWithoutTapHasNoTooltipAndNoChevron)
{
    users[7] = FakeUser{1, "Ann", "", 1};
    startClient();
    UserStatus status(ctx(), userOf(7));
    status.show();
    // The enter event is really delivered, so the checks below show that a dot without an action
    // ignores it.
    hover(&status, true);
    EXPECT_FALSE(status.hovered());
    EXPECT_TRUE(status.toolTip().isEmpty());
    EXPECT_EQ(status.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(StatusAndBadges, DotWithTapShowsTooltipChevronAndRunsTheAction)
{
    users[7] = FakeUser{1, "Ann", "", 3};
    startClient();
    int taps = 0;
    // The action captures taps by reference, so the counter is declared before the widget and
    // outlives it.
    UserStatus status(
        ctx(), userOf(7), [&] { ++taps; }, 16);
    status.show();
    EXPECT_EQ(status.toolTip(), "Away");
    EXPECT_EQ(status.cursor().shape(), Qt::PointingHandCursor);
    // Taken before the enter event, as the later comparison needs a picture of the dot without
    // hover.
    const QImage plain = shot(&status);
    hover(&status, true);
    EXPECT_TRUE(status.hovered());
    const QImage hovered = shot(&status);
    EXPECT_NE(plain, hovered); // the chevron
    // The middle of the 16 px dot must be close to white. Either of two neighbouring rows will do,
    // with a wide tolerance, because antialiasing can move the brightest pixel by one row.
    EXPECT_TRUE(near(hovered.pixel(8, 9), 0xFFFFFFFF, 80) || near(hovered.pixel(8, 8), 0xFFFFFFFF, 80));
    hover(&status, false);
    EXPECT_FALSE(status.hovered());
    QTest::mouseClick(&status, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(taps, 1);
    // A right click leaves the count at 1, so the action belongs to the left button.
    QTest::mouseClick(&status, Qt::RightButton, {}, QPoint(8, 8));
    EXPECT_EQ(taps, 1);
}

// No user event is sent here, so the tooltip can follow the connection only if the hover events
// read it again. Entering turns "Active" into "Disconnected", and leaving, after the client is
// ready again, turns it back.
TEST_F(StatusAndBadges, HoverReadsTheTooltipAfresh)
{
    users[7] = FakeUser{1, "Ann", "", 1};
    startClient(TKD::Zaz::ZazClient::kStateReady);
    UserStatus status(ctx(), userOf(7), [] {});
    status.show();
    EXPECT_EQ(status.toolTip(), "Active");
    setState(TKD::Zaz::ZazClient::kStateDisconnected); // no change of the user itself
    hover(&status, true);
    EXPECT_EQ(status.toolTip(), "Disconnected");
    setState(TKD::Zaz::ZazClient::kStateReady);
    hover(&status, false);
    EXPECT_EQ(status.toolTip(), "Active");
}

// The fake record and the loaded user are separate: writing 5 to the record leaves onlineStatus()
// at 1 until a change event carrying this user's handle arrives. Bob's event comes first, while
// Ann's record is already changed, so a dot that reloaded on every event would fail there.
TEST_F(StatusAndBadges, StatusChangeOfItsUserReloadsAndRedraws)
{
    users[7] = FakeUser{1, "Ann", "", 1};
    users[8] = FakeUser{1, "Bob", "", 1};
    startClient();
    auto user = userOf(7);
    UserStatus status(ctx(), user, [] {});
    status.show();
    EXPECT_TRUE(near(shot(&status).pixel(6, 6), KitColors::green, 8));
    users[7].status = 5;
    status.onUserChanged(TKDFake::Handle{&users[8]}); // another user: nothing read
    EXPECT_EQ(user->onlineStatus(), 1);
    status.onUserChanged(TKDFake::Handle{&users[7]});
    EXPECT_EQ(user->onlineStatus(), 5);
    EXPECT_EQ(status.toolTip(), "Do not disturb");
    EXPECT_TRUE(near(shot(&status).pixel(6, 6), KitColors::red, 8));
}

TEST_F(StatusAndBadges, WithoutTheChatClientTheDotIsAnEmptyBox)
{
    users[7] = FakeUser{1, "Ann", "", 1};
    // The user is built directly on its handle, since startClient is not called in this test. Even
    // with an action given, the dot takes no space and has no tooltip.
    auto user = std::make_shared<TKD::Zaz::ZazUser>(ctx(), TKDFake::Handle{&users[7]}, 7);
    UserStatus status(ctx(), user, [] {});
    EXPECT_EQ(status.size(), QSize(0, 0));
    EXPECT_TRUE(status.toolTip().isEmpty());
}

// The count is written out up to and including 100; from 101 on it is "100+". Zero has no text but
// still gives a full 16 by 16 pill.
TEST_F(StatusAndBadges, UnreadCountTextAndPillSize)
{
    struct Case {
        int alerts;
        const char* text;
        bool wide; // wider than 16
    } cases[] = {{0, "", false},     {1, "1", false},     {9, "9", false},
                 {100, "100", true}, {101, "100+", true}, {5000, "100+", true}};
    for (const Case& c : cases) {
        UnreadBadge badge(c.alerts);
        EXPECT_EQ(UnreadBadge::text(c.alerts), c.text) << c.alerts;
        EXPECT_EQ(badge.height(), 16) << c.alerts;
        // Together with the lower bound below, a row marked false pins the width to exactly 16,
        // which makes the pill a circle.
        EXPECT_EQ(badge.width() > 16, c.wide) << c.alerts;
        EXPECT_GE(badge.width(), 16);
    }
    UnreadBadge empty(0);
    EXPECT_EQ(empty.size(), QSize(16, 16));
    const QImage pill = shot(&empty);
    EXPECT_TRUE(near(pill.pixel(8, 8), KitColors::red, 2));
    // The corner lies outside the rounding; a limit of 60 instead of 0 leaves room for
    // antialiasing.
    EXPECT_LT(qAlpha(pill.pixel(0, 0)), 60);
}

TEST_F(StatusAndBadges, UnreadCountSitsOnALineLowerThanTheFaceOwn)
{
    // A line of 0.9425 × 12 px centred in the pill; ascent and descent share it as in the face.
    UnreadBadge badge(8);
    badge.show();
    const QImage pill = shot(&badge);
    save(pill.scaled(pill.size() * 8), "unread-badge-8");
    double ink = 0, sum = 0;
    for (int y = 0; y < pill.height(); ++y)
        for (int x = 0; x < pill.width(); ++x) {
            // Green tells the white digit from the red pill: the excess over the pill's own green
            // grows with the share of white. Clamping at 0 keeps pixels with less green from
            // counting as negative ink.
            const double white = std::max(0, qGreen(pill.pixel(x, y)) - qGreen(KitColors::red)) / 255.0;
            ink += white;
            // Half a pixel is added because row y covers y to y + 1, so sum / ink is the ink's
            // centre in the same coordinates as the font metrics.
            sum += white * (y + 0.5);
        }
    ASSERT_GT(ink, 0);
    const QFontMetricsF fm(UnreadBadge::font());
    const double line = 12 * 0.9425;
    // The line is 11.31 px high, so it starts (16 - 11.31) / 2 = 2.345 px down. The ascent is
    // scaled by line / height, the same factor as the whole line.
    const double baseline = (16 - line) / 2 + fm.ascent() * line / fm.height();
    // tightBoundingRect is relative to the baseline with negative y above it, so adding its centre
    // moves up from the baseline to the middle of the digit.
    EXPECT_NEAR(sum / ink, baseline + fm.tightBoundingRect("8").center().y(), 0.5);
}

TEST_F(StatusAndBadges, UpdateDotOnlyForANewerVersionAndItsTap)
{
    // The fakes capture both strings by reference, so assigning offered later changes what the
    // service is told without installing the fake again.
    QString running = "1.2.9", offered;
    TKD_FAKE_ON(tkd_appTime, [this]() -> uint64_t { return clock().now(); });
    TKD_FAKE_ON(tkd_getVersion, [&](tkd_string* str) { ctx().tkd.strcpy(str, running); });
    TKD_FAKE_ON(tkd_us_getNewVersion, [&](tkd_string* str) { ctx().tkd.strcpy(str, offered); });
    int taps = 0;
    auto* button = new QWidget;
    button->setFixedSize(48, 48);
    UpdateBadge badge(ctx(), button, [&] { ++taps; });
    badge.show();
    EXPECT_EQ(badge.size(), QSize(48, 48));
    EXPECT_FALSE(badge.dot()->isVisible());
    offered = "1.3.0";
    // Two steps are needed: the first advance starts the check and the second lets its poll
    // deliver the answer. The new version has to be set before them.
    clock().advance(300'000); // the first check
    clock().advance(50);      // its poll answers
    // Checked ahead of the dot, so a failure tells whether the service or the badge went wrong.
    ASSERT_TRUE(TKD::TkdUpdateService::instance(ctx()).isHaveUpdateUp());
    EXPECT_TRUE(badge.dot()->isVisible());
    // The 14 px dot keeps 5 px from the top and right edges: 48 - 5 - 14 = 29 for its left side.
    EXPECT_EQ(badge.dot()->geometry(), QRect(48 - 5 - 14, 5, 14, 14));
    save(badge.grab().scaled(badge.size() * 4).toImage(), "update-badge-4");
    // A click goes to the control under the pointer.
    const auto clickAt = [&](QPoint p) {
        // mouseClick delivers to the widget it is given without looking for a child, so the target
        // is found first and the point mapped into its coordinates.
        QWidget* under = badge.childAt(p);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&badge, p));
    };
    clickAt(QPoint(5, 40)); // beside the dot
    EXPECT_EQ(taps, 0);
    clickAt(badge.dot()->geometry().center());
    EXPECT_EQ(taps, 1);
}

// The action decides whether the dot contains a link at all: with one there is an enabled Link
// directly under the dot and a hand cursor, without one there is no Link and the plain arrow.
TEST_F(StatusAndBadges, TheUpdateDotIsALinkOnlyWithATapAction)
{
    auto* tappable = new QWidget;
    tappable->setFixedSize(48, 48);
    UpdateBadge withTap(ctx(), tappable, [] {});
    auto* link = Tallik::Widgets::childOf<Tallik::Widgets::Link>(withTap.dot(), QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->disabled());
    EXPECT_EQ(withTap.dot()->cursor().shape(), Qt::PointingHandCursor);

    auto* plain = new QWidget;
    plain->setFixedSize(48, 48);
    UpdateBadge withoutTap(ctx(), plain);
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::Link>(withoutTap.dot()), nullptr);
    EXPECT_EQ(withoutTap.dot()->cursor().shape(), Qt::ArrowCursor);
}
