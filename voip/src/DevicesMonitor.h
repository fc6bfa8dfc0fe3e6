#pragma once
// qv::DevicesMonitor: relays the device-change listeners of the media settings to the voice
// engine's device monitor (audio list, volumes) and the video engine's (camera list). Each
// listener gets one relay object that the engines know; a removed listener's relay is detached
// (it calls nothing any more) and kept for a later registration of the same listener, so an
// engine that still holds it after a late removal never calls freed memory. An engine that is not
// running is skipped: the settings register only while the VoIP service runs.
#include <cstdint>

namespace qv {

class DevicesMonitor {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // The audio device list changed (the voice engine's device thread).
        virtual void onDevicesChanged() = 0;
        // The system volume of the recording side (record) or of the playout side.
        virtual void onVolumeChanged(int32_t volume, bool record) = 0;
        // The video capture device list changed (the video engine's worker).
        virtual void onVideoDevicesChanged() {}
    };

    // With the voice engine first, then the video engine; removal in the same order. The caller's
    // thread; registering a listener twice registers it once.
    static void addListener(Listener* listener);
    static void removeListener(Listener* listener);
};

} // namespace qv
