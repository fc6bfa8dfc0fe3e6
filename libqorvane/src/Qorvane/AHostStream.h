#pragma once
// Qorvane::AHostStream: the presenter's stream: owns the screen encoder glue, sends every
// captured picture through the attached DP stream, and serves a newly attached stream from the
// encoder's store. encode runs on the task thread (the capture thread for a desktop host).
#include "Qorvane/ADPStream.h"
#include "Qorvane/Encoder.h"

namespace Qorvane {

class AHostStream : public ADPStream {
public:
    AHostStream(AClient& client, std::string name);
    ~AHostStream() override;

    // A captured picture (valid during the call): encoded and sent when a DP stream is attached.
    void app_onImage(const Picture& picture);
    // A stream property (the cursor shape travels as property 0x452) and the cursor positions,
    // sent when a DP stream is attached.
    void app_sendProperty(uint32_t id, const std::vector<uint8_t>& value);
    void app_sendCursorPositions(const std::vector<uint8_t>& positions);
    const Encoder& encoder() const noexcept { return m_encoder; }

protected:
    void app_attachQVStream(DP::QVStream* stream) override;
    void processRData() override;

    Encoder m_encoder;
};

} // namespace Qorvane
