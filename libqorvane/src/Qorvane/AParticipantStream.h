#pragma once
// Qorvane::AParticipantStream: the viewer side of a screen share: decodes the presenter's screen
// and hands pictures, cursor positions, application data and properties upward through its
// app_on* operations (an adapter implements them). Runs its data path on the task thread.
#include "Qorvane/ADPStream.h"
#include "ASIO/Timer.h"
#include "Qorvane/Decoder.h"
#include "WhiteBoard/ItemWriter.h"
#include "WhiteBoard/LocalPainter.h"
#include "WhiteBoard/RemotePainter.h"

namespace Qorvane {

class AParticipantStream : public ADPStream {
public:
    // The arrow colour of the first painter; later painters keep the one before them.
    static constexpr uint32_t kFirstArrowColour = 0xFFFF0000u;

    explicit AParticipantStream(AClient& client);
    ~AParticipantStream() override;

    bool ready() const noexcept { return m_ready; }
    // Asks for a whiteboard painter (0 withdraws); it exists once the presenter announced one and
    // the first picture arrived. Nothing in the program calls it yet; tests do.
    void requestPainterID(uint32_t id) override;
    WhiteBoard::RemotePainter* painter() const noexcept { return m_painter.get(); }
    const Decoder& decoder() const noexcept { return m_decoder; }

protected:
    void app_processData() override;
    void app_attachQVStream(DP::Net::QVStream* stream) override;

    // The presenter announced its painter (0: none).
    virtual void setRemotePainterID(uint32_t id);
    // A complete picture was decoded (decoder().image()); every viewer shows it its own way.
    virtual void app_onScreenDecoded() = 0;
    virtual void app_onCursorPositions(const uint8_t*, uint32_t) {}
    virtual void app_onAppData(const uint8_t*, uint32_t) {}
    virtual void app_onProperty(uint32_t, const uint8_t*, uint32_t) {}
    // The presenter's answer to a draw-info request.
    virtual void app_onDrawInfo(const WhiteBoard::LocalPainter::Nearest&) {}
    // A commit of the presenter changed what the painter shows.
    virtual void app_onWhiteBoardChanged() {}
    virtual void onImageSizeChanged() { syncPainter(); }

    // Once ready: the presenter's painter at the picture size while the local side asks for one,
    // else none.
    void syncPainter() override;
    // A new painter keeps the arrow colour of the one before and starts with a ready presenter.
    void resizePainter(uint32_t painterId, int32_t width, int32_t height, uint32_t background) override;
    void app_flushPaint() override;

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    Decoder m_decoder;
    uint32_t m_remotePainterId = 0;
    bool m_ready = false;
    uint32_t m_requestedPainter = 0;
    RefObj::Ptr<WhiteBoard::RemotePainter> m_painter;
    WhiteBoard::ItemBuffer m_items{256};
    WhiteBoard::State m_committedState;
};

} // namespace Qorvane
