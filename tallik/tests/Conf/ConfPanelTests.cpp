/*
 * Drives a conference window over a fake call bridge and checks its side panel, view menu,
 * reactions menu, video tiles and control panel. The fixture starts the window, puts its own pages
 * in the views and announces a call of three participants, so a test begins with a running
 * meeting. A test then changes the fake call or the slots, fires the matching event or ticks, and
 * looks widgets up by object name. What a click does is read from the recorded bridge calls or
 * from the conference state. Many tests hold a mouse button down across such a change, to prove
 * that the pressed widget is updated in place and not replaced. They flush deferred deletions
 * before they look, since a replaced widget could otherwise still seem alive.
 */
#include "ConfFixture.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Conf/ConfControlPanel.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/ConfWidget.h"
#include "Tallik/Conf/Reactions.h"
#include "Tallik/Conf/SidePanelWidget.h"
#include "Tallik/Conf/VideoSlot.h"
#include "Tallik/Conf/ViewMenu.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/OverlayItem.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPointer>

#include <cstring>
#include <set>

using Tallik::Conf::ConfState;
using Tallik::Conf::ConfWidget;
using Tallik::Conf::SidePanelWidget;
using Tallik::Conf::ViewMenu;
using Tallik::Conf::VideoSlot;

namespace ConfTest {

namespace {

// A side-panel page of the test, named by its title.
class TitledPage : public Tallik::Utils::ViewPage {
public:
    // The title is the page's whole identity: the tests tell pages apart by the text in the
    // panel's title row.
    explicit TitledPage(QString title) : m_title(std::move(title)) {}
    // A blank widget is enough, as the tests look at the page stack and the title row and not at
    // page content. The parent owns it.
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    QString title() const override { return m_title; }

private:
    QString m_title;
};

// The local user is participant 1, Bo is 2 with call id 8, and Cy is 3 with call id 9. Tests reach
// the records by position as well, participants[0] for the local user and participants[1] for Bo,
// so the order of the addParticipant calls in SetUp matters.
class ConfPanelTest : public ConfFixture {
protected:
    void SetUp() override
    {
        // The order counts: the base sets up first, then the window starts and installs its pages,
        // and after that they are replaced. Replacing them before startWindow would leave the
        // window's own pages in place.
        ConfFixture::SetUp();
        startWindow({1600, 990});
        // The test's pages in place of those the window's start installed.
        Tallik::Conf::ConfViews& views = Tallik::Conf::ConfViews::of(*two);
        // The factory makes a new page at each call, so a page pushed twice would be two objects
        // and the stack size would show it.
        views.attendeeListPage = [](ConfState&) { return std::make_shared<TitledPage>("Attendees"); };
        views.invitePage = [](ConfState&) { return std::make_shared<TitledPage>("Invite"); };
        call = &conference();
        addParticipant(*call, 1, kLocalCallId, "Me Myself");
        // In these records 0x02 marks a muted participant. Cy has 0x01 on top of it, for having
        // muted himself, which other participants cannot undo from a tile.
        addParticipant(*call, 2, 8, "Bo Remote", 0x08 | 0x02);
        addParticipant(*call, 3, 9, "Cy Selfmuted", 0x08 | 0x02 | 0x01);
        // Announced after the participants are added, so the window meets the call with all three
        // already in it. The tick then lets the window take it up before the test body runs.
        world->fireNewCall(*call);
        tick();
    }
    // Null when the window's content is something other than the conference screen. Call it afresh
    // after a change and don't keep the result across one that could swap the content.
    ConfWidget* screen() { return dynamic_cast<ConfWidget*>(confWindow()->content()); }
    // Searches the window at each call, so null means that no side panel is there at the moment;
    // the closing test relies on that.
    SidePanelWidget* panel()
    {
        auto found = childrenOf<SidePanelWidget>(*window);
        return found.empty() ? nullptr : found.front();
    }
    // Finds the first widget of that name that is not itself hidden. isHidden() looks at the
    // widget's own state, so a child of a parent that is not yet shown still counts. A widget
    // waiting for its deferred deletion is found too unless it was hidden, hence the flushes in
    // the tests.
    static QWidget* named(QWidget& w, const QString& name)
    {
        for (QWidget* c : w.findChildren<QWidget*>(name))
            if (!c->isHidden()) return c;
        return nullptr;
    }
    // Sends the click straight to the given widget, whatever lies above it. It proves what the
    // widget does with a click and not that a pointer could reach it; for that, a test has to
    // click through the window handle.
    static void click(QWidget* w)
    {
        // A fatal assertion leaves just this helper. The failure is recorded and the calling test
        // runs on, so a test that uses the widget afterwards needs its own check.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // A 400 x 225 tile's inputs for the participant of callId, with a 640 x 360 video or without.
    VideoSlot::Inputs inputs(uint32_t callId, bool video = false)
    {
        // Without video the texture and the video size keep their default values, and the tile
        // then shows its no-video card instead of a name tag over a picture.
        VideoSlot::Inputs in;
        if (video) {
            in.textureId = 100;
            in.videoWidth = 640;
            in.videoHeight = 360;
        }
        in.width = 400;
        in.height = 225;
        // The participant is looked up at this moment. A test that wants a different record has to
        // change it before it calls inputs() or tile().
        in.participant = state().call()->participant4CallID(callId);
        in.call = state().call();
        in.state = &state();
        return in;
    }
    // Makes a tile without video and without a parent, so it is a window of its own and the
    // returned pointer owns it.
    std::unique_ptr<VideoSlot> tile(uint32_t callId)
    {
        auto slot = std::make_unique<VideoSlot>(*two, inputs(callId));
        slot->show();
        return slot;
    }

    // Points to the fake conference and does not own it. SetUp sets it again for each test.
    TKDFake::CallBridge::FakeCall* call = nullptr;
};

TEST_F(ConfPanelTest, TheSidePanelStartsWithTheAttendeesAndOpensTheInvitePageOnRequest)
{
    // No page is named, so the panel opens with the attendee list as the bottom of its stack.
    state().showAttendee(true);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(state().attendeePage(), ConfState::kAttendeeListPage);
    auto* title = dynamic_cast<Tallik::Widgets::FadeText*>(named(*panel(), "confSidePanelTitle"));
    ASSERT_NE(title, nullptr) << "one line that fades when too long";
    EXPECT_EQ(title->text(), "Attendees");
    // With one page on the stack there is nothing to go back to, so the title row has no Back
    // button.
    EXPECT_EQ(named(*panel(), "confSidePanelBack"), nullptr);
    grab(*window, "conf-side-panel");

    // The request pushes the invite page over the list: one page becomes two, and Back appears.
    state().requestAttendeePage(ConfState::kInvitePage);
    ASSERT_EQ(panel()->pages()->pages().size(), 2u);
    EXPECT_EQ(state().attendeePage(), ConfState::kInvitePage);
    EXPECT_NE(named(*panel(), "confSidePanelBack"), nullptr);
    // The invite page is already on top, so asking again must not push a second copy.
    state().requestAttendeePage(ConfState::kInvitePage);
    EXPECT_EQ(panel()->pages()->pages().size(), 2u);
    // Another page kind is not the panel's to open.
    state().requestAttendeePage(ConfState::kAttendeeListPage);
    EXPECT_EQ(panel()->pages()->pages().size(), 2u);

    // Closing has to clear three things together: the shown flag, the current page in the state,
    // and the panel widget itself. A page left in the state would disagree with a window that
    // shows none.
    click(named(*panel(), "confSidePanelClose"));
    EXPECT_FALSE(state().isAttendeeShown());
    EXPECT_EQ(state().attendeePage(), ConfState::kNoPage);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(ConfPanelTest, APressOnTheTitleRowOutlivesARedrawOfThePage)
{
    state().showAttendee(true);
    ASSERT_NE(panel(), nullptr);
    // A QPointer turns null when its widget is destroyed, so the test can tell a kept button from
    // a new one without touching freed memory.
    QPointer<QWidget> close = named(*panel(), "confSidePanelClose");
    ASSERT_TRUE(close);
    const QPoint at = close->rect().center();
    QTest::mousePress(close, Qt::LeftButton, {}, at);
    // The attendee list redraws while the button is held: someone joined.
    panel()->pages()->currentPage()->update();
    // Carries out pending deleteLater() calls now. Without it a button that had been replaced
    // would still exist here and the test would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* under = named(*panel(), "confSidePanelClose");
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under, close.data()) << "the title row stays";
    grab(*window, "conf-side-panel-after-redraw");
    // Qt turns a press and a release on one button into a click. Had the row been rebuilt in
    // between, the new button would get a release without a press and the panel would stay open.
    QTest::mouseRelease(under, Qt::LeftButton, {}, at);
    EXPECT_FALSE(state().isAttendeeShown());
}

TEST_F(ConfPanelTest, APanelOpenedOnTheInvitePageReturnsToItOnRequest)
{
    state().showAttendee(true, ConfState::kInvitePage);
    ASSERT_NE(panel(), nullptr);
    // Opened directly on the invite page, the panel has that page as its root, with no attendee
    // list beneath it.
    EXPECT_EQ(panel()->pages()->pages().size(), 1u);
    EXPECT_EQ(dynamic_cast<Tallik::Widgets::FadeText*>(named(*panel(), "confSidePanelTitle"))->text(), "Invite");
    // The stack is now Invite, Other. Asking for the invite page has to go back to the one already
    // there, from two pages to one; pushing another would give three.
    panel()->pages()->pushPage(std::make_shared<TitledPage>("Other"));
    state().requestAttendeePage(ConfState::kInvitePage);
    EXPECT_EQ(panel()->pages()->pages().size(), 1u);
}

TEST_F(ConfPanelTest, TheViewMenuFollowsTheShareAndTheSlots)
{
    setSlots(3);
    // The keys are texture ids: 100 to 102 for the three slots and 300 for the share set up next.
    // They give the grabbed pictures distinct colours.
    colours = {{100, QColor(200, 60, 60)}, {101, QColor(60, 160, 80)}, {102, QColor(60, 90, 200)}, {300, Qt::white}};
    share = tkd_cvv_SlotInfo{300, 8, 1920, 1080, 0};
    tick();
    // The menu is shown after the tick, so it opens on a state that already knows the share.
    ViewMenu::show(*two, screen()->controlPanel(), state());
    ViewMenu* menu = ViewMenu::open(*two);
    ASSERT_NE(menu, nullptr);
    // While something is shared the choice between active speaker and gallery does not apply: both
    // rows are disabled and the gallery row has no tick. The side bar row is the one that can be
    // used.
    EXPECT_FALSE(named(*menu, "confViewAS")->isEnabled());
    EXPECT_FALSE(named(*menu, "confViewGallery")->isEnabled());
    EXPECT_EQ(named(*menu, "confViewGalleryTick"), nullptr);
    EXPECT_TRUE(named(*menu, "confViewSideBar")->isEnabled());
    EXPECT_EQ(static_cast<QLabel*>(named(*menu, "confViewSideBarLabel"))->text(), "Hide side bar");
    clock->advance(0);
    grab(*window, "conf-view-menu-share");
    click(named(*menu, "confViewSideBar"));
    EXPECT_FALSE(state().isSideBarShown());
    // Choosing a row closes the menu, so the pointer held until now must not be used again. The
    // next part fetches a new one.
    EXPECT_EQ(ViewMenu::open(*two), nullptr);

    // Without the share, in the gallery, the side bar is never shown.
    share = tkd_cvv_SlotInfo{};
    // The share was cleared by plain assignment and not through setSlots(), so the change is
    // flagged by hand for the tick to pick up.
    changed = true;
    tick();
    ViewMenu::show(*two, screen()->controlPanel(), state());
    menu = ViewMenu::open(*two);
    EXPECT_FALSE(named(*menu, "confViewSideBar")->isEnabled());
    // The label names what a tap would do. In the gallery no side bar is shown, so it reads "Show
    // side bar" although the row is disabled.
    EXPECT_EQ(static_cast<QLabel*>(named(*menu, "confViewSideBarLabel"))->text(), "Show side bar");
    EXPECT_NE(named(*menu, "confViewGalleryTick"), nullptr);
    click(named(*menu, "confViewAS"));
    EXPECT_TRUE(state().isASShown());
}

TEST_F(ConfPanelTest, AViewMenuRowKeepsItsPressWhileTheVideoChangesNothingItShows)
{
    setSlots(3);
    // Brings the three slots into the state before the menu opens, so the menu starts from settled
    // values and the later tick is the one under test.
    tick();
    ViewMenu::show(*two, screen()->controlPanel(), state());
    ViewMenu* menu = ViewMenu::open(*two);
    ASSERT_NE(menu, nullptr);
    QWidget* row = named(*menu, "confViewAS");
    ASSERT_NE(row, nullptr);
    QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
    // The slots change while the button is down, as they do all along in a meeting.
    changed = true;
    tick();
    // Compares addresses before the release is sent. If the row had been replaced, the assertion
    // stops the test here, before it uses a dangling pointer.
    ASSERT_EQ(named(*menu, "confViewAS"), row) << "the row the press went to is still there";
    QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center());
    // The choice takes effect on the release and not on the press, so this also proves that the
    // press survived the tick.
    EXPECT_TRUE(state().isASShown());
    EXPECT_EQ(ViewMenu::open(*two), nullptr);
}

TEST_F(ConfPanelTest, AViewMenuRowKeepsItsPressWhileTheSideBarElementFollowsTheSlots)
{
    setSlots(1);
    tick();
    // Active speaker is chosen first so that Gallery is a real change: the release at the end must
    // turn isASShown() from true to false.
    state().showAS(true);
    ViewMenu::show(*two, screen()->controlPanel(), state());
    ViewMenu* menu = ViewMenu::open(*two);
    ASSERT_NE(menu, nullptr);
    QWidget* sideBar = named(*menu, "confViewSideBar");
    ASSERT_NE(sideBar, nullptr);
    EXPECT_FALSE(sideBar->isEnabled()) << "one slot";
    QWidget* row = named(*menu, "confViewGallery");
    QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
    // A second participant's video comes while the button is down.
    setSlots(3);
    tick();
    ASSERT_EQ(named(*menu, "confViewGallery"), row) << "the row the press went to is still there";
    // The side bar row changes from disabled to enabled while another row is held. It must be the
    // same widget, as rebuilding the menu for this one change would lose the press on Gallery.
    ASSERT_EQ(named(*menu, "confViewSideBar"), sideBar);
    EXPECT_TRUE(sideBar->isEnabled());
    // The tick is still on active speaker, because a press alone chooses nothing.
    EXPECT_NE(named(*menu, "confViewASTick"), nullptr);
    clock->advance(0);
    grab(*menu, "conf-view-menu-slots");
    QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_FALSE(state().isASShown());
    EXPECT_EQ(ViewMenu::open(*two), nullptr);
}

TEST_F(ConfPanelTest, TheReactionsMenuMarksTheReactionSetAndSendsTheChoice)
{
    TKD::TkdParticipantInfo me = state().call()->participant4CallID(kLocalCallId);
    // Changes a copy of the local participant's record, the one handed to the menu. The call's own
    // record keeps its reaction.
    me.reaction = 4;
    auto menu = std::make_unique<Tallik::Conf::Reactions>(*two, me, state().call());
    menu->show();
    // The mark is looked up inside the row, since the name confReactionRemove is the same on
    // whichever row carries it.
    EXPECT_NE(named(*named(*menu, "confReactionItem4"), "confReactionRemove"), nullptr);
    EXPECT_EQ(named(*named(*menu, "confReactionItem2"), "confReactionRemove"), nullptr);
    grab(*menu, "conf-reactions");
    click(named(*menu, "confReactionItem4"));
    click(named(*menu, "confReactionItem2"));
    std::vector<std::string> sent;
    for (const auto& a : callsOf("tkd_csb_setReaction")) sent.push_back(a.at(1));
    // Row 4 carries the mark, so tapping it removes the reaction and sends 0. Row 2 does not, so
    // tapping it sends its own number, 2.
    EXPECT_EQ(sent, (std::vector<std::string>{"0", "2"}));
}

TEST_F(ConfPanelTest, AReactionSetElsewhereMovesTheMarkOnRowsThatKeepTheirHoverAndPress)
{
    TKD::TkdParticipantInfo me = state().call()->participant4CallID(kLocalCallId);
    me.reaction = 4;
    auto menu = std::make_unique<Tallik::Conf::Reactions>(*two, me, state().call());
    menu->show();
    QWidget* like = named(*menu, "confReactionItem2");
    ASSERT_NE(like, nullptr);
    // The enter event is sent by hand, as a simulated press does not bring one, and the row's
    // highlight depends on it.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(like->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(like, &enter);
    QTest::mousePress(like, Qt::LeftButton, {}, like->rect().center());
    // The participant likes from another device while the button is down.
    tkd_csb_ParticipantInfo liked{};
    // The new record keeps the participant's ids and state flags and differs in the reaction
    // alone, so whatever moves in the menu is due to the reaction.
    liked.participantId = me.participantId;
    liked.callId = me.callId;
    liked.state = me.stateFlags;
    liked.reaction = 2;
    TKD_FAKE_ON(tkd_cp_info, [liked](void*) { return liked; });
    // Serves as a non-null address for the native record. The fake above ignores its argument, so
    // the int is not read.
    static int participant;
    menu->onParticipantStateChanged(me.participantId, reinterpret_cast<tkd_cp*>(&participant));
    ASSERT_EQ(named(*menu, "confReactionItem2"), like) << "the row under the pointer is still there";
    // The pointer has not left the row, so the highlight must still be there. A rebuilt row would
    // lack it until the next enter event.
    EXPECT_TRUE(like->styleSheet().contains("#F3F4F6")) << "and still highlighted";
    EXPECT_NE(named(*like, "confReactionRemove"), nullptr);
    EXPECT_EQ(named(*named(*menu, "confReactionItem4"), "confReactionRemove"), nullptr);
    grab(*menu, "conf-reactions-moved");
    QTest::mouseRelease(like, Qt::LeftButton, {}, like->rect().center());
    std::vector<std::string> sent;
    for (const auto& a : callsOf("tkd_csb_setReaction")) sent.push_back(a.at(1));
    // The row is judged by its mark at the release. At the press the reaction was 4 and this row
    // would have sent 2; by the release it is 2, the row is marked, and 0 goes out.
    EXPECT_EQ(sent, (std::vector<std::string>{"0"})) << "the press on the marked row removes the reaction";
}

TEST_F(ConfPanelTest, TheMicrophoneMenuOfThePanelTurnsTheConferencesAudio)
{
    // The conference's audio must be on to begin with, so that the tap in the menu has a definite
    // meaning: off, sent as 0.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn);
    QWidget* menu = named(*screen()->controlPanel(), "confMuteMenu");
    ASSERT_NE(menu, nullptr);
    click(menu->childAt(menu->rect().center())); // the chevron's icon takes the click
    QWidget* audio = nullptr;
    // Searches the whole application, as the opened menu need not be a child of the control panel.
    for (QWidget* x : QApplication::allWidgets())
        if (x->objectName() == "deviceCallAudio") audio = x;
    ASSERT_NE(audio, nullptr);
    click(audio);
    // Must be fatal: back() on an empty list in the next line would be undefined behaviour.
    ASSERT_FALSE(callsOf("tkd_csb_turnAudio").empty());
    EXPECT_EQ(callsOf("tkd_csb_turnAudio").back().back(), "0"); // the conference's audio was on
}

TEST_F(ConfPanelTest, TheNoVideoCardsAvatarIsRoundWithTheSingleRingOfAServiceUser)
{
    // Set before tile(8), which takes Bo's record when it builds the inputs.
    call->participants[1].userId = 101; // Bo is a service user
    auto bo = tile(8);
    QWidget* card = named(*bo, "confNoVideoCard");
    ASSERT_NE(card, nullptr);
    QWidget* avatar = named(*card, "avatarDefault");
    ASSERT_NE(avatar, nullptr) << "the avatar view of the avatar info";
    EXPECT_EQ(avatar->width(), avatar->height());
    const QImage shot = avatar->grab().toImage();
    // The middle of the top edge is where a round ring touches the border of its square widget, so
    // this pixel shows the ring and not the picture inside.
    const QColor top = shot.pixelColor(shot.width() / 2, 0);
    const QColor ring = QColor::fromRgba(Tallik::Widgets::KitColors::selectionBlue);
    // The ring's edge is antialiased and blends with what is behind it, so a distance of up to 40
    // in a channel is allowed instead of an exact match.
    EXPECT_LE(std::abs(top.red() - ring.red()), 40) << "the ring's blue at the top, not the picture";
    EXPECT_LE(std::abs(top.green() - ring.green()), 40);
    EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0) << "round: the corner stays clear";
}

TEST_F(ConfPanelTest, TheTilesMuteOthersAlsoInACallWithoutTheHostFlag)
{
    // A call merged from two calls: who merged it holds no host flag and still mutes from a tile.
    ASSERT_FALSE(state().call()->isMeHost());
    auto bo = tile(8);
    grab(*bo, "conf-tile-no-video");
    // Bo is muted, so the tap asks to unmute him: call id 8 with the value 0.
    click(named(*bo, "confMuteIconMuted"));
    ASSERT_EQ(callsOf("tkd_csb_participantMute").size(), 1u);
    EXPECT_EQ(callsOf("tkd_csb_participantMute").back().at(1), "8");
    EXPECT_EQ(callsOf("tkd_csb_participantMute").back().at(2), "0");

    // The own tile without media settings (as the active-speaker view shows it) acts as any other's.
    const size_t selfMutes = callsOf("tkd_csb_selfMute").size();
    auto me = tile(kLocalCallId);
    // Bo's muted control was found with no pointer on the tile. The local user is not muted, and
    // here the pointer enters the tile before the unmuted control is looked up.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(me.get(), &enter);
    ASSERT_NE(named(*me, "confMuteIcon"), nullptr);
    click(named(*me, "confMuteIcon"));
    // The tap goes out as a participant mute with the local call id, like a tap on anyone else,
    // and not as a self-mute. The value is 1 because the local user was unmuted.
    EXPECT_EQ(callsOf("tkd_csb_selfMute").size(), selfMutes);
    ASSERT_EQ(callsOf("tkd_csb_participantMute").size(), 2u);
    EXPECT_EQ(callsOf("tkd_csb_participantMute").back().at(1), std::to_string(kLocalCallId));
    EXPECT_EQ(callsOf("tkd_csb_participantMute").back().at(2), "1");

    // Who muted themselves is not unmuted by others: the panel says so.
    auto cy = tile(9);
    click(named(*cy, "confMuteIconMuted"));
    // The count stays at 2, one for Bo and one for the local user: the tile refuses Cy's unmute
    // itself and sends nothing, and the control panel shows the notice.
    EXPECT_EQ(callsOf("tkd_csb_participantMute").size(), 2u);
    EXPECT_EQ(screen()->controlPanel()->noticeKind(), Tallik::Conf::ConfControlPanel::InfoType::unmuteFail);
}

// A participant's change that neither the name tag nor the no-video card shows (a reaction) leaves
// both as they are: a press on the tag's mute control goes on. A change they show makes them anew.
TEST_F(ConfPanelTest, AReactionLeavesTheTilesNameTagAndCardAndAPressOnTheTagsMuteControl)
{
    // Delivers a change of Bo as the bridge would: the fake answers with a changed copy of his
    // record, the tile is told, and deferred deletions are flushed so that a replaced widget is
    // really gone. The call's own record stays as it was, so two uses differ just in what they
    // pass.
    const auto react = [this](VideoSlot& tile, uint32_t reaction, const char* name = nullptr) {
        tkd_csb_ParticipantInfo p = call->participants[1]; // Bo, muted
        p.reaction = reaction;
        // The string struct holds a bare pointer and a length. The names passed in are literals,
        // so the pointer stays valid however late the fake is asked.
        if (name) p.displayName = tkd_EString{name, int32_t(strlen(name)), 0};
        TKD_FAKE_ON(tkd_cp_info, [p](void*) { return p; });
        static int native;
        tile.onParticipantStateChanged(p.participantId, reinterpret_cast<tkd_cp*>(&native));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    VideoSlot::Inputs in = inputs(8, true);
    VideoSlot withVideo(*two, in);
    withVideo.show();
    const QPointer<QWidget> tag = named(withVideo, "confNameTag");
    ASSERT_NE(tag, nullptr);
    const QPointer<QWidget> mute = named(*tag, "confMuteIconMuted");
    ASSERT_NE(mute, nullptr) << "a muted participant's tag ends in the mute control";
    QTest::mousePress(mute, Qt::LeftButton, {}, mute->rect().center());
    react(withVideo, 4);
    ASSERT_TRUE(tag && mute) << "the tag was made again";
    bool face = false;
    // The face is matched by the start of its object name and must not be hidden. This shows that
    // the event reached the tile, so the kept tag is not due to an ignored change.
    for (QWidget* w : withVideo.findChildren<QWidget*>())
        face |= w->objectName().startsWith("confReaction_") && !w->isHidden();
    EXPECT_TRUE(face) << "the reaction shows";
    QTest::mouseRelease(mute, Qt::LeftButton, {}, mute->rect().center());
    ASSERT_EQ(callsOf("tkd_csb_participantMute").size(), 1u) << "the press went on";
    EXPECT_EQ(callsOf("tkd_csb_participantMute").back().at(1), "8");
    grab(withVideo, "conf-tile-video-reaction");

    auto card = tile(8);
    const QPointer<QWidget> shown = named(*card, "confNoVideoCard");
    ASSERT_NE(shown, nullptr);
    react(*card, 4);
    EXPECT_TRUE(shown) << "the card stays through a reaction";
    react(*card, 4, "Bo Renamed");
    // The opposite case: the card shows the name, so a new name replaces the card and the QPointer
    // turns null. The flush in react() is needed for that.
    EXPECT_FALSE(shown) << "a new name makes the card anew";
    auto* name = dynamic_cast<Tallik::Widgets::FadeText*>(named(*card, "confCardName"));
    ASSERT_NE(name, nullptr);
    // Compares the start alone, so the card may put more text after the name.
    EXPECT_TRUE(name->text().startsWith("Bo Renamed")) << name->text().toStdString();
}

// Another mute state of the participant (the user's tap or the host's) shows on the tile's mute
// control in place, on the name tag over a video and on the no-video card alike: a press on it goes
// on, acting on the new state, and the shown tooltip says the new state.
TEST_F(ConfPanelTest, AMuteChangeShowsOnTheTilesMuteControlInPlace)
{
    // Both inputs are taken before the loop. The first pass makes the fake answer with an unmuted
    // Bo, and the second tile must still start out muted.
    const VideoSlot::Inputs withVideo = inputs(8, true), card = inputs(8);
    tkd_csb_ParticipantInfo unmuted = call->participants[1]; // Bo, muted
    unmuted.state = 0x08;
    for (const bool video : {true, false}) {
        SCOPED_TRACE(video ? "name tag" : "no-video card");
        // A child of the conference window, deleted at the end of the pass so that the two tiles
        // are not there together. If an assertion leaves the test early, the window still owns the
        // tile.
        auto* tile = new VideoSlot(*two, video ? withVideo : card, window);
        tile->show();
        QEnterEvent enterTile(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(tile, &enterTile);
        const QPointer<QWidget> mute = named(*tile, "confMuteIconMuted");
        ASSERT_NE(mute, nullptr);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(mute->mapToGlobal(QPoint(1, 1))));
        // Entering the control brings up its tooltip, which has to be open before the change for
        // the test to see its text follow.
        QApplication::sendEvent(mute, &enter);
        QTest::mousePress(mute, Qt::LeftButton, {}, mute->rect().center());
        TKD_FAKE_ON(tkd_cp_info, [unmuted](void*) { return unmuted; });
        static int native;
        tile->onParticipantStateChanged(unmuted.participantId, reinterpret_cast<tkd_cp*>(&native));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(mute) << "the mute control was made again";
        // The same object takes the name of the unmuted control, so after this point a lookup by
        // the old name would not find it.
        EXPECT_EQ(mute->objectName(), "confMuteIcon");
        auto* icon = mute->findChild<Tallik::Widgets::AssetIcon*>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->asset(), "assets/img/mic-on.svg");
        Tallik::Widgets::OverlayItem* tip = Tallik::Widgets::OverlayLayer::tooltip(*two);
        ASSERT_NE(tip, nullptr) << "the tooltip stays";
        auto* label = tip->widget()->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Unmuted");
        grab(*tile, video ? "conf-tile-tag-unmuted" : "conf-tile-card-unmuted");
        // The first pass has already sent a mute, so the second compares with the count so far and
        // not with a fixed number.
        const size_t mutes = callsOf("tkd_csb_participantMute").size();
        QTest::mouseRelease(mute, Qt::LeftButton, {}, mute->rect().center());
        ASSERT_EQ(callsOf("tkd_csb_participantMute").size(), mutes + 1) << "the press went on";
        // The press began on a muted Bo, when a tap meant unmute, 0. The release has to follow the
        // state now shown and send 1.
        EXPECT_EQ(callsOf("tkd_csb_participantMute").back().at(2), "1") << "muting Bo, now unmuted";
        delete tile;
    }
}

// The name tag over a tile's video stands above the tile's controls layer: a click on its mute
// control reaches it. A new size of the same scale moves the tag and keeps it, a press on its
// mute control with it.
TEST_F(ConfPanelTest, TheNameTagsMuteControlTakesClicksAndOutlastsAResize)
{
    VideoSlot::Inputs in = inputs(8, true);
    VideoSlot tile(*two, in);
    tile.show();
    // The click further down goes through the tile's native window, which has to be on screen
    // before it can pass the event on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    const QPointer<QWidget> tag = named(tile, "confNameTag");
    ASSERT_NE(tag, nullptr);
    const QPointer<QWidget> mute = named(*tag, "confMuteIconMuted");
    ASSERT_NE(mute, nullptr);
    // The control sits inside the tag, so its centre is converted to the tile's coordinates, which
    // both childAt() and the window click expect.
    const QPoint at = mute->mapTo(&tile, mute->rect().center());
    QWidget* hit = tile.childAt(at);
    // The topmost widget may be a child of the control, such as its icon. That counts as a hit, as
    // a mouse event the child ignores goes on to its parent.
    EXPECT_TRUE(hit == mute || mute->isAncestorOf(hit)) << "under the pointer: "
                                                        << (hit ? hit->objectName().toStdString() : "nothing");
    // Sent to the window and not to the widget, so Qt itself decides who lies under the pointer. A
    // layer covering the tag would take this click and fail the test, which click() would not
    // notice.
    QTest::mouseClick(tile.windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_EQ(callsOf("tkd_csb_participantMute").size(), 1u) << "the click unmuted Bo";
    EXPECT_EQ(callsOf("tkd_csb_participantMute").back().at(1), "8");

    QTest::mousePress(mute, Qt::LeftButton, {}, mute->rect().center());
    // From 400 x 225 to 520 x 300 with everything else unchanged, so the tag has to move but has
    // no other reason to be rebuilt.
    in.width = 520;
    in.height = 300;
    tile.setInputs(in);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(tag && mute) << "the tag was made again";
    const double z = VideoSlot::scaleFor(520 - 6, 300 - 6);
    // The last 1 comes from QRect, whose bottom() is top plus height minus one. For a height of
    // 300 the tag's bottom is at kMargin + 286, which leaves 7 pixels below it in a picture of
    // 294.
    EXPECT_EQ(tag->geometry().bottomLeft(), QPoint(VideoSlot::kMargin + 7, VideoSlot::kMargin + 300 - 6 - 7 - 1));
    // The tag must leave 75 scaled pixels free beside it: at a scale of 1 it may be at most 514 -
    // 75 = 439 wide.
    EXPECT_LE(tag->width(), 520 - 6 - 75 * z);
    QTest::mouseRelease(mute, Qt::LeftButton, {}, mute->rect().center());
    EXPECT_EQ(callsOf("tkd_csb_participantMute").size(), 2u) << "the press went on";
    grab(tile, "conf-tile-video-resized");
}

TEST_F(ConfPanelTest, TheAttendeesButtonCountsAndTheRecordButtonShowsThePendingRequest)
{
    QWidget* panelRow = screen()->controlPanel();
    auto* left = static_cast<QLabel*>(named(*panelRow, "confAttendeesLeftCount"));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->text(), "3");
    // The participants' count sits on the left of the button, and nothing calls for a second badge
    // on the right.
    EXPECT_EQ(named(*panelRow, "confAttendeesRightCount"), nullptr);
    click(named(*panelRow, "confRecordButton"));
    EXPECT_EQ(callsOf("tkd_csb_turnRecording").back().at(1), "1");
    // 0x1000 stands for a recording that is requested but not confirmed. The button turns grey for
    // that time while its sign stays white.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | 0x1000);
    EXPECT_NE(named(*screen()->controlPanel(), "confRecordButton")->styleSheet().indexOf("#ff8993a4"), -1);

    // The record sign is white like the other controls while nothing is recorded, dark on white while it is.
    auto recordColour = [this] {
        auto* icon = static_cast<Tallik::Widgets::AssetIcon*>(named(*screen()->controlPanel(), "confRecordIcon"));
        // 0 stands for a missing icon or a missing colour. It is fully transparent, so it cannot
        // be mistaken for the opaque colours expected below.
        return icon && icon->color() ? icon->color()->rgba() : 0u;
    };
    EXPECT_EQ(recordColour(), 0xFFFFFFFFu) << "requested, not yet recording";
    // With 0x2000 added the recording runs, and this wins over the pending request: dark sign,
    // white button.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | 0x1000 | 0x2000);
    EXPECT_EQ(recordColour(), Tallik::Conf::ConfControlPanel::kDark);
    EXPECT_NE(named(*screen()->controlPanel(), "confRecordButton")->styleSheet().indexOf("#ffffffff"), -1);
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn);
    EXPECT_EQ(recordColour(), 0xFFFFFFFFu);
}

