/*
 * Checks how `WinTexture` turns its three kinds of source (an I420 frame, a shared image, a BGRA
 * image) into one tightly packed BGRA picture. A picture is borrowed: `copyPicture` hands it out
 * and `releasePicture` gives it back, and until then its pixels and a shared image's lock are
 * held. The later tests go through `TextureRegistrar` instead, where `copy` and `release` do the
 * same by texture id. Unregistering there finishes in a second step, which the `Registrar` helper
 * queues so that a test decides when it runs.
 */
#include "Media/Video/I420Buffer.h"
#include "TestSupport/LogCapture.h"
#include "TextureRegistrar.h"
#include "WinTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace {

// A texture with a registrar of its own, its registrar operations open to the test.
struct TestTexture : WinTexture {
    explicit TestTexture(std::shared_ptr<TextureRegistrar> r) : WinTexture(nullptr, std::move(r)) {}
    using WinTexture::markFrameAvailable;
    using WinTexture::registerTexture;
    using WinTexture::unregisterTexture;
};

// Records the ids announced as having a new frame, and holds back the completions of unregistering
// until a test calls them. Both callbacks capture `this`, so the object must stay where it is and
// outlive its use by the registrar.
struct Registrar {
    std::vector<int64_t> frames;
    std::deque<std::function<void()>> later;
    std::shared_ptr<TextureRegistrar> registrar =
        std::make_shared<TextureRegistrar>([this](int64_t id) { frames.push_back(id); },
                                           [this](std::function<void()> f) { later.push_back(std::move(f)); });
};

// A uniform I420 frame.
struct I420Frame {
    // Chroma planes have half the size, rounded up: a 3 x 3 frame needs 2 x 2 samples in each of U
    // and V.
    I420Frame(uint32_t w, uint32_t h, uint8_t y, uint8_t u, uint8_t v)
        : width(w), height(h), Y(size_t(w) * h, y), U(size_t((w + 1) / 2) * ((h + 1) / 2), u), V(U.size(), v)
    {}
    void into(TKE::UI::Texture& t) const
    {
        auto picture = Media::Video::I420Buffer::Create(int(width), int(height));
        std::copy(Y.begin(), Y.end(), picture->mutableY());
        std::copy(U.begin(), U.end(), picture->mutableU());
        std::copy(V.begin(), V.end(), picture->mutableV());
        qv::ViE::Frame frame;
        frame.setBuffer(picture, qv::ViE::PF_I420);
        // `lock` gives access to the texture's picture and `unlock` is a separate call, so the two
        // must be paired by hand.
        t.i420.lock().copyFrom(frame);
        t.i420.unlock();
    }
    // Declared in the order the constructor needs: V takes its size from U, which must be
    // initialised first.
    uint32_t width, height;
    std::vector<uint8_t> Y, U, V;
};

void expectPixel(const WinTexture::PixelBuffer* p, size_t index, std::array<int, 4> bgra)
{
    // The conversion from YUV rounds, so each channel may be off by up to 2.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(p->data[index * 4 + c], bgra[c], 2) << "channel " << c << " of " << index;
}

} // namespace

TEST(WinTexture, I420FramesConvertToBgraAndTheBufferKeepsItsFirstAllocation)
{
    Registrar r;
    auto t = RefObj::Ptr<TestTexture>::adopt(new TestTexture(r.registrar));
    // The largest frame comes first, so the smaller ones after it show whether the buffer shrinks.
    // Luma is in limited range: 235 becomes 255 and 16 becomes 0.
    const struct {
        uint32_t w, h;
        uint8_t y, u, v;
        std::array<int, 4> bgra;
    } frames[] = {
        {1280, 720, 235, 128, 128, {255, 255, 255, 255}}, // white
        {640, 360, 16, 128, 128, {0, 0, 0, 255}},         // black
        {640, 360, 81, 90, 240, {0, 0, 255, 255}},        // red, limited range
    };
    for (const auto& f : frames) {
        I420Frame(f.w, f.h, f.y, f.u, f.v).into(*t);
        const WinTexture::PixelBuffer* p = t->copyPicture();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width, f.w);
        EXPECT_EQ(p->height, f.h);
        EXPECT_EQ(t->bufferStride(), f.w * 4);
        expectPixel(p, 0, f.bgra);
        // The last pixel is checked too, index 921599 for 1280 x 720, to show that the whole
        // picture was converted.
        expectPixel(p, size_t(f.w) * f.h - 1, f.bgra);
        t->releasePicture();
    }
    // This is 1280 x 720 x 4 bytes. A 640 x 360 picture needs only 921600, but the first
    // allocation is kept.
    EXPECT_EQ(t->bufferCapacity(), 3686400u);
}

