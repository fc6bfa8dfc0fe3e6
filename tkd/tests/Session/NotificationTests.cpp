#include "SessionFixture.h"
#include "TKD/TkdNotificationCenter.h"

using TKD::TkdNotificationCenter;

class Notifications : public SessionFixture {
protected:
    TkdNotificationCenter& center() { return TkdNotificationCenter::of(*ctx); }
    std::string badge() const { return fake().last("tkd_setBadgeCount")->args.at(0); }
};

TEST_F(Notifications, UnreadChatsRiseAndFallWithTheBadgeAndOneNoticePerTurn)
{
    int told = 0;
    auto listener = center().createListener([&] { ++told; });
    // 0 -> 3 -> 5 -> 0, a turn of the event loop after each step.
    const std::pair<int, int> steps[] = {{+3, 3}, {+2, 5}, {-5, 0}};
    int turns = 0;
    for (auto [delta, total] : steps) {
        for (int i = 0; i < std::abs(delta); ++i)
            delta > 0 ? center().onNewUnreadChat() : center().onRemovedUnreadChat();
        EXPECT_EQ(center().unreadChats(), total);
        EXPECT_EQ(badge(), std::to_string(total));
        EXPECT_EQ(told, turns);
        scheduler->advance(0);
        EXPECT_EQ(told, ++turns);
    }
    EXPECT_EQ(fake().count("tkd_removeAllNotifications"), 5u);
}

TEST_F(Notifications, ThreeAlertChangesInOneTurnTellEachListenerOnce)
{
    int a = 0, b = 0;
    auto la = center().createListener([&] { ++a; });
    auto lb = center().createListener([&] { ++b; });
    center().onNewMeetingAlert(7);
    center().onNewPhoneHistoryAlert(7);
    center().onMeetingAlertRemoved(7);
    scheduler->advance(0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    center().delListener(lb);
    center().delListener(nullptr);
    center().onNewMeetingAlert(8);
    scheduler->advance(0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST_F(Notifications, LobbyCallEndedWithinThreeSecondsShowsNoNoticeButCountsWhileWaiting)
{
    center().onHostLobbyCall("c1", "Ann");
    EXPECT_EQ(badge(), "1");
    scheduler->advance(2999);
    center().onHostLobbyCallEnd("c1");
    EXPECT_EQ(badge(), "0");
    scheduler->advance(10);
    EXPECT_EQ(fake().count("tkd_showNotification"), 0u);
}

TEST_F(Notifications, LobbyCallStillWaitingAfterThreeSecondsShowsANotice)
{
    center().onHostLobbyCall("c1", "Ann");
    scheduler->advance(3000);
    ASSERT_EQ(fake().count("tkd_showNotification"), 1u);
    const auto& args = fake().last("tkd_showNotification")->args;
    EXPECT_EQ(args.at(0), "\"Ann\"");
    EXPECT_EQ(args.at(1), "\"Waiting for you in the Meeting Lobby\"");
    EXPECT_EQ(args.at(2), "\"\"");
}

TEST_F(Notifications, TwoLobbyCallsAddOneToTheBadge)
{
    center().onNewUnreadChat();
    center().onHostLobbyCall("c1", "Ann");
    center().onHostLobbyCall("c2", "Bob");
    EXPECT_EQ(badge(), "2");
    EXPECT_EQ(center().badgeCount(), 2);
}

TEST_F(Notifications, PersonaAlertsStopAtZeroWhileTheTotalFalls)
{
    center().onNewMeetingAlert(1);
    center().onNewMeetingAlert(1);
    center().onMeetingAlertRemoved(2); // persona 2 has none
    EXPECT_EQ(center().alertedMeetingsFor(2), 0);
    EXPECT_EQ(center().alertedMeetingsFor(1), 2);
    EXPECT_EQ(center().meetingAlerts(), 1);
    EXPECT_EQ(center().alertedMeetingsFor(99), 0);
    EXPECT_EQ(center().phoneHistoryAlersFor(99), 0);
}

TEST_F(Notifications, TotalsHaveNoLowerBoundWhilePersonaCountsStopAtZero)
{
    center().onRemovedUnreadChat();
    center().onMeetingAlertRemoved(1);
    center().onPhoneHistoryAlertRemoved(1);
    EXPECT_EQ(center().unreadChats(), -1);
    EXPECT_EQ(center().meetingAlerts(), -1);
    EXPECT_EQ(center().phoneHistoryAlerts(), -1);
    EXPECT_EQ(center().alertedMeetingsFor(1), 0);
    EXPECT_EQ(center().phoneHistoryAlersFor(1), 0);
    EXPECT_EQ(badge(), "-3");
    EXPECT_TRUE(fake().logTexts("panic").empty());
    // The totals balance again as the matching additions arrive.
    center().onNewUnreadChat();
    center().onNewMeetingAlert(1);
    center().onNewPhoneHistoryAlert(1);
    center().onNewUnreadChat();
    EXPECT_EQ(badge(), "1");
    EXPECT_EQ(center().alertedMeetingsFor(1), 1);
}
