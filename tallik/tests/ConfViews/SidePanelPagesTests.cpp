// The side panel's attendee and invite pages through the conference screen's factories: the
// title, the stored tab, the link tab's upgrade, the Invite button and where it returns.
#include "../Conf/ConfFixture.h"
#include "TKD/TkdWindowChannel.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Conf/ConfAttendeeListPage.h"
#include "Tallik/Conf/ConfInvitePage.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/ConfViewsInstall.h"
#include "Tallik/Conf/SidePanelWidget.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "UiSupport/FakeInviteInfo.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QScrollArea>
#include <QTest>

#include <functional>

using namespace Tallik::Conf;

namespace {

// Puts the attendee and invite pages through a faked call world and checks what they draw, store
// and send to the native layer. Tests start from a two-party call or a conference, then take one
// of two paths: they build a page by hand with a ViewController of their own, or let the shared
// conference state open the side panel and look the widgets up there. Answers to the page's
// requests are fed in by hand, so a test decides when they arrive. Replaced widgets and dropped
// pages can outlive a change until deferred deletes are sent, so tests flush these before they
// look up widgets again or check what survived. QPointer and weak_ptr tell a kept object from one
// made anew.
class SidePanelPages : public ConfTest::ConfFixture {
protected:
    void SetUp() override
    {
        ConfFixture::SetUp();
        startWindow();
        ConfViewsInstall::install(*two);
    }
    // Makes a live call without kGroupCall, which the Link tab takes for one that has to be
    // upgraded first. The reference stays useful after the return: a test changes the state
    // through it and calls fireStateChanged, as when it sets kGroupCall to turn the same call into
    // a conference.
    TKDFake::CallBridge::FakeCall& twoParty()
    {
        TKDFake::CallBridge::FakeCall& c = world->make(12, 6, kActive);
        c.state.voipSessionId = kLocalCallId;
        c.state.sessionFlags = kViewer | kActiveOnDevice | kAudioOn;
        world->fireNewCall(c);
        tick();
        return c;
    }
    // Answers the invite page's request for the recents with items (their JSON objects, joined).
    void answerRecents(const std::string& items)
    {
        // The loop has no break, so the latest recents request wins. That matters when a test
        // makes two pages: the answer then carries the second page's request id. Argument 1 of the
        // recorded call is the kind of request and argument 2 its id.
        std::string requestId;
        for (const TKDFake::Call& call : fake().calls())
            if (call.name == "tkd_wnd_sendRequest" &&
                call.args.at(1) == std::to_string(Tallik::Mw::MainWindowIPC::kRecents))
                requestId = call.args.at(2);
        // A fatal assertion in a helper returns from the helper alone, so callers wrap this in
        // ASSERT_NO_FATAL_FAILURE to stop as well. It also keeps std::stoul below from throwing on
        // an empty id when no request was sent.
        ASSERT_FALSE(requestId.empty());
        // The items are pasted between the brackets as they come, so a caller with several objects
        // supplies the commas between them.
        const std::string answer = R"({"items":[)" + items + "]}";
        TKD::TkdWindowChannel::__onResponse(*two, uint32_t(std::stoul(requestId)), answer.data(), int32_t(answer.size()));
    }
    // Whether w is, or holds, a spinner.
    static bool hasSpinner(QWidget* w)
    {
        // findChildren leaves out the widget it is called on, so w itself is tested first; a tab's
        // content may be the spinner and not just hold one.
        if (dynamic_cast<Tallik::Widgets::Spinner*>(w)) return true;
        for (QWidget* child : w->findChildren<QWidget*>())
            if (dynamic_cast<Tallik::Widgets::Spinner*>(child)) return true;
        return false;
    }
    // The page's widget made anew, as the side panel makes it at each redraw, shown at width x height.
    static std::unique_ptr<QWidget> shown(Tallik::Utils::ViewPage& page, Tallik::Utils::ViewController& controller,
                                          int width, int height)
    {
        // The widget is made without a parent, so the unique_ptr is its sole owner and each call
        // gives an independent copy. Whatever carries over from one copy to the next, such as a
        // selection or a scroll position, must therefore be kept outside the widget. Events are
        // processed after the resize so that layout has run before a test reads sizes or scroll
        // ranges.
        auto w = std::unique_ptr<QWidget>(page.createWidget(controller, nullptr));
        w->resize(width, height);
        w->show();
        QApplication::processEvents();
        return w;
    }
};

} // namespace

// The local participant counts too: Me and Bob give "Attendees (2)". The cast to
// ConfAttendeeListPage is unchecked, so the test relies on the factory making that very type.
TEST_F(SidePanelPages, TheFactoriesMakeThePagesAndTheAttendeePageCountsParticipants)
{
    TKDFake::CallBridge::FakeCall& c = conference();
    addParticipant(c, 1, kLocalCallId, "Me");
    addParticipant(c, 2, kLocalCallId + 1, "Bob");
    world->fireNewCall(c);
    tick();
    ConfViews& views = ConfViews::of(*two);
    ASSERT_TRUE(views.attendeeListPage && views.invitePage && views.activeSpeaker && views.screenShare);
    auto page = views.attendeeListPage(state());
    EXPECT_EQ(page->title(), "Attendees (2)");
    EXPECT_FALSE(std::static_pointer_cast<ConfAttendeeListPage>(page)->showsAutoAccept()) << "not the host";
}