TEST(WinTexture, AnEmptyI420FrameGivesAnEmptyPicture)
{
    auto t = RefObj::Ptr<TestTexture>::adopt(new TestTexture(nullptr));
    // A texture that never had a frame still gives a picture, of width 0, and not null. It has to
    // be released like any other.
    const WinTexture::PixelBuffer* p = t->copyPicture();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 0u);
    EXPECT_EQ(t->bufferStride(), 0u);
    t->releasePicture();
}

TEST(WinTexture, ASharedBufferIsHandedOnAsBgraAndStaysLockedUntilTheRelease)
{
    auto t = RefObj::Ptr<TestTexture>::adopt(new TestTexture(nullptr));
    auto shared = std::make_shared<TKE::UI::SharedImage>();
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 3 * 2; ++i) pixels.insert(pixels.end(), {10, 20, 30, 255}); // R, G, B, A
    shared->data = pixels.data();
    shared->width = 3;
    shared->height = 2;
    // Exactly 3 x 4 bytes, so the rows have no padding.
    shared->stride = 12;
    t->sharedImage = shared;

    const WinTexture::PixelBuffer* p = t->copyPicture();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->width * p->height, 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(std::vector<uint8_t>(p->data + 4 * i, p->data + 4 * i + 4), (std::vector<uint8_t>{30, 20, 10, 255}));
    EXPECT_FALSE(shared->mutex.try_lock());
    // Read while the picture is out: the texture holds one reference to itself for that time,
    // which the release gives up. This keeps it alive while it is being drawn.
    const int32_t refs = t->refCount();
    t->releasePicture();
    EXPECT_EQ(t->refCount(), refs - 1);
    EXPECT_TRUE(shared->drawn);
    ASSERT_TRUE(shared->mutex.try_lock());
    shared->mutex.unlock();
}

TEST(WinTexture, ASharedBufferWithoutPixelsGivesNoPictureAndIsNotLeftLocked)
{
    TestSupport::LogCapture log;
    auto t = RefObj::Ptr<TestTexture>::adopt(new TestTexture(nullptr));
    // An image with no data set. The lock is taken before the pixels are looked at, so this way
    // out has to undo it; a null picture is not followed by a release.
    t->sharedImage = std::make_shared<TKE::UI::SharedImage>();
    EXPECT_EQ(t->copyPicture(), nullptr);
    EXPECT_EQ(log.count("Failed lock texture shared buffer for DRAW"), 1u);
    ASSERT_TRUE(t->sharedImage->mutex.try_lock());
    t->sharedImage->mutex.unlock();
}

TEST(WinTexture, ASharedBufferWithAWiderStrideIsPackedRowByRow)
{
    TestSupport::LogCapture log;
    auto t = RefObj::Ptr<TestTexture>::adopt(new TestTexture(nullptr));
    auto shared = std::make_shared<TKE::UI::SharedImage>();
    // A row of pixels is 640 x 4 = 2560 bytes, which leaves 40 bytes of padding in a stride of
    // 2600. Row r is filled with r + 1 and the padding with 0xEE, so a byte from the wrong place
    // shows.
    const uint32_t w = 640, h = 4, stride = 2600;
    std::vector<uint8_t> pixels(size_t(stride) * h, 0xEE); // padding
    for (uint32_t row = 0; row < h; ++row)
        for (uint32_t x = 0; x < w * 4; ++x) pixels[size_t(row) * stride + x] = uint8_t(row + 1);
    shared->data = pixels.data();
    shared->width = w;
    shared->height = h;
    shared->stride = stride;
    t->sharedImage = shared;

    const WinTexture::PixelBuffer* p = t->copyPicture();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(log.count("Unexpected stide 2600 for RGB buffer with width 640"), 1u);
    // In the packed result row r starts at r x 2560. Its first and last bytes are checked, as a
    // copy that kept the old stride would drift by 40 bytes a row.
    for (uint32_t row = 0; row < h; ++row) {
        EXPECT_EQ(p->data[size_t(row) * w * 4], row + 1);
        EXPECT_EQ(p->data[size_t(row) * w * 4 + w * 4 - 1], row + 1) << "no padding in row " << row;
    }
    t->releasePicture();
}

TEST(WinTexture, ASharedBufferWithRowsShorterThanThePictureDrawsNothing)
{
    TestSupport::LogCapture log;
    auto t = RefObj::Ptr<TestTexture>::adopt(new TestTexture(nullptr));
    auto shared = std::make_shared<TKE::UI::SharedImage>();
    // A row of 32 pixels needs 128 bytes but has 100, so reading full rows would run past the end
    // of these 400 bytes. The picture is refused and the image is not marked as drawn.
    std::vector<uint8_t> pixels(size_t(100) * 4, 1);
    shared->data = pixels.data();
    shared->width = 32;
    shared->height = 4;
    shared->stride = 100; // under 4 x 32
    t->sharedImage = shared;
    EXPECT_EQ(t->copyPicture(), nullptr);
    EXPECT_EQ(log.count("Unexpected stide 100 for RGB buffer with width 32"), 1u);
    EXPECT_FALSE(shared->drawn);
    ASSERT_TRUE(shared->mutex.try_lock()) << "not left locked";
    shared->mutex.unlock();
}

