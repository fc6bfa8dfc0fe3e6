// From render frame to texture through the exports: a stand-in engine lends known I420 frames for
// three slots, tkd_cvv_refresh registers the slot textures with a window's registrar, and the
// pictures the registrar's copy callback hands out are libyuv's BT.601 BGRA of those frames.
#include "Media/Video/I420Buffer.h"
#include "TKD/Handle.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/SessionViewers.h"
#include "TKD/UxVideoPreview.h"
#include "TextureRegistrar.h"
#include "UxTestSupport/UxTestApp.h"
#include "ViE/Frame.h"
#include "WinTexture.h"
#include "WinVideoViewer.h"

#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>

#include <deque>
#include <map>
#include <tuple>

namespace {

Media::Video::I420Buffer::Ptr pattern(int w, int h, uint8_t seed)
{
    auto p = Media::Video::I420Buffer::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->mutableY()[y * p->strideY() + x] = uint8_t(16 + (x * 3 + y * 5 + seed) % 220);
    for (int y = 0; y < p->chromaHeight(); ++y)
        for (int x = 0; x < p->chromaWidth(); ++x) {
            p->mutableU()[y * p->strideU() + x] = uint8_t(16 + (x * 7 + y + seed) % 224);
            p->mutableV()[y * p->strideV() + x] = uint8_t(16 + (x + y * 11 + seed * 3) % 224);
        }
    return p;
}

// The BGRA that libyuv makes of the picture (BT.601, limited range, bytes B G R A).
std::vector<uint8_t> bgraOf(const Media::Video::I420Buffer& p)
{
    std::vector<uint8_t> out(size_t(p.width()) * p.height() * 4);
    libyuv::I420ToARGB(p.dataY(), p.strideY(), p.dataU(), p.strideU(), p.dataV(), p.strideV(), out.data(),
                       p.width() * 4, p.width(), p.height());
    return out;
}

class Engine : public TKE::UI::FrameLender {
public:
    std::shared_ptr<qv::ViE::Frame> lockFrame(uint32_t source) override
    {
        auto it = frames.find(source);
        return it == frames.end() ? nullptr : it->second;
    }
    void releaseFrame(const std::shared_ptr<qv::ViE::Frame>&) override {}
    std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>> frames;
};

class TexturedWindow : public UxTest::TestWindow {
public:
    RefObj::Ptr<TKD::UxVideoViewer> createVideoViewer() override
    {
        return makeRef<WinVideoViewer>(TKD::UxWindow::Ptr(this));
    }
    RefObj::Ptr<TKD::UxTexture> createTexture() override { return makeRef<WinTexture>(nullptr, registrar); }

    std::vector<int64_t> announced;
    std::deque<std::function<void()>> later;
    std::shared_ptr<TextureRegistrar> registrar =
        std::make_shared<TextureRegistrar>([this](int64_t id) { announced.push_back(id); },
                                           [this](std::function<void()> f) { later.push_back(f); });
};

class VideoTextures : public ::testing::Test {
protected:
    void SetUp() override { TKE::Application::resetRunningForTests(); }
    void TearDown() override
    {
        if (view) tkd_cvv_destroy(view);
        app.runMain();
    }
    TKD::UxVideoViewer& viewer() { return TKD::objectOf<TKD::UxVideoViewer>(view, "viewer"); }

