/*
 * Tests the participant list of a conference against a fake call bridge. A test edits the fake
 * call's participant records, fires the matching event on its link and then reads the popup's
 * widgets; the records must be edited first, because the event itself passes just the
 * participant's id. In the other direction, menu actions are checked by the last bridge call the
 * fake recorded. Tests that need rows to survive an event hold QPointers to their widgets, which
 * turn null on deletion. One test reaches the list through the in-call screen instead.
 */
#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/CallPopup.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Widgets/Media/ASLevelWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using Tallik::Calls::CallPopup;
using Tallik::Widgets::MIState;

namespace CallsTest {

class CallPopupTest : public CallsFixture {
protected:
    // A joined conference whose own leg is VoIP session 91, with three participants.
    TKDFake::CallBridge::FakeCall& conference(uint32_t sessionFlags = 0x104)
    {
        TKDFake::CallBridge::FakeCall& c = world->make(90, 91, kActive | 0x20);
        // Equals the callId of participant 1 below, which is what makes that row the local one,
        // marked "(you)".
        c.state.voipSessionId = 91;
        c.state.status = 5;
        c.state.sessionFlags = sessionFlags;
        // The three rows differ on purpose: the second has bit 0x1, the sign of one who muted
        // themselves, and the third has callId 0, which shows as "Joining...".
        c.participants = {participant(1, 91, 7, 0x8), participant(2, 92, 8, 0x8 | 0x1), participant(3, 0, 9, 0)};
        c.participants[1].profileFlags = 0x2;
        return c;
    }
    static tkd_csb_ParticipantInfo participant(uint32_t id, uint32_t callId, uint64_t uid, uint32_t flags)
    {
        tkd_csb_ParticipantInfo p{};
        p.participantId = id;
        p.callId = callId;
        p.userId = uid;
        p.state = flags;
        return p;
    }
    // The visible widgets of one kind and name, in the rows' order.
    template <class W>
    static std::vector<QPointer<W>> shownOf(const QWidget& popup, const QString& name = {})
    {
        std::vector<QPointer<W>> out;
        // dynamic_cast: the kit's widgets carry no meta-object of their own.
        for (QWidget* child : popup.findChildren<QWidget*>(name))
            if (W* w = dynamic_cast<W*>(child); w && w->isVisibleTo(&popup)) out.emplace_back(w);
        // findChildren follows the object tree, not the screen, so the rows are ordered by their y
        // within the popup. The layout must have run before this, or the positions mean nothing.
        std::sort(out.begin(), out.end(), [&popup](const QPointer<W>& a, const QPointer<W>& b) {
            return a->mapTo(&popup, QPoint()).y() < b->mapTo(&popup, QPoint()).y();
        });
        return out;
    }
    // deleteLater only posts an event, and tests that never return to the event loop must deliver
    // it themselves. Without this, a QPointer to a discarded widget would still be non-null and
    // prove nothing.
    static void dropDeleted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static std::vector<std::string> names(const QWidget& popup)
    {
        std::vector<std::string> out;
        // Unlike shownOf, this keeps the order of findChildren and does not sort by position.
        for (QLabel* l : popup.findChildren<QLabel*>("callPopupName"))
            if (l->isVisibleTo(&popup)) out.push_back(l->text().toStdString());
        return out;
    }
};

TEST_F(CallPopupTest, RowsNameTheParticipantsAndTheMenuMutesMessagesAndRemoves)
{
    TKDFake::CallBridge::FakeCall& c = conference();
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    CallPopup popup(*ctx, call);
    // The qualified call picks QWidget's own show, whatever CallPopup may declare under that name.
    popup.QWidget::show();
    ASSERT_EQ(popup.rowCount(), 3);
    const std::vector<std::string> shown = names(popup);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0].find("(you)"), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(shown[2].rfind("Joining...", 0), 0u);
    EXPECT_EQ(popup.findChildren<QWidget*>("callPopupSelfMuted").size(), 1u);
    grab(popup, "call-participants");

    // The local row toggles the session's self-mute.
    auto own = popup.menuItems(call->participant(0));
    EXPECT_EQ(own[0].text, "Mute");
    own[0].action();
    EXPECT_EQ(fake().last("tkd_csb_selfMute")->args.at(1), "1");
    // One who muted themselves cannot be unmuted from here.
    auto selfMuted = popup.menuItems(call->participant(1));
    EXPECT_EQ(selfMuted[0].state, MIState::disabled);
    auto joining = popup.menuItems(call->participant(2));
    EXPECT_EQ(joining[0].state, MIState::enabled);
    joining[0].action();
    EXPECT_EQ(fake().last("tkd_csb_participantMute")->args.at(2), "1");
    EXPECT_EQ(joining[2].text, "Remove");
    joining[2].action();
    // The argument is the participant's id, 3, not its index 2 or its user id 9.
    EXPECT_EQ(fake().last("tkd_csb_dropParticipant")->args.at(1), "3");

    // A participant event rebuilds the list.
    c.participants.pop_back();
    c.link()->onParticipantRemoved(c.index(), 3, nullptr);
    EXPECT_EQ(popup.rowCount(), 2);
}

