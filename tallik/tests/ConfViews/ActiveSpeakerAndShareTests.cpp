// The active-speaker view's quality and tile, and the screen-share view's zoom, drag, cursor
// following and remote cursor.
#include "../Conf/ConfFixture.h"
#include "Tallik/Conf/ASWidget.h"
#include "Tallik/Conf/ConfTextures.h"
#include "Tallik/Conf/CursorOverlay.h"
#include "TKD/TkdCursorInfo.h"
#include "TKD/TkdVideoView.h"
#include "Tallik/Conf/SSWidget.h"
#include "Tallik/Conf/VideoSlot.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMouseEvent>

using Tallik::Conf::ASWidget;
using Tallik::Conf::CursorOverlay;
using Tallik::Conf::SSWidget;
using Tallik::Conf::VideoSlot;

namespace {

// Each test builds its own widget on top of a running conference window with one call and two
// participants, the local one first and Bob second. The fields below are the presenter's side of a
// share: a test assigns to them and the widgets meet the new values at their next read, with no
// need to install a fake again.
class ConfViewsTest : public ConfTest::ConfFixture {
protected:
    void SetUp() override
    {
        ConfFixture::SetUp();
        startWindow();
        call = &conference();
        addParticipant(*call, 1, kLocalCallId, "Me");
        addParticipant(*call, 2, kLocalCallId + 1, "Bob");
        world->fireNewCall(*call);
        tick();
        // The fakes capture this and read the fields at call time, so they answer with the current
        // values and not with those present during SetUp.
        TKD_FAKE_ON(tkd_cvv_ssVisibleRect, [this](void*) { return visible; });
        TKD_FAKE_ON(tkd_cvv_nextCursorPos, [this](void*) { return cursor; });
        TKD_FAKE_ON(tkd_cvv_cursorShapeInfo, [this](void*) {
            // The returned struct only points into png's bytes, so png has to stay unchanged while
            // a caller still reads the shape. A cleared png gives a size of 0, which stands for a
            // shape without an image.
            return tkd_cvv_CursorShapeInfo{reinterpret_cast<const uint8_t*>(png.constData()), uint32_t(png.size()),
                                           hotX, hotY, 0};
        });
    }
    // Gives the arguments of the latest quality request, the line count being the last of them. It
    // is empty when nothing was sent, and calling back() on that is undefined, so a test may use
    // quality().back() only after a build that sent something.
    std::vector<std::string> quality()
    {
        return callsOf("tkd_csb_setASQuolity").empty() ? std::vector<std::string>{}
                                                       : callsOf("tkd_csb_setASQuolity").back();
    }
    static QByteArray pngOf(int w, int h)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        // A QImage made from a size has uninitialised pixels, so it is filled before it is
        // encoded.
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "PNG");
        return bytes;
    }
    // x goes into the low 32 bits and y into the high 32. The inner cast to uint32_t matters for
    // negative values: widening x = -1 directly would sign-extend it and set all the bits that
    // belong to y.
    static uint64_t packed(int32_t x, int32_t y) { return uint64_t(uint32_t(x)) | (uint64_t(uint32_t(y)) << 32); }

    TKDFake::CallBridge::FakeCall* call = nullptr;
    tkd_cvv_Rect visible{0, 0, 1920, 1080};
    // Starts as the position of a hidden cursor, far outside any content, so a test that wants a
    // cursor has to set one.
    uint64_t cursor = packed(-1000000, -1000000);
    QByteArray png;
    uint32_t hotX = 0, hotY = 0;
};

} // namespace

