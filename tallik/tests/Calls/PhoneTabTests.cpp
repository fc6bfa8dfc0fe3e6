#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/DialInput.h"
#include "Tallik/Calls/DialKey.h"
#include "Tallik/Calls/DialPad.h"
#include "Tallik/Calls/DialerWidget.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Calls/HoldCallBar.h"
#include "Tallik/Calls/PhoneHomePage.h"
#include "Tallik/Calls/PhoneLeftPanel.h"
#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Calls/PhoneWidget.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Calls/RecentsSearch.h"
#include "Tallik/Utils/NavigatorPage.h"
#include "Tallik/Utils/ViewController.h"

#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QLineEdit>
#include <QTest>

using Tallik::Calls::PhoneViewController;
using Tallik::Calls::PhoneWidget;
using Tallik::Calls::RecentsQuery;
using Tallik::Calls::RecentsSearch;

namespace CallsTest {

class PhoneTab : public CallsFixture {
protected:
    std::shared_ptr<TKD::Zaz::ZazContact> contact(const QString& name)
    {
        TKD::Zaz::ZazContact::SyntheticFields f;
        f.displayName = name;
        f.callNumber = "15550101";
        return TKD::Zaz::ZazContact::synthetic(*ctx, f);
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // A joined call of the phone collection with its peer's name.
    std::shared_ptr<TKD::TkdCallSessionImpl> phoneCall(uint32_t id, const std::string& peer,
                                                       TKDFake::CallBridge::FakeCall** fake = nullptr)
    {
        TKDFake::CallBridge::FakeCall& c = world->make(id, id, kActive);
        c.state.status = 5;
        c.state.sessionFlags = 0x104;
        c.peerName = peer;
        if (fake) *fake = &c;
        auto s = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
        calls->phone.push_back(s);
        return s;
    }
};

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
    PhoneViewController& pages = PhoneViewController::instance(*ctx);
    pages.showContact(contact("Ann Lee"));
    pages.tryDial("+15550099");
    EXPECT_EQ(pages.pages().size(), 1u) << "the stack is back at home";
    auto* dialer = dynamic_cast<Tallik::Calls::DialerWidget*>(tab.body());
    ASSERT_NE(dialer, nullptr);
    EXPECT_EQ(dialer->pad()->text(), "+15550099");
    EXPECT_TRUE(pages.home().pendingDial.isEmpty());
    grab(tab, "phone-tab");
}

// A number to dial while the dialler shows goes into its field in place: the dialler stays, and a
// press on a key begun before lands after the number.
TEST_F(PhoneTab, TheShownDialerTakesANumberToDialInPlace)
{
    PhoneWidget tab(*ctx);
    tab.resize(900, 700);
    tab.show();
    Tallik::App::MWState::setPage(*ctx, Tallik::App::MWPage::phone);
    const QPointer<Tallik::Calls::DialerWidget> dialer = dynamic_cast<Tallik::Calls::DialerWidget*>(tab.body());
    ASSERT_TRUE(dialer);
    const QPointer<QWidget> key = Tallik::Widgets::childOf<Tallik::Calls::DialKey>(*dialer, "dialKey5");
    ASSERT_TRUE(key);
    QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());

    PhoneViewController& pages = PhoneViewController::instance(*ctx);
    pages.tryDial("+15550099");
    settle();
    ASSERT_TRUE(dialer) << "the same dialler";
    EXPECT_EQ(tab.body(), dialer.data());
    EXPECT_EQ(dialer->pad()->text(), "+15550099");
    EXPECT_TRUE(pages.home().pendingDial.isEmpty());
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    grab(tab, "phone-tab-dialer-took-number");

