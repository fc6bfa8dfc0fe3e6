/*
 * Turns the packets of a presenter's stream into pictures, whiteboard updates and application
 * callbacks, and sends local drawing back. app_processData dispatches each packet by kind; the
 * first decoded picture sets m_ready, and until then no painter is created or synchronised. A
 * painter then exists while the presenter has announced one and the local side wants one. Drawing
 * leaves through app_flushPaint, and the presenter's commit for this user is held in
 * m_committedState until a later picture is decoded.
 */
#include "Qorvane/AParticipantStream.h"

#include "DP/Net/Data.h"
#include "Log/Log.h"
#include "Qorvane/AClient.h"
#include "ASIO/EventLoop.h"

#include <cstring>

namespace Qorvane {

AParticipantStream::AParticipantStream(AClient& client) : ADPStream(client) {}

AParticipantStream::~AParticipantStream() = default;

void AParticipantStream::requestPainterID(uint32_t id)
{
    LOG_DBG("Qorvane::ParticipantStream[%p] request painter ID %u", static_cast<void*>(this), id);
    run([this, id] {
        // The value serves only as a yes or no: if 3 is requested and the presenter announced 7,
        // the painter gets id 7.
        m_requestedPainter = id;
        syncPainter();
    });
}

void AParticipantStream::syncPainter()
{
    // Announcements and requests that come before the first picture are only stored;
    // app_processData calls this again once the stream is ready.
    if (!m_ready) return;
    if (m_remotePainterId && m_requestedPainter) {
        LOG_DBG("Qorvane::AParticipantStream[%p] sync remote painter id/size", static_cast<void*>(this));
        resizePainter(m_remotePainterId, static_cast<int32_t>(m_width), static_cast<int32_t>(m_height), 0);
    } else if (m_painter) {
        LOG_DBG("Qorvane::AParticipantStream[%p] reset painter", static_cast<void*>(this));
        resizePainter(0, 0, 0, 0);
    }
}

// The same id resizes the painter in place and keeps its contents object, another nonzero id
// replaces it, and 0 drops it. In each case the change tracker is handed over again, since it
// belongs to the current painter.
void AParticipantStream::resizePainter(uint32_t painterId, int32_t width, int32_t height, uint32_t background)
{
    if (m_painter && m_painter->painterId() == painterId) {
        LOG_DBG("Qorvane::ADPStream[%p] resize painter %u (%ix%i)", static_cast<void*>(this), painterId, width, height);
        m_painter->resize(width, height);
    } else if (painterId) {
        LOG_DBG("Qorvane::ADPStream[%p] create remote painter %u (%ix%i)", static_cast<void*>(this), painterId, width,
                height);
        // The participant's arrow keeps its colour across painters.
        const uint32_t arrowColour = m_painter ? m_painter->arrowColour() : kFirstArrowColour;
        m_painter = RefObj::Ptr<WhiteBoard::RemotePainter>::adopt(
            new WhiteBoard::RemotePainter(painterId, m_myUserId, width, height, background));
        m_painter->setArrowColour(arrowColour);
        m_painter->setHostReady(true);
    } else {
        LOG_DBG("Qorvane::ADPStream[%p] reset painter", static_cast<void*>(this));
        m_painter = nullptr;
    }
    setPainterChanges(m_painter ? m_painter->changes() : nullptr);
    painterChanged();
}

void AParticipantStream::setRemotePainterID(uint32_t id)
{
    m_remotePainterId = id;
    syncPainter();
}

void AParticipantStream::app_flushPaint()
{
    if (m_ready && m_painter && m_stream) {
        if (!m_painter->hostReady()) m_painter->setHostReady(true);
        // The buffer is reused, so it is emptied before each item; every item travels in its own
        // type 1 packet.
        m_items.clear();
        while (m_painter->writeNextItem(m_items)) {
            m_stream->sendRData(m_myUserId, 1, m_items.data(), static_cast<uint32_t>(m_items.length()), true);
            m_items.clear();
        }
        int32_t point[2];
        // Sent after the items as type 2, with x and y in 8 bytes, the least that
        // AHostStream::answerDrawInfo accepts.
        if (m_painter->takeDrawInfoRequest(point[0], point[1])) {
            LOG_DBG("Qorvane:: send draw info request %ix%i", point[0], point[1]);
            m_stream->sendRData(m_myUserId, 2, reinterpret_cast<const uint8_t*>(point), 8, true);
        }
    }
}

// The painter survives a re-attach but is marked as having no ready host. If the new stream
// announces no painter before its first picture, syncPainter drops the kept one, because
// m_remotePainterId is back to 0.
void AParticipantStream::app_attachQVStream(DP::Net::QVStream* stream)
{
    ADPStream::app_attachQVStream(stream);
    m_remotePainterId = 0;
    m_ready = false;
    m_committedState = {};
    if (m_painter) m_painter->setHostReady(false);
}

void AParticipantStream::app_processData()
{
    if (!m_stream) return;
    bool whiteBoardChanged = false;
    while (RefObj::Ptr<DP::Net::Data> d = m_stream->getNextData()) {
        const uint32_t kind = d->flags() & 0xFFFF, size = d->size(); // block count in the high half
        const uint8_t* p = d->data();
        switch (kind) {
        case 1:
        case 8:
        case 9:
            // False means there is no picture to show yet, so readiness, size and commits stay as
            // they are.
            if (!m_decoder.processData(*d)) break;
            {
                const auto& img = m_decoder.image();
                if (static_cast<uint32_t>(img.width) != m_width || static_cast<uint32_t>(img.height) != m_height) {
                    m_width = static_cast<uint32_t>(img.width);
                    m_height = static_cast<uint32_t>(img.height);
                    // The default handler calls syncPainter, which does nothing before the first
                    // picture; the call after m_ready is set covers that case.
                    onImageSizeChanged();
                }
                if (!m_ready) {
                    LOG_DBG("Qorvane::AParticipantStream[%p] QV stream ready with image size %ix%i",
                            static_cast<void*>(this), img.width, img.height);
                    m_ready = true;
                    syncPainter();
                    // A painter kept across a re-attach resumes at what the presenter committed.
                    if (m_painter) m_painter->setHostReady(true);
                }
                app_onScreenDecoded();
                // The presenter's commit takes effect with the picture that shows it.
                if (m_painter && m_painter->hostState() != m_committedState) {
                    m_painter->hostStateCommitted(m_committedState);
                    whiteBoardChanged = true;
                }
            }
            break;
        case 4: {
            // A leading 1 is stripped before the data is passed on, and a leading 2 marks a
            // draw-info answer of five words. Anything else, including packets under 4 bytes, is
            // passed on whole.
            uint32_t word = 0;
            if (size > 3) std::memcpy(&word, p, 4);
            if (size > 3 && word == 1) {
                app_onAppData(p + 4, size - 4);
            } else if (size > 3 && word == 2) {
                if (size < 20) {
                    LOG_PNC("Qorvane:: too small bytes %u for draw info response", size);
                } else {
                    WhiteBoard::LocalPainter::Nearest info;
                    std::memcpy(&info.x, p + 4, 4);
                    std::memcpy(&info.y, p + 8, 4);
                    std::memcpy(&info.owner, p + 12, 4);
                    std::memcpy(&info.distance, p + 16, 4);
                    app_onDrawInfo(info);
                }
            } else {
                app_onAppData(p, size);
            }
            break;
        }
        case 5: app_onCursorPositions(p, size); break;
        case 6: {
            if (size < 4) break;
            uint32_t key;
            // The key sits in the last 4 bytes, behind the value. A painter announcement is thus 8
            // bytes, id then key; with only the key present, id stays 0 and the painter is
            // withdrawn.
            std::memcpy(&key, p + size - 4, 4);
            if (key == 0x80000000u) {
                uint32_t id = 0;
                if (size >= 8) std::memcpy(&id, p, 4);
                setRemotePainterID(id);
            } else if (key & 0x80000000u) {
                // A commit is 12 bytes: state id, version and key. For user 5 the key is
                // 0x80000005, and masking it gives 5 to compare with m_myUserId.
                if (size < 12) break;
                if ((key & 0x0FFFFFFFu) != m_myUserId) {
                    LOG_DBG("Qorvane:: Ignore WB commits for %u (expected %u)", key & 0x0FFFFFFFu, m_myUserId);
                    break;
                }
                // Only stored here; the picture branch above passes it to the painter.
                std::memcpy(&m_committedState.id, p, 4);
                std::memcpy(&m_committedState.version, p + 4, 4);
                LOG_DBG("Qorvane:: WB commit %u.%u received (uid: %u)", m_committedState.id, m_committedState.version,
                        m_myUserId);
            } else {
                app_onProperty(key, p, size - 4);
            }
            break;
        }
        default: LOG_PNC("SSE:: drop packet type %u", kind); break;
        }
    }
    // Reported once after the queue is empty, even if several pictures carried commits.
    if (whiteBoardChanged) app_onWhiteBoardChanged();
}

} // namespace Qorvane