// The attendee list's own Invite button opens an invite page that the panel did not make: it is
// still of the invite kind, so the state learns it and a request for the invite page (the gallery's
// invite tile) leaves the stack as it is.
TEST_F(SidePanelPages, AnInvitePageOpenedFromTheAttendeeListIsOfTheInviteKind)
{
    TKDFake::CallBridge::FakeCall& c = conference();
    addParticipant(c, 1, kLocalCallId, "Me");
    world->fireNewCall(c);
    tick();
    state().showAttendee(true);
    const auto panels = childrenOf<SidePanelWidget>(*window);
    ASSERT_EQ(panels.size(), 1u);
    SidePanelWidget* panel = panels.front();
    ASSERT_EQ(state().attendeePage(), ConfState::kAttendeeListPage);
    // Hidden widgets of the same name are passed over. If no button is visible the pointer stays
    // null, and the assertion ends the test before the click would use it.
    QWidget* invite = nullptr;
    for (QWidget* w : panel->findChildren<QWidget*>("confAttendees.invite"))
        if (w->isVisible()) invite = w;
    ASSERT_NE(invite, nullptr);
    QTest::mouseClick(invite, Qt::LeftButton, {}, invite->rect().center());
    // Two pages on the stack mean that the list stays underneath and the invite page was pushed
    // over it, which is what lets popPage bring the list back further down.
    ASSERT_EQ(panel->pages()->pages().size(), 2u);
    ASSERT_TRUE(std::dynamic_pointer_cast<ConfInvitePage>(panel->pages()->currentPage()));
    EXPECT_EQ(panel->kindOf(panel->pages()->currentPage().get()), ConfState::kInvitePage);
    EXPECT_EQ(state().attendeePage(), ConfState::kInvitePage);

    state().requestAttendeePage(ConfState::kInvitePage);
    EXPECT_EQ(panel->pages()->pages().size(), 2u) << "a second invite page went over the first";
    QApplication::processEvents();
    grab(*window, "conf-side-panel-invite-from-list");

    // Back on the list, the state hears of it.
    panel->pages()->popPage();
    EXPECT_EQ(state().attendeePage(), ConfState::kAttendeeListPage);
}

// The call ends under the open attendee page (the host leaves, or the meeting ends with its last
// invitee gone): the page hears of it first and, from its own handler, the panel drops its stack
// for the next call's. The dropped page and its controller stay until the event loop's next turn,
// retired and disposed; then they go.
TEST_F(SidePanelPages, TheCallEndingUnderTheOpenAttendeePageDropsItsStackOnceThePageIsDone)
{
    using FakeCall = TKDFake::CallBridge::FakeCall;
    // Each entry is a different way for the call to end: a finished event, or session flags set
    // again without kViewer. Both must leave the state's call invalid and the page dropped in the
    // same way.
    const struct {
        const char* how;
        std::function<void(FakeCall&)> end;
    } cases[] = {
        {"the call finishes", [this](FakeCall& c) { world->fireFinished(c); }},
        {"the viewer flag goes", [](FakeCall& c) { setSessionFlags(c, kActiveOnDevice | kAudioOn); }},
    };
    uint32_t id = 20;
    for (const auto& tc : cases) {
        // Each round takes a pair of fresh ids, 20 and 21, then 22 and 23, so the second case runs
        // on a call of its own and not on the one that has just ended.
        FakeCall& c = conference(id, id + 1);
        id += 2;
        addParticipant(c, 1, kLocalCallId, "Me");
        addParticipant(c, 2, kLocalCallId + 1, "Bob");
        world->fireNewCall(c);
        tick();
        state().showAttendee(true);
        const auto panels = childrenOf<SidePanelWidget>(*window);
        ASSERT_EQ(panels.size(), 1u) << tc.how;
        // A weak reference, so that the test itself does not keep the page alive and expired() can
        // show when its last owner let go.
        std::weak_ptr<Tallik::Utils::ViewPage> page = panels.front()->pages()->homePage();
        ASSERT_TRUE(std::dynamic_pointer_cast<ConfAttendeeListPage>(page.lock())) << tc.how;

        tc.end(c);
        EXPECT_FALSE(state().call()->isValid()) << tc.how;
        // Locking here proves that the page outlived its own handler and lets its state be read.
        // The strong reference has to be reset before the deferred deletes are sent, or the page
        // could not expire.
        auto held = page.lock();
        ASSERT_TRUE(held) << tc.how << ": the page went while its own handler ran";
        EXPECT_TRUE(held->isDisposed()) << tc.how;
        EXPECT_EQ(held->controller(), nullptr) << tc.how;
        held.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page.expired()) << tc.how;
        // Closes the panel so that the next round opens it afresh for its new call.
        state().showAttendee(false);
    }
}

TEST_F(SidePanelPages, TheInvitePageStoresItsTabUpgradesForTheLinkAndInvitesTheSelection)
{
    // The upgrade is asked for because this call is not yet a conference.
    twoParty();
    // With a stored tab of 0 the page opens on Link; the upgrade request and the missing Invite
    // button below both depend on that.
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(0); });
    auto page = std::make_shared<ConfInvitePage>(state());
    Tallik::Utils::ViewController controller(*two, page);
    std::unique_ptr<QWidget> w(page->createWidget(controller, nullptr));
    EXPECT_EQ(count("tkd_csb_upgradeToGroup"), 1u) << "a two-party call becomes a conference for its link";
    // No state change has been fired since the first build, so the call is still two-party here.
    // The second build finds the upgrade already asked for and must not send another.
    std::unique_ptr<QWidget> again(page->createWidget(controller, nullptr));
    EXPECT_EQ(count("tkd_csb_upgradeToGroup"), 1u) << "asked once";

    auto contact = TKD::Zaz::ZazContact::synthetic(*two, {{}, 0, {}, "+15550123", "+1 555 0123", "Dora", 0, 0, {}});
    page->selection()->addContact(contact, 0);
    EXPECT_FALSE(page->isInviteShown()) << "never on the Link tab";
    // Leaving Link does two things: the new tab is stored, and the Invite button may show, since
    // Dora is already selected. Setting the same tab again must not write to the settings, so the
    // count stays at 1.
    page->setTab(InviteTab::kRecents);
    EXPECT_EQ(count("tkd_cfg_ui_setInviteTab"), 1u);
    page->setTab(InviteTab::kRecents);
    EXPECT_EQ(count("tkd_cfg_ui_setInviteTab"), 1u) << "the same tab stores nothing";
    EXPECT_TRUE(page->isInviteShown());

    // The page that invites was made by hand and is not on the panel's stack. The panel is opened
    // here so that the state has something to close: without this line isAttendeeShown would be
    // false from the start and the last check would prove nothing.
    state().showAttendee(true, ConfState::kInvitePage);
    page->invite();
    ASSERT_EQ(count("tkd_csb_addCall"), 1u);
    EXPECT_FALSE(state().isAttendeeShown()) << "the only page: the panel closes";
}

