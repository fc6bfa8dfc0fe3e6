#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/DialInput.h"
#include "Tallik/Calls/DialPad.h"
#include "Tallik/Calls/DialerWidget.h"
#include "Tallik/Calls/PhoneWidget.h"
#include "Tallik/Calls/RecentsSearch.h"

#include <QLineEdit>

using Tallik::Calls::PhoneWidget;
using Tallik::Calls::RecentsQuery;
using Tallik::Calls::RecentsSearch;

namespace CallsTest {

class PhoneTab : public CallsFixture {};

TEST_F(PhoneTab, RecentsSearchByNameDigitsAndMode)
{
    auto yes = [] { return true; };
    auto no = [] { return false; };
    const struct {
        const char* search;
        int mode;
        Tallik::Calls::RecentsCandidate item;
        bool kept;
    } cases[] = {
        {"ann", 1, {"Ann Lee", "+1 555 0101", 0}, true},
        {"(555) 01", 1, {"Bob", "+1 555 0101", 0}, true},
        {"(555) 01", 1, {"Club (555) 01", "+1 444", 0}, true},
        {"5a", 1, {"Bob", "+1 555 0101", 0}, false},
        {"", 3, {"Bob", "", 0}, false},
        {"", 3, {"Bob", "", 0x1}, true},
        {"", 2, {"Bob", "", 0, yes, no}, true},
        {"", 4, {"Bob", "", 0, yes, no}, false},
        {"zed", 1, {"Bob", "+1 555", 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(RecentsSearch::keeps(RecentsQuery::of(c.search, c.mode), c.item), c.kept);
    }
    EXPECT_FALSE(RecentsQuery::of("  ", 1).isFiltered());
    EXPECT_TRUE(RecentsQuery::of("", 3).isFiltered());
    EXPECT_EQ(RecentsSearch::digitsOf("+1 (555) 01-2"), "1555012");
    EXPECT_EQ(RecentsSearch::digitsOf("55x"), "");
}

TEST_F(PhoneTab, TheTabShowsTheHistoryAndTheDialerTakesAPendingNumber)
{
    history.push_back({0, 1, "Ann Lee", "15550101", {}});
    history.push_back({0, 1, "Bob Stone", "15550202", {}});
    ASSERT_EQ(selectedPersona(), 100u);
    PhoneWidget tab(*ctx);
    tab.resize(900, 600);
    tab.show();
    EXPECT_EQ(tab.recentRows(), 2);
    tab.search()->setText("bob");
    EXPECT_EQ(tab.recentRows(), 1);
    tab.search()->clear();
    PhoneWidget::pendingDial(*ctx) = "+15550099";
    tab.rebuildHome();
    auto* dialer = dynamic_cast<Tallik::Calls::DialerWidget*>(tab.home());
    ASSERT_NE(dialer, nullptr);
    EXPECT_EQ(dialer->pad()->text(), "+15550099");
    EXPECT_TRUE(PhoneWidget::pendingDial(*ctx).isEmpty());
    grab(tab, "phone-tab");
}

} // namespace CallsTest

namespace CallsTest {

// The session names its held call after telling the active call's change: the tab's held-call bar
// follows the held call itself.
TEST_F(PhoneTab, TheHeldCallsBarFollowsTheHeldCallNamedAfterTheActiveCallChanged)
{
    auto call = [this](uint32_t id, uint32_t sessionFlags) {
        TKDFake::CallBridge::FakeCall& c = world->make(id, id, kActive);
        c.state.status = 5;
        c.state.sessionFlags = sessionFlags;
        auto s = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
        calls->phone.push_back(s);
        return s;
    };
    auto first = call(20, 0x104);
    session->setActiveCall(first, false);
    PhoneWidget tab(*ctx);
    tab.resize(900, 600);
    tab.show();
    EXPECT_EQ(tab.holdBar(), nullptr);

    auto second = call(21, 0x104);
    session->setActiveCall(second, false);
    ASSERT_EQ(session->holdCall(), first);
    EXPECT_NE(tab.holdBar(), nullptr);
}

} // namespace CallsTest
