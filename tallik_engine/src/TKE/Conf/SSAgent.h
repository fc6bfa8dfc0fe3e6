#pragma once
// TKE::Conf::SSAgent: what the leg's screen-sharing engine reports to the call: the remote
// presenter's cursor (shape and positions) and the decoded shared-screen images go to the call's
// video viewer; while the local user presents it owns the local cursor capture. The last shape is
// kept for a viewer attached later; an image that came before the viewer is asked for again
// (wantsImage) once one is attached. Threads: the engine's callbacks come on its own threads (data
// network loop, codec thread); setViewer and the capture operations on the engine thread. Shape
// and positions reach the viewer on the engine thread (posted), images synchronously on the
// codec thread. The spin lock only guards swapping or copying the two references and the cursor
// capture's pointer (a stream start reaches the capture from the engine's threads).
#include "SSE/ScreenSharingEngine.h"
#include "TKE/Conf/CursorCapture.h"
#include "TKE/UI/CursorShape.h"
#include "TKE/UI/VideoViewer.h"

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <memory>

namespace TKE::Conf {

class SSAgent : public qv::ScreenSharingEngine::Agent {
public:
    // context: the engine thread's loop (posted viewer calls, the capture's timer); none: the
    // viewer is called at once and no capture can start. source: the capture thread a cursor
    // sample asks (default: the process-wide one).
    explicit SSAgent(boost::asio::io_context* context, CursorCapture::Source source = {});
    ~SSAgent() override;

    void setViewer(UI::VideoViewer::Ptr viewer);
    // The viewer fed now (none).
    UI::VideoViewer::Ptr viewer();
    // Creates and starts the capture unless one runs; sink outlives it.
    void startCursorCapture(CursorCapture::Sink& sink);
    void stopCursorCapture();
    CursorCapture* cursorCapture() const noexcept { return m_cursorCapture.get(); }

    void onQVStreamStarted(uint32_t sessionId) override;
    void onRemotePainterID(uint32_t painterId) override;
    void onQVStreamStopped(uint32_t sessionId) override;
    void onQVDataAvailable(const uint8_t* data, uint32_t size, uint32_t senderSessionId) override;
    void onQVPropertyChanged(uint32_t propertyId, const uint8_t* data, uint32_t size) override;
    void onCursorPositions(const std::vector<qv::ScreenSharingEngine::Cursor>& cursors) override;
    void onScreenImage(const Qorvane::Decoder::Image& image) override;
    void onPainterReady(const qv::ScreenSharingEngine::Painter& painter) override;
    void onWhiteBoardImageChanged() override;
    void onDrawInfoReceived(const qv::ScreenSharingEngine::DrawInfo& info) override;
    // An image came while no viewer was attached, and one is now.
    bool wantsImage() override;

private:
    template <class F>
    void onEngineThread(F&& fn);

    boost::asio::io_context* m_context;
    CursorCapture::Source m_source;
    UI::SpinLock m_lock;
    UI::VideoViewer::Ptr m_viewer;                  // under m_lock
    UI::CursorShape::Ptr m_shape;                   // under m_lock
    std::unique_ptr<CursorCapture> m_cursorCapture; // set and reset on the engine thread, under m_lock
    std::atomic<bool> m_missedImage{false};         // an image came without a viewer (codec thread)
};

} // namespace TKE::Conf
