// The call leg's video over the product's leg port in a call through devservice's session border
// controller, with the synthetic camera: the leg lists the video engine's cameras, opens the
// chosen one with its capability, offers video, attaches its video agent to the session's
// qv::VideoEngine, and the camera's picture, rendered by the session's video channel, reaches the
// preview attached to the viewer; stopping detaches the agent.
#include "../../../devservice/testsupport/TestSupport/DevWebApi.h"
#include "../../../voip/tests/Common/ServiceFixture.h"
#include "../../../voip/tests/MediaTestSupport/FakeEngines.h"
#include "../../../voip/tests/MediaTestSupport/ScopedMediaHalf.h"
#include "../VideoViews/SyntheticCamera.h"
#include "Conf/QuietLegOwner.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "TKE/Conf/ParticipantsList.h"
#include "TKE/Conf/SessionFlags.h"
#include "TKE/Conf/VoIPLegPort.h"
#include "TKE/Conf/VoipCall.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/TempDir.h"
#include "ViE/Engine.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace TKE::Conf;
using voiptest::pumpUntil;

// The session as the leg sees it: camera on, a viewer attached.
struct Owner final : ConfTest::QuietLegOwner {
    Owner() : QuietLegOwner(SessionFlags::cameraOn | SessionFlags::hasViewer | SessionFlags::audioOn, false) {}
};

struct Camera final : TKE::UI::VideoViewer::PreviewSink {
    void onFrame(const std::shared_ptr<qv::ViE::Frame>& frame, TKE::UI::FrameLender& engine) override
    {
        std::shared_ptr<qv::ViE::Frame> picture = engine.lockFrame(frame->sourceType());
        if (picture && picture->picture()) ++pictures;
        if (picture) engine.releaseFrame(picture);
    }
    std::atomic<int> pictures{0};
};

// The product's port, but the line signs in as the web API's demo subscription does.
struct DemoPort final : VoIPLegPort {
    explicit DemoPort(std::string number) : number(std::move(number)) {}
    int32_t startCall(const LegLine& line) override
    {
        qv::VoIPClient::LineInfo info;
        info.sbcUrl = line.sbcUrl;
        info.toNumber = line.toNumber;
        info.userName = line.userName;
        info.userNumber = number;
        info.userToken = line.userToken;
        return qv::VoIPClient::startCall(info, std::string());
    }
    std::string number;
};

struct Viewer final : TKE::UI::VideoViewer {
    TKE::UI::Texture::Ptr createTexture() override { return makeRef<TKE::UI::Texture>(); }
};

TEST(LegVideo, TheChosenCamerasPictureReachesTheViewerThroughTheSessionsVideoChannel)
{
    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    TestSupport::LogCapture log;
    TestSupport::TempDir dir("tk-leg-video");
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    DevService::Media::ConferenceBridge bridge;
    DevService::Sbc::Settings settings;
    settings.bridge = &bridge;
    DevService::Sbc::Server sbc(*server, settings);
    auto& loop = voiptest::serviceLoop();
    ASSERT_NE(qv::ViE::Engine::instance(), nullptr);
    ASSERT_TRUE(VideoTest::listSyntheticCamera());
    MediaTest::ScopedFakeEngines engines;
    MediaTest::ScopedMediaHalf media(loop);
    const auto tokens = webApi->issueTokens(webApi->demoSubscriptionId(), "Ann");

    Owner owner;
    auto port = std::make_unique<DemoPort>(std::to_string(tokens.subscriptionId));
    VoIPLegPort& p = *port;
    ASSERT_NE(p.videoEngine(), nullptr) << "the video engine's facade";
    MediaChoice choice;
    choice.cameraId = "test-pattern-camera";
    auto call = std::make_unique<VoipCall>(&owner, std::move(port), choice);
    auto viewer = makeRef<Viewer>();
    auto preview = makeRef<Camera>();
    viewer->setPreview(preview);
    call->setViewer(viewer);
    call->syncVideo();
    call->applySlotsConfig({true, false, 25, 360, 720}, false);
    call->applyRenderSettings();
    call->attachAgents(nullptr);
    EXPECT_EQ(owner.noCamera, 0);
    EXPECT_TRUE(call->flags() & VoipCall::CameraSent);
    EXPECT_EQ(p.videoEngine()->agent(), &call->videoAgent());
    EXPECT_EQ(p.videoEngine()->pendingSettings().captureDevice.uniqueId(), "test-pattern-camera");

    LegLine line;
    line.sbcUrl = sbc.url();
    line.toNumber = "900";
    line.userName = "Ann";
    line.userToken = tokens.wsToken;
    call->start(line);
    ASSERT_TRUE(pumpUntil([&] {
        return log.countContaining(" - capture device: [NONE] => [Test Pattern Camera]") > 0;
    }));
    EXPECT_TRUE(pumpUntil([&] { return preview->pictures.load() >= 3; })) << "the own camera in the viewer's preview";

    call->stop();
    EXPECT_EQ(p.videoEngine()->agent(), nullptr);
    call.reset();
    TestSupport::drain(loop.ioContext());
}

} // namespace
