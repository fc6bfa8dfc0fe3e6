/*
 * Runs the host lobby's panel, lobby bar and section builder against a fake call bridge and checks
 * both what they show and what they send. Callers enter through fired call events, the lobby
 * groups them by meeting id, and the builder turns the groups into sections, menus and actions
 * that end in a recorded tkd_csb_merge or in a request to window 1. Time and deletion are driven
 * by hand: advance(0) runs what the scheduler has due, and settle() carries out deferred deletes,
 * so both must come before a check that depends on them. The last arguments of a merge are the
 * master call's id and the target meeting's id, which is what most checks read.
 */
#include "CallsFixture.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/ManualScheduler.h"
#include "TKD/TkdHostLobby.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Calls/HostLobbyOverlay.h"
#include "Tallik/Calls/HostLobbyUI.h"
#include "Tallik/Calls/HostLobbyWidget.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using Tallik::Calls::HostLobbyUI;
using Tallik::Calls::HostLobbyWidget;

namespace CallsTest {

// Holds the main window's call list, whose hostLobby() is the state that the panels built on ctx
// show and change.
class HostLobbyScreens : public CallsFixture {
protected:
    void SetUp() override
    {
        // The base comes first, because the list is created on its ctx and on that context's
        // channel queue.
        CallsFixture::SetUp();
        list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    }
    // Adds a caller waiting for a meeting; meeting 0 stands for the personal room. Meeting and
    // name are set before the event is fired, so that its receivers find them filled in. The
    // reference lets a test end the same call later with fireFinished.
    TKDFake::CallBridge::FakeCall& wait(uint32_t id, uint64_t meeting, const std::string& name)
    {
        TKDFake::CallBridge::FakeCall& c = world->make(id, id, 0x04);
        c.meetingId = meeting;
        c.peerName = name;
        world->fireNewCall(c);
        return c;
    }
    // The host's running conference of meeting.
    void running(uint32_t id, uint64_t meeting)
    {
        // The call is made the session's active one directly and no new-call event is fired for
        // it, so it does not come in the way the waiting callers do. Status 5 and the active
        // session go together here, as in the phone call test below.
        TKDFake::CallBridge::FakeCall& c = world->make(id, id, 0x80 | 0x20);
        c.meetingId = meeting;
        c.state.status = 5;
        session->setActiveCall(TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle()), false);
    }
    static std::vector<std::string> texts(const std::vector<Tallik::Widgets::CMItem>& items)
    {
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i.text.toStdString());
        return out;
    }
    // Puts id and title in one string, such as "5 Weekly", so that a single comparison covers
    // which sections there are, their names and their order.
    static std::vector<std::string> sections(const HostLobbyUI& ui)
    {
        std::vector<std::string> out;
        for (const auto& s : ui.sections()) out.push_back(std::to_string(s.meetingId) + " " + s.title.toStdString());
        return out;
    }
    // isVisibleTo(&w) asks whether x would show if w were shown, so hidden children are left out
    // even when w itself is not on screen. The tests index the result by section or row, so it
    // keeps the order childrenOf gives.
    template <class T>
    static std::vector<T*> visible(QWidget& w, const QString& name)
    {
        std::vector<T*> out;
        for (T* x : Tallik::Widgets::childrenOf<T>(w, name))
            if (x->isVisibleTo(&w)) out.push_back(x);
        return out;
    }
    // Carries out pending deleteLater() calls. No event loop runs around a test, and
    // processEvents() called from it leaves such deletes waiting, so without this a replaced
    // widget would still be found and a QPointer to it would still be set.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::shared_ptr<TKD::TkdCSListImpl> list;
};

