#pragma once
// Qorvane::AHostStream: the presenter's stream: owns the screen encoder glue, sends every
// captured picture through the attached DP stream, and serves a newly attached stream from the
// encoder's store. encode runs on the task thread (the capture thread for a desktop host).
#include "Qorvane/ADPStream.h"
#include "Qorvane/Encoder.h"
#include "WhiteBoard/LocalPainter.h"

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
    // From any thread: hands the property to the task thread; false without a DP stream.
    bool postProperty(uint32_t id, const uint8_t* data, uint32_t size);
    void app_sendCursorPositions(const std::vector<uint8_t>& positions);
    const Encoder& encoder() const noexcept { return m_encoder; }
    static constexpr uint32_t kNewPainterId = 0xFFFFFFFFu;  // always a new id
    static constexpr uint32_t kSomePainterId = 0xFFFFFFFEu; // the current id, or a new one
    // Starts the whiteboard with painter id (0 drops it; kNewPainterId and kSomePainterId make
    // one: the current id + 1, else the clock's seconds) and announces it to the participants.
    // Nothing in the program calls it yet; tests do.
    void requestPainterID(uint32_t id) override;
    // The painter id asked for last (0: none); on the task thread.
    uint32_t painterId() const noexcept { return m_painterId; }
    WhiteBoard::LocalPainter* painter() const noexcept { return m_painter.get(); }

protected:
    void app_attachQVStream(DP::Net::QVStream* stream) override;
    void processRData() override;

    // The whiteboard picture changed (received items).
    virtual void app_onWhiteBoardChanged() {}
    // The answer to the application's own draw-info request.
    virtual void app_onDrawInfo(const WhiteBoard::LocalPainter::Nearest&) {}
    // Answers the painter's pending draw-info request, if any (without the painter's lock).
    void answerLocalDrawInfo();
    // Received items were applied: their draw states go out now, unless the stream's own tick
    // sends them with the picture that shows them.
    virtual void app_onItemsApplied() { m_forceBlock = sendDrawStates() || m_forceBlock; }
    // Encodes a picture and closes its frame; forceBlock sends one block even when nothing changed.
    void encodePicture(const Picture& picture, bool forceBlock);

    // The painter id at the picture size (1x1 before the first picture; it grows with it), on a
    // transparent background.
    void syncPainter() override;
    // As the base says; a new id is announced after the old one is withdrawn with its users' draw
    // states.
    void resizePainter(uint32_t id, int32_t width, int32_t height, uint32_t background) override;

    void announcePainter();
    // True when a draw state went out.
    // `who` names the stream in the log line of each state sent.
    bool sendDrawStates(const char* who = "WhiteBoard::AHostStream");
    void answerDrawInfo(const DP::Net::Data& request);

    Encoder m_encoder;
    RefObj::Ptr<WhiteBoard::LocalPainter> m_painter;
    int32_t m_width = 0, m_height = 0;
    uint32_t m_painterId = 0;
    bool m_forceBlock = false; // draw states went out: the next frame carries a block
};

} // namespace Qorvane
