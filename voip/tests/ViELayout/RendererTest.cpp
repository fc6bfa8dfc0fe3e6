/*
 * Tests how the renderer paces updates, lends out pictures and names tiles. Fake streams are
 * registered under their type, which is a slot number or 256 for the self stream, and routeStreams
 * ties the sessions of a chain to slots. Pictures leave in two ways: lockFrame and releaseFrame
 * lend the picture of a tile, while updateSlots collects the tiles that changed. Most tests fire a
 * manual timer or need none; the last runs the real timer on an io_context.
 */
#include "ViE/Renderer.h"

#include "ViE/StreamsRouter.h"

#include "TestSupport/LogCapture.h"

#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

using namespace qv::ViE;

namespace {

// A stream whose two outputs are set separately: setPicture supplies what lockFrame lends, and
// setPeek stages a single new frame for updateSlots. A test can thus offer a new frame without a
// lendable picture, or the reverse.
class FakeStream : public RenderSource {
public:
    explicit FakeStream(uint32_t type, uint32_t owner = 0, int32_t rate = 0) : m_rate(rate)
    {
        m_source.type = type;
        m_source.owner = owner;
    }
    void setPicture(int w = 8, int h = 8) { m_picture = Media::Video::I420Buffer::Create(w, h); }
    void setPeek(uint32_t owner)
    {
        m_peek = std::make_shared<Frame>();
        m_peek->setOwner(owner);
        m_peek->setSourceType(m_source.type);
    }

    StreamSource source() const override { return m_source; }
    int32_t receivedFrameRate() const override { return m_rate; }
    void setSelfMirroring(bool on) override { mirroring = on; }
    void showBlack() override { ++blacks; }
    bool isLocked() const override { return m_locked; }
    std::shared_ptr<Frame> currentFrame() const override { return m_current; }
    std::shared_ptr<Frame> lockFrame() override
    {
        // No picture means nothing to lend, and the stream stays unlocked.
        if (!m_picture) return nullptr;
        if (!m_current) m_current = std::make_shared<Frame>();
        m_current->setOwner(m_source.owner);
        m_current->setBuffer(m_picture, PF_I420);
        m_locked = true;
        return m_current;
    }
    bool unlockFrame(const std::shared_ptr<Frame>& frame) override
    {
        // Compares the picture buffer rather than the frame object, so another frame wrapping the
        // same buffer can unlock the stream. A second unlock fails and is not counted.
        if (!m_locked || frame->picture().get() != m_picture.get()) return false;
        m_locked = false;
        ++unlocks;
        return true;
    }
    // Hands the staged frame out once; later calls give null, which stands for no new picture.
    std::shared_ptr<Frame> peekFrame() override { return std::exchange(m_peek, nullptr); }

    const Media::Video::I420Buffer* picture() const { return m_picture.get(); }
    int unlocks = 0;
    int blacks = 0;
    // Starts as true so that a call with false can be seen.
    bool mirroring = true;

private:
    StreamSource m_source;
    int32_t m_rate;
    bool m_locked = false;
    Media::Video::I420Buffer::Ptr m_picture;
    std::shared_ptr<Frame> m_current;
    std::shared_ptr<Frame> m_peek;
};

// A manual timer: the test fires the pending wait.
class ManualTimer : public Renderer::Timer {
public:
    void arm(std::chrono::milliseconds after, std::function<void(bool)> handler) override
    {
        intervals.push_back(after.count());
        m_handler = std::move(handler);
    }
    // Counts the call but keeps the handler, so a test can still fire a wait after stop, like a
    // handler that was already on its way.
    void cancel() override { ++cancels; }
    bool fire(bool ok = true)
    {
        // The handler is taken out before it runs because it may arm the timer again; clearing it
        // afterwards would lose the new wait.
        auto h = std::exchange(m_handler, nullptr);
        if (!h) return false;
        h(ok);
        return true;
    }
    std::vector<int64_t> intervals;
    int cancels = 0;

private:
    std::function<void(bool)> m_handler;
};

struct Owner : Renderer::Owner {
    int notices = 0;
    void notifyStreamsChanged() override { ++notices; }
    // 77 is the owner expected on frames shown in the self slot, whatever owner the stream itself
    // gives.
    uint32_t ownPeerId() const override { return 77; }
};

struct RendererTest : ::testing::Test {
    TestSupport::LogCapture log;
    Owner owner;
    // Ownership passes to the renderer two lines below; this raw pointer is kept to fire the timer
    // and is valid only as long as the renderer keeps it. It must be declared before the renderer,
    // since members are initialized in declaration order.
    ManualTimer* timer = new ManualTimer;
    std::shared_ptr<FakeStream> self = std::make_shared<FakeStream>(256);
    std::shared_ptr<Renderer> renderer = Renderer::create(owner, std::unique_ptr<Renderer::Timer>(timer), self);
    RouterState state;