TEST_F(SidePanelPages, TheLinkTabWaitsOnItsCallUntilItIsAConferenceAndLetsGoWhenDisposed)
{
    TKDFake::CallBridge::FakeCall& c = twoParty();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kLink); });
    auto page = std::make_shared<ConfInvitePage>(state());
    Tallik::Utils::ViewController controller(*two, page);
    // Counts the redraws that the controller announces. Tests below compare it with a value read
    // just before an event, since building the tab may itself cause redraws.
    int redraws = 0;
    const auto listener = controller.createListener([&] { ++redraws; });
    InviteLink& link = page->link();
    // Builds the tab's content alone, without the page around it. Building it is also what starts
    // the upgrade and the wait on the call.
    std::unique_ptr<QWidget> waiting(link.createWidget(controller));
    EXPECT_TRUE(hasSpinner(waiting.get())) << "a spinner while it upgrades";
    EXPECT_TRUE(link.isAwaitingUpgrade());
    EXPECT_EQ(count("tkd_csb_upgradeToGroup"), 1u);
    const int before = redraws;
    c.fireStateChanged();
    tick();
    EXPECT_GT(redraws, before) << "a state change of the awaited call redraws the page";

    // The group flag turns the awaited call into a conference. The state change has to be fired
    // after the flag is set, so that listeners read the new value.
    c.state.phoneCallFlags |= kGroupCall;
    c.fireStateChanged();
    tick();
    std::unique_ptr<QWidget> meeting(link.createWidget(controller));
    // This looks at the root widget alone, unlike hasSpinner: a spinner somewhere inside the
    // invitation would not fail it.
    EXPECT_EQ(dynamic_cast<Tallik::Widgets::Spinner*>(meeting.get()), nullptr) << "the meeting's invitation";
    EXPECT_FALSE(link.isAwaitingUpgrade()) << "a conference: no more waiting";
    EXPECT_EQ(count("tkd_csb_upgradeToGroup"), 1u);
    // The baseline is taken after the wait has ended. A further state change of the same call must
    // leave the count equal, which shows that the link has dropped its listener and not merely its
    // flag.
    const int shown = redraws;
    c.fireStateChanged();
    tick();
    EXPECT_EQ(redraws, shown) << "no longer listening to the call";

    // A page disposed while it waits lets go of the call.
    c.state.phoneCallFlags &= ~kGroupCall;
    // The call is made two-party again so that a second page, with a controller of its own, has
    // something to wait for. Disposing that page by hand must end the wait although the call never
    // became a conference again.
    c.fireStateChanged();
    tick();
    auto other = std::make_shared<ConfInvitePage>(state());
    Tallik::Utils::ViewController otherController(*two, other);
    std::unique_ptr<QWidget> again(other->link().createWidget(otherController));
    ASSERT_TRUE(other->link().isAwaitingUpgrade());
    other->onPageDispose();
    EXPECT_FALSE(other->link().isAwaitingUpgrade());
    // The listener holds a reference to redraws, which is declared after the controller and so is
    // destroyed before it. Taking the listener off first means that the controller cannot call it
    // once the counter is gone.
    controller.delListener(listener);
}

TEST_F(SidePanelPages, TheRecentsAreAskedForOnceAndALateAnswerToADisposedPageIsDropped)
{
    twoParty();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kRecents); });
    // Counts the recents requests sent since the test began, over all pages; each matching
    // comparison adds 1. The expected values therefore run on from the first page to the second:
    // 1, then 2.
    const auto asked = [&] {
        size_t n = 0;
        for (const auto& a : callsOf("tkd_wnd_sendRequest"))
            n += a.at(1) == std::to_string(Tallik::Mw::MainWindowIPC::kRecents);
        return n;
    };
    const std::string fay =
        R"({"uid":0,"name":"Fay","number":"+15550190","time":0,"duration":60,"cost":0,"type":1})";
    {
        // The request goes out as the page is constructed, before any widget is built, so an
        // answer can arrive for a page that has not been drawn yet.
        auto page = std::make_shared<ConfInvitePage>(state());
        EXPECT_EQ(asked(), 1u);
        // The order is the point: the page is disposed first and answered afterwards, while the
        // test still holds it. The answer must find a page that no longer takes it, so isLoaded
        // stays false.
        page->onPageDispose();
        ASSERT_NO_FATAL_FAILURE(answerRecents(fay));
        EXPECT_FALSE(page->recents().isLoaded()) << "the answer came after the page went";
    }
    auto page = std::make_shared<ConfInvitePage>(state());
    EXPECT_EQ(asked(), 2u);
    Tallik::Utils::ViewController controller(*two, page);
    // The temporary widget lives until the end of this statement, so nothing of the waiting state
    // is left on screen when the answer comes.
    EXPECT_TRUE(hasSpinner(shown(*page, controller, 360, 600).get()))
        << "a spinner until the recents come";
    ASSERT_NO_FATAL_FAILURE(answerRecents(fay));
    EXPECT_TRUE(page->recents().isLoaded());
    // Loading has two stages. The answer sets isLoaded, but items stays an empty optional until a
    // widget is built; code that reads items must check for a value even when the recents are
    // loaded.
    EXPECT_FALSE(page->recents().items().has_value()) << "prepared on the next build, not before";
    auto w = shown(*page, controller, 360, 600);
    ASSERT_TRUE(page->recents().items().has_value());
    EXPECT_EQ(page->recents().items()->size(), 1u);
    EXPECT_FALSE(hasSpinner(w.get()));
    EXPECT_EQ(asked(), 2u) << "asked once per page";
}

