// The video view and camera preview models over the fake core: nil handles answer the defaults,
// the rectangle and cursor records are read as the screens need them, cursor images are decoded
// from a copy with a size limit.
#include "CallBridgeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/TkdVideoPreview.h"
#include "TKD/TkdVideoView.h"

#include <QBuffer>
#include <QImage>

using TKD::TkdVideoPreview;
using TKD::TkdVideoSlotInfo;
using TKD::TkdVideoView;

namespace {

// Encodes a solid red image of the given size as real PNG bytes, so the cursor tests have a known
// pixel and a known size to compare with what the model decodes.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds a cursor position as the core hands it over: x in the low 32 bits, y in the high 32. The
// step through uint32_t matters for a negative x, whose sign bits would otherwise spread over y:
// packed(-5, 20) has to be 0x00000014FFFFFFFB.
uint64_t packed(int32_t x, int32_t y)
{
    return uint64_t(uint32_t(x)) | (uint64_t(uint32_t(y)) << 32);
}

} // namespace

// The handlers capture this, so a test can change slots, shape or position at any time and the
// next native call answers with the new value. The native viewer is just the address of an int; it
// is compared and never read.
class VideoView : public CallBridgeFixture {
protected:
    void SetUp() override
    {
        CallBridgeFixture::SetUp();
        TKD_FAKE_ON(tkd_cvv_create, [this](void*) -> void* { return &viewer; });
        TKD_FAKE_ON(tkd_cvv_slotsCount, [this](void*) { return int32_t(slots.size()); });
        // at() throws on an index past the end, so a view that asks for more slots than it was
        // told of cannot pass silently.
        TKD_FAKE_ON(tkd_cvv_slotsInfo, [this](void*, uint32_t i) { return slots.at(i); });
        TKD_FAKE_ON(tkd_cvv_ssVisibleRect, [](void*) { return tkd_cvv_Rect{100, 50, 800, 600}; });
        TKD_FAKE_ON(tkd_cvv_cursorShapeInfo, [this](void*) { return shape; });
        TKD_FAKE_ON(tkd_cvv_nextCursorPos, [this](void*) { return position; });
    }
    void turn() { static_cast<TKD::ManualScheduler&>(ctx->scheduler()).advance(0); }

    int viewer = 0;
    std::vector<tkd_cvv_SlotInfo> slots{{7, 11, 640, 360, 0}, {8, 12, 320, 180, 0}};
    tkd_cvv_CursorShapeInfo shape{};
    uint64_t position = 0;
};

TEST_F(VideoView, CreateUsesTheWindowAndRefusesASecondCreate)
{
    TkdVideoView view(*ctx);
    view.create();
    EXPECT_EQ(view.handle(), reinterpret_cast<tkd_cvv*>(&viewer));
    EXPECT_EQ(fake().last("tkd_cvv_create")->args, (std::vector<std::string>{named(ctx->channel.window())}));
    // A second create only logs a panic naming the handle already held; the slot reads further
    // down still go through that handle.
    view.create();
    EXPECT_EQ(panics(), (std::vector<std::string>{"Vide view " +
                                                  QString("0x%1").arg(quintptr(&viewer), 0, 16).toStdString() +
                                                  " already created"}));
    EXPECT_EQ(view.slotsInfo(), (std::vector<TkdVideoSlotInfo>{{7, 11, 640, 360}, {8, 12, 320, 180}}));
    // With two slots present, the single-slot answer is the first one.
    EXPECT_EQ(view.asSlotInfo(), (TkdVideoSlotInfo{7, 11, 640, 360}));
}

TEST_F(VideoView, ANilViewAnswersTheDefaultsAndLogs)
{
    TkdVideoView view(*ctx);
    // The two calls on an empty view differ in weight: refresh logs a panic and answers false,
    // destroy logs only a warning.
    EXPECT_FALSE(view.refresh());
    EXPECT_EQ(panics(), (std::vector<std::string>{"Failed refresh nil vide viewer"}));
    view.destroy();
    EXPECT_EQ(fake().logTexts("warning"), (std::vector<std::string>{"TkdVideoView already destroed"}));

    view.create();
    view.destroy();
    EXPECT_EQ(fake().last("tkd_cvv_destroy")->args, (std::vector<std::string>{named(&viewer)}));
    // Taken after destroy has made its own native call, so that the comparison at the end covers
    // the reads alone.
    const size_t before = fake().calls().size();
    EXPECT_TRUE(view.slotsInfo().empty());
    EXPECT_FALSE(view.asSlotInfo().has_value());
    EXPECT_EQ(view.slotsCount(), 0);
    EXPECT_EQ(view.ssSlotInfo(), TkdVideoSlotInfo::dummy());
    EXPECT_EQ(view.ssVisibleRect(), QRectF());
    EXPECT_FALSE(view.ssCursor().image().has_value());
    EXPECT_TRUE(TkdVideoView::isNoCursor(view.nextCursorPosition()));
    EXPECT_EQ(fake().calls().size(), before) << "nothing reaches the core";
}