// A badge on a panel button taps like the button: the participants' count opens the attendees.
TEST_F(ConfPanelTest, ABadgeTapsLikeItsButton)
{
    QWidget* left = named(*screen()->controlPanel(), "confAttendeesLeftCount");
    ASSERT_NE(left, nullptr);
    // Checked first, so that the later true can come from the tap alone.
    EXPECT_FALSE(state().isAttendeeShown());
    click(left);
    EXPECT_TRUE(state().isAttendeeShown());
    grab(*screen()->controlPanel(), "conf-panel-attendees-open");
}

// The Chat button is grey while the meeting has no chat, and a tap still asks for it; with a chat
// it counts the chat's unread messages. A tap asks the call's session to open the chat and brings
// the main window, which shows it, to the front.
TEST_F(ConfPanelTest, TheChatButtonOpensTheMeetingsChatInTheMainWindow)
{
    // Looks the button up at each use, so the test does not depend on whether a change keeps the
    // widget or makes a new one.
    auto chatButton = [this] { return named(*screen()->controlPanel(), "confChatButton"); };
    EXPECT_NE(chatButton()->styleSheet().indexOf("#ff8993a4"), -1) << "no chat: grey";
    click(chatButton());
    // The grey look does not disable the button: the request goes out and the main window is
    // raised even without a chat.
    EXPECT_EQ(count("tkd_csb_openChat"), 1u);
    EXPECT_EQ(callsOf("tkd_wnd_show").back(), (std::vector<std::string>{"1", "1"}));

    TKD_FAKE_ON(tkd_csb_isHaveChat, [](void*) -> int32_t { return 1; });
    call->state.unreadCount = 2;
    // The flags are the same as in the other tests; what matters is the state change they cause.
    // The chat and the unread count must be in place before it, as the panel refreshes on it.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn);
    EXPECT_EQ(chatButton()->styleSheet().indexOf("#ff8993a4"), -1) << "the meeting has its chat";
    auto* unread = static_cast<QLabel*>(named(*screen()->controlPanel(), "confChatRightCount"));
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(unread->text(), "2");
    grab(*screen()->controlPanel(), "conf-panel-chat");
    click(chatButton());
    EXPECT_EQ(count("tkd_csb_openChat"), 2u);
    EXPECT_EQ(callsOf("tkd_wnd_show").back(), (std::vector<std::string>{"1", "1"}));
}