TEST_F(ConfViewsTest, ActiveSpeakerAsksForTheLinesOfItsWholeUnitSize)
{
    ASWidget as(*two, state());
    as.build(1280, 720);
    EXPECT_EQ(as.tile(), nullptr) << "no slots: nothing";
    EXPECT_EQ(count("tkd_csb_setASQuolity"), 0u);

    setSlots(2);
    tick();
    struct Case {
        double w, h;
        const char* lines;
    } cases[] = {{1280, 719.6, "720"}, {719.9, 1000, "360"}, {1000, 219.9, "180"}};
    // The smaller side decides the lines: 719.9 x 1000 gets 360 in spite of its height, and 1000 x
    // 219.9 gets 180 in spite of its width. The fractional sizes sit just below whole units, where
    // a change in rounding would show.
    for (const Case& c : cases) {
        as.build(c.w, c.h);
        ASSERT_NE(as.tile(), nullptr);
        EXPECT_EQ(quality().back(), c.lines) << c.w << " x " << c.h;
    }
    // Width alone can push the result down to the lowest step here: 719.9 gave 360 with the same
    // height of 1000. The static function only computes, so no request is sent.
    EXPECT_EQ(ASWidget::qualityFor(419.9, 1000), 180);
    // The own tile as active speaker: no media controls.
    EXPECT_EQ(as.tile()->inputs().participant.callId, kLocalCallId);
    EXPECT_EQ(as.tile()->inputs().ms, nullptr);
    as.resize(960, 540);
    as.show();
    // The fake pictures are keyed by texture id, and 100 is the texture of the first slot.
    colours[100] = QColor(0x33, 0x99, 0x66);
    grab(as, "conf-active-speaker");

    // The own tile's mute control acts as on any other participant's tile: it mutes the local call id.
    const size_t selfMutes = count("tkd_csb_selfMute");
    // The enter event is delivered straight to the tile, as no real pointer moves over it in a
    // test. It comes before the search, which accepts only mute icons that are not hidden.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(as.tile(), &enter);
    QWidget* mute = nullptr;
    for (QWidget* c : as.tile()->findChildren<QWidget*>("confMuteIcon"))
        if (!c->isHidden()) mute = c;
    ASSERT_NE(mute, nullptr);
    QTest::mouseClick(mute, Qt::LeftButton, {}, mute->rect().center());
    EXPECT_EQ(count("tkd_csb_selfMute"), selfMutes);
    // The call id is argument 1 and the wanted mute state is argument 2, where "1" means muted.
    // The unchanged tkd_csb_selfMute count above shows that the click took this route only.
    ASSERT_EQ(count("tkd_csb_participantMute"), 1u);
    EXPECT_EQ(callsOf("tkd_csb_participantMute").back().at(1), std::to_string(kLocalCallId));
    EXPECT_EQ(callsOf("tkd_csb_participantMute").back().at(2), "1");
}

// Unlike the test before, nothing here calls build(): the tile has to appear, change and vanish
// through the video state delivered by tick().
TEST_F(ConfViewsTest, ActiveSpeakerFollowsTheVideoState)
{
    ASWidget as(*two, state());
    as.resize(1280, 720);
    as.show();
    EXPECT_EQ(as.tile(), nullptr);
    setSlots(2);
    tick();
    ASSERT_NE(as.tile(), nullptr) << "the first slot came";
    EXPECT_EQ(as.tile()->inputs().participant.callId, kLocalCallId);
    EXPECT_EQ(quality().back(), "720");
    const size_t sent = count("tkd_csb_setASQuolity");
    // Another speaker takes the first slot.
    std::swap(slots[0], slots[1]);
    // The slots were swapped in place, so the test raises the flag itself for the next tick to
    // deliver them.
    changed = true;
    tick();
    ASSERT_NE(as.tile(), nullptr);
    EXPECT_EQ(as.tile()->inputs().participant.callId, kLocalCallId + 1);
    EXPECT_EQ(as.tile()->inputs().textureId, 101);
    EXPECT_EQ(count("tkd_csb_setASQuolity"), sent + 1) << "each build sends the quality";
    setSlots(0);
    tick();
    EXPECT_EQ(as.tile(), nullptr);
}

