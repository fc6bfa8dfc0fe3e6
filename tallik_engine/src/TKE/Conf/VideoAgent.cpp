#include "TKE/Conf/VideoAgent.h"

#include "Log/Log.h"

#include <iterator>
#include <utility>

namespace TKE::Conf {

VideoAgent::VideoAgent()
{
    LOG_MA1("TKE::Conf::VideoAgent[%p]::VideoAgent()", static_cast<void*>(this));
}

VideoAgent::~VideoAgent()
{
    m_viewer = nullptr;
    LOG_MA1("TKE::Conf::VideoAgent[%p]::~VideoAgent()", static_cast<void*>(this));
}

void VideoAgent::setFrames(std::unique_ptr<TKE::UI::FrameLender> frames)
{
    m_frames = std::move(frames);
}

void VideoAgent::setViewer(TKE::UI::VideoViewer::Ptr viewer)
{
    if (viewer.get() == m_viewer.get()) return;
    m_viewer = std::move(viewer);
    m_owners.clear();
    m_slotCount = 0;
}

void VideoAgent::clearSlots()
{
    m_owners.clear();
    if (m_viewer && m_slotCount != 0) m_viewer->setSlots({}, 0);
    m_slotCount = 0;
}

void VideoAgent::onVideoStreamsChanged(const std::map<uint32_t, uint32_t>& streams, uint32_t mask)
{
    if (!m_viewer || streams.empty()) return;
    constexpr uint32_t kSlots = TKE::UI::VideoViewer::kMaxSlots;
    constexpr uint32_t kSlotBits = (1u << kSlots) - 1;
    // The slots in use: those rendered and those with a new picture; a slot leaving the mask
    // forgets its owner.
    uint32_t used = mask & kSlotBits;
    constexpr uint32_t kBlack = qv::VideoEngine::Agent::kBlackOwner;
    for (const auto& [tile, owner] : streams) {
        if (tile < kSlots) {
            used |= 1u << tile;
            m_owners[tile] = owner & ~kBlack;
        } else if (tile != TKE::UI::VideoViewer::kPreviewSource) {
            LOG_WRN("TKE::VideoAgent:: streams notice names tile %u", tile);
        }
    }
    // An owner the notice moved to another tile is no longer the owner of a tile it did not name.
    for (auto& [tile, owner] : m_owners)
        if (owner != 0 && streams.count(tile) == 0)
            for (const auto& [named, other] : streams)
                if (named < kSlots && (other & ~kBlack) == owner) owner = 0;
    for (auto it = m_owners.begin(); it != m_owners.end();)
        it = (used >> it->first) & 1u ? std::next(it) : m_owners.erase(it);
    const uint32_t count = used ? 32u - static_cast<uint32_t>(__builtin_clz(used)) : 0u;
    if (count != 0 || m_slotCount != 0) {
        std::vector<uint32_t> owners(count, 0);
        for (const auto& [tile, owner] : m_owners)
            if (tile < count) owners[tile] = owner;
        m_viewer->setSlots(owners, count);
        m_slotCount = count;
    }
    if (!m_frames) return;
    // Keys only: the viewer borrows each tile's newest picture from the engine and gives it back;
    // the own camera (source 256) goes to the viewer's attached preview.
    std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>> frames;
    for (const auto& [tile, owner] : streams) {
        if (tile >= count && tile != TKE::UI::VideoViewer::kPreviewSource) continue;
        auto key = std::make_shared<qv::ViE::Frame>();
        key->setSourceType(tile);
        key->setOwner(owner & ~kBlack);
        // A black tile empties its texture: the view shows its presenter's card.
        key->setBss((owner & kBlack) != 0);
        frames.emplace(tile, std::move(key));
    }
    m_viewer->onFrames(*m_frames, frames);
}

void VideoAgent::onVideoStreamingStatusChanged(bool)
{
    LOG_PNC("TKE::VideoAgent::onVideoStreamingStatusChanged - handle this call");
}

void VideoAgent::onPresentersChainChanged(int32_t kind, const std::vector<uint32_t>& sessions, uint32_t value)
{
    LOG_DBG("TKE::VideoAgent::onPresentersChainChanged(%d, %u sessions, %u)", kind,
            static_cast<unsigned>(sessions.size()), value);
}

void VideoAgent::onVideoPresentersStackUpdated(uint32_t, uint32_t)
{
    LOG_PNC("TKE::VideoAgent::onVideoPresentersStackUpdated - handle this call");
}

void VideoAgent::onVideoRewindingEnded()
{
    LOG_PNC("TKE::VideoAgent::onVideoRewindingEnded - handle this call");
}

void VideoAgent::onVideoOveruseDetected(uint32_t)
{
    LOG_PNC("TKE::VideoAgent::onVideoOveruseDetected - handle this error !!");
}

void VideoAgent::onStartCaptureDeviceFailure(const qv::ViE::Device&, const qv::ViE::DevCapability&, bool)
{
    LOG_PNC("TKE::VideoAgent::onStartCaptureDeviceFailure - handle this error !!");
    if (onCaptureFailure) onCaptureFailure();
}

} // namespace TKE::Conf
