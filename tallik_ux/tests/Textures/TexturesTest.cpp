// Textures and the conference viewer over a stand-in producer: registration on the first refresh
// that sees a frame, announcements only when the counter moved, and the viewer's snapshot.
#include "UxTestSupport/UxTestApp.h"

#include <gtest/gtest.h>

using namespace UxTest;

namespace {

// Work that a texture posts to main waits in app's queue until runMain() executes it, so a test
// can check the state between the post and its effect. gtest builds app together with the fixture,
// before SetUp, so the log is cleared after the application exists and a test sees only the lines
// written from then on.
class Textures : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
    }
    TestApp app;
};

// The same refresh() call either registers or announces. With no id and a frame present it posts a
// registration, and with an id it posts an announcement if the frame counter is ahead of the last
// drawn one.
TEST_F(Textures, RegisteredOnTheFirstRefreshWithAFrameThenAnnouncedWhenTheCounterMoved)
{
    auto t = makeRef<TestTexture>();
    t->refresh();
    EXPECT_EQ(app.pendingMain(), 0u) << "no frame yet";

    t->frameArrived();
    t->refresh();
    t->refresh();
    EXPECT_EQ(app.pendingMain(), 1u) << "two refreshes of one frame post once";
    app.runMain();
    EXPECT_EQ(t->registers.load(), 1);
    EXPECT_EQ(t->announces.load(), 0);
    EXPECT_EQ(t->textureId(), 100);
    EXPECT_TRUE(LogCapture::get().has(Log::EVT, "registered as 100"));

    t->frameArrived();
    t->refresh();
    app.runMain();
    EXPECT_EQ(t->announces.load(), 1);

    t->frameArrived();
    // Setting the last drawn frame to the current counter makes the new frame count as taken, so
    // the refresh has nothing to tell and announces stays at the 1 from the step before.
    t->setLastDrawnFrame(t->frameCounter());
    t->refresh();
    app.runMain();
    EXPECT_EQ(t->announces.load(), 1) << "the UI engine already took the newest frame";
    EXPECT_FALSE(t->offMain.load());
}

TEST_F(Textures, RegisterAndUnregisterRequestsCheckTheId)
{
    auto t = makeRef<TestTexture>();
    t->requestUnregister();
    app.runMain();
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "not registered"));
    EXPECT_EQ(t->unregisters.load(), 0);

    // Both requests are queued before either runs, so the second can meet id 100 only when it
    // executes on main. That is why registers ends at 1 and the log names the id.
    t->requestRegister();
    t->requestRegister();
    app.runMain();
    EXPECT_EQ(t->registers.load(), 1);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "already registered with id 100"));

    t->requestUnregister();
    app.runMain();
    EXPECT_EQ(t->unregisters.load(), 1);
    EXPECT_EQ(t->textureId(), 0);

    // An id of 0 means "no texture", so a registration that yields 0 is a failure. The
    // unregistration above must come first: with id 100 still held, the request would end at the
    // "already registered" check instead.
    t->nextId = 0;
    t->requestRegister();
    app.runMain();
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "failed create texture!"));
}

TEST_F(Textures, AFrameAfterTheUnregistrationDoesNotRegisterTheTextureAgain)
{
    // The late frame's announcement is either posted before the unregistration ran or after it.
    for (bool refreshBeforeUnregisterRan : {true, false}) {
        SCOPED_TRACE(refreshBeforeUnregisterRan ? "announcement queued behind the unregistration"
                                                : "frame after the unregistration ran");
        // A new texture for each pass starts the counters at zero, so the totals below hold for
        // both orders.
        auto t = makeRef<TestTexture>();
        t->frameArrived();
        t->refresh();
        app.runMain();
        ASSERT_EQ(t->registers.load(), 1);

        t->frameArrived();
        t->requestUnregister();
        // In the first pass the unregistration is still queued and the refresh sees id 100; the
        // next runMain() then runs both in order. In the second pass the id is already 0 when the
        // refresh looks.
        if (!refreshBeforeUnregisterRan) app.runMain();
        t->refresh();
        app.runMain();
        // Id 0 with a fresh frame is the same picture as before the very first registration, so
        // the texture has to remember that it was unregistered on request.
        t->frameArrived();
        t->refresh();
        app.runMain();
        EXPECT_EQ(t->unregisters.load(), 1);
        EXPECT_EQ(t->registers.load(), 1) << "registered again by a late frame";
        EXPECT_EQ(t->textureId(), 0);

        // Only an explicit registration brings it back.
        t->requestRegister();
        app.runMain();
        EXPECT_EQ(t->registers.load(), 2);
        t->frameArrived();
        t->refresh();
        app.runMain();
        // The single announcement belongs to the frame after the explicit registration; the late
        // frames added none in either order.
        EXPECT_EQ(t->announces.load(), 1);
    }
}