TEST_F(VideoView, VisibleRectIsLeftTopRightBottom)
{
    TkdVideoView view(*ctx);
    view.create();
    const QRectF r = view.ssVisibleRect();
    EXPECT_EQ(r.left(), 100.0);
    EXPECT_EQ(r.top(), 50.0);
    // 100 + 800 and 50 + 600: the last two numbers of the record are a width and a height. Reading
    // them as edges would give 800 and 600 here.
    EXPECT_EQ(r.right(), 900.0);
    EXPECT_EQ(r.bottom(), 650.0);
}

TEST_F(VideoView, CursorPositionsAreSignedAndTheHiddenCursorIsNoCursor)
{
    TkdVideoView view(*ctx);
    view.create();
    // The first two rows show that a position of a million on both axes comes out as the same
    // positive point whichever sign it had, which is how a hidden cursor is told. Ordinary
    // negative positions, such as (-5, 20) left of the view, must keep their sign.
    const struct {
        uint64_t packed;
        QPointF expected;
    } cases[] = {
        {packed(-1000000, -1000000), {1000000.0, 1000000.0}},
        {packed(1000000, 1000000), {1000000.0, 1000000.0}},
        {packed(-5, 20), {-5.0, 20.0}},
        {packed(1919, 1079), {1919.0, 1079.0}},
    };
    for (const auto& c : cases) {
        position = c.packed;
        EXPECT_EQ(view.nextCursorPosition(), c.expected) << c.packed;
    }
}

TEST_F(VideoView, CursorImagesAreDecodedFromACopyOnALaterTurnWithinTheSizeLimit)
{
    TkdVideoView view(*ctx);
    view.create();
    // No image bytes at all: the hot spot is still passed on, and there is nothing to decode.
    shape = {nullptr, 0, 3, 4, 0};
    TKD::TkdCursorInfo none = view.ssCursor();
    EXPECT_EQ(none.hotSpotX(), 3);
    EXPECT_EQ(none.hotSpotY(), 4);
    EXPECT_FALSE(none.image().has_value());

    QByteArray small = png(16, 16);
    shape = {reinterpret_cast<const uint8_t*>(small.constData()), uint32_t(small.size()), 1, 2, 0};
    TKD::TkdCursorInfo cursor = view.ssCursor();
    EXPECT_FALSE(cursor.image().has_value()) << "decoded later";
    // The fill writes in place, so the pointer given out in shape stays valid but now leads to
    // zeros. The decode in turn() can succeed only from bytes copied earlier, inside ssCursor().
    small.fill('\0'); // the native bytes go away after a refresh
    turn();
    ASSERT_TRUE(cursor.image().has_value());
    EXPECT_EQ(cursor.image()->size(), QSize(16, 16));
    EXPECT_EQ(cursor.image()->pixelColor(0, 0), QColor(Qt::red));

    QByteArray big = png(300, 40);
    shape = {reinterpret_cast<const uint8_t*>(big.constData()), uint32_t(big.size()), 1, 2, 0};
    TKD::TkdCursorInfo tooBig = view.ssCursor();
    // The turn has to run before the check, since an image is missing before its decode in any
    // case. Only afterwards does the empty result mean that 300 x 40 was refused where 16 x 16 was
    // accepted.
    turn();
    EXPECT_FALSE(tooBig.image().has_value());
}

TEST_F(VideoView, PreviewForwardsWhileLiveAndAnswersDefaultsAfterDestroy)
{
    int native = 0;
    TKD_FAKE_ON(tkd_vpc_create, [&](uint32_t) -> void* { return &native; });
    TKD_FAKE_ON(tkd_vpc_refresh, [](void*) { return 1; });
    TKD_FAKE_ON(tkd_vpc_info, [](void*) { return tkd_cvv_SlotInfo{5, 0, 640, 480, 0}; });
    auto preview = TkdVideoPreview::create(*ctx);
    EXPECT_EQ(fake().last("tkd_vpc_create")->args, (std::vector<std::string>{"1"}));
    EXPECT_TRUE(preview->refresh());
    EXPECT_EQ(preview->info(), (TkdVideoSlotInfo{5, 0, 640, 480}));
    preview->attachToCall(9);
    EXPECT_EQ(fake().last("tkd_vpc_attachToCall")->args, (std::vector<std::string>{named(&native), "9"}));
    preview->destroy();
    EXPECT_EQ(fake().last("tkd_vpc_destroy")->args, (std::vector<std::string>{named(&native)}));
    const size_t before = fake().calls().size();
    EXPECT_FALSE(preview->refresh());
    EXPECT_EQ(preview->info(), TkdVideoSlotInfo::dummy());
    preview->attachToCall(9);
    // Dropping the model after an explicit destroy must not release the native preview a second
    // time; the unchanged call count covers this too.
    preview.reset();
    EXPECT_EQ(fake().calls().size(), before);
}