// The microphone, the camera and the recording change from elsewhere (the host mutes, the camera
// comes on, the service confirms the recording) while the person holds that very button: it
// stays, shows the new state, and the release acts on what it shows.
TEST_F(ConfPanelTest, AControlKeepsAPressWhileItsOwnStateChangesElsewhere)
{
    // One control to hold, the change that arrives meanwhile, and what must follow: the label
    // shown afterwards, and the bridge call with the value that the release sends. The button
    // field is a stem to which "Button" and "Label" are added to get the object names.
    struct Case {
        const char* button;
        std::function<void()> change;
        const char* label;
        const char* sent;
        std::string arg;
    };
    // The cases run in this order on one call and their changes stay. The mute of the first still
    // holds at the end, which is why the microphone level is absent there, and the last flags are
    // the ones that leave the recording on.
    const Case cases[] = {
        {"confMute",
         [this] {
             // The record is changed before the event is fired, because the event passes a null
             // native record and the panel has to read the state itself.
             call->participants[0].state = 0x08 | 0x02; // the host muted the local user
             call->link()->onParticipantStateChanged(call->index(), 1, nullptr);
         },
         "Unmute", "tkd_csb_selfMute", "0"},
        {"confVideo", [this] { setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | kCameraOn); },
         "Stop Video", "tkd_csb_turnWebCam", "0"},
        {"confRecord", [this] { setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | 0x1000 | 0x2000); },
         "Record", "tkd_csb_turnRecording", "0"},
    };
    for (const Case& c : cases) {
        const QString name = c.button;
        const QPointer<QWidget> button = named(*screen()->controlPanel(), name + "Button");
        ASSERT_TRUE(button) << c.button;
        // Taken before the press, so the check after the release proves exactly one new call.
        const size_t sent = callsOf(c.sent).size();
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        c.change();
        tick();
        // Needed before the QPointer check: a button that was replaced would otherwise live on
        // until the event loop ran.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(button) << c.button << ": the button the press went to";
        EXPECT_EQ(named(*screen()->controlPanel(), name + "Button"), button.data()) << c.button;
        EXPECT_EQ(static_cast<QLabel*>(named(*screen()->controlPanel(), name + "Label"))->text(), c.label) << c.button;
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        ASSERT_EQ(callsOf(c.sent).size(), sent + 1) << c.button << ": the press landed";
        // The value follows the new state. The microphone was on at the press, which would have
        // meant 1 for muting; by the release the host has muted it, so the button unmutes with 0.
        // The camera and the recording have come on, so theirs send 0 to stop.
        EXPECT_EQ(callsOf(c.sent).back().at(1), c.arg) << c.button << ": it acts on the state it shows";
    }
    auto* record = static_cast<Tallik::Widgets::AssetIcon*>(named(*screen()->controlPanel(), "confRecordIcon"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->color()->rgba(), Tallik::Conf::ConfControlPanel::kDark) << "recording: the dark sign on white";
    EXPECT_NE(named(*screen()->controlPanel(), "confRecordButton")->styleSheet().indexOf("#ffffffff"), -1);
    EXPECT_EQ(named(*screen()->controlPanel(), "confMicLevel"), nullptr) << "no level while muted";
    grab(*screen()->controlPanel(), "conf-panel-states-in-place");
}