TEST_F(HostLobbyScreens, WithoutACallPersonalCallersAreListedInEveryScheduledSection)
{
    wait(41, 5, "Ann");
    wait(42, 0, "Pat");
    wait(43, 7, "Cy");
    HostLobbyWidget panel(*ctx, 0);
    panel.resize(500, 700);
    panel.show();
    EXPECT_FALSE(panel.isEmptyPage());
    // Tell sections by id, not by title: meeting 7 has the same title here as the personal room's
    // section 0 has in the next test. Pat's meeting id is 0, and no section 0 is built for him.
    EXPECT_EQ(sections(panel.builder()), (std::vector<std::string>{"5 Weekly", "7 Personal meeting"}));
    EXPECT_TRUE(panel.builder().isPersonalShownInSections());
    // Pat is listed under both meetings: Ann and Pat in section 5, Cy and Pat in section 7, so
    // three callers make four rows.
    EXPECT_EQ(visible<QWidget>(panel, "hostLobbyRow").size(), 4u);
    EXPECT_EQ(visible<QWidget>(panel, "hostLobbyAlert").size(), 2u);
    auto status = visible<QLabel>(panel, "hostLobbyStatus");
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0]->text(), "New call");
    EXPECT_EQ(status[1]->text(), "Next call");
    grab(panel, "host-lobby-sections");

    // "Move to" names the other sections as built.
    const auto ann = list->hostLobby().findGroup(5)->calls.front();
    EXPECT_EQ(texts(panel.builder().callMenuItems(ann)),
              (std::vector<std::string>{"Accept", "Decline", "Move to Personal meeting"}));
    // Entry 2 is the move to section 7. The action merges Ann with that meeting as the target, the
    // merge's third argument.
    panel.builder().callMenuItems(ann)[2].action();
    EXPECT_EQ(fake().last("tkd_csb_merge")->args.at(2), "7");

    // Host with all of meeting 5 takes its own callers and the personal room's.
    const size_t before = count("tkd_csb_merge");
    // The move above was only recorded by the fake bridge, so Ann still waits in meeting 5 and the
    // two merges are hers and Pat's. The count is taken relative to before because that move has
    // already added a merge.
    panel.builder().acceptSection(5);
    EXPECT_EQ(count("tkd_csb_merge"), before + 2);
    EXPECT_EQ(fake().last("tkd_csb_merge")->args.at(2), "5");
}

TEST_F(HostLobbyScreens, InAPersonalRoomConferenceItsCallersGetTheirOwnOngoingSection)
{
    wait(44, 0, "Pat");
    wait(45, 5, "Ann");
    running(46, 0);
    HostLobbyWidget panel(*ctx, 0);
    panel.resize(500, 700);
    panel.show();
    // With the active call in meeting 0 the personal callers are no longer repeated under the
    // scheduled meetings. Pat is found in section 0 alone, and that section stands first.
    EXPECT_FALSE(panel.builder().isPersonalShownInSections());
    EXPECT_EQ(sections(panel.builder()), (std::vector<std::string>{"0 Personal meeting", "5 Weekly"}));
    auto status = visible<QLabel>(panel, "hostLobbyStatus");
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0]->text(), "Ongoing....");
    EXPECT_EQ(visible<QWidget>(panel, "hostLobbyDropDown").size(), 2u);
    // The ongoing section offers no "Accept all" or "Decline all", but a new meeting instead. In
    // both menus the move entry names the other section, so the titles swap: section 0 offers
    // Weekly and section 5 offers Personal meeting.
    EXPECT_EQ(texts(panel.builder().sectionMenuItems(0, true, false)),
              (std::vector<std::string>{"Start new meeting with all", "Move all to Weekly"}));
    EXPECT_EQ(texts(panel.builder().sectionMenuItems(5, false, true)),
              (std::vector<std::string>{"Accept all", "Decline all", "Move all to Personal meeting"}));
    grab(panel, "host-lobby-ongoing");
    // Merge all takes the running call as master.
    panel.builder().acceptSection(0);
    // Pat is merged into call 46, the running conference, and not into a call of his own section.
    EXPECT_EQ(fake().last("tkd_csb_merge")->args.at(1), "46");
}