    // Routes on top of the existing state, so a second call shows which slots the sessions keep
    // from the first.
    void route(std::vector<uint32_t> items)
    {
        PresentersChain c;
        for (uint32_t id : items) c.append(id);
        routeStreams(state, c);
    }
};

} // namespace

TEST_F(RendererTest, ThePacingTimerFollowsTheFastestStream)
{
    FakeStream a(1, 11, 30), b(2, 12, 15);
    renderer->registerStream(&a);
    renderer->registerStream(&b);
    renderer->start();
    // The wait is 25 ms although the fastest stream runs at 30, where 1000 / 30 would give 33. The
    // stream of 50 added below shortens it to 1000 / 50 = 20.
    EXPECT_EQ(timer->intervals.back(), 25);
    ASSERT_TRUE(timer->fire());
    EXPECT_EQ(owner.notices, 0); // no frame since the last tick
    EXPECT_FALSE(timer->fire()); // and the timer rests until the next frame
    renderer->setFrameReady();
    renderer->setFrameReady(); // a pending wait is not armed again
    EXPECT_EQ(timer->intervals.size(), 2u);
    // Registered while a wait is pending: the new rate shows up only when that wait has fired and
    // the timer is armed again.
    FakeStream c(3, 13, 50);
    renderer->registerStream(&c);
    ASSERT_TRUE(timer->fire());
    EXPECT_EQ(owner.notices, 1);
    EXPECT_EQ(timer->intervals.back(), 20); // ticking on while frames come
    ASSERT_TRUE(timer->fire());
    EXPECT_EQ(owner.notices, 1); // the flag was taken
    EXPECT_FALSE(timer->fire());
    renderer->setFrameReady();
    ASSERT_TRUE(timer->fire(false)); // a cancelled wait does nothing and does not re-arm
    EXPECT_EQ(owner.notices, 1);
    EXPECT_FALSE(timer->fire());
    renderer->setFrameReady(); // the cancelled wait left the timer free to be armed
    ASSERT_TRUE(timer->fire());
    EXPECT_EQ(owner.notices, 2);
    ASSERT_TRUE(timer->fire());
    renderer->start();
    // The manual timer still holds the wait that start armed, so the next fire plays a handler
    // arriving after stop.
    renderer->stop();
    const size_t armed = timer->intervals.size();
    ASSERT_TRUE(timer->fire()); // the wait ran after stop
    EXPECT_EQ(owner.notices, 2);
    EXPECT_EQ(timer->intervals.size(), armed);
    renderer->setFrameReady(); // stopped: no frame arms it
    EXPECT_EQ(timer->intervals.size(), armed);
    // The renderer holds plain pointers to these local streams and outlives them, so they are
    // taken out before the test body ends.
    renderer->unregisterStream(&a);
    renderer->unregisterStream(&b);
    renderer->unregisterStream(&c);
}

TEST_F(RendererTest, RegistrationReplacesAndTheSelfStreamComesBack)
{
    FakeStream first(5), second(5), camera(256);
    renderer->registerStream(&first);
    // Both streams have type 5, so the second takes the place and the first is logged as
    // unregistered.
    renderer->registerStream(&second);
    EXPECT_EQ(renderer->streamAt(5), &second);
    EXPECT_EQ(log.countContaining("Unregistered render stream(5,"), 1u);
    renderer->registerStream(&camera);
    EXPECT_EQ(renderer->streamAt(256), &camera);
    renderer->checkSelfStream();
    // While the camera holds 256, the built-in self stream is not in use and is not asked to show
    // black; once it is back, the same check does ask it.
    EXPECT_EQ(self->blacks, 0);
    renderer->unregisterStream(&camera);
    EXPECT_EQ(renderer->streamAt(256), self.get());
    EXPECT_EQ(log.countContaining("Registered self render stream(256,"), 1u);
    renderer->checkSelfStream();
    EXPECT_EQ(self->blacks, 1);
    renderer->setSelfMirroring(false);
    EXPECT_FALSE(self->mirroring);
    // Mirroring reaches the self stream and leaves the others alone.
    EXPECT_FALSE(second.mirroring);
    renderer->unregisterStream(&second);
}