TEST_F(ConfViewsTest, ZoomSizesAndTheMenu)
{
    // A zoom other than 0 scales the picture's own size and ignores the view: 50% of 1920 x 1080
    // is 960 x 540. A zoom of 0 means fit, and must agree with the sizing used for ordinary video
    // slots.
    EXPECT_EQ(SSWidget::calcSSTextureSize(1280, 720, 1920, 1080, 50), QSizeF(960, 540));
    EXPECT_EQ(SSWidget::calcSSTextureSize(1280, 720, 1920, 1080, 150), QSizeF(2880, 1620));
    EXPECT_EQ(SSWidget::calcSSTextureSize(1280, 720, 1920, 1080, 0), VideoSlot::calcTextureSize(1280, 720, 1920, 1080));

    SSWidget ss(*two, state());
    ss.resize(1280, 720);
    EXPECT_EQ(ss.pointer(), Qt::ArrowCursor);
    EXPECT_FALSE(ss.isPannable());
    auto items = ss.menuItems();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].text, "Zoom to fit");
    EXPECT_TRUE(items[0].checked);
    EXPECT_EQ(items[5].text, "Follow cursor");
    EXPECT_TRUE(items[5].checked);
    items[3].action(); // 100%
    EXPECT_EQ(ss.zoom(), 100);
    EXPECT_TRUE(ss.isPannable()) << "1920 x 1080 in 1280 x 720";
    EXPECT_EQ(ss.pointer(), Qt::OpenHandCursor);
    ss.dragStart();
    EXPECT_EQ(ss.pointer(), Qt::ClosedHandCursor);
    ss.dragEnd();
    // The menu is fetched again after the zoom change. The tests address its entries by index: 0
    // is fit, 1 is 50%, 3 is 100% and 5 is following, so a new entry shifts them.
    ss.menuItems()[1].action(); // 50%
    EXPECT_FALSE(ss.isPannable()) << "960 x 540 fits";
    // Following starts switched on, as the check mark above shows, so triggering its entry once
    // turns it off.
    ss.menuItems()[5].action();
    EXPECT_FALSE(ss.isFollowing());
}

TEST_F(ConfViewsTest, TheGrabHandShowsOverThePictureOnly)
{
    SSWidget ss(*two, state());
    ss.resize(1280, 720);
    // The margins are (1280 - 960) / 2 = 160 and (720 - 540) / 2 = 90, so the picture covers x
    // from 160 to 1120 and y from 90 to 630. The first point below lies inside, the other two in
    // the empty border. The hand shows although a picture of this size cannot be panned.
    ss.menuItems()[1].action(); // 50%: a 960 x 540 picture centred at (160, 90)
    // sendEvent returns only after the widget has handled the move, so the cursor shape can be
    // read at once.
    auto moveTo = [&](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, ss.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&ss, &move);
        return ss.cursor().shape();
    };
    EXPECT_EQ(moveTo({640, 360}), Qt::OpenHandCursor);
    EXPECT_EQ(moveTo({40, 40}), Qt::ArrowCursor);
    EXPECT_EQ(moveTo({1200, 700}), Qt::ArrowCursor);
}

TEST_F(ConfViewsTest, FollowingAt150KeepsTheCursor100Inside)
{
    // The view's left edge can range from 0 to 2880 - 1280 = 1600. followTarget takes the cursor
    // in content coordinates and the view's present top left last. In these cases y = 300 is well
    // inside the view's height, so only x can move.
    const QSizeF content(2880, 1620), viewport(1280, 720);
    // 10 right of the left edge: the cursor ends 100 inside it.
    EXPECT_EQ(SSWidget::followTarget({1010, 300}, content, viewport, {1000, 0}),
              std::optional<QPointF>(QPointF(910, 0)));
    // Beyond the right edge: 100 inside the right edge.
    EXPECT_EQ(SSWidget::followTarget({2400, 300}, content, viewport, {1000, 0}),
              std::optional<QPointF>(QPointF(2400 + 100 - 1280, 0)));
    // 20 or more inside every edge: nothing moves.
    EXPECT_EQ(SSWidget::followTarget({1500, 300}, content, viewport, {1000, 0}), std::nullopt);
    // Outside the content (the no-cursor position) is ignored.
    EXPECT_EQ(SSWidget::followTarget({1000000, 1000000}, content, viewport, {1000, 0}), std::nullopt);
    // Clamped to the content.
    EXPECT_EQ(SSWidget::followTarget({5, 300}, content, viewport, {300, 0}), std::optional<QPointF>(QPointF(0, 0)));
}

