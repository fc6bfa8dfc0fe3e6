#pragma once
// Qorvane::DesktopCaptureStream: the presenter's desktop stream: takes the capture thread's
// pictures while listening and encodes each one there (its task thread is a DCTaskThread, so its
// app_ work and the capture callbacks never overlap). Draw states of the whiteboard are sent at
// the start of a capture tick, before the picture that shows them is encoded.
#include "Qorvane/AHostStream.h"
#include "Qorvane/CaptureListener.h"

#include <memory>

namespace Qorvane {

class DesktopCaptureStream : public AHostStream {
public:
    DesktopCaptureStream(AClient& client, std::string name);
    ~DesktopCaptureStream() override;

    // Registers with the process-wide capture thread (the listener holds a reference to the
    // stream until the thread reports it removed); false when there is none.
    bool startListening();
    void stopListening();
    bool listening() const noexcept { return m_listening; }
    // Draw states taken over and not sent yet, and the room for them, in records.
    uint32_t pendingStates() const noexcept { return m_ringCount; }
    uint32_t pendingCapacity() const noexcept { return m_ringCapacity; }

protected:
    // The captured size changed: the painter follows it.
    virtual void onImageSizeChanged() { syncPainter(); }
    // The painter exists once a painter id is set and a picture was captured; it has the
    // picture's size.
    void syncPainter() override;
    void app_onItemsApplied() override {} // the capture tick sends them

    // One draw state taken over from the painter, sent at the start of the next capture tick.
    struct PendingState {
        uint32_t user = 0;
        WhiteBoard::State state;
    };

private:
    // The ring of pending states: appended at the write position, taken at the read position,
    // grown by m_ringGrowth records when full.
    void pushPending(const PendingState& state);
    bool popPending(PendingState& state);

    class DCTListener : public CaptureListener {
    public:
        explicit DCTListener(DesktopCaptureStream& stream);
        bool wantsFrames() override;
        void removed() override;
        void beforeGrab() override;
        void onImage(const Picture* picture, uint32_t grabMs) override;

    private:
        DesktopCaptureStream& m_stream;
        bool m_statesSent = false;
        uint64_t m_lastNotReadyMs;
    };

    std::unique_ptr<PendingState[]> m_ring;
    uint32_t m_ringCapacity = 0;
    uint32_t m_ringCount = 0;
    uint32_t m_ringRead = 0;
    uint32_t m_ringWrite = 0;
    const uint32_t m_ringGrowth = 128;
    std::unique_ptr<DCTListener> m_listener;
    bool m_listening = false;
};

} // namespace Qorvane
