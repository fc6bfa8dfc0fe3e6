/*
 * Runs an UpgradeCallPage on a view stack over a faked call and checks when the page gives up its
 * place. Both tests set the state fields of the fake call by hand and then fire a state change,
 * because the page looks at the call on that notice.
 */
#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/UpgradeCallPage.h"
#include "Tallik/Meetings/InviteToMeetingPage.h"
#include "Tallik/Utils/ViewController.h"

#include <QLabel>

namespace CallsTest {

namespace {

// The bottom page, so two pages mean that something still covers it and one means that the upgrade
// page has gone.
struct Home : Tallik::Utils::ViewPage {
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override
    {
        return new QLabel("home", parent);
    }
};

} // namespace

class UpgradeCall : public CallsFixture {};

TEST_F(UpgradeCall, AsksForAConferenceAndGivesWayToTheInvitePageWhenItIsOne)
{
    TKDFake::CallBridge::FakeCall& c = world->make(70, 70, kActive);
    c.state.sessionFlags = 0x400;
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    Tallik::Utils::ViewController stack(*ctx, std::make_shared<Home>());
    auto page = std::make_shared<Tallik::Calls::UpgradeCallPage>(*ctx, call, 100, "Ann", 41);
    // Counted before the push: the constructor itself sends the request.
    EXPECT_EQ(count("tkd_csb_upgradeToGroup"), 1u);
    stack.pushPage(page);
    ASSERT_EQ(stack.pages().size(), 2u);
    c.fireStateChanged();
    EXPECT_EQ(stack.pages().size(), 2u);
    EXPECT_EQ(stack.pages().back(), page);
    c.state.phoneCallFlags = kActive | 0x20;
    c.fireStateChanged();
    // Still two, as the invite page takes the place of the upgrade page instead of lying on top of
    // it.
    ASSERT_EQ(stack.pages().size(), 2u);
    EXPECT_NE(dynamic_cast<Tallik::Meetings::InviteToMeetingPage*>(stack.pages().back().get()), nullptr);
    // Replaced, the page no longer follows the call.
    c.state.sessionFlags = 0;
    c.fireStateChanged();
    EXPECT_EQ(stack.pages().size(), 2u);
}

TEST_F(UpgradeCall, LeavesWhenTheCallIsNoLongerActiveHere)
{
    TKDFake::CallBridge::FakeCall& c = world->make(71, 71, kActive);
    c.state.sessionFlags = 0x400;
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    Tallik::Utils::ViewController stack(*ctx, std::make_shared<Home>());
    stack.pushPage(std::make_shared<Tallik::Calls::UpgradeCallPage>(*ctx, call, 100, "Ann", 41));
    c.state.sessionFlags = 0;
    c.fireStateChanged();
    EXPECT_EQ(stack.pages().size(), 1u);
}

} // namespace CallsTest