    UxTest::TestApp app;
    RefObj::Ptr<TexturedWindow> window = makeRef<TexturedWindow>();
    tkd_cvv* view = tkd_cvv_create(TKD::handleOf<tkd_window>(static_cast<TKD::UxWindow*>(window.get())));
    Engine engine;
};

TEST_F(VideoTextures, ThreeSlotsReachTheRegistrarAsBt601Rgba)
{
    ASSERT_NE(view, nullptr);
    const struct {
        int w, h;
        uint8_t seed;
        uint32_t callId;
    } slots[] = {{320, 180, 1, 41}, {321, 241, 2, 42}, {64, 36, 3, 43}};
    std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>> report;
    std::vector<Media::Video::I420Buffer::Ptr> pictures;
    for (uint32_t i = 0; i < 3; ++i) {
        pictures.push_back(pattern(slots[i].w, slots[i].h, slots[i].seed));
        auto f = std::make_shared<qv::ViE::Frame>();
        f->setBuffer(pictures.back(), qv::ViE::PF_I420);
        f->setSourceType(i);
        engine.frames[i] = f;
        auto marker = std::make_shared<qv::ViE::Frame>();
        marker->setSourceType(i);
        report[i] = marker;
    }
    viewer().setSlots({41, 42, 43}, 3);
    viewer().onFrames(engine, report);

    EXPECT_EQ(tkd_cvv_refresh(view), 1) << "three slots";
    EXPECT_EQ(tkd_cvv_slotsCount(view), 3);
    EXPECT_EQ(tkd_cvv_slotsInfo(view, 0).textureId, 0) << "registered on the main thread first";
    app.runMain();
    EXPECT_EQ(window->registrar->size(), 3u);
    EXPECT_EQ(tkd_cvv_refresh(view), 1) << "the ids are known now";
    EXPECT_EQ(tkd_cvv_refresh(view), 0);

    for (uint32_t i = 0; i < 3; ++i) {
        const tkd_cvv_SlotInfo info = tkd_cvv_slotsInfo(view, i);
        EXPECT_NE(info.textureId, 0) << i;
        EXPECT_EQ(info.callId, slots[i].callId);
        EXPECT_EQ(info.width, uint32_t(slots[i].w));
        EXPECT_EQ(info.height, uint32_t(slots[i].h));
        tkapp_Pixels pixels{};
        ASSERT_EQ(window->registrar->copy(info.textureId, &pixels), 1) << i;
        ASSERT_EQ(pixels.width, slots[i].w);
        ASSERT_EQ(pixels.height, slots[i].h);
        const std::vector<uint8_t> expected = bgraOf(*pictures[i]);
        const std::vector<uint8_t> got(pixels.data, pixels.data + expected.size());
        EXPECT_TRUE(got == expected) << "slot " << i;
        window->registrar->release(info.textureId);
    }
    EXPECT_EQ(tkd_cvv_slotsInfo(view, 25).textureId, 0);
}

TEST_F(VideoTextures, TheScreenShareSlotCarriesThePresenterAndAHiddenCursorReadsSigned)
{
    ASSERT_NE(view, nullptr);
    viewer().setPresenter(77);
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G'};
    viewer().setCursorShape(makeRef<TKE::UI::CursorShape>(png.data(), uint32_t(png.size()), -2, 5));
    EXPECT_EQ(tkd_cvv_ssSlotInfo(view).callId, 0u) << "snapshot values change only in refresh";
    EXPECT_EQ(tkd_cvv_cursorShapeInfo(view).data, nullptr);
    EXPECT_EQ(tkd_cvv_refresh(view), 1);
    EXPECT_EQ(tkd_cvv_ssSlotInfo(view).callId, 77u);
    const tkd_cvv_CursorShapeInfo shape = tkd_cvv_cursorShapeInfo(view);
    ASSERT_EQ(shape.size, 4u);
    EXPECT_EQ(shape.data[1], 'P');
    EXPECT_EQ(int32_t(shape.hotSpotX), -2);

    std::vector<std::pair<int32_t, int32_t>> positions{{-1000000, -1000000}};
    viewer().setCursorPositions(positions);
    const uint64_t p = tkd_cvv_nextCursorPos(view);
    EXPECT_EQ(int32_t(uint32_t(p)), -1000000);
    EXPECT_EQ(int32_t(uint32_t(p >> 32)), -1000000);
}

TEST_F(VideoTextures, APreviewRefreshReportsItsFirstRegistrationAndEachNewSize)
{
    window->init();
    tkd_vpc* p = tkd_vpc_create(window->id());
    ASSERT_NE(p, nullptr);
    auto& preview = TKD::objectOf<TKD::UxVideoPreview>(p, "preview");
    EXPECT_EQ(tkd_vpc_refresh(p), 0) << "no frame yet";
    for (const auto& [w, h, changed] : {std::tuple{320, 240, 1}, {320, 240, 0}, {640, 480, 1}}) {
        auto f = std::make_shared<qv::ViE::Frame>();
        f->setBuffer(pattern(w, h, 1), qv::ViE::PF_I420);
        f->setSourceType(0);
        engine.frames[0] = f;
        auto marker = std::make_shared<qv::ViE::Frame>();
        marker->setSourceType(0);
        preview.onFrame(marker, engine);
        const int32_t first = tkd_vpc_refresh(p); // posts the registration or the announcement
        app.runMain();
        const int32_t second = tkd_vpc_refresh(p);
        EXPECT_EQ(first || second, changed != 0) << w;
        EXPECT_EQ(tkd_vpc_refresh(p), 0) << w;
    }
    const tkd_cvv_SlotInfo info = tkd_vpc_info(p);
    EXPECT_NE(info.textureId, 0);
    EXPECT_EQ(info.callId, 0u);
    EXPECT_EQ(info.width, 640u);
    tkapp_Pixels pixels{};
    ASSERT_EQ(window->registrar->copy(info.textureId, &pixels), 1);
    EXPECT_EQ(pixels.width, 640);
    window->registrar->release(info.textureId);
    tkd_vpc_destroy(p);
    window->destroy();
}

// A call's window attaches its viewer to the session; a preview attached to that session then
// shows the camera frames (source 256) the call's viewer receives.
TEST_F(VideoTextures, APreviewAttachedToACallShowsTheCallsCameraFrames)
{
    struct Queue : TKE::UIQueue {
        void wakeUpInit() override {}
        void wakeUp() override {}
        void wakeUpSync() override {}
    };
    std::deque<TKE::Conf::CallEnv::Task> tasks;
    TKE::Conf::CallEnv::get().postToEngine = [&](TKE::Conf::CallEnv::Task t) { tasks.push_back(std::move(t)); };
    TKE::Conf::CallEnv::get().voipStarted = [] { return false; };
    auto queue = TKE::UIQueue::Ptr::adopt(new Queue());
    auto run = [&] {
        do {
            while (!tasks.empty()) {
                auto t = std::move(tasks.front());
                tasks.pop_front();
                t();
            }
            queue->runAll();
        } while (!tasks.empty());
    };
    tkd_csl* list = tkd_csl_create(reinterpret_cast<tkd_queue*>(queue.get()));
    tkd_cpi* from = tkd_cpi_create();
    tkd_cpi* to = tkd_cpi_create();
    tkd_csb* call = tkd_csl_start(list, from, to, 0, 1, 1, 0);
    tkd_cpi_destroy(from);
    tkd_cpi_destroy(to);
    run();
    ASSERT_NE(call, nullptr);
    const uint32_t number = tkd_csb_sessionId(call);
    ASSERT_NE(number, 0u);

    tkd_csb_setVideoView(call, view);
    run();
    EXPECT_EQ(TKE::Conf::SessionViewers::find(number).get(), &viewer());

    window->init();
    tkd_vpc* p = tkd_vpc_create(window->id());
    tkd_vpc_attachToCall(p, number);
    run();
    ASSERT_NE(viewer().preview(), nullptr);
    auto f = std::make_shared<qv::ViE::Frame>();
    f->setBuffer(pattern(160, 120, 4), qv::ViE::PF_I420);
    f->setSourceType(256);
    engine.frames[256] = f;
    viewer().onFrames(engine, {{256, f}});
    tkd_vpc_refresh(p);
    app.runMain();
    tkd_vpc_refresh(p);
    EXPECT_EQ(tkd_vpc_info(p).width, 160u);
    EXPECT_NE(tkd_vpc_info(p).textureId, 0);

    tkd_vpc_destroy(p);
    run();
    EXPECT_EQ(viewer().preview(), nullptr) << "a stopped preview leaves the call's viewer";
    tkd_csb_setVideoView(call, nullptr);
    run();
    EXPECT_EQ(TKE::Conf::SessionViewers::find(number), nullptr);
    tkd_csb_setVideoView(call, view);
    run();
    viewer().stop(); // what tkd_cvv_destroy does first
    EXPECT_EQ(TKE::Conf::SessionViewers::find(number), nullptr) << "a closed viewer is let go";
    tkd_csl_destroy(list);
    TKE::Conf::CSMap::clear();
    run();
    TKE::Conf::CallEnv::reset();
    window->destroy();
}

TEST_F(VideoTextures, NullHandlesAnswerZeroRecords)
{
    EXPECT_EQ(tkd_cvv_create(nullptr), nullptr);
    EXPECT_EQ(tkd_cvv_refresh(nullptr), 0);
    EXPECT_EQ(tkd_cvv_slotsInfo(nullptr, 0).callId, 0u);
    EXPECT_EQ(tkd_cvv_nextCursorPos(nullptr), 0u);
    tkd_cvv_destroy(nullptr);
}

} // namespace
