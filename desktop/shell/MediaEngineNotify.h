#pragma once
// MediaEngineNotify: the media player's event sink. Each event is handled by the attached player on
// the main thread (at once there, else as a posted task holding a reference to the player); once
// detached, events reach nothing. The attachment
// holds no reference (a dropped player detaches itself), so a player that is never destroyed
// still ends. Reference counted from 1; the last release deletes it.
// Thread: events from any thread; attach and detach on the main thread.
#include "RefObj.h"
#include "TKE/UI/VideoViewer.h"

#include <cstdint>

class WinAudioPlayer;

class MediaEngineNotify : public RefObj {
public:
    using Ptr = RefObj::Ptr<MediaEngineNotify>;

    // Event codes of the media engine.
    enum Event : uint32_t {
        Error = 5,
        Play = 8,
        Pause = 9,
        Playing = 13,
        CanPlay = 14,
        TimeUpdate = 18,
        Ended = 19,
        DurationChange = 21,
    };

    MediaEngineNotify();
    ~MediaEngineNotify() override;

    void attach(WinAudioPlayer* player);
    void detach();
    // The two parameters are not used. Returns 0 (success).
    int32_t EventNotify(uint32_t event, uintptr_t param1 = 0, uint32_t param2 = 0);

private:
    TKE::UI::SpinLock m_lock;
    WinAudioPlayer* m_player = nullptr; // not owned
};