// Messages that arrive, or are read, while the person holds Chat change its count on the button
// there is: the release opens the chat.
TEST_F(ConfPanelTest, TheChatButtonKeepsAPressWhileItsUnreadCountChanges)
{
    TKD_FAKE_ON(tkd_csb_isHaveChat, [](void*) -> int32_t { return 1; });
    call->state.unreadCount = 1;
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn);
    const QPointer<QWidget> chat = named(*screen()->controlPanel(), "confChatButton");
    ASSERT_TRUE(chat);
    QTest::mousePress(chat, Qt::LeftButton, {}, chat->rect().center());
    // The steps cover a changed number, the badge going away at zero, and its return with a
    // two-digit number, all during one press.
    for (uint32_t unread : {2u, 0u, 12u}) {
        call->state.unreadCount = unread;
        call->fireStateChanged();
        tick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(chat) << "the button the press went to, at " << unread;
        auto* badge = static_cast<QLabel*>(named(*screen()->controlPanel(), "confChatRightCount"));
        if (!unread) {
            EXPECT_EQ(badge, nullptr) << "nothing unread: no badge";
            // The badge is null in this step, so the checks below must be skipped. The press goes
            // on into the next step.
            continue;
        }
        ASSERT_NE(badge, nullptr) << unread;
        EXPECT_EQ(badge->text(), QString::number(unread));
        // Being found by name is not enough, as a badge inside a hidden parent is found as well.
        // This asks whether it would show with the panel.
        EXPECT_TRUE(badge->isVisibleTo(screen()->controlPanel())) << unread;
    }
    grab(*screen()->controlPanel(), "conf-panel-chat-recounted");
    QTest::mouseRelease(chat, Qt::LeftButton, {}, chat->rect().center());
    EXPECT_EQ(count("tkd_csb_openChat"), 1u) << "the press opened the chat";
    // The badge went away at zero and came back, so this checks that the one shown now still
    // passes taps to the chat.
    click(named(*screen()->controlPanel(), "confChatRightCount"));
    EXPECT_EQ(count("tkd_csb_openChat"), 2u) << "the new badge taps like its button";
}

