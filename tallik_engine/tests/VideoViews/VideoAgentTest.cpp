// The conference video agent: a streams notice becomes the viewer's slots (owners by tile) and a
// frame pass that copies each tile's lent picture into its texture; nothing without a viewer.
#include "FakeFrames.h"
#include "TKE/Conf/VideoAgent.h"
#include "TKE/UI/VideoViewer.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

using TKE::Conf::VideoAgent;
using TKE::UI::Texture;
using TKE::UI::VideoViewer;
using namespace VideoTest;

namespace {

// Supplies plain textures so that a slot's picture can be read back from memory, and opens the
// viewer's slot list, which the tests compare directly.
struct TestViewer : VideoViewer {
    Texture::Ptr createTexture() override
    {
        auto t = makeRef<Texture>();
        made.push_back(t);
        return t;
    }
    using VideoViewer::m_slots;
    std::vector<Texture::Ptr> made;
};

// Lends the test's fake engine to the agent, which owns its lender.
struct Lender : TKE::UI::FrameLender {
    // Holds the engine by reference only, so the engine has to outlive the agent that owns this
    // lender. The fixture declares the engine before the agent, and members are destroyed in
    // reverse order.
    explicit Lender(FakeFrames& e) : engine(e) {}
    // Both calls are passed straight on, so the engine's lock and release counts show exactly what
    // the agent asked for.
    std::shared_ptr<qv::ViE::Frame> lockFrame(uint32_t s) override { return engine.lockFrame(s); }
    void releaseFrame(const std::shared_ptr<qv::ViE::Frame>& f) override { engine.releaseFrame(f); }
    FakeFrames& engine;
};

class Agent : public ::testing::Test {
protected:
    void SetUp() override { agent.setFrames(std::make_unique<Lender>(engine)); }
    TestSupport::LogCapture log;
    FakeFrames engine;
    VideoAgent agent;
    // The fixture's own reference. With no slots or agent holding the viewer its count is 1, which
    // is how a test sees that the agent let go.
    RefObj::Ptr<TestViewer> viewer = makeRef<TestViewer>();
};

TEST_F(Agent, StreamsNoticeFillsTheTilesOfTheirOwners)
{
    agent.setViewer(viewer);
    engine.frames[0] = frameOf(pattern(64, 48, 1), 0);
    engine.frames[2] = frameOf(pattern(32, 24, 2), 2);
    // The mask 0x5 is binary 101, tiles 0 and 2. The slot list runs up to the highest tile, so it
    // has 2 + 1 = 3 entries, and tile 1 sits between them without an owner.
    agent.onVideoStreamsChanged({{0, 0x1101}, {2, 0x3303}}, 0x5);

    EXPECT_EQ(viewer->m_slots.count, 3u) << "the highest tile + 1";
    EXPECT_EQ(viewer->m_slots.slots[0].callId, 0x1101u);
    EXPECT_EQ(viewer->m_slots.slots[1].callId, 0u) << "a tile without a picture";
    EXPECT_EQ(viewer->m_slots.slots[2].callId, 0x3303u);
    EXPECT_EQ(viewer->m_slots.slots[0].width, 64u);
    EXPECT_EQ(viewer->m_slots.slots[2].height, 24u);
    // One lock for each tile in the mask. Tile 1 is never asked for, and the notice alone starts
    // the frame pass.
    EXPECT_EQ(engine.locks, 2);
    EXPECT_EQ(engine.releases, 2) << "every lent picture goes back";

    Texture& t = *viewer->m_slots.slots[2].texture;
    EXPECT_EQ(t.frameCounter(), 1u);
    // The picture is read between lock and unlock, because a producer may replace it at other
    // times.
    t.i420.lock();
    auto picture = engine.frames[2]->picture();
    // 32 bytes are one luma row of tile 2's 32 by 24 picture. Tile 0 was given another pattern, so
    // a mix-up of the two tiles would show here.
    EXPECT_EQ(std::memcmp(t.i420.frame().y(), picture->dataY(), 32), 0);
    t.i420.unlock();
}

TEST_F(Agent, NoticesWithoutAViewerOrAboveTheSlotsAreDropped)
{
    engine.frames[0] = frameOf(pattern(16, 16, 0), 0);
    // The engine has a picture ready for tile 0, so a lock count of 0 means the notice was dropped
    // before the frame pass.
    agent.onVideoStreamsChanged({{0, 7}}, 1);
    EXPECT_EQ(engine.locks, 0);

    agent.setViewer(viewer);
    // Tile 0 is still served: the notice is not refused as a whole because one of its entries lies
    // above the slots.
    agent.onVideoStreamsChanged({{0, 7}, {30, 9}}, 1);
    EXPECT_EQ(viewer->m_slots.count, 1u);
    EXPECT_EQ(log.count("TKE::VideoAgent:: streams notice names tile 30"), 1u);
    EXPECT_EQ(engine.locks, 1) << "tile 30 is not asked for";

    agent.setViewer(nullptr);
    agent.onVideoStreamsChanged({{0, 7}}, 1);
    // The count stays at 1 from the notice before, so a detached viewer stops the frame pass as
    // well.
    EXPECT_EQ(engine.locks, 1);
    EXPECT_EQ(viewer->refCount(), 1) << "the agent let go of the viewer";
}

TEST_F(Agent, SlotsKeepTheirOwnersBetweenNoticesUntilTheyLeaveTheMask)
{
    agent.setViewer(viewer);
    agent.onVideoStreamsChanged({{0, 0x11}, {1, 0x22}}, 0x3);
    // The mask 0x7 covers tiles 0 to 2 but the notice names only tile 2. The mask decides which
    // slots stay, and the list only brings new owners.
    agent.onVideoStreamsChanged({{2, 0x33}}, 0x7);
    EXPECT_EQ(viewer->m_slots.count, 3u);
    EXPECT_EQ(viewer->m_slots.slots[0].callId, 0x11u) << "not named again, still shown";
    EXPECT_EQ(viewer->m_slots.slots[2].callId, 0x33u);

    agent.onVideoStreamsChanged({{0, 0x11}}, 0x1);
    EXPECT_EQ(viewer->m_slots.count, 1u) << "slots 1 and 2 left the mask";
    // Tile 1 comes back with a new owner. Tile 0 is in the mask 0x3 but unnamed, so it keeps 0x11
    // until the next notice.
    agent.onVideoStreamsChanged({{1, 0x44}}, 0x3);
    EXPECT_EQ(viewer->m_slots.slots[1].callId, 0x44u);

    // 0x44 moves to tile 0 while tile 1 stays in the mask unnamed: it shows 0x44 once.
    agent.onVideoStreamsChanged({{0, 0x44}}, 0x3);
    EXPECT_EQ(viewer->m_slots.slots[0].callId, 0x44u);
    EXPECT_EQ(viewer->m_slots.slots[1].callId, 0u) << "not a second tile of 0x44";
}

// A tile marked black (its presenter stopped sending, or sends none) keeps its owner and loses
// its picture: its texture is emptied and its size is 0, so the view shows the owner's card.
TEST_F(Agent, ABlackTileKeepsItsOwnerAndLosesItsPicture)
{
    agent.setViewer(viewer);
    engine.frames[0] = frameOf(pattern(64, 48, 1), 0);
    agent.onVideoStreamsChanged({{0, 0x1101}}, 0x1);
    ASSERT_EQ(viewer->m_slots.slots[0].width, 64u);
    // The first notice has already locked once, so the later check compares against this count and
    // not against 0.
    const int locks = engine.locks;
    // The black mark travels as a bit inside the owner value. The agent takes it off again, so the
    // slot shows plain 0x1101. The engine still has a picture for tile 0, so the emptied texture
    // comes from the mark and not from a failed lock.
    agent.onVideoStreamsChanged({{0, 0x1101 | qv::VideoEngine::Agent::kBlackOwner}}, 0x1);
    EXPECT_EQ(viewer->m_slots.slots[0].callId, 0x1101u);
    EXPECT_EQ(viewer->m_slots.slots[0].width, 0u);
    EXPECT_EQ(viewer->m_slots.slots[0].height, 0u);
    EXPECT_EQ(engine.locks, locks) << "a black tile lends no picture";
    Texture& t = *viewer->m_slots.slots[0].texture;
    t.i420.lock();
    EXPECT_EQ(t.i420.frame().width(), 0u) << "the last picture is gone";
    t.i420.unlock();
}

// Keeps the frames it is handed and never uses the lender, so the tests see what was delivered and
// how often.
struct Preview : VideoViewer::PreviewSink {
    void onFrame(const std::shared_ptr<qv::ViE::Frame>& f, TKE::UI::FrameLender&) override { seen.push_back(f); }
    std::vector<std::shared_ptr<qv::ViE::Frame>> seen;
};

TEST_F(Agent, TheOwnCameraGoesToTheViewersPreviewAndTakesNoSlot)
{
    agent.setViewer(viewer);
    auto preview = makeRef<Preview>();
    viewer->setPreview(preview);
    // The mask is 0 because the own camera is no tile: the source number alone sends the frame to
    // the preview.
    agent.onVideoStreamsChanged({{VideoViewer::kPreviewSource, 0}}, 0);
    EXPECT_EQ(viewer->m_slots.count, 0u);
    // An assertion that ends the test, since the next line reads the first element.
    ASSERT_EQ(preview->seen.size(), 1u);
    EXPECT_EQ(preview->seen[0]->sourceType(), VideoViewer::kPreviewSource);
    // The camera's source must not be taken for a tile above the slots, which would log the line
    // that tile 30 gets.
    EXPECT_EQ(log.countContaining("streams notice names tile"), 0u);
}

TEST_F(Agent, ACaptureFailureIsLoggedAndToldToTheLeg)
{
    int told = 0;
    // The callback must run before onStartCaptureDeviceFailure returns, because the count is read
    // right after it.
    agent.onCaptureFailure = [&] { ++told; };
    agent.onStartCaptureDeviceFailure({}, {}, false);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.count("TKE::VideoAgent::onStartCaptureDeviceFailure - handle this error !!"), 1u);
}

} // namespace