TEST_F(RendererTest, ATileIsLentOnceAndUnlockedAfterTheLastRelease)
{
    // Item positions are tile numbers: tile 0 is session 1, tile 1 is session 11 and tile 2 is
    // session 12.
    route({1, 11, 12});
    FakeStream s1(1, 11), s2(2, 12);
    s1.setPicture();
    s2.setPicture();
    renderer->registerStream(&s1);
    renderer->registerStream(&s2);
    auto a = renderer->lockFrame(state, 2);
    // A second lock of the same tile shares the picture and adds a holder; the stream is unlocked
    // when both are released, not at the first release.
    auto b = renderer->lockFrame(state, 2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->picture().get(), s2.picture());
    EXPECT_EQ(b->picture().get(), a->picture().get());
    EXPECT_EQ(a->sourceType(), 2u);
    renderer->releaseFrame(a);
    EXPECT_EQ(s2.unlocks, 0);
    renderer->releaseFrame(b);
    EXPECT_EQ(s2.unlocks, 1);
    EXPECT_EQ(renderer->lockedCount(), 0u);
    // A release without a matching lock is logged and does not unlock the stream again.
    renderer->releaseFrame(b); // once too often
    EXPECT_EQ(log.countContaining(") without owner"), 1u);
    EXPECT_EQ(renderer->lockFrame(state, 9), nullptr);
    renderer->unregisterStream(&s1);
    renderer->unregisterStream(&s2);
}

TEST_F(RendererTest, ATileMapsToTheSlotOfItsSession)
{
    route({1, 11, 12});
    route({1, 12, 11}); // 12 keeps slot 2 at tile 1
    FakeStream s1(1, 11), s2(2, 12);
    s1.setPicture();
    s2.setPicture();
    renderer->registerStream(&s1);
    renderer->registerStream(&s2);
    auto f = renderer->lockFrame(state, 1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->picture().get(), s2.picture());
    // The picture comes from slot 2, but the frame carries the tile it was asked for, so the
    // caller sees 1.
    EXPECT_EQ(f->sourceType(), 1u);
    renderer->releaseFrame(f);
    renderer->unregisterStream(&s1);
    renderer->unregisterStream(&s2);
}

TEST_F(RendererTest, TheSelfSlotShowsTheOwnPicture)
{
    FakeStream camera(256);
    camera.setPicture();
    renderer->registerStream(&camera);
    renderer->setSelfSlot(3);
    EXPECT_TRUE(log.has("Self PeerID is set to 3"));
    auto f = renderer->lockFrame(state, 3);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->picture().get(), camera.picture());
    EXPECT_EQ(f->sourceType(), 3u);
    // The camera was made with owner 0; in the self slot the frame carries the owner's peer id
    // instead.
    EXPECT_EQ(f->owner(), 77u);
    renderer->releaseFrame(f);
    EXPECT_EQ(camera.unlocks, 1);

    camera.setPeek(0);
    PresentersChain chain;
    Renderer::Frames frames;
    uint32_t mask = 0;
    renderer->updateSlots(chain, state, 0, 0, frames, mask);
    // The self slot is drawn although the slot mask passed in is 0, and its bit is reported back.
    EXPECT_EQ(mask, 1u << 3);
    // One new camera picture yields two frames: the preview under 256 with the stream's own owner
    // 0, and the tile in slot 3 with owner 77.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames.at(256)->owner(), 0u);
    EXPECT_EQ(frames.at(3)->owner(), 77u);
    renderer->setSelfSlot(-1);
    EXPECT_TRUE(log.has("Self PeerID is disabled"));
    renderer->unregisterStream(&camera);
}

