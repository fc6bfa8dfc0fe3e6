#pragma once
// TKE::Conf::VideoPreview: the local camera in a texture: standalone (the video settings page,
// the lobby) through its own camera client with the chosen virtual background, or attached to a
// call, where the call's viewer hands it the camera frames (source 256). With an effect chosen
// the camera opens only once the virtual background runs; when the effect cannot start the camera
// stays off and effectFailed says so, so no picture without the effect is ever shown or sent.
// Counted: the creator, the process-wide set of started previews and every posted task hold a
// reference. Threads: create, destroy and postAttachToCall on the UI thread; start, stop,
// updateDevice, attachToCall and refreshAll on the engine thread; onFrame where frames arrive.
#include "TKE/Conf/PreviewCamera.h"
#include "TKE/Conf/VirtualBackground.h"
#include "TKE/UI/Texture.h"
#include "TKE/UI/VideoViewer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace TKE::Conf {

class VideoPreview : public TKE::UI::VideoViewer::PreviewSink {
public:
    using Ptr = RefObj::Ptr<VideoPreview>;

    explicit VideoPreview(TKE::UI::Texture::Ptr texture);
    ~VideoPreview() override;

    // UI thread.
    void create();
    void destroy();
    void postAttachToCall(uint32_t sessionNumber);

    // Engine thread.
    virtual void start();
    virtual void stop();
    virtual void updateDevice();
    virtual void attachToCall(uint32_t sessionNumber);
    // Every started preview follows the media settings' camera and effect.
    static void refreshAll();

    void onFrame(const std::shared_ptr<qv::ViE::Frame>& frame, TKE::UI::FrameLender& engine) override;

    std::pair<uint32_t, uint32_t> size();
    bool effectFailed() const noexcept { return m_effectFailed.load(std::memory_order_acquire); }
    const TKE::UI::Texture::Ptr& texture() const noexcept { return m_texture; }
    // Engine thread (tests).
    VirtualBackground* virtualBackground() const noexcept { return m_vb.get(); }
    bool hasCamera() const noexcept { return m_camera != nullptr; }
    uint32_t sessionNumber() const noexcept { return m_sessionNumber; }

private:
    void updateVirtualBackground();
    void openCamera();
    void dropVirtualBackground();

    TKE::UI::Texture::Ptr m_texture;
    TKE::UI::SpinLock m_sizeLock;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    // Engine thread.
    VirtualBackground::Ptr m_vb;
    std::string m_cameraId;
    bool m_cameraOpen = false;
    std::unique_ptr<PreviewCamera> m_camera;
    uint32_t m_sessionNumber = 0;
    std::atomic<bool> m_active{true};
    std::atomic<bool> m_effectFailed{false};
};

} // namespace TKE::Conf
