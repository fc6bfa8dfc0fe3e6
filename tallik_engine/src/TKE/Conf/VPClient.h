#pragma once
// TKE::Conf::VPClient: the product's camera of a standalone video preview: a camera of the running
// video engine (qv::ViE::Engine) opened without a call. openDevice picks the camera and its
// capability as a call does (the chosen id, else the first camera; 30 fps near 1280 x 720) and
// starts its capture module on the video engine's loop; each captured frame passes the capture
// callback (a virtual background may keep it back) and goes to the preview as the newest frame,
// which lockFrame lends. With no video engine or no camera nothing opens, nor when the loop runs
// the opening only after openDevice stopped waiting (CameraOpening). install() makes it the
// factory's camera. Engine thread, but the frames (the capture module's thread).
#include "Media/Video/VideoSinkInterface.h"
#include "TKE/Conf/PreviewCamera.h"

#include <memory>
#include <mutex>
#include <string>

namespace Media::Video::Capture {
class VideoCaptureModule;
}

namespace TKE::Conf {

class VPClient final : public PreviewCamera, private Media::Video::VideoSinkInterface {
public:
    explicit VPClient(Sink sink);
    ~VPClient() override;

    void openDevice(const std::string& cameraId) override;
    void closeDevice() override;
    void setCaptureCallback(qv::ViE::CaptureCallback::Ptr callback) override;
    std::shared_ptr<qv::ViE::Frame> lockFrame(uint32_t sourceType) override;
    void releaseFrame(const std::shared_ptr<qv::ViE::Frame>&) override {}

    bool isOpen() const noexcept { return m_module != nullptr; }
    static void install();

private:
    void OnFrame(const Media::Video::VideoFrame& frame) override;
    void OnDiscardedFrame() override {}

    Sink m_sink;
    RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> m_module;
    std::mutex m_lock; // the callback and the newest frame
    qv::ViE::CaptureCallback::Ptr m_callback;
    std::shared_ptr<qv::ViE::Frame> m_last;
};

} // namespace TKE::Conf