// The meeting's chat comes while the person holds the grey Chat button: the button there is turns
// to its normal look and the release opens the chat.
TEST_F(ConfPanelTest, TheChatButtonKeepsAPressWhileTheMeetingsChatComes)
{
    const QPointer<QWidget> chat = named(*screen()->controlPanel(), "confChatButton");
    ASSERT_TRUE(chat);
    EXPECT_NE(chat->styleSheet().indexOf("#ff8993a4"), -1) << "no chat yet: grey";
    QTest::mousePress(chat, Qt::LeftButton, {}, chat->rect().center());
    // The chat and the count are set first and the state change comes last, so a single refresh
    // has to bring both the normal look and the badge.
    TKD_FAKE_ON(tkd_csb_isHaveChat, [](void*) -> int32_t { return 1; });
    call->state.unreadCount = 3;
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn);
    tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(chat) << "the button the press went to";
    // The QPointer shows that the pressed button lives; this shows that it is also the one the
    // panel displays, and not a leftover beside a new one.
    EXPECT_EQ(named(*screen()->controlPanel(), "confChatButton"), chat.data());
    EXPECT_EQ(chat->styleSheet().indexOf("#ff8993a4"), -1) << "the meeting has its chat";
    auto* icon = static_cast<Tallik::Widgets::AssetIcon*>(named(*screen()->controlPanel(), "confChatIcon"));
    ASSERT_TRUE(icon && icon->color());
    EXPECT_EQ(icon->color()->rgba(), 0xFFFFFFFFu) << "a white sign with a chat";
    auto* badge = static_cast<QLabel*>(named(*screen()->controlPanel(), "confChatRightCount"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), "3");
    grab(*screen()->controlPanel(), "conf-panel-chat-came");
    QTest::mouseRelease(chat, Qt::LeftButton, {}, chat->rect().center());
    EXPECT_EQ(count("tkd_csb_openChat"), 1u) << "the press opened the chat";
}