TEST(WinTexture, ABgraFrameArrivesAsItIsInPackedRows)
{
    auto t = RefObj::Ptr<TestTexture>::adopt(new TestTexture(nullptr));
    auto frame = std::make_shared<TKE::UI::ARGBImage>();
    // Two pixels a row, stride of three.
    std::vector<uint8_t> bgra = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0};
    frame->data = bgra.data();
    frame->width = 2;
    frame->height = 2;
    frame->stride = 12;
    t->argbImage = frame;
    const WinTexture::PixelBuffer* p = t->copyPicture();
    ASSERT_NE(p, nullptr);
    const std::vector<uint8_t> out(p->data, p->data + 16);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    t->releasePicture();
}

TEST(WinTexture, TheRegistrarAnnouncesCopiesAndForgetsByTextureId)
{
    Registrar r;
    auto t = RefObj::Ptr<TestTexture>::adopt(new TestTexture(r.registrar));
    I420Frame(4, 2, 235, 128, 128).into(*t);
    const int64_t id = t->registerTexture();
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(t->hasRegistration());
    EXPECT_TRUE(t->markFrameAvailable(id));
    EXPECT_EQ(r.frames, std::vector<int64_t>{1});

    tkapp_Pixels pixels{};
    ASSERT_EQ(r.registrar->copy(id, &pixels), 1);
    EXPECT_EQ(pixels.width, 4);
    EXPECT_EQ(pixels.stride, 16);
    // A second copy is refused while the first is out, and the release below makes the next one
    // possible.
    EXPECT_EQ(r.registrar->copy(id, &pixels), 0) << "one picture at a time";
    r.registrar->release(id);

    t->unregisterTexture(id);
    // The id is forgotten at once, so announcing or copying it fails even before the queued
    // completion has run.
    EXPECT_EQ(r.registrar->size(), 0u);
    EXPECT_FALSE(t->markFrameAvailable(id));
    EXPECT_EQ(r.registrar->copy(id, &pixels), 0);
    // The completion comes later; with no application running the registration stays with the texture.
    ASSERT_EQ(r.later.size(), 1u);
    r.later.front()();
    EXPECT_TRUE(t->hasRegistration());
    EXPECT_EQ(t->registerTexture(), 2) << "ids are never reused";
}

TEST(WinTexture, TheConversionGoesOnceItsTextureIsUnregisteredOrItsPictureEmpties)
{
    // Three ways the conversion buffer can lose its use: the texture is unregistered after the
    // release, unregistered while its picture is still out, or stays registered and gets an empty
    // frame.
    enum class End { Unregistered, UnregisteredWhileDrawn, Emptied };
    for (End end : {End::Unregistered, End::UnregisteredWhileDrawn, End::Emptied}) {
        SCOPED_TRACE(int(end));
        Registrar r;
        auto t = RefObj::Ptr<TestTexture>::adopt(new TestTexture(r.registrar));
        I420Frame(1280, 720, 235, 128, 128).into(*t);
        const int64_t id = t->registerTexture();
        tkapp_Pixels pixels{};
        ASSERT_EQ(r.registrar->copy(id, &pixels), 1);
        EXPECT_EQ(t->bufferCapacity(), 3686400u);
        if (end == End::Emptied) {
            r.registrar->release(id);
            // Emptying the source frees nothing by itself here; the buffer is checked after the
            // next copy, which succeeds with width 0.
            t->i420.lock().reset(false);
            t->i420.unlock();
            ASSERT_EQ(r.registrar->copy(id, &pixels), 1);
            EXPECT_EQ(pixels.width, 0);
            EXPECT_EQ(t->bufferCapacity(), 0u);
            r.registrar->release(id);
            continue;
        }
        // In the third case the picture is deliberately not given back before the unregistering.
        if (end == End::Unregistered) r.registrar->release(id);
        t->unregisterTexture(id);
        ASSERT_EQ(r.later.size(), 1u);
        r.later.front()();
        if (end == End::UnregisteredWhileDrawn) {
            // The picture still drawn keeps its pixels until it is given back.
            EXPECT_EQ(t->bufferCapacity(), 3686400u);
            // `pixels.data` was handed out by the earlier copy, so reading white through it shows
            // that the memory is still there.
            EXPECT_NEAR(pixels.data[0], 255, 2);
            r.registrar->release(id);
        }
        // Both ways of unregistering end with the buffer freed: by the completion if no picture is
        // out, else by the last release.
        EXPECT_EQ(t->bufferCapacity(), 0u);
    }
}