// The own tile that moves to another slot is named there on the next update, new picture or
// not (a camera that is off sends none), and once only; a self slot given up and taken again is
// named again.
TEST_F(RendererTest, AMovedSelfSlotIsNamedWithoutANewPicture)
{
    const auto run = [&] {
        // A fresh map for each update, so what is found in it comes from that update alone.
        Renderer::Frames frames;
        uint32_t mask = 0;
        renderer->updateSlots(state.chain, state, 0, 0, frames, mask);
        return frames;
    };
    renderer->setSelfSlot(1);
    // The one new picture of this test is used up by the first run; the steps below work without
    // one.
    self->setPeek(0);
    Renderer::Frames frames = run();
    ASSERT_TRUE(frames.count(1));
    EXPECT_EQ(frames.at(1)->owner(), 77u);

    const struct {
        int32_t slot;
        bool named;
    } steps[] = {{1, false}, {0, true}, {0, false}, {2, true}, {-1, false}, {2, true}};
    // The slot starts as 1 and is already named, so repeating 1 gives nothing and moving to 0
    // names it. At the end slot 2 is named a second time because the -1 between gave it up.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.slot);
        renderer->setSelfSlot(step.slot);
        frames = run();
        EXPECT_FALSE(frames.count(256)) << "no new picture for the preview";
        if (step.slot < 0) continue;
        ASSERT_EQ(frames.count(step.slot), step.named ? 1u : 0u);
        if (!step.named) continue;
        EXPECT_EQ(frames.at(step.slot)->owner(), 77u);
        EXPECT_TRUE(frames.at(step.slot)->bss()) << "the placeholder's tile shows the card";
    }
}

// A member's tile that the chain moves is named at its new tile on the next update with no new
// picture too, black when its stream never had one, and once only.
TEST_F(RendererTest, AMovedMemberTileIsNamedWithoutANewPicture)
{
    route({1, 11, 12});
    FakeStream s1(1, 11), s2(2, 12);
    renderer->registerStream(&s1);
    renderer->registerStream(&s2);
    const auto run = [&] {
        Renderer::Frames frames;
        uint32_t mask = 0;
        // Bits 1 and 2 select the two side tiles; the main tile is left out, so it adds no frame.
        renderer->updateSlots(state.chain, state, 0, 0b110, frames, mask);
        return frames;
    };
    s1.setPeek(11);
    s2.setPeek(12);
    Renderer::Frames frames = run();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(run().empty()) << "nothing moved, nothing new";

    // Sessions 11 and 12 trade tiles but keep their slots and streams. Nothing new is staged, so
    // both frames below come from the move alone.
    route({1, 12, 11});
    frames = run();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames.at(1)->owner(), 12u);
    EXPECT_EQ(frames.at(2)->owner(), 11u);
    EXPECT_TRUE(frames.at(1)->bss()) << "a stream with no picture shows the card";
    EXPECT_TRUE(run().empty()) << "named once";
    for (FakeStream* s : {&s1, &s2}) renderer->unregisterStream(s);
}

TEST_F(RendererTest, UpdateSlotsNamesTheTilesWithNewPictures)
{
    route({1, 11, 12});
    route({1, 12, 11});
    FakeStream main(0, 1), s1(1, 11), s2(2, 12);
    renderer->registerStream(&main);
    renderer->registerStream(&s1);
    renderer->registerStream(&s2);
    const auto run = [&](const PresentersChain& chain, uint32_t slotMask) {
        Renderer::Frames frames;
        uint32_t mask = 0;
        // 0x100 is a bit outside the slots under test; finding it in the result shows that bits
        // passed in are carried through.
        renderer->updateSlots(chain, state, 0x100, slotMask, frames, mask);
        return std::make_pair(frames, mask);
    };
    main.setPeek(1);
    s1.setPeek(11);
    s2.setPeek(12);
    auto [frames, mask] = run(state.chain, 0b111);
    // With the three tiles delivered, no slot bit is added, so 0x100 comes back unchanged.
    EXPECT_EQ(mask, 0x100u);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames.at(1)->owner(), 12u); // slot 2's session stands at tile 1
    EXPECT_EQ(frames.at(2)->owner(), 11u);

    // A masked slot is skipped; the main stream shows the stand-in.
    PresentersChain sub = state.chain;
    sub.substituteId = 5;
    main.setPeek(1);
    s1.setPeek(11);
    std::tie(frames, mask) = run(sub, 0b001);
    ASSERT_EQ(frames.size(), 1u);
    // The main stream's new picture belongs to session 1, but the chain names 5 as the substitute,
    // so the tile shows 5's card in black.
    EXPECT_EQ(frames.at(0)->owner(), 5u);
    EXPECT_TRUE(frames.at(0)->bss());

    // Nothing new, nothing shown: the main tile counts as rendered.
    std::tie(frames, mask) = run(state.chain, 0);
    EXPECT_TRUE(frames.empty());
    // 0x101 is the 0x100 passed in plus bit 0 for the main tile.
    EXPECT_EQ(mask, 0x101u);

    // While rewinding, a slot whose stream carries another session shows a placeholder.
    PresentersChain rewinding = state.chain;
    rewinding.rewinding = true;
    // Takes over slot 2 from s2 but carries session 99, while the chain expects 12 there. No frame
    // is staged, so the result below is made by the renderer itself.
    FakeStream stale(2, 99);
    renderer->registerStream(&stale);
    std::tie(frames, mask) = run(rewinding, 0b100);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.begin()->second->owner(), 12u);
    EXPECT_TRUE(frames.begin()->second->bss());
    // s2 is not in the list because stale already replaced it.
    for (FakeStream* s : {&main, &s1, &stale}) renderer->unregisterStream(s);
}