TEST_F(SidePanelPages, TheRecentsShowTheSelectedPeopleAsChipsThatTakeThemOut)
{
    twoParty();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kRecents); });
    auto page = std::make_shared<ConfInvitePage>(state());
    // Answered before the first build, so each widget below shows the list straight away and no
    // spinner stage comes in between.
    ASSERT_NO_FATAL_FAILURE(answerRecents(
        R"({"uid":72057594037927937,"name":"Fay","number":"+15550190","time":0,"duration":60,"cost":0,"type":1})"));

    Tallik::Utils::ViewController controller(*two, page);
    auto build = [&] { return shown(*page, controller, 360, 600); };
    {
        auto w = build();
        EXPECT_EQ(w->findChild<QWidget*>("selectedContacts"), nullptr) << "no chips without a selection";
        // The stand-alone contact counts as resolved: its own avatar, 40 x 40 in the dual border.
        QWidget* avatar = w->findChild<QWidget*>("confInvite.recentAvatar");
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->size(), QSize(43, 43));
        // A recent call picked by its radio becomes a chip above the search.
        QWidget* radio = w->findChild<QWidget*>("confInvite.recentRadio");
        ASSERT_NE(radio, nullptr);
        // The search box in its embedded style: the default hint and no search icon.
        const auto searches = childrenOf<Tallik::Widgets::SearchInput>(*w);
        ASSERT_EQ(searches.size(), 1u);
        Tallik::Widgets::SearchInput* search = searches.front();
        EXPECT_EQ(search->field()->hint(), "Search");
        EXPECT_TRUE(search->icon()->asset().isEmpty()) << search->icon()->asset().toStdString();
        // The click changes the page's selection, not just the radio in this copy of the widget.
        // That is why the next build, a separate widget, shows the pick as a chip.
        QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
        ASSERT_EQ(page->selection()->selection().size(), 1u);
    }
    {
        auto w = build();
        ASSERT_EQ(w->findChildren<QWidget*>("selectedContact").size(), 1u);
        // The label joins number and name as "+15550190 (Fay)". The static_cast is unchecked and
        // relies on this object name belonging to a FadeText.
        EXPECT_EQ(static_cast<Tallik::Widgets::FadeText*>(w->findChild<QWidget*>("selectedName"))->text(),
                  "+15550190 (Fay)");
        QWidget* radio = w->findChild<QWidget*>("confInvite.recentRadio");
        QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
        EXPECT_TRUE(page->selection()->isEmpty()) << "the radio switches off again";
    }
    // Added straight to the selection, in the order Dora, Eli, so no row of the recents stands
    // behind them. The first chip is then Dora's, and clicking it must leave Eli.
    page->selection()->addContact(
        TKD::Zaz::ZazContact::synthetic(*two, {{}, 0, {}, "+15550123", "+1 555 0123", "Dora", 0, 0, {}}), 0);
    page->selection()->addContact(
        TKD::Zaz::ZazContact::synthetic(*two, {{}, 0, {}, "+15550124", "+1 555 0124", "Eli", 0, 0, {}}), 0);
    auto w = build();
    const auto chips = w->findChildren<QWidget*>("selectedContact");
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_NE(w->findChild<QWidget*>("selectedContacts"), nullptr);
    grab(*w, "conf-invite-recents-chips");
    QTest::mouseClick(chips[0], Qt::LeftButton, {}, QPoint(20, 14));
    ASSERT_EQ(page->selection()->selection().size(), 1u) << "a chip's click takes its person out";
    EXPECT_EQ(page->selection()->selection()[0].contact->displayName(), "Eli");
    // Counted in a fresh build: the selection has dropped to one person, so one chip is drawn.
    EXPECT_EQ(build()->findChildren<QWidget*>("selectedContact").size(), 1u);
}

