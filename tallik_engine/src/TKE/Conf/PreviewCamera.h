#pragma once
// TKE::Conf::PreviewCamera: the camera of a standalone video preview (a VoIP client without a
// call, reached only for its video engine): it opens and closes a camera, runs the capture
// callback (a virtual background) on each captured frame as a call's send path does, and reports
// the rendered frames to its preview together with their lender. Made by the factory, which the
// product sets to VPClient once the VoIP service started and tests set to their own; without one,
// a preview has no camera. Engine thread, but the frames.
#include "TKE/UI/FrameLender.h"
#include "ViE/CaptureCallback.h"

#include <functional>
#include <memory>
#include <string>

namespace TKE::Conf {

class PreviewCamera : public TKE::UI::FrameLender {
public:
    // Where the rendered frames go (any thread).
    using Sink = std::function<void(const std::shared_ptr<qv::ViE::Frame>& frame, TKE::UI::FrameLender& engine)>;
    using Factory = std::function<std::unique_ptr<PreviewCamera>(Sink sink)>;

    ~PreviewCamera() override = default;
    // An empty id: the system's default camera.
    virtual void openDevice(const std::string& cameraId) = 0;
    virtual void closeDevice() = 0;
    // Null: frames pass unchanged.
    virtual void setCaptureCallback(qv::ViE::CaptureCallback::Ptr callback) = 0;

    static Factory& factory();
};

} // namespace TKE::Conf
