#pragma once
// TKE::Conf::VPClient: the camera of a standalone video preview: a VoIP client that never starts a
// call, kept for its session's video engine (qv::VideoEngine), which it switches to capture only.
// openDevice attaches the agent and picks the camera and its capability as a call does (the
// chosen id, else the first camera; 30 fps near 1280 x 720), then applies them: the video engine
// runs the camera without a call, each frame passes the capture callback, and the agent hands the
// frames to the preview together with the engine, which lends the newest picture. start attaches
// the agent and opens the media settings' selected camera. closeDevice
// (stop) takes the agent off and sets no camera (the default capability). With no video engine or
// no camera nothing opens. install() makes it the factory's camera. Engine thread, but the frames
// (the capture module's thread).
#include "TKE/Conf/PreviewCamera.h"
#include "TKE/UI/FrameLender.h"
#include "ViE/VideoEngine.h"
#include "VoIPClient.h"

#include <map>
#include <memory>
#include <string>

namespace TKE::Conf {

class VPClient final : public qv::VoIPClient, public PreviewCamera {
public:
    // Passes the video engine's frames on to the preview; every other report is ignored.
    class Agent final : public qv::VideoEngine::Agent {
    public:
        Agent(Sink sink, qv::VideoEngine& engine) : m_sink(std::move(sink)), m_frames(engine) {}
        // The first entry's frame, with the engine as its lender.
        void onFramesReady(const std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>>& frames) override;
        void onVideoStreamsChanged(const std::map<uint32_t, uint32_t>&, uint32_t) override {}
        void onVideoStreamingStatusChanged(bool) override {}
        void onPresentersChainChanged(int32_t, const std::vector<uint32_t>&, uint32_t) override {}
        void onVideoPresentersStackUpdated(uint32_t, uint32_t) override {}
        void onVideoRewindingEnded() override {}
        void onVideoOveruseDetected(uint32_t) override {}
        void onStartCaptureDeviceFailure(const qv::ViE::Device&, const qv::ViE::DevCapability&, bool) override {}

    private:
        Sink m_sink;
        TKE::UI::VideoEngineFrames m_frames;
    };

    explicit VPClient(Sink sink);
    ~VPClient() override;

    // PreviewCamera.
    void openDevice(const std::string& cameraId) override;
    void closeDevice() override { stop(); }
    void setCaptureCallback(qv::ViE::CaptureCallback::Ptr callback) override;
    std::shared_ptr<qv::ViE::Frame> lockFrame(uint32_t sourceType) override;
    void releaseFrame(const std::shared_ptr<qv::ViE::Frame>& frame) override;

    // The agent on the video engine, then openDevice with the media settings' selected camera.
    void start();
    // The agent off the video engine, no camera.
    void stop();
    // The camera of the last openDevice runs.
    bool isOpen() const;
    // The client's video engine, or null (no video engine runs).
    qv::VideoEngine* videoEngine() const noexcept { return m_engine; }
    static void install();

    // No call: no event arrives.
    void onStartCallResult(int32_t) override {}
    void onTerminateResult(int32_t) override {}
    void onCallStateChanged(int32_t) override {}
    void onMediaStateChanged(int32_t, int32_t) override {}

private:
    qv::VideoEngine* m_engine;
    std::unique_ptr<Agent> m_agent;
};

} // namespace TKE::Conf
