#pragma once
// TKE::Conf::VideoAgent: the agent through which a media leg's video engine reports to the call:
// each streams notice (tile -> owner of the tiles with a new picture, and the rendered slots' mask)
// becomes the viewer's slots (owners by tile as last named, count = the highest slot in use + 1)
// and a frame pass in which the viewer borrows each tile's picture from the engine and copies it
// into the tile's texture; the own camera (source 256) goes to the viewer's preview. The other
// reports are logged. Engine thread (the reports arrive on the VoIP service's loop); the viewer guards its
// own state against the UI thread.
#include "TKE/UI/FrameLender.h"
#include "TKE/UI/VideoViewer.h"
#include "ViE/VideoEngine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace TKE::Conf {

class VideoAgent : public qv::VideoEngine::Agent {
public:
    VideoAgent();
    ~VideoAgent() override;

    // Where the tiles' pictures are borrowed from (the leg's video engine); none: no frames.
    void setFrames(std::unique_ptr<TKE::UI::FrameLender> frames);
    bool hasFrames() const noexcept { return m_frames != nullptr; }
    // A different viewer replaces the held one.
    void setViewer(TKE::UI::VideoViewer::Ptr viewer);
    TKE::UI::VideoViewer* viewer() const noexcept { return m_viewer.get(); }
    // The leg receives no video any more: no notice follows, so the viewer's slots go now.
    void clearSlots();
    // Told once per failure to start the camera (the leg turns its camera off).
    std::function<void()> onCaptureFailure;

    void onVideoStreamsChanged(const std::map<uint32_t, uint32_t>& streams, uint32_t mask) override;
    void onVideoStreamingStatusChanged(bool on) override;
    void onPresentersChainChanged(int32_t kind, const std::vector<uint32_t>& sessions, uint32_t value) override;
    void onVideoPresentersStackUpdated(uint32_t first, uint32_t second) override;
    void onVideoRewindingEnded() override;
    void onVideoOveruseDetected(uint32_t sources) override;
    void onStartCaptureDeviceFailure(const qv::ViE::Device& device, const qv::ViE::DevCapability& capability,
                                     bool flag) override;

private:
    TKE::UI::VideoViewer::Ptr m_viewer;
    std::unique_ptr<TKE::UI::FrameLender> m_frames;
    std::map<uint32_t, uint32_t> m_owners; // slot -> owner, as the notices named them
    uint32_t m_slotCount = 0;
};

} // namespace TKE::Conf