// The recents resolve over the local persona's own contacts; a persona without a list of its own
// gets stand-alone contacts, not the main list's.
TEST_F(SidePanelPages, TheRecentsResolveOnlyOverTheLocalPersonasOwnContacts)
{
    twoParty();
    static int client2 = 0, mainList = 0, ann = 0;
    // The local side reports id 900. The contacts fake below gives a list for 0 alone, so 900 gets
    // null, which is the case of a persona without a list of its own.
    TKD_FAKE_ON(tkd_csb_localInfo, [](void*) { return tkd_csb_CallPeerInfo{900, {}, {}, {}, {}}; });
    TKD_FAKE_ON(tkd_zaz_cli2_create, []() -> void* { return &client2; });
    TKD_FAKE_ON(tkd_zaz_cli2_contacts, [](void*, uint64_t persona) -> void* { return persona == 0 ? &mainList : nullptr; });
    // Would resolve any user to Ann if it were asked. The test passes only if it is not: the last
    // check wants a count of 0, so a fallback to the main list would show even if the title
    // happened to match.
    TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [](void*, uint64_t) -> void* { return &ann; });
    // Runs after the fakes are set, so the client is created from them.
    TKD::Zaz::ZazClient2::instance(*two).init();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kRecents); });
    auto page = std::make_shared<ConfInvitePage>(state());
    ASSERT_NO_FATAL_FAILURE(
        answerRecents(R"({"uid":42,"name":"Ann","number":"+15550190","time":0,"duration":60,"cost":0,"type":1})"));
    Tallik::Utils::ViewController controller(*two, page);
    auto w = shown(*page, controller, 360, 600);
    auto* title = static_cast<Tallik::Widgets::FadeText*>(w->findChild<QWidget*>("confInvite.recentTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "+15550190 (Ann)") << "a stand-alone contact over the number, not the main list's Ann";
    EXPECT_EQ(fake().count("tkd_zaz_cnl_needForUser"), 0u);
}

TEST_F(SidePanelPages, TheInvitePagesRecentsStayScrolledWhereARowWasPicked)
{
    twoParty();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kRecents); });
    auto page = std::make_shared<ConfInvitePage>(state());
    std::string items;
    // Thirty rows, numbered "+15550110" to "+15550139", are more than a page 400 high can show, so
    // there is something to scroll.
    for (int i = 0; i < 30; ++i)
        items += std::string(i ? "," : "") + R"({"uid":0,"name":"P)" + std::to_string(i) + R"(","number":"+155501)" +
                 std::to_string(10 + i) + R"(","time":0,"duration":60,"cost":0,"type":1})";
    ASSERT_NO_FATAL_FAILURE(answerRecents(items));
    Tallik::Utils::ViewController controller(*two, page);
    auto build = [&] { return shown(*page, controller, 360, 400); };
    auto bar = [](QWidget& w) { return w.findChild<QScrollArea*>()->verticalScrollBar(); };
    auto w = build();
    ASSERT_GT(bar(*w)->maximum(), 0);
    // Scrolled to the end so that the last row, whose radio is clicked below, is in view. The
    // value is read back from the bar and then expected of a different widget, so the page has to
    // remember it.
    bar(*w)->setValue(bar(*w)->maximum());
    const int scrolled = bar(*w)->value();
    const auto radios = w->findChildren<QWidget*>("confInvite.recentRadio");
    QTest::mouseClick(radios.back(), Qt::LeftButton, {}, radios.back()->rect().center());
    ASSERT_EQ(page->selection()->selection().size(), 1u);
    auto again = build();
    EXPECT_EQ(bar(*again)->value(), scrolled) << "not back at the top";
}

TEST_F(SidePanelPages, InviteCallsEachPersonByTheNumberTheyHaveAndNamesWhoHasNone)
{
    twoParty();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kContacts); });
    std::vector<std::string> dialled;
    // Records each number handed to a call. An unknown string is stored as an empty entry instead
    // of being skipped, so a call with no number would lengthen the list and fail the exact
    // comparison below.
    TKD_FAKE_ON(tkd_cpi_swapNumberValue, [&dialled](tkd_cpi*, tkd_string* s) {
        const std::string* text = fake().text(s);
        dialled.push_back(text ? *text : std::string());
    });
    auto page = std::make_shared<ConfInvitePage>(state());
    Tallik::Utils::ViewController controller(*two, page);
    std::unique_ptr<QWidget> w(page->createWidget(controller, nullptr));
    // The panel has to be open beforehand, or the later check that it stays open would have
    // nothing to show.
    state().showAttendee(true, ConfState::kInvitePage);

    // A service user picked by name: no call number of its own, one number in its user info.
    TKD::Zaz::ZazPhoneNumberInfo own;
    own.e164 = "+12025550158";
    own.display = "+1 202-555-0158";
    TKD::Zaz::ZazContactInfo user;
    user.userId = 77;
    user.phoneNumbers = {own};
    auto byName = TKD::Zaz::ZazContact::synthetic(*two, {{}, 0, {}, {}, {}, "Gus", 0, 77, user});
    // A user found by name whose numbers the service keeps to itself.
    auto noNumber = TKD::Zaz::ZazContact::synthetic(*two, {{}, 0, {}, {}, {}, "Hal", 0, 78, {}});
    page->selection()->addContact(byName, 77);
    page->selection()->addContact(noNumber, 78);
    // One call to invite takes both outcomes: Gus is dialled and leaves the selection, while Hal,
    // with no number anywhere, stays selected, keeps the panel open and brings up the warning.
    page->invite();

    ASSERT_EQ(dialled, std::vector<std::string>{"+12025550158"}) << "nobody is called with an empty number";
    ASSERT_EQ(page->selection()->selection().size(), 1u) << "who was called leaves the selection";
    EXPECT_EQ(page->selection()->selection()[0].contact->displayName(), "Hal");
    EXPECT_TRUE(state().isAttendeeShown()) << "the page stays for the one not invited";
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(*two)) << "a warning names them";
    tick();
    grab(*window, "conf-invite-no-number");
    EXPECT_EQ(ConfInvitePage::noNumberText({"Hal"}), "Hal has no number to call");
}