TEST_F(ConfPanelTest, ShareLeaveAndReactionsButtons)
{
    std::vector<std::string> seen;
    Tallik::Conf::ConfViews& views = Tallik::Conf::ConfViews::of(*two);
    // Stands in for the share window: it notes the anchor and the session id and returns null, so
    // no real window opens.
    views.showShareWindow = [&seen](QWidget* anchor, const Tallik::Conf::ConfViews::CallPtr& c,
                                    std::function<void(QWidget*)>) -> QWidget* {
        seen.push_back("share " + (anchor ? anchor->objectName() : QString("none")).toStdString() + " " +
                       c->sessionId().toStdString());
        return nullptr;
    };
    // Stands in for the share menu and uses both of its choices at once, sharing something else
    // and then stopping, so one click on the chevron tests both callbacks.
    views.showShareMenu = [&seen](QWidget*, std::function<void()> again, std::function<void()> stop) {
        seen.push_back("menu");
        again();
        stop();
    };
    click(named(*screen()->controlPanel(), "confShareButton"));
    EXPECT_EQ(seen, (std::vector<std::string>{"share confShare 5"}));

    // With 0x20 the call counts as sharing: the same button now stops the share, where before it
    // opened the share window.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | 0x20);
    QWidget* panelRow = screen()->controlPanel();
    EXPECT_EQ(static_cast<QLabel*>(named(*panelRow, "confShareLabel"))->text(), "Stop sharing");
    click(named(*panelRow, "confShareButton"));
    EXPECT_EQ(count("tkd_csb_stopScreenShaering"), 1u);
    // The call session's own line: "Stop screensharing for call <handle> is: <session id>".
    std::vector<std::string> stops;
    // The log holds other lines too, so it is filtered by the start of the text. The level is put
    // in front to be checked along with it.
    for (const TKDFake::LogLine& l : fake().logs())
        if (l.text.rfind("Stop screensharing", 0) == 0) stops.push_back(l.level + " " + l.text);
    ASSERT_EQ(stops.size(), 1u);
    // The handle is an address that differs from run to run, so the line is checked up to its 0x
    // and then for the session id after it.
    EXPECT_EQ(stops[0].rfind("event Stop screensharing for call 0x", 0), 0u) << stops[0];
    EXPECT_NE(stops[0].find(" is: 5"), std::string::npos) << stops[0];
    // The icon inside the chevron takes the click. With no child, value(0) gives null and click()
    // reports it.
    QWidget* chevron = named(*panelRow, "confShareMenu")->findChildren<QWidget*>().value(0);
    click(chevron);
    EXPECT_EQ(seen, (std::vector<std::string>{"share confShare 5", "menu", "share confShare 5"}));
    EXPECT_EQ(count("tkd_csb_stopScreenShaering"), 2u);

    click(named(*screen()->controlPanel(), "confReactionsButton"));
    clock->advance(0);
    EXPECT_EQ(childrenOf<Tallik::Conf::Reactions>(*window).size(), 1u);
    grab(*window, "conf-reactions-menu");

    click(named(*screen()->controlPanel(), "confLeaveButton"));
    EXPECT_EQ(count("tkd_csb_hungup"), 1u);
}