TEST_F(HostLobbyScreens, EmptyGroupsShowTheirHeaderOrTheEmptyPage)
{
    // Setting the lock creates group 9 although nobody waits in it, which gives the test a group
    // with a title and no callers.
    list->hostLobby().setGroupLock(9, QString("Board"), true);
    {
        HostLobbyWidget panel(*ctx, 0);
        EXPECT_TRUE(panel.isEmptyPage()) << "only empty groups";
    }
    wait(47, 5, "Ann");
    HostLobbyWidget panel(*ctx, 0);
    panel.resize(500, 700);
    panel.show();
    // One caller anywhere is enough to leave the empty page, and then the empty group gets its
    // header too. Sections are not sorted by id: group 9 was made first and stands before 5. The
    // index checks below rely on this, with 0 for Board and 1 for Weekly.
    EXPECT_EQ(sections(panel.builder()), (std::vector<std::string>{"9 Board", "5 Weekly"}));
    EXPECT_EQ(visible<QLabel>(panel, "hostLobbyNobody").size(), 1u);
    auto main = visible<QWidget>(panel, "hostLobbyMain");
    ASSERT_EQ(main.size(), 2u);
    EXPECT_FALSE(main[0]->isEnabled()) << "an empty group takes no Host with all";
    EXPECT_TRUE(main[1]->isEnabled());
    // Every lobby event rebuilds: the auto-accept choice shows checked, and a check sets it.
    auto checks = [&] {
        // Collects the boxes afresh on each call, in section order, since a lobby event may have
        // replaced the widgets of an earlier call.
        std::vector<bool> out;
        for (QWidget* w : visible<QWidget>(panel, "hostLobbyAutoAccept"))
            for (auto* box : w->findChildren<QWidget*>())
                if (auto* c = dynamic_cast<Tallik::Widgets::CheckBox*>(box)) out.push_back(c->value());
        return out;
    };
    EXPECT_EQ(checks(), (std::vector<bool>{false, false}));
    list->hostLobby().setAutoAcceptGroupId(9);
    settle();
    EXPECT_EQ(checks(), (std::vector<bool>{true, false}));
    for (QWidget* w : visible<QWidget>(panel, "hostLobbyAutoAccept"))
        for (auto* box : w->findChildren<QWidget*>())
            if (auto* c = dynamic_cast<Tallik::Widgets::CheckBox*>(box); c && !c->value()) {
                // Board's box is already checked and is passed over, so the click lands on
                // Weekly's. The loop over the box's siblings ends at once, because the click
                // itself raises a lobby event that may change the widgets being walked.
                QTest::mouseClick(c, Qt::LeftButton);
                break;
            }
    // The lobby holds a single auto-accept group, so choosing 5 replaces 9 and does not add to it.
    EXPECT_EQ(list->hostLobby().autoAcceptGroupId(), std::optional<uint64_t>(5));
}

// The empty page outlasts the events that leave it empty: a press on its close button lands.
TEST_F(HostLobbyScreens, TheEmptyPagesCloseButtonOutlastsALobbyEventAndACallChange)
{
    Tallik::Calls::HostLobbyOverlay::open(*ctx, {});
    // The overlay shows its content through the scheduler, and a manual one runs nothing until it
    // is advanced; 0 runs what is due without moving the time on.
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    settle();
    // open() hands back no panel, so it is looked for among all widgets. Each failed cast sets
    // panel to null again, so it ends null when there is none.
    HostLobbyWidget* panel = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if ((panel = dynamic_cast<HostLobbyWidget*>(w))) break;
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isEmptyPage());
    // A QPointer turns null when its widget is destroyed, so the check after the events can tell a
    // rebuilt page from a kept one without touching a dead button.
    QPointer<QWidget> close = panel->findChild<QWidget*>("hostLobbyClose");
    ASSERT_TRUE(close);
    QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());

    // Three changes that bring no caller: a group without anyone in it, an auto-accept choice and
    // an active call. The page has to stay the empty one through all of them.
    list->hostLobby().setGroupLock(9, QString("Board"), true);
    list->hostLobby().setAutoAcceptGroupId(9);
    running(90, 5);
    settle();
    ASSERT_TRUE(close) << "the button under the press is still there";
    EXPECT_TRUE(close->isVisibleTo(panel));
    EXPECT_TRUE(panel->isEmptyPage());
    grab(*root, "host-lobby-empty-kept");

    QTest::mouseRelease(close, Qt::LeftButton, {}, close->rect().center());
    settle();
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx)) << "the press lands: the panel closes";
}