// Each key typed into a side panel page's search redraws the page: the new search box keeps the
// text, the keyboard and the cursor, so the next key adds to it.
TEST_F(SidePanelPages, ThePagesSearchBoxesKeepTheTextTypedAcrossRedraws)
{
    TKDFake::CallBridge::FakeCall& c = conference();
    addParticipant(c, 1, kLocalCallId, "Me");
    addParticipant(c, 2, kLocalCallId + 1, "Bob");
    world->fireNewCall(c);
    tick();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kRecents); });
    // A widget has keyboard focus only while its window is active, so without this wait the
    // hasFocus checks could fail whatever the pages do.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const struct {
        int page;
        const char* grab;
    } cases[] = {{ConfState::kAttendeeListPage, "conf-attendees-search"}, {ConfState::kInvitePage, "conf-invite-search"}};
    for (const auto& tc : cases) {
        state().showAttendee(true, tc.page);
        const auto panels = childrenOf<SidePanelWidget>(*window);
        ASSERT_EQ(panels.size(), 1u) << tc.grab;
        // Only the invite page needs its recents answered; the attendee list draws on the
        // participants added above.
        if (tc.page == ConfState::kInvitePage) {
            ASSERT_NO_FATAL_FAILURE(answerRecents(
                R"({"uid":72057594037927937,"name":"Bob","number":"+15550190","time":0,"duration":60,"cost":0,"type":1},)"
                R"({"uid":72057594037927938,"name":"Fay","number":"+15550191","time":0,"duration":60,"cost":0,"type":1})"));
        }
        // Looks the box up anew each time, since a redraw may replace it. Deferred deletes are
        // sent first so that a box already on its way out is not the one returned.
        auto input = [&]() -> Tallik::Widgets::SearchInput* {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const auto inputs = childrenOf<Tallik::Widgets::SearchInput>(*panels.front());
            return inputs.empty() ? nullptr : inputs.front();
        };
        auto field = [&]() -> Tallik::Widgets::KitLineEdit* { return input() ? input()->field() : nullptr; };
        ASSERT_NE(field(), nullptr) << tc.grab;
        field()->setFocus();
        ASSERT_TRUE(field()->hasFocus());
        // One key per lookup: typing the whole word into a single pointer could go on writing to a
        // box that the first key had replaced.
        QTest::keyClicks(field(), "b");
        ASSERT_NE(field(), nullptr);
        EXPECT_EQ(field()->text(), "b") << tc.grab;
        QTest::keyClicks(field(), "o");
        QTest::keyClicks(field(), "b");
        EXPECT_EQ(field()->text(), "bob") << tc.grab << ": each key goes where the cursor stood";
        EXPECT_TRUE(field()->hasFocus()) << tc.grab;
        EXPECT_FALSE(input()->isEmpty()) << tc.grab << ": the clear button, not the search icon";
        const auto page = panels.front()->pages()->currentPage();
        // The query "bob" must leave one entry on either page: Bob out of Me and Bob in the
        // attendee list, and Bob out of Bob and Fay in the recents. It matches although the names
        // start with a capital.
        if (auto attendees = std::dynamic_pointer_cast<ConfAttendeeListPage>(page)) {
            ASSERT_EQ(attendees->list().shownParticipants().size(), 1u);
            EXPECT_EQ(attendees->list().shownParticipants()[0].displayName, "Bob");
        } else {
            auto invite = std::dynamic_pointer_cast<ConfInvitePage>(page);
            ASSERT_TRUE(invite);
            ASSERT_EQ(invite->shownRecents().size(), 1u);
        }
        grab(*panels.front(), tc.grab);
        state().showAttendee(false);
    }
}

// On the Recents tab a pick or a search keystroke brings the tab up to date in place: the search
// box (its text and cursor), the rows that show the same and the scroll stay; the picked row shows
// its radio on and the chips come above the search.
TEST_F(SidePanelPages, TheRecentsTabFollowsAPickAndTheSearchInPlace)
{
    TKDFake::CallBridge::FakeCall& c = conference();
    addParticipant(c, 1, kLocalCallId, "Me");
    world->fireNewCall(c);
    tick();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kRecents); });
    state().showAttendee(true, ConfState::kInvitePage);
    const auto panels = childrenOf<SidePanelWidget>(*window);
    ASSERT_EQ(panels.size(), 1u);
    std::string items;
    // Odd indexes are Bobs: Bob1, Bob3 and so on to Bob19 make 10 of the 20 rows, the number
    // expected after the search.
    for (int i = 0; i < 20; ++i)
        items += std::string(i ? "," : "") + R"({"uid":0,"name":")" + (i % 2 ? "Bob" : "Fay") + std::to_string(i) +
                 R"(","number":"+155501)" + std::to_string(10 + i) + R"(","time":0,"duration":60,"cost":0,"type":1})";
    ASSERT_NO_FATAL_FAILURE(answerRecents(items));
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    settle();
    QWidget* panel = panels.front();
    const auto inputs = childrenOf<Tallik::Widgets::SearchInput>(*panel);
    ASSERT_EQ(inputs.size(), 1u);
    // A QPointer turns null when its widget is deleted, so the checks after each settle tell a box
    // that was kept from one that was replaced.
    QPointer<Tallik::Widgets::KitLineEdit> field = inputs.front()->field();
    // isVisibleTo asks whether a row would show if the panel did, so rows hidden by the search
    // drop out of the count even if they still exist.
    auto rows = [&] {
        std::vector<QWidget*> out;
        for (QWidget* r : panel->findChildren<QWidget*>("confInvite.recent"))
            if (r->isVisibleTo(panel)) out.push_back(r);
        return out;
    };
    ASSERT_EQ(rows().size(), 20u);
    QScrollBar* bar = panel->findChild<QWidget*>("confInvite.recents")->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    const QPointer<QWidget> first = rows().front();
    QWidget* last = rows().back();
    // Clicks the row itself near its left edge, not the radio: the whole row picks. The last row
    // is used because it is in view at the bottom of the scroll.
    QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(30, last->height() / 2));
    // Without this flush a replaced widget could still be waiting for deletion and its QPointer
    // would wrongly look alive.
    settle();
    auto page = std::dynamic_pointer_cast<ConfInvitePage>(panels.front()->pages()->currentPage());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->selection()->selection().size(), 1u);
    ASSERT_TRUE(field) << "the search box was made again";
    EXPECT_TRUE(first) << "a row that shows the same was made again";
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_NE(panel->findChild<QWidget*>("selectedContacts"), nullptr) << "the pick shows as a chip";
    EXPECT_NE(panel->findChild<QWidget*>("confInvite.invite"), nullptr);

    field->setFocus();
    // The whole text can go through one pointer here because the box is expected to survive each
    // key. The cursor must then stand at 2, behind both letters.
    QTest::keyClicks(field, "bo");
    settle();
    ASSERT_TRUE(field) << "the search box was made again";
    EXPECT_EQ(field->text(), "bo");
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(rows().size(), 10u) << "the Bobs alone";
    // The shorter list is what the scroll area shows.
    QWidget* list = rows().front()->parentWidget();
    EXPECT_LT(list->height(), 1000);
    EXPECT_TRUE(list->visibleRegion().intersects(rows().back()->geometry())) << "the rows are in view";
    grab(*panel, "conf-invite-recents-in-place");
    state().showAttendee(false);
}

