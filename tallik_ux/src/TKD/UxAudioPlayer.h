#pragma once
// TKD::UxAudioPlayer: the interface-layer audio player of one file. Holds the state, position and
// duration the UI polls and turns the UI's play, pause, seek and destroy into main-thread tasks;
// the platform player derives from it and drives the media engine in the main_ operations.
// Thread: the post operations and the reads from any thread (the UI's); main_ on the main thread.
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace TKD {

class UxAudioPlayer : public RefObj {
public:
    using Ptr = RefObj::Ptr<UxAudioPlayer>;
    // States the platform player sets; the UI treats Ended and Failed as the end of playback.
    enum State : int32_t { Created = 0, Initialised = 1, CanPlay = 2, Playing = 3, Paused = 4, Ended = 5, Failed = 6 };

    explicit UxAudioPlayer(std::string path);
    ~UxAudioPlayer() override;

    // A player for path from the application's create-audio-player operation, or null.
    static Ptr create(const std::string& path);

    virtual void main_destroy() = 0;
    virtual void main_setCurrentTimeMs(uint32_t ms) = 0;
    virtual void main_play() = 0;
    virtual void main_pause() = 0;
    // Refreshes position and duration before a read; does nothing here.
    virtual void updateInfo() {}

    // Main-thread tasks, each holding a reference until it has run. Play, pause and seek do
    // nothing once the application stops; destroy always ends the platform player, then drops
    // the caller's reference (adopted from the caller).
    void postPlay();
    void postPause();
    void postSetTime(uint32_t ms);
    static void postDestroy(Ptr player);

    // Stores the state (the platform player calls it on every change).
    void setState(int32_t s);

    int32_t state() const noexcept { return m_state.load(std::memory_order_acquire); }
    uint32_t position() const noexcept { return m_position.load(std::memory_order_acquire); }
    uint32_t duration() const noexcept { return m_duration.load(std::memory_order_acquire); }
    const std::string& path() const noexcept { return m_path; }

protected:
    void setPosition(uint32_t ms) noexcept { m_position.store(ms, std::memory_order_release); }
    void setDuration(uint32_t ms) noexcept { m_duration.store(ms, std::memory_order_release); }

private:
    std::atomic<int32_t> m_state{Created};
    std::atomic<uint32_t> m_position{0};
    std::atomic<uint32_t> m_duration{0};
    std::string m_path;
};

} // namespace TKD
