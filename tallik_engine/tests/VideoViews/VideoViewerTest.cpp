// The video viewer's media side: slots and their textures, frames copied into I420 buffers with
// strides rounded to 4, the screen-share hand-off with its one-second wait, the cursor queue and
// the preview hand-over.
#include "FakeFrames.h"
#include "Log/Levels.h"
#include "TKE/UI/CursorShape.h"
#include "TKE/UI/PixelBuffer.h"
#include "TKE/UI/VideoViewer.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"
#include "Utils/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

using TKE::UI::Texture;
using TKE::UI::VideoViewer;
using namespace VideoTest;

namespace {

// Counts the register and unregister requests instead of passing them to a platform, so the tests
// need no running interface.
struct CountingTexture : Texture {
    void requestRegister() override { ++registers; }
    void requestUnregister() override { ++unregisters; }
    int registers = 0;
    int unregisters = 0;
};

// Keeps a reference to each texture it hands out. A count of 1 on such a texture therefore means
// that the viewer and its snapshots have let go, and its state can still be read.
struct TestViewer : VideoViewer {
    Texture::Ptr createTexture() override
    {
        // Plays a platform that cannot supply a texture.
        if (noTextures) return nullptr;
        auto t = makeRef<CountingTexture>();
        made.push_back(t);
        return t;
    }
    using VideoViewer::m_share;
    using VideoViewer::m_slots;
    bool noTextures = false;
    std::vector<RefObj::Ptr<CountingTexture>> made;
};

struct Preview : VideoViewer::PreviewSink {
    void onFrame(const std::shared_ptr<qv::ViE::Frame>& f, TKE::UI::FrameLender&) override { seen.push_back(f); }
    std::vector<std::shared_ptr<qv::ViE::Frame>> seen;
};

class Viewer : public ::testing::Test {
protected:
    TestSupport::LogCapture log;
    RefObj::Ptr<TestViewer> viewer = makeRef<TestViewer>();
    FakeFrames engine;
};

// A texture and a cursor shape name their own birth and end in the log.
TEST_F(Viewer, TexturesAndCursorShapesLogTheirLives)
{
    auto texture = makeRef<Texture>();
    const uint8_t two[] = {1, 2};
    auto shape = makeRef<TKE::UI::CursorShape>(two, 2u, 3, 4);
    // The addresses are noted while both objects live, because the lines are looked up after they
    // are gone.
    void* t = texture.get();
    void* c = shape.get();
    texture = nullptr;
    shape = nullptr;
    for (const std::string& line :
         {Utils::format("TKE::Texture[%p]::Texture()", t), Utils::format("TKE::Texture[%p]::~Texture()", t),
          Utils::format("TKE::CursorShape[%p]::CursorShape()", c),
          Utils::format("TKE::CursorShape[%p]::~CursorShape()", c)})
        EXPECT_EQ(log.count(Log::MA1, line), 1u) << line;
}

// A cursor shape keeps its own copy of the image bytes, their length and the hot spot; the sender's
// buffer may go at once.
TEST_F(Viewer, ACursorShapeOwnsACopyOfItsImage)
{
    std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', 7};
    // Four of the five bytes are passed, so the trailing 7 must not turn up in the shape.
    auto shape = makeRef<TKE::UI::CursorShape>(bytes.data(), 4u, -3, 11);
    // Overwriting and then freeing the buffer would expose a shape that kept only the pointer.
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();
    EXPECT_EQ(shape->image(), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(shape->length(), 4u);
    EXPECT_EQ(shape->hotX(), -3);
    EXPECT_EQ(shape->hotY(), 11);

    // A length of 9 comes with no data. The shape must report 0, or a reader would run past its
    // empty image.
    auto none = makeRef<TKE::UI::CursorShape>(nullptr, 9u, 0, 0);
    EXPECT_TRUE(none->image().empty());
    EXPECT_EQ(none->length(), 0u) << "no bytes, no length";
}

TEST_F(Viewer, SlotCountsAreClampedAndLoggedOnce)
{
    // The list holds at most 25 slots. For 30 the count is cut to 25, and the line naming the
    // given number replaces the usual receive line.
    viewer->setSlots(std::vector<uint32_t>(30, 7), 30);
    EXPECT_EQ(viewer->m_slots.count, 25u);
    EXPECT_EQ(log.count("TKE:: too much used slots from roduzoz 30"), 1u);
    EXPECT_EQ(log.countContaining("TKE:: Receive"), 0u);

    // The used value 5 is larger than the three owners given, so the number of owners decides and
    // the difference is logged.
    viewer->setSlots({1, 2, 3}, 5);
    EXPECT_EQ(viewer->m_slots.count, 3u);
    EXPECT_EQ(log.count("TKE:: Receive 3 slots with used value 5"), 1u);
}

TEST_F(Viewer, ShrinkingEmptiesTheSlotsAboveAndUnregistersTheirTextures)
{
    viewer->setSlots({11, 12, 13, 14, 15}, 5);
    ASSERT_EQ(viewer->made.size(), 5u);
    // Each change to the slots must raise the version, as copySlots goes by it alone.
    const uint32_t version = viewer->m_slots.version;
    viewer->setSlots({21, 22}, 2);
    // No texture was made for the second call, so the two slots that stay were reused with new
    // owners.
    EXPECT_EQ(viewer->made.size(), 5u) << "slots 0 and 1 keep their textures";
    EXPECT_GT(viewer->m_slots.version, version);
    EXPECT_EQ(viewer->m_slots.slots[1].callId, 22u);
    for (uint32_t i = 2; i < 5; ++i) {
        EXPECT_EQ(viewer->m_slots.slots[i].texture, nullptr) << i;
        EXPECT_EQ(viewer->m_slots.slots[i].callId, 0u) << i;
        // The viewer asks for the unregistering before it gives up its reference, and does so once
        // for each dropped texture.
        EXPECT_EQ(viewer->made[i]->unregisters, 1) << i;
        EXPECT_EQ(viewer->made[i]->refCount(), 1) << "only the test holds it";
    }
    EXPECT_EQ(viewer->made[0]->unregisters, 0);
}

// The interface layer's snapshot follows the slot list only when its version moved; slots it
// held above a smaller count lose their textures.
TEST_F(Viewer, ASnapshotCopiesTheSlotsOnceAVersionAndDropsThoseAboveTheNewCount)
{
    VideoViewer::SlotList snapshot;
    // A fresh snapshot and an untouched viewer have the same version, so there is nothing to copy.
    EXPECT_FALSE(viewer->copySlots(snapshot)) << "nothing moved yet";
    viewer->setSlots({11, 12, 13}, 3);
    ASSERT_TRUE(viewer->copySlots(snapshot));
    EXPECT_EQ(snapshot.count, 3u);
    EXPECT_EQ(snapshot.version, viewer->m_slots.version);
    EXPECT_EQ(snapshot.slots[2].callId, 13u);
    // The snapshot shares the texture and does not copy it, so new pictures reach the interface
    // layer without another slot copy.
    EXPECT_EQ(snapshot.slots[2].texture.get(), viewer->made[2].get());
    EXPECT_EQ(viewer->made[2]->refCount(), 3) << "the test, the viewer and the snapshot";
    EXPECT_FALSE(viewer->copySlots(snapshot)) << "same version";

    viewer->setSlots({21}, 1);
    // Copying one slot is not enough here: entries 1 and 2 of the old snapshot must be cleared
    // too, or they would keep dropped textures alive.
    ASSERT_TRUE(viewer->copySlots(snapshot));
    EXPECT_EQ(snapshot.count, 1u);
    EXPECT_EQ(snapshot.slots[0].callId, 21u);
    for (uint32_t i = 1; i < 3; ++i) {
        EXPECT_EQ(snapshot.slots[i].texture, nullptr) << i;
        EXPECT_EQ(snapshot.slots[i].callId, 0u) << i;
        EXPECT_EQ(viewer->made[i]->refCount(), 1) << "only the test holds it";
    }
}

TEST_F(Viewer, AnOddFrameIsCopiedWithStridesRoundedToFour)
{
    viewer->setSlots({11}, 1);
    // Both sides are odd on purpose. Luma rows go from 321 up to 324 bytes. Chroma is (321 + 1) /
    // 2 = 161 wide, which goes up to 164, and has (241 + 1) / 2 = 121 rows.
    auto picture = pattern(321, 241, 3);
    engine.frames[0] = frameOf(picture, 0);
    viewer->onFrames(engine, engine.report());
    EXPECT_EQ(engine.locks, 1);
    EXPECT_EQ(engine.releases, 1);
    EXPECT_EQ(viewer->m_slots.slots[0].width, 321u);
    EXPECT_EQ(viewer->m_slots.slots[0].height, 241u);

    CountingTexture& t = *viewer->made[0];
    EXPECT_EQ(t.frameCounter(), 1u);
    t.i420.lock();
    EXPECT_EQ(t.i420.frame().strideY(), 324u);
    EXPECT_EQ(t.i420.frame().strideUV(), 164u);
    EXPECT_EQ(t.i420.frame().chromaHeight(), 121u);
    // The luma plane is laid out for an even 242 rows: 324 * 242 = 78408 bytes, and the two chroma
    // planes add 2 * 164 * 121 = 39688, together 118096.
    EXPECT_EQ(t.i420.frame().capacity(), size_t(324) * 242 + 2 * size_t(164) * 121);
    // Compared row by row because the strides of source and copy may differ. Only the 321 picture
    // bytes count, not the padding behind them.
    for (int y = 0; y < 241; ++y)
        ASSERT_EQ(std::memcmp(t.i420.frame().y() + y * 324, picture->dataY() + y * picture->strideY(), 321), 0) << y;
    for (int y = 0; y < 121; ++y) {
        ASSERT_EQ(std::memcmp(t.i420.frame().u() + y * 164, picture->dataU() + y * picture->strideU(), 161), 0) << y;
        ASSERT_EQ(std::memcmp(t.i420.frame().v() + y * 164, picture->dataV() + y * picture->strideV(), 161), 0) << y;
    }
    t.i420.unlock();

    // A smaller picture reuses the block.
    engine.frames[0] = frameOf(pattern(160, 90, 1), 0);
    viewer->onFrames(engine, engine.report());
    t.i420.lock();
    EXPECT_EQ(t.i420.frame().strideY(), 160u);
    EXPECT_EQ(t.i420.frame().strideUV(), 80u);
    // A picture of 160 by 90 needs 160 * 90 + 2 * 80 * 45 = 21600 bytes. The capacity stays at
    // 118096, so nothing was allocated anew.
    EXPECT_EQ(t.i420.frame().capacity(), size_t(324) * 242 + 2 * size_t(164) * 121);
    t.i420.unlock();
}

// The drawing side and the producer hold a texture's picture one at a time: a producer that finds
// it held says so, waits, and is let in with a line once the drawing side is done.
TEST_F(Viewer, AProducerThatFindsThePictureHeldWaitsUntilTheReaderLetsItIn)
{
    CountingTexture t;
    auto picture = pattern(16, 8, 1);
    // The test thread takes the part of the drawing side and holds the picture before the producer
    // starts, so the producer is sure to meet a held lock.
    t.i420.lock();
    std::thread producer([&] {
        t.setFrame(*frameOf(picture, 0));
    });
    // Waiting for the log line, not for a fixed time, makes sure that the producer is blocked
    // before the picture is let go.
    ASSERT_TRUE(TestSupport::waitFor([&] { return log.countContaining("] wait ...") == 1; }));
    EXPECT_EQ(t.frameCounter(), 0u) << "the producer waits while the picture is held";
    t.i420.unlock();
    // The join comes before the counter is read, and before the texture and picture that the
    // thread uses go out of scope.
    producer.join();
    EXPECT_EQ(t.frameCounter(), 1u);
    EXPECT_TRUE(log.has(Log::WRN, Utils::format("TKE::RWI420Buffer[%p] wait ...", static_cast<void*>(&t.i420))));
    EXPECT_TRUE(log.has(Log::WRN, Utils::format("TKE::RWI420Buffer[%p] notify ...", static_cast<void*>(&t.i420))));

    // Uncontended, neither line.
    t.i420.lock();
    // Nobody else wants the picture now, so both counts stay at the 1 from the contended round.
    t.i420.unlock();
    EXPECT_EQ(log.countContaining("] wait ..."), 1u);
    EXPECT_EQ(log.countContaining("] notify ..."), 1u);
}

TEST_F(Viewer, ABssFrameClearsThePictureOnceAndReportsNoSize)
{
    viewer->setSlots({11}, 1);
    engine.frames[0] = frameOf(pattern(64, 48, 0), 0);
    viewer->onFrames(engine, engine.report());
    CountingTexture& t = *viewer->made[0];
    ASSERT_EQ(t.frameCounter(), 1u);

    // The notice is written by hand, as the engine itself still has a picture for slot 0. The
    // frame type alone must empty the slot, without a lock.
    viewer->onFrames(engine, {{0, bssFrame(0)}});
    EXPECT_EQ(t.frameCounter(), 2u);
    EXPECT_EQ(viewer->m_slots.slots[0].width, 0u);
    t.i420.lock();
    EXPECT_EQ(t.i420.frame().width(), 0u);
    t.i420.unlock();
    // The frame counter only moves when the texture's content changes, so a repeated bss frame on
    // an empty picture does not ask for another redraw.
    viewer->onFrames(engine, {{0, bssFrame(0)}});
    EXPECT_EQ(t.frameCounter(), 2u) << "already empty";
    // The one lock belongs to the real picture at the start.
    EXPECT_EQ(engine.locks, 1) << "bss frames are not locked";
}

TEST_F(Viewer, UnlockableFramesAndUnknownSourcesAreLoggedAndDropped)
{
    viewer->setSlots({11, 12}, 2);
    engine.frames[0] = frameOf(pattern(64, 48, 0), 0);
    viewer->onFrames(engine, engine.report());
    engine.frames[0] = bssFrame(0);
    // The notice holds an entry for slot 0, and two more are added: slot 1, which exists but has
    // no picture, and slot 7, which does not exist.
    auto report = engine.report();
    report[1] = frameOf(nullptr, 1); // nothing to lend for slot 1
    report[7] = frameOf(nullptr, 7);
    viewer->onFrames(engine, report);
    // Slots 0 and 1 each fail at the lock. Slot 7 is turned away before that, so it adds its own
    // line and no third warning.
    EXPECT_EQ(log.count(Log::WRN, "TKE::VideoViewer fail lock render frame"), 2u);
    EXPECT_EQ(log.count("TKE:: receive video frame for slot 7, but current slots count is 2"), 1u);
    // A failed lock says nothing about the stream, so the old picture stays. A bss frame in the
    // notice would have emptied the slot.
    EXPECT_EQ(viewer->m_slots.slots[0].width, 64u) << "the slot keeps its picture and size";
    EXPECT_EQ(viewer->made[0]->frameCounter(), 1u);
}

TEST_F(Viewer, CameraFramesGoToTheAttachedPreviewOnly)
{
    auto preview = makeRef<Preview>();
    auto camera = frameOf(pattern(32, 32, 0), 256);
    // The same frame is delivered before, during and after the preview is attached. Only the
    // middle delivery may arrive, and earlier frames are not kept for later.
    viewer->onFrames(engine, {{256, camera}});
    viewer->setPreview(preview);
    viewer->onFrames(engine, {{256, camera}});
    viewer->setPreview(nullptr);
    viewer->onFrames(engine, {{256, camera}});
    ASSERT_EQ(preview->seen.size(), 1u);
    // The very same frame object is handed on, not a copy.
    EXPECT_EQ(preview->seen[0], camera);
    // Setting the preview to null must give up the viewer's reference, which leaves the test's
    // own.
    EXPECT_EQ(preview->refCount(), 1);
}

TEST_F(Viewer, TheCursorQueueRepeatsItsLastPositionAndIsEmptyAtFirst)
{
    // The pair (1000000, 1000000) is what callers get until a first batch has been set.
    EXPECT_EQ(viewer->nextCursorPos(), std::make_pair(1000000, 1000000));
    std::vector<std::pair<int32_t, int32_t>> batch{{1, 2}, {3, 4}, {-1000000, -1000000}};
    // The batch is exchanged with the viewer's queue, so the caller gets the old one back, here an
    // empty one.
    viewer->setCursorPositions(batch);
    EXPECT_TRUE(batch.empty()) << "the old queue comes back";
    EXPECT_EQ(viewer->nextCursorPos(), std::make_pair(1, 2));
    EXPECT_EQ(viewer->nextCursorPos(), std::make_pair(3, 4));
    EXPECT_EQ(viewer->nextCursorPos(), std::make_pair(-1000000, -1000000));
    // The last position is never used up. A caller that asks more often than positions arrive sees
    // the cursor stay where it was.
    EXPECT_EQ(viewer->nextCursorPos(), std::make_pair(-1000000, -1000000));
}

TEST_F(Viewer, AScreenShareImageNotDrawnWithinOneSecondIsWithdrawnWithAWarning)
{
    // Starting makes the screen-share texture with its shared image, so it comes first in the
    // list, before any slot's texture.
    viewer->start();
    ASSERT_EQ(viewer->made.size(), 1u);
    Texture& share = *viewer->made[0];
    ASSERT_NE(share.sharedImage, nullptr);
    // Two rows of 8 pixels with 4 bytes each: a stride of 32 and 64 bytes in all.
    std::vector<uint8_t> pixels(8 * 4 * 2, 9);
    std::chrono::milliseconds asked{0};
    // Takes the place of the timed wait, so the test neither sleeps nor needs a drawing thread.
    // Its result means what that of a condition variable's wait means: whether the image was drawn
    // by the end.
    viewer->shareWait = [&](std::unique_lock<std::mutex>& lock, std::condition_variable&, std::chrono::milliseconds t,
                            const std::function<bool()>& pred) {
        // The wait must be entered with the lock held, as a condition variable demands.
        EXPECT_TRUE(lock.owns_lock());
        // The image is lent by pointer and not copied, which is why the sender has to wait: its
        // pixels must stay valid until they are drawn or withdrawn.
        EXPECT_EQ(share.sharedImage->data, pixels.data()) << "lent while waiting";
        asked = t;
        return pred(); // the clock ran out, nothing drew
    };
    viewer->onScreenShareImage({pixels.data(), 32, 8, 2, {0, 0, 8, 2}});
    EXPECT_EQ(asked, std::chrono::milliseconds(1000));
    EXPECT_EQ(log.count(Log::WRN, "TKE:: screensharing image not draw, UI timedout"), 1u);
    // After the return the sender may free its pixels, so the pointer must be gone even when
    // nobody drew them.
    EXPECT_EQ(share.sharedImage->data, nullptr) << "withdrawn";
    // The frame counts although it was not drawn, since the counter tells what was offered.
    EXPECT_EQ(share.frameCounter(), 1u);
    EXPECT_EQ(viewer->m_share.width, 8u);
    EXPECT_EQ(viewer->m_share.visible[2], 8);

    // The UI draws the next one in time: no warning.
    viewer->shareWait = [&](std::unique_lock<std::mutex>&, std::condition_variable&, std::chrono::milliseconds,
                            const std::function<bool()>& pred) {
        // With this flag set the predicate gives true, so the wait counts as answered and the
        // number of warnings stays at 1.
        share.sharedImage->drawn = true; // what the raster thread's release does
        return pred();
    };
    viewer->onScreenShareImage({pixels.data(), 32, 8, 2, {0, 0, 8, 2}});
    EXPECT_EQ(log.count(Log::WRN, "TKE:: screensharing image not draw, UI timedout"), 1u);
    // Rows shorter than the picture are never lent: no wait, nothing drawn.
    bool waited = false;
    viewer->shareWait = [&](std::unique_lock<std::mutex>&, std::condition_variable&, std::chrono::milliseconds,
                            const std::function<bool()>&) { return waited = true; };
    // 8 pixels need 8 * 4 = 32 bytes a row and the stride is only 16, so reading the rows would
    // run past their end.
    viewer->onScreenShareImage({pixels.data(), 16, 8, 2, {0, 0, 8, 2}});
    EXPECT_FALSE(waited);
    // Two images were offered and the refused one does not count.
    EXPECT_EQ(share.frameCounter(), 2u);
    EXPECT_EQ(log.count(Log::PNC, "TKE:: screensharing image with stride 16 for width 8 not shown"), 1u);
    viewer->clearScreenShare();
    EXPECT_EQ(viewer->m_share.width, 0u);
}

TEST_F(Viewer, AfterStopSlotsStayEmptyAndEveryTextureIsUnregistered)
{
    viewer->start();
    viewer->setSlots({11, 12}, 2);
    viewer->stop();
    EXPECT_FALSE(viewer->alive());
    EXPECT_EQ(viewer->m_slots.count, 0u);
    // Three textures are concerned, the screen share's and those of two slots. Each must be
    // unregistered exactly once.
    for (auto& t : viewer->made) EXPECT_EQ(t->unregisters, 1);
    const uint32_t version = viewer->m_slots.version;
    // A late call after stop still moves the version, so a snapshot will follow, but it must bring
    // back neither slots nor textures.
    viewer->setSlots({11, 12}, 2);
    EXPECT_EQ(viewer->m_slots.count, 0u);
    EXPECT_EQ(viewer->m_slots.version, version + 1);
    EXPECT_EQ(viewer->m_slots.slots[0].texture, nullptr);
    // With no slots left the frame is dropped before the engine is asked to lend it.
    viewer->onFrames(engine, {{0, frameOf(pattern(8, 8, 0), 0)}});
    EXPECT_EQ(engine.locks, 0);
}

TEST_F(Viewer, EmptiedSlotsGiveTheirPicturesMemoryBack)
{
    viewer->setSlots({11, 12, 13}, 3);
    ASSERT_EQ(viewer->made.size(), 3u);
    engine.frames[0] = frameOf(pattern(64, 48, 0), 0);
    // Slots 0 and 2 get pictures and slot 1 gets none, so both a slot that stays and one that goes
    // have memory to watch.
    engine.frames[2] = frameOf(pattern(64, 48, 1), 2);
    viewer->onFrames(engine, engine.report());
    ASSERT_GT(viewer->made[0]->i420.frame().capacity(), 0u);
    ASSERT_GT(viewer->made[2]->i420.frame().capacity(), 0u);
    viewer->setSlots({11, 12}, 2); // slot 2 goes
    // The test still holds this texture, so it was not destroyed. The viewer must have released
    // the block itself, or any other holder would keep the memory in use.
    EXPECT_EQ(viewer->made[2]->i420.frame().capacity(), 0u);
    EXPECT_GT(viewer->made[0]->i420.frame().capacity(), 0u) << "a slot still shown keeps its picture";
    // Stopping empties the remaining slots in the same way.
    viewer->stop();
    EXPECT_EQ(viewer->made[0]->i420.frame().capacity(), 0u);
}

TEST_F(Viewer, ASlotWithoutATextureStillCarriesItsOwner)
{
    // Set before the slots are filled, so the slot is made without a texture.
    viewer->noTextures = true;
    viewer->setSlots({11}, 1);
    EXPECT_EQ(viewer->m_slots.count, 1u);
    EXPECT_EQ(viewer->m_slots.slots[0].texture, nullptr);
    engine.frames[0] = frameOf(pattern(8, 8, 0), 0);
    viewer->onFrames(engine, engine.report());
    // The frame is still taken and its size noted. Only the copy into a texture falls away, and
    // the null texture must not be touched.
    EXPECT_EQ(viewer->m_slots.slots[0].width, 8u);
}

} // namespace

namespace {

// The frame holders a texture makes for its producer: one of each, kept across calls; a capture
// preview's ARGB image a quarter of the source in a block that only grows.
TEST(TextureHolders, ATextureMakesEachHolderOnceAndItsPreviewImageKeepsItsBlock)
{
    auto t = makeRef<Texture>();
    TKE::UI::SharedImage& shared = t->createSharedImage();
    // Compared by address: a second object would leave a producer writing where the drawing side
    // no longer looks.
    EXPECT_EQ(&t->createSharedImage(), &shared);
    EXPECT_EQ(t->sharedImage.get(), &shared);
    TKE::UI::ARGBImage& image = t->createImage();
    EXPECT_EQ(&t->createImage(), &image);
    EXPECT_EQ(t->argbImage.get(), &image);

    struct Case {
        uint32_t w, h, stride;
        bool scaled;
        uint32_t outW, outH;
        size_t capacity;
    };
    // All cases run on one image, so their order matters. 16 by 8 becomes 4 by 2 at 4 bytes a
    // pixel, 32 bytes. 8 by 4 becomes 2 by 1 and needs only 8. The last two are refused (3 / 4 is
    // 0, and a stride of 60 is below 16 * 4 = 64) and must leave that 2 by 1 picture standing.
    const Case cases[] = {
        {16, 8, 64, true, 4, 2, 32},  // a quarter each way
        {8, 4, 40, true, 2, 1, 32},   // smaller: the block stays
        {3, 8, 12, false, 2, 1, 32},  // too narrow for one pixel: nothing changes
        {16, 8, 60, false, 2, 1, 32}, // rows shorter than the width
    };
    std::vector<uint8_t> source(16 * 64, 0x40);
    for (const Case& c : cases) {
        SCOPED_TRACE(Utils::format("%ux%u stride %u", c.w, c.h, c.stride));
        EXPECT_EQ(image.scaleFrom(source.data(), c.w, c.h, c.stride, true), c.scaled);
        // Guards the reads below. It ends with each pass, so it is not held while the next
        // scaleFrom runs.
        std::lock_guard<std::mutex> guard(image.mutex);
        EXPECT_EQ(image.width, c.outW);
        EXPECT_EQ(image.height, c.outH);
        EXPECT_EQ(image.stride, c.outW * 4);
        EXPECT_EQ(image.capacity(), c.capacity);
        ASSERT_NE(image.data, nullptr);
        // The source bytes are all 0x40, so an alpha of 0xFF can only have been set by the
        // scaling.
        EXPECT_EQ(image.data[3], 0xFF) << "opaque: alpha set";
    }
}

// The picture of a texture's RWI420Buffer: copied from a render frame, kept when a frame is
// refused, emptied with or without its block, and released.
TEST(TextureHolders, AnI420FrameTakesSoundFramesOnlyAndGivesItsBlockBackOnRelease)
{
    auto t = makeRef<Texture>();
    // The lock hands out the picture itself and is held until the end of the test, so the
    // reference may be used throughout.
    TKE::UI::I420Frame& picture = t->i420.lock();
    EXPECT_TRUE(picture.copyFrom(*frameOf(pattern(8, 6, 1), 0)));
    EXPECT_EQ(picture.width(), 8u);
    const size_t block = picture.capacity();
    EXPECT_GT(block, 0u);

    // A frame without a picture must be refused before anything is changed, or the texture would
    // lose what it shows.
    qv::ViE::Frame empty;
    EXPECT_FALSE(picture.copyFrom(empty)) << "nothing to copy";
    EXPECT_EQ(picture.width(), 8u) << "the picture stays";

    // The result tells whether there was a picture to empty. That lets a caller count a change
    // only once when it empties again and again.
    EXPECT_TRUE(picture.reset(false));
    EXPECT_EQ(picture.width(), 0u);
    EXPECT_EQ(picture.capacity(), block) << "emptied, the block kept";
    EXPECT_FALSE(picture.reset(false)) << "already empty";

    EXPECT_TRUE(picture.copyFrom(*frameOf(pattern(8, 6, 2), 0)));
    // Unlike reset(false), this gives the block back as well, and the plane pointers into it must
    // become null with it.
    picture.release();
    EXPECT_EQ(picture.width(), 0u);
    EXPECT_EQ(picture.capacity(), 0u);
    EXPECT_EQ(picture.u(), nullptr);
    EXPECT_EQ(picture.v(), nullptr);
    t->i420.unlock();
}

// The platform texture's packed copy: I420 converted, a preview's BGRA rows and a shared RGBA
// image with red and blue exchanged, all packed; the block only grows.
TEST(TextureHolders, APixelBufferPacksEachPictureKindIntoItsGrowingBlock)
{
    TKE::UI::PixelBuffer out;
    TKE::UI::I420Frame picture;
    // An empty picture is no error: it gives an empty result, with width and stride 0.
    out.convertI420(picture);
    EXPECT_EQ(out.width, 0u);
    EXPECT_EQ(out.stride, 0u);

    // For 4 by 2 pixels there are 8 luma samples and 2 by 1 = 2 samples in each chroma plane. Luma
    // 235 with neutral chroma 128 is white in video range, so each output byte must reach 255.
    auto white = Media::Video::I420Buffer::Create(4, 2);
    std::fill_n(white->mutableY(), 8, 235);
    std::fill_n(white->mutableU(), 2, 128);
    std::fill_n(white->mutableV(), 2, 128);
    ASSERT_TRUE(picture.copyFrom(*frameOf(white, 0)));
    out.convertI420(picture);
    ASSERT_EQ(out.width, 4u);
    EXPECT_EQ(out.stride, 16u);
    EXPECT_EQ(out.capacity, 32u);
    EXPECT_EQ(std::vector<uint8_t>(out.data(), out.data() + 4), (std::vector<uint8_t>{255, 255, 255, 255}));

    // Rows of 3 pixels in 16-byte strides: packed to 12 bytes a row.
    const std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 0,
                                       13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0, 0, 0, 0};
    TKE::UI::SharedImage shared;
    // The shared image only borrows these pixels, so the vector has to live until the conversion
    // is done.
    shared.data = rgba.data();
    shared.width = 3;
    shared.height = 1;
    shared.stride = 16;
    // Bytes 0 and 2 of each pixel change places and alpha stays: 1, 2, 3, 4 becomes 3, 2, 1, 4.
    // The fourth pixel of the row is padding and is left out.
    out.convertRGBA(shared);
    EXPECT_EQ(out.width, 3u);
    // 3 pixels need 12 bytes, yet the 32 from the white picture remain.
    EXPECT_EQ(out.capacity, 32u) << "a smaller picture keeps the block";
    EXPECT_EQ(std::vector<uint8_t>(out.data(), out.data() + 12),
              (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12}));

    TKE::UI::ARGBImage image;
    ASSERT_TRUE(image.scaleFrom(rgba.data(), 4, 4, 16));
    out.convertARGB(image);
    EXPECT_EQ(out.width, 1u);
    EXPECT_EQ(out.stride, 4u);
    // The preview's bytes come out in the order they went in, since red and blue are exchanged for
    // shared images only.
    EXPECT_EQ(std::vector<uint8_t>(out.data(), out.data() + 4), std::vector<uint8_t>(image.data, image.data + 4));
}

} // namespace
