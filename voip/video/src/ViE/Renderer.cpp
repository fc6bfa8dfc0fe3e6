#include "ViE/Renderer.h"

#include "Log/Log.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <set>

namespace qv::ViE {

namespace {

// The identity of a lent picture: the same for every frame object that shares it.
const void* bufferOf(const Frame& frame)
{
    if (frame.picture()) return frame.picture().get();
    if (frame.data()) return frame.data();
    return &frame;
}

class LoopTimer final : public Renderer::Timer {
public:
    explicit LoopTimer(boost::asio::io_context& loop) : m_timer(loop) {}
    void arm(std::chrono::milliseconds after, std::function<void(bool)> handler) override
    {
        Utils::MutexLock lock(m_lock);
        m_timer.expires_after(after);
        m_timer.async_wait([h = std::move(handler)](const boost::system::error_code& ec) { h(!ec); });
    }
    void cancel() override
    {
        Utils::MutexLock lock(m_lock);
        m_timer.cancel();
    }

private:
    Utils::Mutex m_lock; // the timer object is not safe across threads
    boost::asio::steady_timer m_timer;
};

} // namespace

std::unique_ptr<Renderer::Timer> Renderer::loopTimer(boost::asio::io_context& loop)
{
    return std::make_unique<LoopTimer>(loop);
}

std::shared_ptr<Renderer> Renderer::create(Owner& owner, std::unique_ptr<Timer> timer,
                                           std::shared_ptr<RenderSource> selfStream)
{
    std::shared_ptr<Renderer> r(new Renderer(owner, std::move(timer), std::move(selfStream)));
    r->registerStream(r->m_selfStream.get());
    return r;
}

Renderer::Renderer(Owner& owner, std::unique_ptr<Timer> timer, std::shared_ptr<RenderSource> selfStream)
    : m_owner(owner), m_timer(std::move(timer)), m_selfStream(std::move(selfStream))
{}

Renderer::~Renderer()
{
    if (m_timer) m_timer->cancel();
}

void Renderer::registerLocked(RenderSource* stream)
{
    const int32_t type = int32_t(stream->source().type);
    auto it = m_streams.find(type);
    if (it != m_streams.end()) unregisterLocked(it->second);
    m_streams[type] = stream;
    LOG_EVT("Registered render stream(%d,%p)", type, static_cast<void*>(stream));
}

void Renderer::registerStream(RenderSource* stream)
{
    if (!stream) return;
    Utils::MutexLock lock(m_lock);
    registerLocked(stream);
}

void Renderer::unregisterLocked(RenderSource* stream)
{
    const int32_t type = int32_t(stream->source().type);
    auto it = m_streams.find(type);
    if (it != m_streams.end() && it->second == stream) {
        for (auto f = m_lockedFrames.begin(); f != m_lockedFrames.end();)
            f = f->second.stream == stream ? m_lockedFrames.erase(f) : std::next(f);
        m_streams.erase(it);
        LOG_EVT("Unregistered render stream(%d,%p)", type, static_cast<void*>(stream));
    }
    if (type == kSelfType && stream != m_selfStream.get() && m_selfStream && !m_streams.count(kSelfType)) {
        m_streams[kSelfType] = m_selfStream.get();
        LOG_EVT("Registered self render stream(%d,%p)", type, static_cast<void*>(m_selfStream.get()));
    }
}

void Renderer::unregisterStream(RenderSource* stream)
{
    if (!stream) return;
    Utils::MutexLock lock(m_lock);
    unregisterLocked(stream);
}

void Renderer::setFrameReady()
{
    {
        Utils::MutexLock lock(m_lock);
        m_frameReady = true;
        if (!m_running || m_armed) return;
        m_armed = true;
    }
    scheduleTimer();
}

void Renderer::start()
{
    m_running = true;
    scheduleTimer();
}

void Renderer::stop()
{
    m_running = false;
    if (m_timer) m_timer->cancel();
}

void Renderer::scheduleTimer()
{
    std::shared_ptr<Renderer> self = shared_from_this(); // throws std::bad_weak_ptr when not shared
    Utils::MutexLock armLock(m_armLock);
    int64_t interval = kMaxIntervalMs;
    uint64_t generation = 0;
    {
        Utils::MutexLock lock(m_lock);
        for (const auto& [type, stream] : m_streams) {
            const int32_t rate = stream->receivedFrameRate();
            if (rate > 0) interval = std::min<int64_t>(interval, 1000 / rate);
        }
        m_armed = true;
        generation = ++m_armGeneration;
    }
    m_timer->arm(std::chrono::milliseconds(interval),
                 [self, generation](bool ok) { self->onTimer(generation, ok); });
}

void Renderer::onTimer(uint64_t generation, bool ok)
{
    bool ready = false;
    {
        Utils::MutexLock lock(m_lock);
        if (generation != m_armGeneration) return; // a later arming replaced this wait
        m_armed = false;
        if (!ok || !m_running) return;
        std::swap(ready, m_frameReady);
    }
    if (!ready) return; // idle until setFrameReady()
    m_owner.notifyStreamsChanged();
    scheduleTimer();
}

void Renderer::setSelfSlot(int32_t index)
{
    {
        Utils::MutexLock lock(m_lock);
        if (index == m_selfSlot) return;
        m_selfSlot = index;
        if (index < 0) m_namedSelfSlot = -1;
    }
    if (index < 0)
        LOG_EVT("Self PeerID is disabled");
    else
        LOG_EVT("Self PeerID is set to %d", index);
}

void Renderer::setSelfViewStream(bool on)
{
    Utils::MutexLock lock(m_lock);
    m_selfViewStream = on;
}

void Renderer::setSelfMirroring(bool on)
{
    Utils::MutexLock lock(m_lock);
    m_selfMirroring = on;
    for (const auto& [type, stream] : m_streams) stream->setSelfMirroring(on);
}

void Renderer::checkSelfStream()
{
    RenderSource* black = nullptr;
    {
        Utils::MutexLock lock(m_lock);
        auto it = m_streams.find(kSelfType);
        if (it != m_streams.end() && it->second == m_selfStream.get()) black = it->second;
    }
    if (black) black->showBlack();
}

std::shared_ptr<Frame> Renderer::lockFrame(const RouterState& state, int32_t tileIndex)
{
    Utils::MutexLock lock(m_lock);
    const int32_t key = tileIndex == m_selfSlot ? kSelfType : tileIndex;
    RenderSource* stream = nullptr;
    if (key != 0 && key != kSelfType) {
        const int32_t slot = state.slotAt(uint32_t(key));
        if (slot != key) {
            auto it = m_streams.find(slot);
            if (it != m_streams.end()) stream = it->second;
        }
    }
    if (!stream) {
        auto it = m_streams.find(key);
        if (it == m_streams.end()) return nullptr;
        stream = it->second;
    }
    std::shared_ptr<Frame> frame;
    if (stream->isLocked()) {
        frame = stream->currentFrame();
        if (frame) {
            auto it = m_lockedFrames.find(bufferOf(*frame));
            if (it != m_lockedFrames.end()) ++it->second.count;
        }
    } else {
        frame = stream->lockFrame();
        if (frame) {
            frame->setSourceType(uint32_t(tileIndex));
            m_lockedFrames.emplace(bufferOf(*frame), Locked{stream, 1});
        }
    }
    if (frame && tileIndex == m_selfSlot) {
        auto own = std::make_shared<Frame>(*frame);
        own->setOwner(m_owner.ownPeerId());
        own->setSourceType(uint32_t(m_selfSlot));
        return own;
    }
    return frame;
}

void Renderer::releaseFrame(const std::shared_ptr<Frame>& frame)
{
    if (!frame) return;
    const void* buffer = bufferOf(*frame);
    bool handled = false;
    {
        Utils::MutexLock lock(m_lock);
        auto it = m_lockedFrames.find(buffer);
        const bool registered =
            it != m_lockedFrames.end() && std::any_of(m_streams.begin(), m_streams.end(),
                                                      [&](const auto& s) { return s.second == it->second.stream; });
        if (registered) {
            handled = true;
            if (--it->second.count <= 0) {
                RenderSource* stream = it->second.stream;
                m_lockedFrames.erase(it);
                handled = stream->unlockFrame(frame);
            }
        }
    }
    // NOTE: the picture is counted: dropping the last reference gives it back.
    if (!handled) LOG_EVT("Releasing render frame(%p) without owner", buffer);
}

void Renderer::updateSlots(const PresentersChain& chain, RouterState& state, uint32_t initialMask, uint32_t slotMask,
                           Frames& frames, uint32_t& renderedMask)
{
    Utils::MutexLock lock(m_lock);
    renderedMask = initialMask;
    const uint32_t ownId = m_owner.ownPeerId();
    for (const auto& [t, stream] : m_streams) {
        if (t == 0 && chain.discardPrimary) continue;
        std::shared_ptr<Frame> frame = stream->peekFrame();
        if (t == kSelfType) {
            // A self slot that moved is named with no new picture too: the tile it moved to would
            // keep no owner until the next picture, which a camera that is off never sends.
            const bool moved = m_selfSlot >= 0 && m_selfSlot != m_namedSelfSlot;
            if (!frame && !moved) continue;
            const bool fresh = frame != nullptr;
            if (!fresh) {
                frame = std::make_shared<Frame>();
                frame->setBss(stream->source().bss);
            }
            // Without a camera the own placeholder's black picture is no picture: the own tile
            // and preview show the card.
            if (stream == m_selfStream.get()) frame->setBss(true);
            if (m_selfViewStream && fresh) frames.emplace(kSelfType, frame);
            if (m_selfSlot >= 0) {
                auto own = std::make_shared<Frame>(*frame);
                own->setOwner(ownId);
                own->setSourceType(uint32_t(m_selfSlot));
                frames.emplace(m_selfSlot, own);
                m_namedSelfSlot = m_selfSlot;
            }
            continue;
        }
        if (!(slotMask & (1u << (uint32_t(t) % 32)))) continue;
        if (chain.rewinding && t != 0) {
            // While a slot is switching, a placeholder for the session the slot is meant for.
            const auto& ordered = state.slotOrderedChain().items;
            const uint32_t owner = stream->source().owner;
            const auto at = std::find(ordered.begin(), ordered.end(), owner);
            const int64_t index = at == ordered.end() ? -1 : at - ordered.begin();
            if (index != t) {
                frame = std::make_shared<Frame>();
                frame->setOwner(size_t(t) < ordered.size() ? ordered[size_t(t)] : 0);
                frame->setSourceType(uint32_t(t));
                frame->setBss(true);
            }
        }
        if (!frame && t != 0) {
            // A member's stream that the chain moved to another tile is named there with no new
            // picture too (one that never had a picture shows the card): the tile it moved to
            // would keep no owner until the next picture, which a camera that is off never sends.
            const uint32_t owner = stream->source().owner;
            const int32_t position = state.positionOf(owner);
            const auto named = m_namedTiles.find(owner);
            if (owner != 0 && (named == m_namedTiles.end() || named->second != (position > 0 ? position : t))) {
                frame = std::make_shared<Frame>();
                frame->setOwner(owner);
                frame->setSourceType(uint32_t(t));
                frame->setBss(!stream->currentFrame());
            }
        }
        if (!frame) continue;
        if (t == 0) {
            if (chain.substituteId != 0) {
                frame = std::make_shared<Frame>();
                frame->setOwner(chain.substituteId);
                frame->setSourceType(0);
                frame->setBss(true);
            }
        } else {
            const int32_t position = state.positionOf(frame->owner());
            if (position > 0) frame->setSourceType(uint32_t(position));
        }
        if (m_selfSlot >= 0 && uint32_t(m_selfSlot) == frame->sourceType()) continue;
        if (frames.emplace(int32_t(frame->sourceType()), frame).second) nameTile(frame->owner(), frame->sourceType());
    }
    // A shown tile no stream fills (its presenter sends no video, or stopped) is black with the
    // session the chain puts there: the view draws that presenter's card, not a stale picture.
    const auto& ordered = state.slotOrderedChain().items;
    std::set<uint32_t> filled;
    for (const auto& [t, stream] : m_streams) {
        if (t == kSelfType || (t == 0 && chain.discardPrimary)) continue;
        if (t == 0) {
            filled.insert(0);
            continue;
        }
        const int32_t position = state.positionOf(stream->source().owner);
        filled.insert(uint32_t(position > 0 ? position : t));
    }
    for (uint32_t t = 0; t < ordered.size() && t < 32; ++t) {
        if (!(slotMask & (1u << t)) || filled.count(t) || ordered[t] == 0) continue;
        if ((m_selfSlot >= 0 && uint32_t(m_selfSlot) == t) || ordered[t] == ownId) continue;
        if (t == 0 && chain.discardPrimary) continue;
        auto black = std::make_shared<Frame>();
        black->setOwner(ordered[t]);
        black->setSourceType(t);
        black->setBss(true);
        if (frames.emplace(int32_t(t), black).second) nameTile(black->owner(), t);
    }
    if (frames.empty() && slotMask == 0 && !chain.discardPrimary) renderedMask |= 1;
    if (m_selfSlot >= 0) renderedMask |= 1u << (uint32_t(m_selfSlot) % 32);
}

void Renderer::nameTile(uint32_t owner, uint32_t tile)
{
    // One owner a tile: the one it names now.
    for (auto it = m_namedTiles.begin(); it != m_namedTiles.end();)
        it = it->second == int32_t(tile) && it->first != owner ? m_namedTiles.erase(it) : std::next(it);
    m_namedTiles[owner] = int32_t(tile);
}

int32_t Renderer::selfSlot() const
{
    Utils::MutexLock lock(m_lock);
    return m_selfSlot;
}

RenderSource* Renderer::streamAt(int32_t type) const
{
    Utils::MutexLock lock(m_lock);
    auto it = m_streams.find(type);
    return it == m_streams.end() ? nullptr : it->second;
}

size_t Renderer::lockedCount() const
{
    Utils::MutexLock lock(m_lock);
    return m_lockedFrames.size();
}

} // namespace qv::ViE
