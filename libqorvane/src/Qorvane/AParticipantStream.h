#pragma once
// Qorvane::AParticipantStream: the viewer side of a screen share: decodes the presenter's screen
// and hands pictures, cursor positions, application data and properties upward through its
// app_on* operations (an adapter implements them). Runs its data path on the task thread.
#include "Qorvane/ADPStream.h"
#include "Qorvane/Decoder.h"

namespace Qorvane {

class AParticipantStream : public ADPStream {
public:
    explicit AParticipantStream(AClient& client);
    ~AParticipantStream() override;

    bool ready() const noexcept { return m_ready; }
    const Decoder& decoder() const noexcept { return m_decoder; }

protected:
    void app_processData() override;
    void app_attachQVStream(DP::QVStream* stream) override;

    virtual void app_onScreenDecoded() {}
    virtual void app_onCursorPositions(const uint8_t*, uint32_t) {}
    virtual void app_onAppData(const uint8_t*, uint32_t) {}
    virtual void app_onProperty(uint32_t, const uint8_t*, uint32_t) {}
    virtual void onImageSizeChanged() {}

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    Decoder m_decoder;
    uint32_t m_remotePainterId = 0;
    bool m_ready = false;
};

} // namespace Qorvane
