#pragma once
// qv::ViE::Renderer: between a channel's render streams and the UI's textures. Streams register
// under their source type (0–24 receive slots, 256 the own camera); a pacing timer fires at the
// fastest stream's frame interval (at most 25 ms) and tells the channel when some stream had a new
// frame. A tick that finds no new frame leaves the timer idle until the next one (no ticks in a
// call without video). The UI locks frames by tile index, mapped through the router state to the stream of that
// tile's session, and releases them; pictures are shared, never copied. Always held by a
// shared_ptr (create). Lock order: channel lock, renderer lock, a stream's lock; the channel and
// the timer are called without the renderer lock.

#include "ViE/Frame.h"
#include "ViE/PresentersChain.h"
#include "ViE/RenderSource.h"
#include "ViE/RouterState.h"
#include "Utils/Mutex.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace boost::asio {
class io_context;
}

namespace qv::ViE {

class Renderer : public std::enable_shared_from_this<Renderer> {
public:
    static constexpr int32_t kSelfType = 256;
    static constexpr int64_t kMaxIntervalMs = 25;

    // What the renderer needs of its channel.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void notifyStreamsChanged() = 0;
        virtual uint32_t ownPeerId() const = 0; // lock-free: called under the renderer lock
    };
    // A one-shot timer; arming cancels a pending wait. The handler gets false when the wait was
    // cancelled or failed.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual void arm(std::chrono::milliseconds after, std::function<void(bool)> handler) = 0;
        virtual void cancel() = 0;
    };
    // A timer on an event loop (the video engine's worker).
    static std::unique_ptr<Timer> loopTimer(boost::asio::io_context& loop);

    using Frames = std::map<int32_t, std::shared_ptr<Frame>>;

    // selfStream: the channel's placeholder for the own picture (source type 256, owner 0), shown
    // while no camera stream is registered.
    static std::shared_ptr<Renderer> create(Owner& owner, std::unique_ptr<Timer> timer,
                                            std::shared_ptr<RenderSource> selfStream);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void registerStream(RenderSource* stream);
    void unregisterStream(RenderSource* stream);
    void setFrameReady(); // any thread
    void start();
    void stop();
    void setSelfSlot(int32_t index);
    void setSelfViewStream(bool on);
    void setSelfMirroring(bool on);
    void checkSelfStream();
    std::shared_ptr<Frame> lockFrame(const RouterState& state, int32_t tileIndex);
    void releaseFrame(const std::shared_ptr<Frame>& frame);
    // Which tiles have new pictures: records without pictures by tile index, and the rendered mask.
    void updateSlots(const PresentersChain& chain, RouterState& state, uint32_t initialMask, uint32_t slotMask,
                     Frames& frames, uint32_t& renderedMask);

    int32_t selfSlot() const;
    RenderSource* streamAt(int32_t type) const;
    size_t lockedCount() const;

private:
    Renderer(Owner& owner, std::unique_ptr<Timer> timer, std::shared_ptr<RenderSource> selfStream);
    void registerLocked(RenderSource* stream) TK_REQUIRES(m_lock);
    void unregisterLocked(RenderSource* stream) TK_REQUIRES(m_lock);
    void scheduleTimer() TK_EXCLUDES(m_lock);
    void onTimer(uint64_t generation, bool ok) TK_EXCLUDES(m_lock);
    // Records that an update named owner at tile (and no other owner there).
    void nameTile(uint32_t owner, uint32_t tile) TK_REQUIRES(m_lock);

    struct Locked {
        RenderSource* stream = nullptr;
        int32_t count = 0;
    };

    Owner& m_owner;
    std::unique_ptr<Timer> m_timer;
    mutable Utils::Mutex m_lock;
    std::map<int32_t, RenderSource*> m_streams TK_GUARDED_BY(m_lock);
    std::map<const void*, Locked> m_lockedFrames TK_GUARDED_BY(m_lock);
    std::shared_ptr<RenderSource> m_selfStream;
    int32_t m_selfSlot = -1;
    int32_t m_namedSelfSlot TK_GUARDED_BY(m_lock) = -1; // the self slot an update last named
    std::map<uint32_t, int32_t> m_namedTiles TK_GUARDED_BY(m_lock); // owner -> the tile an update last named it at
    bool m_selfViewStream = true;
    bool m_selfMirroring = true;
    bool m_frameReady TK_GUARDED_BY(m_lock) = false;
    // A wait is pending; only the latest arming's handler counts (an arming cancels the wait before).
    bool m_armed TK_GUARDED_BY(m_lock) = false;
    uint64_t m_armGeneration TK_GUARDED_BY(m_lock) = 0;
    Utils::Mutex m_armLock; // keeps the generations in the order the timer is armed
    std::atomic<bool> m_running{false};
};

} // namespace qv::ViE