// A shown tile that no stream fills (its presenter sends no video, or stopped) is black with the
// session the chain puts there, so the view draws that session's card; the own placeholder's
// picture (no camera) is black on the own tile and the preview, a camera's picture is not.
TEST_F(RendererTest, AShownTileWithoutAStreamAndTheOwnPlaceholderAreBlackWithTheirSessions)
{
    route({1, 11, 12});
    FakeStream s1(1, 11);
    renderer->registerStream(&s1);
    renderer->setSelfSlot(3);
    s1.setPeek(11);
    self->setPeek(0);
    Renderer::Frames frames;
    uint32_t mask = 0;
    // The mask covers tiles 0 to 3. With the preview under 256 that makes five frames, though just
    // one remote stream is registered.
    renderer->updateSlots(state.chain, state, 0, 0b1111, frames, mask);
    ASSERT_EQ(frames.size(), 5u);
    const struct {
        int32_t tile;
        uint32_t owner;
        bool black;
    } expected[] = {{0, 1, true}, {1, 11, false}, {2, 12, true}, {3, 77, true}, {256, 0, true}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.tile);
        ASSERT_TRUE(frames.count(e.tile));
        EXPECT_EQ(frames.at(e.tile)->owner(), e.owner);
        EXPECT_EQ(frames.at(e.tile)->bss(), e.black);
    }

    FakeStream camera(256);
    renderer->registerStream(&camera);
    camera.setPeek(0);
    // The map is used again, so frames of the first update would otherwise be mistaken for new
    // ones.
    frames.clear();
    renderer->updateSlots(state.chain, state, 0, 0, frames, mask);
    ASSERT_TRUE(frames.count(256));
    EXPECT_FALSE(frames.at(256)->bss());
    EXPECT_FALSE(frames.at(3)->bss());
    renderer->unregisterStream(&camera);
    renderer->unregisterStream(&s1);
}

TEST(RendererLoopTimer, TicksOnTheLoopWhileFramesComeAndRestsBetween)
{
    TestSupport::LogCapture log;
    boost::asio::io_context loop;
    Owner owner;
    auto renderer = Renderer::create(owner, Renderer::loopTimer(loop), std::make_shared<FakeStream>(256));
    std::weak_ptr<Renderer> weak = renderer;
    // The frame is flagged before start, so the first tick already finds one and notifies.
    renderer->setFrameReady();
    renderer->start();
    // A handler that runs need not bring a notice, so the loop is turned until one arrives; the
    // count of 100 and the timeout keep a failure from hanging the test.
    for (int i = 0; i < 100 && owner.notices == 0; ++i) loop.run_one_for(std::chrono::seconds(2));
    EXPECT_EQ(owner.notices, 1);
    loop.run_for(std::chrono::seconds(5)); // one more tick finds no frame and arms nothing
    // An io_context stops when it runs out of work, so this shows that no wait is pending, not
    // merely that no notice came.
    EXPECT_TRUE(loop.stopped());
    EXPECT_EQ(owner.notices, 1);
    // A stopped io_context runs no handlers until it is restarted.
    loop.restart();
    renderer->setFrameReady();
    for (int i = 0; i < 100 && owner.notices == 1; ++i) loop.run_one_for(std::chrono::seconds(2));
    EXPECT_EQ(owner.notices, 2);
    // The notice just seen armed the next wait, so stop has a pending one to cancel. Its handler
    // still has to run on the loop, and until then it keeps the renderer alive after reset().
    renderer->stop();
    renderer.reset();
    EXPECT_FALSE(weak.expired()); // the pending wait holds the renderer
    loop.run_for(std::chrono::seconds(5)); // the cancelled wait runs and re-arms nothing
    EXPECT_TRUE(loop.stopped());
    EXPECT_TRUE(weak.expired());
}