    ASSERT_TRUE(key);
    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
    EXPECT_EQ(dialer->pad()->text(), "+155500995") << "the press lands";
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

// The held call's bar stays while a new one would show the same: a press on its hang-up outlasts
// a rebuild of the tab, and a new name shows on the same bar.
TEST_F(PhoneTab, TheHeldCallsBarStaysWhileItWouldShowTheSame)
{
    TKDFake::CallBridge::FakeCall* held = nullptr;
    session->setActiveCall(phoneCall(40, "Ann Held", &held), false);
    PhoneWidget tab(*ctx);
    tab.resize(900, 700);
    tab.show();
    session->setActiveCall(phoneCall(41, "Bob Active"), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPointer<QWidget> first = tab.holdBar();
    ASSERT_TRUE(first);
    const QPointer<QWidget> pressed = first->findChild<QWidget*>("holdCallHangup");
    ASSERT_TRUE(pressed);
    QTest::mousePress(pressed, Qt::LeftButton, {}, pressed->rect().center());

    held->peerName = "Ann Renamed";
    held->link()->onSessionInfoChanged(held->index());
    tab.rebuildRight();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPointer<QWidget> bar = tab.holdBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar.data(), first.data()) << "a new name on the same bar";
    auto* name = bar->findChild<QLabel*>("holdCallName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Ann Renamed");
    grab(tab, "phone-tab-held-bar-kept");

    // The press from before the rename goes on across another rebuild.
    QWidget* hangup = bar->findChild<QWidget*>("holdCallHangup");
    ASSERT_NE(hangup, nullptr);
    EXPECT_EQ(hangup, pressed.data()) << "the hang-up under the press";
    tab.rebuildRight();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(bar) << "the same bar";
    EXPECT_EQ(tab.holdBar(), bar.data());
    const size_t hungup = count("tkd_csb_hungup");
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(count("tkd_csb_hungup"), hungup + 1) << "the press hung the held call up";
}

// The in-call screen at home follows another active call itself: the keypad it shows, and the
// number typed in it, stay; the screen shows the new call. With no call left the dialler comes.
TEST_F(PhoneTab, TheInCallScreenStaysWithItsKeypadWhenAnotherCallBecomesActive)
{
    session->setActiveCall(phoneCall(30, "Ann First"), false);
    PhoneWidget tab(*ctx);
    tab.resize(900, 900);
    tab.show();
    const QPointer<Tallik::Calls::CallWidget> screen = dynamic_cast<Tallik::Calls::CallWidget*>(tab.body());
    ASSERT_TRUE(screen);
    screen->setKeypadShown(true);
    ASSERT_NE(screen->dialPad(), nullptr);
    screen->dialPad()->handleKeyTap("5");

    session->setActiveCall(phoneCall(31, "Bob Second"), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(screen) << "the same screen";
    EXPECT_EQ(tab.body(), screen.data());
    EXPECT_TRUE(screen->isKeypadShown());
    EXPECT_EQ(screen->dialPad()->text(), "5");
    EXPECT_EQ(screen->titleText(), "Bob Second");
    EXPECT_NE(tab.holdBar(), nullptr) << "the first call is held";
    grab(tab, "phone-tab-next-active-call");

    session->setActiveCall(nullptr, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(dynamic_cast<Tallik::Calls::DialerWidget*>(tab.body()), nullptr);
}

// A screen of a navigator nested in the tab's stack (a contact card's editors open there) outlasts a
// redraw of the tab, as a change of the calls brings: its typed text and focus stay.
TEST_F(PhoneTab, AScreenInANestedNavigatorOutlastsARedrawOfTheTab)
{
    class Card : public Tallik::Utils::ViewPage, public Tallik::Utils::PageWithNavigatorProvider {
    public:
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    class Form : public Tallik::Utils::ViewPage {
    public:
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override
        {
            ++built;
            auto* field = new QLineEdit(parent);
            field->setObjectName("formField");
            return field;
        }
        QString title() const override { return "Edit card"; }
        int built = 0;
    };
    PhoneWidget tab(*ctx);
    tab.resize(900, 600);
    tab.show();
    auto card = std::make_shared<Card>();
    PhoneViewController::instance(*ctx).pushPage(card);
    Tallik::Utils::NavigatorState state;
    card->pushNavigatorPage()->then([&](const Tallik::Utils::NavigatorState* s, std::exception_ptr) { state = *s; });
    settle();
    const auto nested = state.lock();
    ASSERT_NE(nested, nullptr);
    auto form = std::make_shared<Form>();
    nested->pushPage(form);
    const QPointer<QLineEdit> field = tab.findChild<QLineEdit*>("formField");
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, "Ada");

    tab.rebuildRight();
    settle();
    ASSERT_TRUE(field) << "the same screen";
    EXPECT_EQ(field->text(), "Ada");
    EXPECT_TRUE(field->isVisibleTo(&tab));
    EXPECT_EQ(form->built, 1);
    EXPECT_EQ(tab.findChildren<QLineEdit*>("formField").size(), 1);
    grab(tab, "phone-tab-nested-screen-kept");
}

} // namespace CallsTest

namespace CallsTest {

// The Phone tab: the persona header over the recents, the tab's own page stack at the right (a
// contact card opens above the dialler under a title and goes when the active call changes), and
// the bars of the calls waiting for the user above it all: a host-lobby caller and a call on
// another device. The active call has no bar here: its screen is the tab's home page.
TEST_F(PhoneTab, TheTabHasItsPageStackPersonaHeaderAndTheWaitingCallsBars)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    PhoneWidget tab(*ctx);
    tab.resize(1000, 640);
    tab.show();
    EXPECT_NE(Tallik::Widgets::childOf<Tallik::Widgets::PersonaHeader>(tab.left()), nullptr);
    EXPECT_EQ(tab.callBars()->topRow(), nullptr);

    fireWaitingCalls();
    ASSERT_NE(tab.callBars()->topRow(), nullptr);
    settle();
    EXPECT_NE(tab.findChild<QWidget*>("topCallBar0"), nullptr);
    EXPECT_NE(tab.findChild<QWidget*>("topCallBar1"), nullptr);
    EXPECT_NE(tab.findChild<QWidget*>("topBarLobby"), nullptr) << "the host-lobby caller's bar";

    PhoneViewController& pages = PhoneViewController::instance(*ctx);
    pages.showContact(contact("Bob Stone"));
    settle();
    ASSERT_EQ(pages.pages().size(), 2u);
    auto* card = dynamic_cast<Tallik::Contacts::ContactInfoPage*>(pages.currentPage().get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->contact()->displayName(), "Bob Stone");
    EXPECT_TRUE(tab.page()->isAncestorOf(tab.findChild<QWidget*>("titleBar")));
    grab(tab, "phone-tab-stack-and-bars");

    TKDFake::CallBridge::FakeCall& active = world->make(62, 62, kActive);
    active.state.status = 5;
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, active.handle());
    calls->phone.push_back(call);
    session->setActiveCall(call, false);
    settle();
    EXPECT_EQ(pages.pages().size(), 1u) << "the active call's change pops the stack";
    EXPECT_NE(dynamic_cast<Tallik::Calls::CallWidget*>(tab.body()), nullptr);
    EXPECT_EQ(tab.callBars()->activeBar(), nullptr) << "no bar of the active call on its own tab";
    grab(tab, "phone-tab-in-call");

    // The in-call screen's More opens its menu.
    QWidget* more = tab.findChild<QWidget*>("callMore");
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(*ctx)) << "the More menu shows";
}

} // namespace CallsTest