TEST_F(ConfViewsTest, ADragOfMoreThanFiftyPausesFollowingFor25Seconds)
{
    SSWidget ss(*two, state());
    ss.resize(1280, 720);
    ss.setZoom(150);
    ss.dragStart();
    ss.dragTo({-40, 0});
    ss.dragEnd();
    EXPECT_FALSE(ss.isHolding()) << "40 units";
    ss.dragStart();
    // The offset carries on from where the first drag ended and does not restart at dragStart():
    // going from -40 to -100 is the 60 units that pass the limit.
    ss.dragTo({-100, 0});
    ss.dragEnd();
    EXPECT_TRUE(ss.isHolding()) << "60 units";
    const QPointF before = ss.viewTopLeft();
    ss.follow({20, 20});
    EXPECT_EQ(ss.viewTopLeft(), before) << "no following while held";
    // Advancing by exactly kHoldMs is enough, so the hold is already over at its last millisecond.
    clock->advance(SSWidget::kHoldMs);
    EXPECT_FALSE(ss.isHolding());
    ss.follow({1, 300});
    // The move is animated, so the clock runs a little past its duration to let the last step
    // land. The target 100 left of the cursor would be negative and is held at 0.
    clock->advance(SSWidget::kMoveMs + 20);
    EXPECT_EQ(ss.viewTopLeft(), QPointF(0, 0)) << "the view moved back to the left edge in 250 ms";
}

TEST_F(ConfViewsTest, TheShareViewDrawsTheBoundedCursorAndRedrawsOnlyWhenItMoves)
{
    const QByteArray small = pngOf(32, 32);
    png = small;
    hotX = 4;
    // The share carries its texture id, the presenter's call id and the picture size. It is
    // delivered by the tick before the view is created, so the view finds it already there.
    share = tkd_cvv_SlotInfo{300, kLocalCallId + 1, 1920, 1080, 0};
    colours[300] = QColor(0x20, 0x60, 0xC0);
    changed = true;
    tick();
    SSWidget ss(*two, state());
    ss.resize(640, 360);
    ss.show();
    // Showing the view may redraw it too, so the checks count from here.
    const int r0 = ss.redraws();
    clock->advance(SSWidget::kCursorMs);
    EXPECT_EQ(ss.redraws(), r0 + 1) << "the first position differs from the start";
    clock->advance(SSWidget::kCursorMs);
    EXPECT_EQ(ss.redraws(), r0 + 1) << "an unchanged position redraws nothing";
    cursor = packed(960, 540);
    clock->advance(SSWidget::kCursorMs);
    EXPECT_EQ(ss.redraws(), r0 + 2);
    grab(ss, "conf-screen-share-cursor");
    // The presenter's hidden cursor is no position: it is not followed.
    ss.setZoom(150);
    const QPointF view = ss.viewTopLeft();
    cursor = packed(-1000000, -1000000);
    // The time covers one poll plus a whole animated move, so a scroll wrongly started by the
    // hidden position would be visible in the check.
    clock->advance(SSWidget::kCursorMs + SSWidget::kMoveMs);
    EXPECT_EQ(ss.viewTopLeft(), view);
    EXPECT_TRUE(TKD::TkdCursorInfo::decodeImage(pngOf(300, 20)).isNull()) << "larger than 256 is refused";
}

TEST_F(ConfViewsTest, TheShareViewRedrawsForEachNewPictureOfItsTextureOnly)
{
    share = tkd_cvv_SlotInfo{300, kLocalCallId + 1, 1920, 1080, 0};
    colours[300] = QColor(0x20, 0x60, 0xC0);
    changed = true;
    tick();
    SSWidget ss(*two, state());
    ss.resize(640, 360);
    ss.show();
    // The clock is not advanced after this, so cursor polling adds no redraws and the differences
    // come from tellFrame() alone.
    const int r0 = ss.redraws();
    auto& textures = Tallik::Conf::ConfTextures::of(*two);
    textures.tellFrame(300);
    EXPECT_EQ(ss.redraws(), r0 + 1);
    textures.tellFrame(300);
    EXPECT_EQ(ss.redraws(), r0 + 2) << "each picture, also of an unchanged size";
    textures.tellFrame(301);
    EXPECT_EQ(ss.redraws(), r0 + 2) << "another texture's picture";
}

