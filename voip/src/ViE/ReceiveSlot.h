#pragma once
// qv::ViE::ReceiveSlot: one conference slot of a video channel: the stream the bridge sends for
// it (its source) and the last picture decoded from it as a render frame. The receive stream's
// renderer: frames arrive on the engine's loop; lockFrame comes from the UI's views on any thread.
// Each decoded picture becomes a new frame, which holds a counted reference on it, so a frame that
// is locked stays whole however many pictures arrive after it. Two rates over 10 s feed the
// channel's render statistics: pictures received, and pictures lent out (each one counted once).

#include "Media/Video/VideoSinkInterface.h"
#include "ViE/Frame.h"
#include "ViE/RateMeter.h"
#include "ViE/StreamSource.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace qv::ViE {

class ReceiveSlot final : public Media::Video::VideoSinkInterface {
public:
    explicit ReceiveSlot(const StreamSource& source, RateMeter::Clock clock = {})
        : m_source(source), m_received(10, clock), m_rendered(10, std::move(clock))
    {}

    const StreamSource& source() const { return m_source; }
    void OnFrame(const Media::Video::VideoFrame& frame) override;
    // The last frame, or empty before the first.
    std::shared_ptr<Frame> lockFrame();
    struct Rates {
        int32_t received = 0;
        int32_t rendered = 0;
        VideoSize size; // of the last picture
    };
    Rates rates() const;

private:
    const StreamSource m_source;
    mutable std::mutex m_lock;
    std::shared_ptr<Frame> m_frame;
    bool m_lent = false; // m_frame went out
    RateMeter m_received;
    RateMeter m_rendered;
};

} // namespace qv::ViE