// Events that change nothing the row shows leave its buttons in place, so a press under way
// completes; a change the row shows draws it again.
TEST_F(ConfPanelTest, APanelButtonKeepsItsPressWhileTheCallChangesNothingItShows)
{
    QWidget* leave = named(*screen()->controlPanel(), "confLeaveButton");
    ASSERT_NE(leave, nullptr);
    QTest::mousePress(leave, Qt::LeftButton, {}, leave->rect().center());
    // Three kinds of event in a row, with the call's data unchanged. The row has to compare what
    // it shows with the new values and not rebuild at each event.
    call->fireStateChanged();
    call->link()->onSessionInfoChanged(call->index());
    call->link()->onParticipantStateChanged(call->index(), 1, nullptr);
    tick();
    ASSERT_EQ(named(*screen()->controlPanel(), "confLeaveButton"), leave) << "the button the press went to";
    QTest::mouseRelease(leave, Qt::LeftButton, {}, leave->rect().center());
    EXPECT_EQ(count("tkd_csb_hungup"), 1u);

    // Here something shown does change, but on another button. Leave must remain the same widget
    // while the label of Share changes.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | 0x20);
    tick();
    EXPECT_EQ(named(*screen()->controlPanel(), "confLeaveButton"), leave) << "sharing changes the Share button only";
    EXPECT_EQ(static_cast<QLabel*>(named(*screen()->controlPanel(), "confShareLabel"))->text(), "Stop sharing");
}

