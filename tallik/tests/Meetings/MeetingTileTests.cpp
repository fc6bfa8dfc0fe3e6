/*
 * Exercises the meeting tile: its menu, the answer to an invitation and the click that opens its
 * dialog. Each tile is built from a shared meeting model and the values taken from it, so two
 * tiles can show the same meeting and must agree on whether an answer is under way. Tests replace
 * answerRequest to record answers and to hold back the failure callback, which lets them decide
 * when a request ends. Mouse presses and releases are sent apart, with updates or checks in
 * between.
 */
#include "Meetings/MeetingsFixture.h"
#include "TKD/Zaz/Api/ZazAPIRequest.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "Tallik/Meetings/MeetingWidget.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

using namespace Tallik::Meetings;
using Tallik::Widgets::MIState;
using TKD::Zaz::Api::ZazError;

namespace {

// Needs nothing beyond the base fixture; the type gives these tests a suite name of their own.
class MeetingTileTest : public MeetingsSupport::MeetingsFixture {};

} // namespace

TEST_F(MeetingTileTest, OnlyTheHostForwardsAScheduledMeetingAndADeleteOfARunningOneSaysWhy)
{
    TKDFake::Meeting& scheduled = native(80, "Review", 1780000000);
    TKDFake::Meeting& live = native(81, "", 1780000000, 0, 0, TKD::Zaz::ZazMeeting::kFlagDynamic);
    struct Case {
        TKDFake::Meeting* meeting;
        bool host;
        // Forward needs both a host and a scheduled meeting: losing either one disables the entry,
        // but it stays in the menu.
        MIState forward;
    } cases[] = {
        {&scheduled, true, MIState::enabled},
        {&scheduled, false, MIState::disabled},
        {&live, true, MIState::disabled},
    };
    for (const Case& c : cases) {
        // Set before the model and the tile are made, so both are built with this role.
        host = c.host;
        auto m = model(*c.meeting);
        MeetingWidget tile(ctx(), MeetingWidget::valuesOf(m), m);
        const auto items = tile.menuItems();
        // Stops the test on a wrong count, since the entries are read by index below.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].text, "Forward");
        EXPECT_EQ(items[0].state, c.forward) << c.meeting->info.id << " host " << c.host;
        EXPECT_EQ(items[1].text, "Copy to clipboard");
        EXPECT_EQ(items[2].text, "Delete");
    }
    // Code 5 gets an explanation of its own; another code, such as 9, leaves the text empty.
    EXPECT_EQ(MeetingWidget::cancelFailedText(ZazError(4, 5, "dup")).second, "You cannot delete an active meeting");
    EXPECT_EQ(MeetingWidget::cancelFailedText(ZazError(4, 9, "other")).second, "");
}

TEST_F(MeetingTileTest, AnAnswerFromOneTileCoversEveryTileOfTheMeetingUntilItEnds)
{
    TKDFake::Meeting& invite = native(82, "Offsite", 1780000000);
    invite.info.value1 = TKD::Zaz::ZazMeeting::kInvitePending;
    auto m = model(invite);
    // Two tiles over one model, as when the same meeting is shown in two places.
    MeetingWidget a(ctx(), MeetingWidget::valuesOf(m), m), b(ctx(), MeetingWidget::valuesOf(m), m);
    std::vector<bool> sent;
    std::function<void(const ZazError&)> fail;
    a.answerRequest = [&](bool accept, uint64_t, uint64_t, auto, auto failed) {
        sent.push_back(accept);
        // Kept so the test can end the request itself later; until then the answer counts as under
        // way.
        fail = failed;
        return std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest>();
    };
    // Both tiles record into the same list, so a second request would show up whichever tile sent
    // it.
    b.answerRequest = a.answerRequest;
    a.show();
    b.show();
    EXPECT_TRUE(a.findChild<QWidget*>("meetingTile.Accept"));
    a.answer(true);
    EXPECT_TRUE(a.isBusy());
    // The second tile was not touched: it is busy because the answer belongs to the meeting, not
    // to the tile.
    EXPECT_TRUE(b.isBusy());
    EXPECT_TRUE(b.findChild<QWidget*>("meetingTileBusy"));
    QCoreApplication::processEvents();
    UiFixture::grab(a, "meeting-tile-busy");
    // Ignored while the first answer runs, so the list still holds a single true.
    b.answer(false);
    EXPECT_EQ(sent, std::vector<bool>{true});
    // Ending the request with an error warns the user and frees both tiles, so the meeting can be
    // answered again.
    fail(ZazError(4, 17, "Not allowed"));
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Fail accept invite");
    EXPECT_FALSE(a.isBusy());
    EXPECT_FALSE(b.isBusy());
    // The busy cover goes away through the event loop, so events must run before the lookup.
    QCoreApplication::processEvents();
    EXPECT_FALSE(b.findChild<QWidget*>("meetingTileBusy"));
    UiFixture::grab(a, "meeting-tile-invite");
    // The same call that was dropped while busy now goes through.
    b.answer(false);
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
}

