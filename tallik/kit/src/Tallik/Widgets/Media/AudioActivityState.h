#pragma once
// Tallik::Widgets::AudioActivityState: what the level meters read of a call session's audio
// activity: the speaking level of each call id and the microphone level, refreshed every 40 ms
// while at least one listener is registered. The call models implement it.
#include <cstdint>
#include <functional>

namespace Tallik::Widgets {

class AudioActivityState {
public:
    using ListenerId = uint64_t;
    static constexpr int kLevelMax = 15;

    virtual ~AudioActivityState() = default;
    // Registers onChanged (called after each refresh); the first listener starts the refresh.
    virtual ListenerId createListener(std::function<void()> onChanged) = 0;
    // The last listener gone stops the refresh.
    virtual void removeListener(ListenerId id) = 0;
    // The level 0..15 of the last sample, 0 when the id is absent.
    virtual int levelForCall(int64_t callId) const = 0;
    // The microphone level 0..1 (0 without a native session).
    virtual double micLevel() const = 0;
};

} // namespace Tallik::Widgets