TEST_F(Textures, ViewerSnapshotFollowsSlotsScreenShareAndCursor)
{
    auto window = makeRef<TestWindow>();
    auto viewer = window->createVideoViewer();
    EXPECT_NE(dynamic_cast<TestTexture*>(viewer->createTexture().get()), nullptr) << "textures of the owner";
    EXPECT_FALSE(viewer->refresh()) << "nothing yet";

    TKE::UI::VideoViewer::SlotList list;
    list.version = 1;
    list.count = 5;
    std::vector<TestTexture::Ptr> textures;
    for (uint32_t i = 0; i < 5; ++i) {
        auto t = makeRef<TestTexture>();
        textures.push_back(t);
        list.slots[i].texture = t;
        // Distinct multiples of the index make a swapped slot or field visible: slot 4 holds width
        // 4, height 40 and callId 400.
        list.slots[i].width = i;
        list.slots[i].height = i * 10;
        list.slots[i].callId = i * 100;
    }
    viewer->setSlots(list);
    EXPECT_TRUE(viewer->refresh()) << "version moved";
    EXPECT_EQ(viewer->slots().count, 5u);
    EXPECT_EQ(viewer->slots().slots[4].callId, 400u);
    EXPECT_FALSE(viewer->refresh()) << "same version, no frames";

    textures[1]->frameArrived();
    textures[4]->frameArrived();
    EXPECT_FALSE(viewer->refresh()) << "the texture registers on main; its id is not known yet";
    app.runMain();
    EXPECT_TRUE(viewer->refresh()) << "slot 1 got its texture id";
    // Both slots show 100 because each TestTexture numbers its own registrations.
    EXPECT_EQ(viewer->announcedSlotId(1), 100);
    EXPECT_EQ(viewer->announcedSlotId(4), 100);

    list.version = 2;
    list.count = 3;
    // Lowering count alone would leave the texture references in this local list, and the
    // reference count of 1 expected below could not be reached.
    list.slots[3] = {};
    list.slots[4] = {};
    viewer->setSlots(list);
    EXPECT_TRUE(viewer->refresh());
    EXPECT_EQ(viewer->slots().count, 3u);
    EXPECT_EQ(viewer->slots().slots[4].texture, nullptr);
    EXPECT_EQ(viewer->slots().slots[4].callId, 0u);
    EXPECT_EQ(viewer->announcedSlotId(4), 0) << "an emptied slot names no texture";
    EXPECT_EQ(textures[4]->refCount(), 1) << "only the test holds it: the viewer's references are gone";
    EXPECT_GT(textures[2]->refCount(), 1);

    TKE::UI::VideoViewer::ScreenShare share;
    const uint8_t one[] = {1};
    share.cursorShape = makeRef<TKE::UI::CursorShape>(one, 1u, 0, 0);
    viewer->setScreenShare(share);
    EXPECT_TRUE(viewer->refresh()) << "only the cursor shape changed";
    EXPECT_FALSE(viewer->refresh());
    share.visible = {1, 2, 3, 4};
    viewer->setScreenShare(share);
    EXPECT_TRUE(viewer->refresh());
    EXPECT_EQ(viewer->screenShare().visible[3], 4);
}

} // namespace