TEST_F(ConfViewsTest, TheShareViewRedrawnBetweenTwoPicturesShowsTheLastOneAgain)
{
    const QColor green(0x20, 0xD0, 0x60);
    // Counts pixels of exactly this green in a fresh rendering of the view, since grab() paints
    // the widget again.
    const auto greenPixels = [&](SSWidget& ss) {
        const QImage image = ss.grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == green;
        return n;
    };
    share = tkd_cvv_SlotInfo{300, kLocalCallId + 1, 1920, 1080, 0};
    colours[300] = green; // the presenter's picture, lent until drawn
    changed = true;
    tick();
    SSWidget ss(*two, state());
    ss.resize(640, 360);
    ss.show();
    const int drawn = greenPixels(ss);
    EXPECT_GT(drawn, 640 * 360 * 9 / 10) << "fitted to the whole view";

    // Drawn, the picture went back to the presenter; the conference's video state moves on and
    // the view is laid out and drawn again before the next picture comes.
    colours.erase(300);
    ss.onVideoStateChanged();
    EXPECT_EQ(greenPixels(ss), drawn) << "the last picture again, not an empty view";

    // Another presenter on the same texture never shows the first one's picture.
    share.callId = kLocalCallId + 2;
    changed = true;
    tick();
    EXPECT_EQ(greenPixels(ss), 0);
}

TEST_F(ConfViewsTest, TheCursorOverlayPollsFollowsRelativeToTheVisibleRectangleAndRereadsItsShape)
{
    png = pngOf(32, 32);
    hotX = 4;
    hotY = 2;
    visible = tkd_cvv_Rect{100, 50, 800, 600};
    cursor = packed(400, 300);
    changed = true;
    tick();
    int redraws = 0;
    // The callbacks write to these locals by reference, so they are declared outside the block and
    // outlive the overlay.
    std::vector<QPointF> followed;
    {
        CursorOverlay overlay(*two, state(), QPointF(100, 50), [&](QPointF p) { followed.push_back(p); },
                              [&] { ++redraws; });
        EXPECT_EQ(overlay.position(), QPointF(100000, 100000)) << "far outside any screen at first";
        clock->advance(CursorOverlay::kPollMs);
        EXPECT_EQ(redraws, 1);
        // Followed positions are relative to the visible rectangle: 400 - 100 = 300 and 300 - 50 =
        // 250. The shape's corner also subtracts the hot spot, giving (296, 248).
        EXPECT_EQ(followed, (std::vector<QPointF>{QPointF(300, 250)}));
        EXPECT_EQ(overlay.shapeTopLeft(), std::optional<QPointF>(QPointF(400 - 4 - 100, 300 - 2 - 50)));
        clock->advance(CursorOverlay::kPollMs);
        EXPECT_EQ(redraws, 1) << "an unchanged position neither redraws nor follows";
        EXPECT_EQ(followed.size(), 1u);

        hotX = 10; // a new shape of the share
        // The cursor has not moved, so polling alone would redraw nothing. The video state change
        // is what causes the redraw and has the shape read again.
        overlay.onVideoStateChanged();
        EXPECT_EQ(redraws, 2);
        clock->advance(CursorOverlay::kPollMs);
        EXPECT_EQ(overlay.shape().hotSpotX(), 10);
        EXPECT_EQ(overlay.shapeTopLeft(), std::optional<QPointF>(QPointF(400 - 10 - 100, 300 - 2 - 50)));

        png.clear(); // a shape without image draws nothing
        overlay.onVideoStateChanged();
        clock->advance(CursorOverlay::kPollMs);
        EXPECT_EQ(overlay.shapeTopLeft(), std::nullopt);
    }
    // The cursor moves after the overlay is gone, because with an unchanged position even a poll
    // still running would redraw nothing and the check would prove nothing.
    cursor = packed(10, 10);
    const int after = redraws;
    clock->advance(3 * CursorOverlay::kPollMs);
    EXPECT_EQ(redraws, after) << "the poll ends with the overlay";
}