TEST_F(HostLobbyScreens, TheListKeepsItsScrollPositionWhenACallerComesOrGoes)
{
    // Twelve rows in a panel 360 high give a scroll range above 200, which the test needs: a
    // scroll bar clamps its value to its maximum, so with a smaller range setValue(200) would not
    // hold.
    for (uint32_t i = 0; i < 12; ++i) wait(50 + i, 5, "Caller " + std::to_string(i));
    HostLobbyWidget panel(*ctx, 0);
    panel.resize(500, 360);
    panel.show();
    QApplication::processEvents();
    // Looks the bar up anew each time, as a lobby event may replace the scroll area. Settling
    // first removes a replaced one, so that front() is the area now in use.
    auto bar = [&]() -> QScrollBar* {
        settle();
        auto lists = Tallik::Widgets::childrenOf<QScrollArea>(panel);
        return lists.empty() ? nullptr : lists.front()->verticalScrollBar();
    };
    ASSERT_TRUE(bar());
    ASSERT_GT(bar()->maximum(), 200) << "a list taller than the panel";
    bar()->setValue(200);

    // Each lobby event builds the list again.
    TKDFake::CallBridge::FakeCall& late = wait(70, 5, "Late caller");
    QApplication::processEvents();
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->value(), 200) << "a caller who comes leaves the list where it stood";
    grab(panel, "host-lobby-scrolled");
    world->fireFinished(late);
    QApplication::processEvents();
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->value(), 200) << "nor does one who goes";
}