TEST_F(SidePanelPages, TheInvitePagesContactPickerStaysWhileTheSelectionChanges)
{
    TKDFake::CallBridge::FakeCall& c = conference();
    addParticipant(c, 1, kLocalCallId, "Me");
    world->fireNewCall(c);
    tick();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kContacts); });
    state().showAttendee(true, ConfState::kInvitePage);
    const auto panels = childrenOf<SidePanelWidget>(*window);
    ASSERT_EQ(panels.size(), 1u);
    auto page = std::dynamic_pointer_cast<ConfInvitePage>(panels.front()->pages()->currentPage());
    ASSERT_TRUE(page);
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    settle();
    // Looked up after the flush so that it is the picker in use and not one about to be deleted.
    QPointer<QWidget> picker = panels.front()->findChild<QWidget*>("contactsPickerWidget");
    ASSERT_TRUE(picker);
    auto contact = TKD::Zaz::ZazContact::synthetic(*two, {{}, 0, {}, "+15550123", "+1 555 0123", "Dora", 0, 0, {}});
    page->selection()->addContact(contact, 0);
    settle();
    QCoreApplication::processEvents();
    ASSERT_TRUE(picker) << "the picker is kept, not made anew";
    // Fetched after the first pick, since the button comes with a selection. The second pick must
    // leave this same button standing, and clearing the selection must remove it along with the
    // chips while the picker stays.
    const QPointer<QWidget> invite = panels.front()->findChild<QWidget*>("confInvite.invite");
    EXPECT_TRUE(invite);
    EXPECT_NE(picker->findChild<QWidget*>("selectedContacts"), nullptr) << "a choice made elsewhere shows";
    grab(*panels.front(), "conf-invite-contact-chosen");
    auto ezra = TKD::Zaz::ZazContact::synthetic(*two, {{}, 0, {}, "+15550124", "+1 555 0124", "Ezra", 0, 0, {}});
    page->selection()->addContact(ezra, 0);
    settle();
    EXPECT_TRUE(invite) << "the Invite button was made anew on a second pick";
    page->selection()->clear();
    settle();
    ASSERT_TRUE(picker);
    EXPECT_EQ(panels.front()->findChild<QWidget*>("confInvite.invite"), nullptr);
    EXPECT_EQ(picker->findChild<QWidget*>("selectedContacts"), nullptr);
    // In-place updates hold within one tab. Changing the tab replaces the content, so here the
    // same QPointer is expected to be null.
    page->setTab(InviteTab::kRecents);
    settle();
    EXPECT_FALSE(picker) << "another tab is made anew";
}

// The tabs stand 10 above the tab's content and the Invite button 12 under it, whatever the
// style's spacing, both when the page is built and when the button comes with a pick.
TEST_F(SidePanelPages, TheInvitePageKeepsItsGapsAroundTheContent)
{
    twoParty();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kContacts); });
    auto page = std::make_shared<ConfInvitePage>(state());
    Tallik::Utils::ViewController controller(*two, page);
    auto contact = TKD::Zaz::ZazContact::synthetic(*two, {{}, 0, {}, "+15550123", "+1 555 0123", "Dora", 0, 0, {}});
    // QRect::bottom() is top plus height minus 1, hence the + 1 on both gaps. Tabs from 0 with a
    // height of 30 have bottom 29, so content starting at 40 gives 40 - 30 = 10. A missing widget
    // gives -1 and -1, which can't match the expected pair.
    const auto gaps = [](QWidget& root) -> std::pair<int, int> {
        QWidget* tabs = root.findChild<QWidget*>("textTabs");
        QWidget* picker = root.findChild<QWidget*>("contactsPickerWidget");
        QWidget* invite = root.findChild<QWidget*>("confInvite.invite");
        if (!tabs || !picker || !invite) return {-1, -1};
        const QRect content(picker->mapTo(&root, QPoint(0, 0)), picker->size());
        return {content.top() - (tabs->geometry().bottom() + 1),
                invite->mapTo(&root, QPoint(0, 0)).y() - (content.bottom() + 1)};
    };
    // The first round builds the page with the pick already made; the second builds it without and
    // adds the pick to the finished widget, where refreshWidget must return true for an update in
    // place. Clearing the selection at the end of a round is what lets the second one start
    // without the Invite button.
    for (const bool pickFirst : {true, false}) {
        if (pickFirst) page->selection()->addContact(contact, 0);
        std::unique_ptr<QWidget> w = shown(*page, controller, 400, 720);
        if (!pickFirst) {
            page->selection()->addContact(contact, 0);
            ASSERT_TRUE(page->refreshWidget());
            QApplication::processEvents();
        }
        EXPECT_EQ(gaps(*w), std::make_pair(10, 12)) << (pickFirst ? "built with a pick" : "the pick came after");
        page->selection()->clear();
    }
}