// A meeting renamed elsewhere changes the tile's title in
// place: an answer button held through the update is the same button and answers when let go.
TEST_F(MeetingTileTest, ARenameKeepsTheHeldButtonAndShowsTheNewTitleInPlace)
{
    TKDFake::Meeting& invite = native(83, "Offsite", 1780000000);
    invite.info.value1 = TKD::Zaz::ZazMeeting::kInvitePending;
    auto m = model(invite);
    MeetingWidget tile(ctx(), MeetingWidget::valuesOf(m), m);
    std::vector<bool> sent;
    tile.answerRequest = [&](bool accept, uint64_t, uint64_t, auto, auto) {
        sent.push_back(accept);
        return std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest>();
    };
    tile.show();
    QCoreApplication::processEvents();
    // A QPointer turns null when its widget is deleted, so it shows whether the button survived
    // the update.
    QPointer<QWidget> accept = tile.findChild<QWidget*>("meetingTile.Accept");
    ASSERT_TRUE(accept);
    // Pressed and not yet released; the rename arrives in between.
    QTest::mousePress(accept, Qt::LeftButton, {}, accept->rect().center());
    invite.info.title = keep("Offsite, day two");
    m->loadInfo();
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx(), m);
    // Carries out pending deletions now. A tile that rebuilt its buttons would lose the pressed
    // one here and the check below would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(accept) << "the same button";
    auto* title = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(&tile, "meetingTileTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Offsite, day two");
    // The answer comes from this release, which completes the click begun before the rename.
    QTest::mouseRelease(accept, Qt::LeftButton, {}, accept->rect().center());
    EXPECT_EQ(sent, std::vector<bool>{true});
    QCoreApplication::processEvents();
    UiFixture::grab(tile, "meeting-tile-renamed");
}

// The tile opens its dialog on a click: a press alone, or a press let go outside the tile, opens
// nothing.
TEST_F(MeetingTileTest, TheTileOpensItsDialogWhenAClickEndsOnIt)
{
    TKDFake::Meeting& review = native(84, "Review", 1780000000);
    auto m = model(review);
    MeetingWidget tile(ctx(), MeetingWidget::valuesOf(m), m);
    tile.show();
    QCoreApplication::processEvents();
    auto& layer = ctx().single<Tallik::Widgets::OverlayLayer>();
    // Open items are counted from here, so the checks measure what this tile adds and not what was
    // there before.
    const size_t items = layer.items().size();
    const QPoint margin(4, tile.height() / 2); // the tile itself, beside its avatar
    QTest::mousePress(&tile, Qt::LeftButton, {}, margin);
    EXPECT_EQ(layer.items().size(), items) << "a press alone opens nothing";
    // The height is unchanged but the point lies 20 px past the right edge, so the press does not
    // become a click.
    QTest::mouseRelease(&tile, Qt::LeftButton, {}, QPoint(tile.width() + 20, margin.y()));
    EXPECT_EQ(layer.items().size(), items) << "let go outside the tile";
    QTest::mouseClick(&tile, Qt::LeftButton, {}, margin);
    EXPECT_EQ(layer.items().size(), items + 1) << "the click opened the meeting's dialog";
    while (layer.items().size() > items) Tallik::Widgets::OverlayLayer::removeTopItem(ctx());
}