TEST_F(CallPopupTest, AParticipantEventUpdatesTheRowsInPlace)
{
    using Tallik::Widgets::ASLevelWidget;
    TKDFake::CallBridge::FakeCall& c = conference();
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    CallPopup popup(*ctx, call);
    popup.QWidget::show();
    // Places the rows now, so that shownOf can sort them by y.
    popup.layout()->activate();
    auto menus = shownOf<QWidget>(popup, "callPopupMenu");
    auto levels = shownOf<ASLevelWidget>(popup);
    ASSERT_EQ(menus.size(), 3u);
    // Participant 2 has no level widget, so levels[0] belongs to participant 1 and levels[1] to
    // participant 3.
    ASSERT_EQ(levels.size(), 2u) << "the one who muted themselves shows the red microphone";

    // A press held on a menu button across an event still opens the menu on its release.
    QTest::mousePress(menus[1].data(), Qt::LeftButton);
    c.participants[2].callId = 93; // the joining one joined
    c.link()->onParticipantInfoChanged(c.index(), 3, nullptr);
    // Deletions must be carried out before the isNull checks, or a row waiting to be deleted would
    // pass as kept.
    dropDeleted();
    ASSERT_FALSE(menus[1].isNull());
    ASSERT_TRUE(menus[1]->isVisibleTo(&popup));
    EXPECT_EQ(names(popup)[2].rfind("Joining...", 0), std::string::npos) << "the row took the new record";
    QTest::mouseRelease(menus[1].data(), Qt::LeftButton);
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));

    // With the menu open, the others' events keep its anchor and the level views.
    c.participants[0].state |= 0x2;
    c.link()->onParticipantStateChanged(c.index(), 1, nullptr);
    c.participants.erase(c.participants.begin() + 2);
    c.link()->onParticipantRemoved(c.index(), 3, nullptr);
    dropDeleted();
    ASSERT_EQ(popup.rowCount(), 2);
    EXPECT_FALSE(menus[0].isNull());
    EXPECT_FALSE(menus[1].isNull()) << "the open menu's anchor";
    EXPECT_TRUE(menus[2].isNull()) << "the gone participant's row goes";
    EXPECT_FALSE(levels[0].isNull());
    // Two rows remain and participant 2 is still self-muted, which leaves the level of participant
    // 1.
    EXPECT_EQ(shownOf<ASLevelWidget>(popup).size(), 1u);
    EXPECT_EQ(shownOf<QWidget>(popup, "callPopupMenu").size(), 2u);

    // A participant who mutes themselves trades the level for the microphone in the same row.
    c.participants[0].state |= 0x1;
    // With bit 0x1 now set on both remaining participants, two microphones and no level are
    // expected, while the menu button from before the event lives on.
    c.link()->onParticipantStateChanged(c.index(), 1, nullptr);
    EXPECT_EQ(shownOf<QWidget>(popup, "callPopupSelfMuted").size(), 2u);
    EXPECT_TRUE(shownOf<ASLevelWidget>(popup).empty());
    EXPECT_FALSE(menus[0].isNull());
    grab(popup, "call-participants-in-place");
}

TEST_F(CallPopupTest, TheInCallScreenOpensItUnderTheTitleOfAJoinedConference)
{
    TKDFake::CallBridge::FakeCall& c = conference();
    session->setActiveCall(TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle()), false);
    auto screen = std::make_unique<Tallik::Calls::CallWidget>(*ctx);
    screen->resize(560, 800);
    screen->show();
    EXPECT_EQ(screen->titleText(), "Group call");
    auto* chevron = screen->findChild<QWidget*>("callParticipants");
    ASSERT_NE(chevron, nullptr);
    QTest::mouseClick(chevron, Qt::LeftButton);
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
    EXPECT_GT(screen->lastOverlay(), 0);
    screen.reset();
    // The overlay's removal is checked after the scheduler has run its due work, since destroying
    // the screen need not take the item away at once.
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx)) << "the screen closes what it opened";
}

TEST_F(CallPopupTest, AParticipantEventKeepsTheListWhereItWasScrolled)
{
    TKDFake::CallBridge::FakeCall& c = conference();
    // Adds ids 4 to 14, eleven more for 14 rows in all, enough for the popup to reach its maximum
    // height and the list to scroll.
    for (uint32_t i = 4; i <= 14; ++i) c.participants.push_back(participant(i, 90 + i, 10 + i, 0x8));
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    CallPopup popup(*ctx, call);
    popup.QWidget::show();
    ASSERT_EQ(popup.rowCount(), 14);
    EXPECT_EQ(popup.height(), CallPopup::kMaxHeight);
    // Looks the scroll bar up afresh on each call, so the checks after an event read the list then
    // visible rather than one that may have been replaced.
    const auto list = [&popup]() -> QScrollBar* {
        for (auto* area : popup.findChildren<QScrollArea*>())
            if (area->isVisibleTo(&popup)) return area->verticalScrollBar();
        return nullptr;
    };
    ASSERT_NE(list(), nullptr);
    // A scroll bar clamps its value to its range, so the offset of 200 is a real test only if the
    // range goes beyond it.
    ASSERT_GT(list()->maximum(), 200);
    list()->setValue(200);

    c.participants[5].state |= 0x2;
    c.link()->onParticipantStateChanged(c.index(), c.participants[5].participantId, nullptr);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->value(), 200);
    grab(popup, "call-participants-scrolled");
    // A shorter list keeps as much of the offset as it still has.
    c.participants.resize(8);
    // The records now end at id 8. One event, for id 9, is enough to drop six rows, because the
    // list is matched against all the records and not just the id named.
    c.link()->onParticipantRemoved(c.index(), 9, nullptr);
    ASSERT_EQ(popup.rowCount(), 8);
    // The old offset of 200 no longer fits the eight rows, so the list rests at its end instead of
    // jumping to the top.
    EXPECT_EQ(list()->value(), list()->maximum());
}

} // namespace CallsTest