// A change of one control changes that control in place and leaves the others: a press on the
// microphone, or on Attendees, goes on while a participant joins and the Attendees count changes.
TEST_F(ConfPanelTest, APressOnOneButtonOutlastsAChangeOfAnother)
{
    QWidget* panelRow = screen()->controlPanel();
    QWidget* mute = named(*panelRow, "confMuteButton");
    QWidget* attendees = named(*panelRow, "confAttendees");
    ASSERT_NE(mute, nullptr);
    ASSERT_NE(attendees, nullptr);
    // The raw pointer alone would not do: a new button could be allocated at the address of a
    // deleted one and compare equal. The QPointer would be null in that case.
    const QPointer<QWidget> pressed = mute;
    const size_t selfMutes = callsOf("tkd_csb_selfMute").size();
    QTest::mousePress(mute, Qt::LeftButton, {}, mute->rect().center());
    // Added to the call first and announced after that, so the count read on the event is already
    // 4.
    addParticipant(*call, 4, 10, "Dee Joined");
    call->link()->onParticipantAdded(call->index(), 4, nullptr);
    tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* left = static_cast<QLabel*>(named(*panelRow, "confAttendeesLeftCount"));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->text(), "4");
    EXPECT_EQ(named(*panelRow, "confAttendees"), attendees) << "the Attendees button shows the new count";
    ASSERT_TRUE(pressed) << "the microphone stays";
    EXPECT_EQ(named(*panelRow, "confMuteButton"), mute);
    QTest::mouseRelease(mute, Qt::LeftButton, {}, mute->rect().center());
    ASSERT_EQ(callsOf("tkd_csb_selfMute").size(), selfMutes + 1) << "the press muted";
    grab(*panelRow, "conf-panel-after-join");

    // A press on Attendees itself outlasts the next join: its release opens the list, and the
    // button shows it open.
    const QPointer<QWidget> button = named(*panelRow, "confAttendeesButton");
    ASSERT_TRUE(button);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    addParticipant(*call, 5, 11, "Eve Joined");
    call->link()->onParticipantAdded(call->index(), 5, nullptr);
    tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(button) << "the button under the press";
    EXPECT_EQ(named(*panelRow, "confAttendeesButton"), button.data());
    EXPECT_EQ(static_cast<QLabel*>(named(*panelRow, "confAttendeesLeftCount"))->text(), "5");
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(state().isAttendeeShown()) << "the press opened the attendees";
    // Opening the list changes the look of the button itself. After the tick and the flush it must
    // have turned white without being replaced.
    tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(named(*panelRow, "confAttendees"), attendees) << "open, the same button";
    EXPECT_NE(named(*panelRow, "confAttendeesButton")->styleSheet().indexOf("#ffffffff"), -1) << "open: white";
    grab(*panelRow, "conf-panel-attendees-in-place");
}

// A state change of the local participant reads its record again by the local call id, also
// when the event carries no native record.
TEST_F(ConfPanelTest, TheLocalParticipantsStateChangeRereadsItsRecordByItsCallId)
{
    auto micLabel = [this] {
        auto* l = static_cast<QLabel*>(named(*screen()->controlPanel(), "confMuteLabel"));
        // An empty text for a missing label makes the comparison fail with a readable message
        // instead of crashing the test.
        return l ? l->text() : QString();
    };
    EXPECT_EQ(micLabel(), "Mute");
    call->participants[0].state = 0x08 | 0x02; // the host muted the local user
    // Participant 1 is the local user, and the record passed is null. The label can turn to
    // "Unmute" only if the panel reads the new state by itself.
    call->link()->onParticipantStateChanged(call->index(), 1, nullptr);
    EXPECT_EQ(micLabel(), "Unmute");
    call->participants[0].state = 0x08;
    // The second change matters as much as the first: had the first event overwritten the local
    // record with an empty one, its call id would be lost and this reread would find nothing.
    call->link()->onParticipantStateChanged(call->index(), 1, nullptr);
    EXPECT_EQ(micLabel(), "Mute") << "the record still names the local participant";
}

TEST_F(ConfPanelTest, AChatCallOnHoldAsksForItsAvatarsOnce)
{
    std::set<void*> chats;
    // Answers by handle, so just the calls put in the set count as chat calls and the fixture's
    // conference stays an ordinary one.
    TKD_FAKE_ON(tkd_csb_isChatCall, [&chats](void* h) -> int32_t { return chats.count(h) ? 1 : 0; });
    TKDFake::CallBridge::FakeCall& held = world->make(20, 9, kActive);
    // On hold before it is announced, and so is its entry in the set, so the window meets it as a
    // held chat call from the start.
    held.state.sessionFlags = 0x200;
    held.peerNumber = "chat:abc";
    chats.insert(held.handle());
    world->fireNewCall(held);
    // A further state change with nothing new in it: the avatars must not be asked for a second
    // time.
    held.fireStateChanged();
    TKDFake::CallBridge::FakeCall& later = world->make(21, 10, kActive);
    later.peerNumber = "chat:def";
    chats.insert(later.handle());
    world->fireNewCall(later);
    // This call arrives without the hold flag and gets it afterwards. The expected list has no
    // entry for it.
    later.state.sessionFlags = 0x200;
    later.fireStateChanged();
    std::vector<std::string> asked;
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_sendRequest" && c.args.at(1) == "2") asked.push_back(c.args.at(4));
    // The id is sent without its "chat:" prefix and as a quoted string, so "chat:abc" becomes
    // "abc" with the quotes included. One entry for two events proves the request is not repeated.
    EXPECT_EQ(asked, (std::vector<std::string>{"\"abc\""}));
}

} // namespace

} // namespace ConfTest