TEST_F(SidePanelPages, TheAttendeeListKeepsItsScrollPositionWhenThePageRedraws)
{
    TKDFake::CallBridge::FakeCall& c = conference();
    addParticipant(c, 1, kLocalCallId, "Me");
    for (uint32_t i = 2; i <= 40; ++i) addParticipant(c, i, kLocalCallId + i, "Person " + std::to_string(i));
    world->fireNewCall(c);
    tick();
    state().showAttendee(true);
    QApplication::processEvents();
    const auto panels = childrenOf<SidePanelWidget>(*window);
    ASSERT_EQ(panels.size(), 1u);
    SidePanelWidget* panel = panels.front();
    // Takes the first visible area that really overflows, so other scroll areas in the panel are
    // not mistaken for the list. It returns null when nothing overflows, which callers must check.
    auto listArea = [panel]() -> QScrollArea* {
        for (QScrollArea* a : panel->findChildren<QScrollArea*>())
            if (a->isVisible() && a->verticalScrollBar()->maximum() > 0) return a;
        return nullptr;
    };
    QScrollArea* before = listArea();
    ASSERT_NE(before, nullptr) << "40 rows overflow the panel";
    // Capped at the bar's range, since setValue clamps: with a maximum of 220 the offset is 220,
    // and the later comparisons still hold.
    const int offset = std::min(300, before->verticalScrollBar()->maximum());
    before->verticalScrollBar()->setValue(offset);

    // A participant mutes: the page redraws its rows in place.
    c.participants[5].state |= 0x02;
    // The notice carries the participant's id and no new state, so the state is changed before it
    // is sent.
    c.link()->onParticipantStateChanged(c.index(), c.participants[5].participantId, nullptr);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QScrollArea* after = listArea();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, before) << "the list is brought up to date in place";
    EXPECT_EQ(after->verticalScrollBar()->value(), offset) << "the list stays where the user scrolled it";

    // Away to the invite page and back: the list is made anew where it stood.
    panel->pages()->pushPage(std::make_shared<ConfInvitePage>(state()));
    QApplication::processEvents();
    panel->pages()->popPage();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    after = listArea();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->verticalScrollBar()->value(), offset) << "a list made anew comes back to the user's place";

    // A search key redraws it too and it still stays.
    auto* field = panel->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    // Moved to half the offset, for instance 150 from 300, so that a list put back to the position
    // remembered earlier would fail the check. The key "p" leaves the 39 Person rows and drops Me,
    // so the list still overflows.
    after->verticalScrollBar()->setValue(offset / 2);
    QTest::keyClicks(field, "p");
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QScrollArea* searched = listArea();
    ASSERT_NE(searched, nullptr);
    EXPECT_EQ(searched->verticalScrollBar()->value(), offset / 2);
    const QImage shot = panel->grab().toImage();
    shot.save("/tmp/js47/attendees-scrolled.png");
    state().showAttendee(false);
}

TEST_F(SidePanelPages, TheLinkTabKeepsTheMeetingsInvitationWhenThePageRedraws)
{
    // Set up before the page is drawn, because drawing the invitation is what asks for the info.
    UiSupport::FakeInviteInfo invite("https://meet.test/r/12");
    TKDFake::CallBridge::FakeCall& c = twoParty();
    // Already a conference when the page is made, so the Link tab shows the invitation and does
    // not wait for an upgrade.
    c.state.phoneCallFlags |= kGroupCall;
    c.fireStateChanged();
    tick();
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(InviteTab::kLink); });
    auto page = std::make_shared<ConfInvitePage>(state());
    Tallik::Utils::ViewController controller(*two, page);
    auto drawn = std::unique_ptr<QWidget>(controller.createWidget(nullptr));
    ASSERT_TRUE(invite.asked()) << "the invitation asks for the meeting's invite info";
    invite.answer();
    tick();
    // The answer redraws the page: the tab's content is made for it.
    if (!controller.refreshTop()) drawn.reset(controller.createWidget(nullptr));
    drawn->resize(360, 600);
    drawn->show();
    QApplication::processEvents();
    QPointer<QLabel> prompt = Tallik::Widgets::childOf<QLabel>(drawn.get(), "invitePrompt");
    QPointer<QWidget> copyUrl = Tallik::Widgets::childOf<QWidget>(drawn.get(), "inviteCopyUrl");
    ASSERT_TRUE(prompt && copyUrl);
    // The selection serves as a marker: the first four characters read "Dial", and a label made
    // anew would come up with nothing selected.
    prompt->setSelection(0, 4);

    // The recents arrive while Link shows: the page redraws, the invitation stays as it is.
    const std::string fay =
        R"({"uid":0,"name":"Fay","number":"+15550190","time":0,"duration":60,"cost":0,"type":1})";
    // Works although Link is the stored tab: the page asks for its recents whichever tab it opens
    // on.
    ASSERT_NO_FATAL_FAILURE(answerRecents(fay));
    tick();
    EXPECT_TRUE(controller.refreshTop()) << "Link redraws in place";
    QApplication::processEvents();
    ASSERT_TRUE(prompt && copyUrl);
    EXPECT_EQ(prompt->selectedText(), "Dial");
    grab(*drawn, "conf-invite-link-kept");

    page->setTab(InviteTab::kContacts);
    // False tells the caller to rebuild. The test stops there and disposes the page by hand.
    EXPECT_FALSE(controller.refreshTop()) << "another tab is made anew";
    page->onPageDispose();
}