// A lobby event brings the list up to date in place: a caller who comes to one meeting leaves the
// other section's header, its Host with all under a press, and the rows that stay as they are.
TEST_F(HostLobbyScreens, APressInTheListOutlastsALobbyEventThatLeavesItsPart)
{
    wait(81, 5, "Ann");
    wait(82, 7, "Bo");
    HostLobbyWidget panel(*ctx, 0);
    panel.resize(500, 700);
    panel.show();
    settle();
    // Header names end in the meeting id, so this is Bo's section, the one the next caller does
    // not touch.
    QPointer<QWidget> header = panel.findChild<QWidget*>("hostLobbyHeader7");
    ASSERT_TRUE(header);
    QPointer<QWidget> host = header->findChild<QWidget*>("hostLobbyMain");
    ASSERT_TRUE(host);
    auto rows = visible<QWidget>(panel, "hostLobbyRow");
    ASSERT_EQ(rows.size(), 2u);
    QPointer<QWidget> ann = rows[0];
    QTest::mousePress(host, Qt::LeftButton, {}, host->rect().center());

    // Cy joins meeting 5 while the button of section 7 is held down. Settling afterwards matters:
    // a button that had been replaced would otherwise still be alive and the check would pass
    // wrongly.
    wait(83, 5, "Cy");
    settle();
    ASSERT_TRUE(host) << "the button under the press is still there";
    EXPECT_EQ(panel.findChild<QWidget*>("hostLobbyHeader7"), header.data());
    EXPECT_TRUE(ann && ann->isVisibleTo(&panel)) << "a row that shows the same stays";
    EXPECT_EQ(visible<QWidget>(panel, "hostLobbyRow").size(), 3u);
    EXPECT_EQ(sections(panel.builder()), (std::vector<std::string>{"5 Weekly", "7 Personal meeting"}));
    grab(panel, "host-lobby-in-place");

    // The auto-accept choice shows on the kept header's own box.
    list->hostLobby().setAutoAcceptGroupId(7);
    settle();
    ASSERT_TRUE(host);
    auto* box = dynamic_cast<Tallik::Widgets::CheckBox*>(header->findChild<QWidget*>("box"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->value());

    // Counted after both lobby events, so the one extra merge can come only from the release.
    const size_t before = count("tkd_csb_merge");
    QTest::mouseRelease(host, Qt::LeftButton, {}, host->rect().center());
    EXPECT_EQ(count("tkd_csb_merge"), before + 1) << "the press lands: Bo is hosted";
    EXPECT_EQ(fake().last("tkd_csb_merge")->args.at(2), "7");
}

TEST_F(HostLobbyScreens, AnEmptySectionFadesItsGroundNotItsTitle)
{
    list->hostLobby().setGroupLock(9, QString("Board"), true);
    wait(47, 5, "Ann");
    HostLobbyWidget panel(*ctx, 0);
    panel.resize(500, 700);
    panel.show();
    settle();
    QWidget* emptyHeader = panel.findChild<QWidget*>("hostLobbyHeader9");
    QWidget* fullHeader = panel.findChild<QWidget*>("hostLobbyHeader5");
    ASSERT_TRUE(emptyHeader && fullHeader);
    // The darkest pixel of each title: the same ink in both sections.
    auto ink = [&](QWidget* header) {
        QWidget* title = header->findChild<QWidget*>("hostLobbyTitle");
        const QImage shot = panel.grab().toImage();
        const QRect r(title->mapTo(&panel, QPoint(0, 0)), title->size());
        int darkest = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        return darkest;
    };
    EXPECT_LE(std::abs(ink(emptyHeader) - ink(fullHeader)), 4) << "the empty section's title is not faded";
    // Its ground is lighter: grey at 75 % over the panel's white.
    const QImage shot = panel.grab().toImage();
    // Both grounds are sampled at the same place, half the width across and 4 pixels down.
    // Blending over white raises the grey value: a grey of 200 would come to 0.75 * 200 + 0.25 *
    // 255, about 214.
    const QPoint inEmpty = emptyHeader->mapTo(&panel, QPoint(emptyHeader->width() / 2, 4));
    const QPoint inFull = fullHeader->mapTo(&panel, QPoint(fullHeader->width() / 2, 4));
    EXPECT_GT(qGray(shot.pixel(inEmpty)), qGray(shot.pixel(inFull)));
    grab(panel, "host-lobby-empty-section");
}

TEST_F(HostLobbyScreens, TheLobbyBarOpensThePanelAndHostWithAllClosesIt)
{
    wait(48, 5, "Ann");
    Tallik::Calls::CallBarWidget bars(*ctx, new QLabel("page"), true);
    bars.resize(800, 400);
    bars.show();
    settle();
    QWidget* chevron = bars.findChild<QWidget*>("topBarLobby");
    ASSERT_NE(chevron, nullptr);
    QTest::mouseClick(chevron, Qt::LeftButton);
    settle();
    EXPECT_FALSE(bars.isLobbyClosed());
    ASSERT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    grab(*root, "host-lobby-panel");
    HostLobbyWidget* panel = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if ((panel = dynamic_cast<HostLobbyWidget*>(w))) break;
    ASSERT_NE(panel, nullptr);
    // Accepting through the panel's own builder is what closes the overlay; nothing in the test
    // closes it by hand.
    panel->builder().acceptSection(5);
    settle();
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
    // The overlay's item is gone before the scheduler runs, but the bar's own state is checked
    // only after the due work has been done.
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    settle();
    EXPECT_TRUE(bars.isLobbyClosed());
}

TEST_F(HostLobbyScreens, TheConferenceWindowsVariantSendsItsChoicesToTheMainWindow)
{
    // Window 2's own list and lobby, as the conference window keeps them.
    auto remote = TKD::TkdCSListImpl::create(*two, two->channel.queue(), false);
    TKDFake::CallBridge::FakeCall& c = world->make(49, 49, 0x04);
    c.meetingId = 5;
    c.peerName = "Ann";
    world->fireNewCall(c);
    // The approval puts the caller into window 2's lobby and brings the title with it. That title
    // is the one the section shows below, not the "Board" that the title callback would give.
    remote->hostLobby().onCallApproved(49, 5, QString("Weekly"));
    ASSERT_NE(remote->hostLobby().findGroup(5), nullptr);
    // The callbacks read the remote list by reference, so it is declared before the builder and
    // outlives it. Both call callbacks return null, which leaves this window without a running
    // call.
    HostLobbyUI ui(*two, HostLobbyUI::remoteVariant(
                             *two, [&] { return &remote->hostLobby(); }, [] { return HostLobbyUI::CallPtr(); },
                             [] { return HostLobbyUI::CallPtr(); }, [](uint64_t) { return QString("Board"); }));
    // sections() and the menus tell what was last built, so the slivers are created first. This
    // local list hides the fixture's call list for the rest of the test.
    std::unique_ptr<QWidget> list(ui.createSlivers());
    EXPECT_EQ(sections(ui), (std::vector<std::string>{"5 Weekly"}));
    seen.clear();
    const auto call = remote->hostLobby().findGroup(5)->calls.front();
    ui.callMenuItems(call)[0].action();
    ui.acceptSection(5);
    // Building a menu must send nothing by itself; no entry's action is run here, and the counts
    // below stay at one.
    ui.sectionMenuItems(5, false, true);
    // Requests between windows wait until the wakes are delivered, and only then appear in seen.
    fake().deliverWakes();
    EXPECT_EQ(countSeen("acceptCall 49 5"), 1) << ::testing::PrintToString(seen);
    EXPECT_EQ(countSeen("acceptGroup 5 0"), 1) << ::testing::PrintToString(seen);
}

TEST_F(HostLobbyScreens, ThePersonalRoomDialogOfTheConferenceWindowAcceptsThroughItsOwnLobby)
{
    QWidget root2;
    root2.resize(800, 600);
    // Window 2 needs an overlay root of its own, or its dialog would have nowhere to be found
    // under root2.
    Tallik::Widgets::OverlayRoot::set(*two, &root2);
    root2.show();
    auto remote = TKD::TkdCSListImpl::create(*two, two->channel.queue(), false);
    for (auto [id, meeting] : {std::pair<uint32_t, uint64_t>{51, 5}, {52, 0}}) {
        TKDFake::CallBridge::FakeCall& c = world->make(id, id, 0x04);
        c.meetingId = meeting;
        c.peerName = "Pat";
        world->fireNewCall(c);
        remote->hostLobby().onCallApproved(id, meeting, QString("Weekly"));
    }
    HostLobbyUI ui(*two, HostLobbyUI::remoteVariant(
                             *two, [&] { return &remote->hostLobby(); }, [] { return HostLobbyUI::CallPtr(); },
                             [] { return HostLobbyUI::CallPtr(); }, [](uint64_t) { return QString("Board"); }));
    std::unique_ptr<QWidget> sliver(ui.createSlivers());
    ASSERT_TRUE(ui.isPersonalShownInSections());
    const auto pat = remote->hostLobby().findGroup(0)->calls.front();
    seen.clear();
    const size_t merges = count("tkd_csb_merge");

    ui.showPrivateCallInfo(pat, 5);
    // Each window's context has its own scheduler, so the dialog of window 2 is driven by this
    // clock and not by the one of ctx.
    auto* clock2 = static_cast<TKD::ManualScheduler*>(&two->scheduler());
    clock2->advance(0);
    QWidget* into = root2.findChild<QWidget*>("hostLobbyAcceptInto");
    ASSERT_NE(into, nullptr);
    grab(root2, "host-lobby-personal-dialog");
    QTest::mouseClick(into, Qt::LeftButton, {}, into->rect().center());
    clock2->advance(0);
    settle();
    // Delivered before the check for no request: one still on its way would not be in seen, and a
    // count of 0 would then prove nothing.
    fake().deliverWakes();
    EXPECT_EQ(count("tkd_csb_merge"), merges + 1) << "merged by the conference window's own lobby";
    EXPECT_EQ(fake().last("tkd_csb_merge")->args.at(2), "5");
    EXPECT_EQ(countSeen("acceptCall 52 5"), 0) << ::testing::PrintToString(seen);
    EXPECT_EQ(root2.findChild<QWidget*>("hostLobbyAcceptInto"), nullptr) << "the choice closes the dialog";
    // root2 is a local widget, so the context lets go of it while it still exists.
    Tallik::Widgets::OverlayRoot::set(*two, nullptr);
}

// An active call that is no meeting (a phone call, meeting id 0) makes the personal room's section
// the ongoing one: "Merge all" takes the phone call as master, and the button's own chevron offers
// to start a new meeting with them instead.
TEST_F(HostLobbyScreens, DuringAPhoneCallThePersonalRoomsSectionIsOngoing)
{
    wait(53, 0, "Pat");
    // No meeting id is set and the flags lack the 0x20 that running() adds, so this is an active
    // call outside any conference.
    TKDFake::CallBridge::FakeCall& phone = world->make(54, 54, 0x80);
    phone.state.status = 5;
    session->setActiveCall(TKD::TkdCallSessionImpl::fromPtr(*ctx, phone.handle()), false);
    HostLobbyWidget panel(*ctx, 0);
    panel.resize(500, 700);
    panel.show();
    EXPECT_EQ(sections(panel.builder()), (std::vector<std::string>{"0 Personal meeting"}));
    auto status = visible<QLabel>(panel, "hostLobbyStatus");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0]->text(), "Ongoing....");
    auto main = visible<QWidget>(panel, "hostLobbyMain");
    ASSERT_EQ(main.size(), 1u);
    ASSERT_EQ(main[0]->findChildren<QLabel*>().size(), 1u);
    EXPECT_EQ(main[0]->findChildren<QLabel*>().front()->text(), "Merge all");
    EXPECT_NE(main[0]->findChild<QWidget*>("hostLobbyDropDown"), nullptr) << "the drop-down is on the button";
    panel.builder().acceptSection(0);
    // The master is the phone call, 54, although it has no meeting; Pat's own call is 53.
    EXPECT_EQ(fake().last("tkd_csb_merge")->args.at(1), "54") << "merged into the phone call";
}

// The rows are the call lists' person rows: every row of a section but its first has a line above
// its text.
TEST_F(HostLobbyScreens, TheRowsAreFramedAsTheAttendeeListsRows)
{
    wait(55, 5, "Ann");
    wait(56, 5, "Bo");
    HostLobbyWidget panel(*ctx, 0);
    panel.resize(500, 700);
    panel.show();
    auto rows = visible<QWidget>(panel, "hostLobbyRow");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0]->findChild<QWidget*>("actorRowFirst"), nullptr);
    // Rows after the first use a differently named part that carries the line as its top border.
    // The text line inside is 40 high by itself, with the border outside it.
    QWidget* second = rows[1]->findChild<QWidget*>("actorRowPart");
    ASSERT_NE(second, nullptr) << "the second row has the line above it";
    EXPECT_TRUE(second->styleSheet().contains("border-top: 1px"));
    EXPECT_EQ(second->findChild<QWidget*>("hostLobbyRowLine")->height(), 40);
    grab(panel, "host-lobby-rows");
}

} // namespace CallsTest