namespace CallsTest {

// The home page is drawn like every page of the stack: under the tab's small title bar (36 above,
// 30 below, nothing to go back to), the dialler and, during a call, the in-call screen.
TEST_F(PhoneTab, TheHomePageSitsUnderTheTabsSmallTitleBar)
{
    PhoneWidget tab(*ctx);
    tab.resize(900, 600);
    tab.show();
    auto* bar = tab.page()->findChild<QWidget*>("titleBar");
    ASSERT_NE(bar, nullptr) << "the dialler has the tab's title bar over it";
    ASSERT_NE(bar->layout(), nullptr);
    const QMargins m = bar->layout()->contentsMargins();
    EXPECT_EQ(m.top(), 36);
    EXPECT_EQ(m.bottom(), 30);
    EXPECT_EQ(m.left(), 16);
    ASSERT_NE(bar->findChild<QLabel*>("pageTitle"), nullptr);
    EXPECT_TRUE(bar->findChild<QLabel*>("pageTitle")->text().isEmpty());
    EXPECT_NE(dynamic_cast<Tallik::Calls::DialerWidget*>(tab.body()), nullptr);
    EXPECT_TRUE(tab.body()->geometry().top() >= bar->geometry().bottom()) << "the dialler is under the bar";
    grab(tab, "phone-tab-home-title");
}

} // namespace CallsTest
