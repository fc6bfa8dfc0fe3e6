/*
 * Shares a painter's bitmap as the stream's picture. The painter is created in the constructor,
 * and each flush copies its bitmap into the encoder's own image, sends pending draw states and
 * then encodes. Setting m_flushedChangeCount to 0xFFFFFFFF marks the board as not yet sent.
 */
#include "Qorvane/AWBHostStream.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "Qorvane/AClient.h"

#include <cstring>

namespace Qorvane {

AWBHostStream::AWBHostStream(AClient& client, std::string name, uint32_t painterId, uint32_t width, uint32_t height)
    : AHostStream(client, std::move(name))
{
    m_width = static_cast<int32_t>(width);
    m_height = static_cast<int32_t>(height);
    // The id is the painter's as given (no generating): the painter exists from the start.
    m_painterId = painterId;
    m_flushedChangeCount = 0xFFFFFFFFu; // the first tick sends the blank board
    // Id and size must be set first, as syncPainter reads them.
    syncPainter();
}

AWBHostStream::~AWBHostStream() = default;

void AWBHostStream::syncPainter()
{
    resizePainter(m_painterId, m_width, m_height, kWhite);
}

void AWBHostStream::resizePainter(uint32_t id, int32_t width, int32_t height, uint32_t background)
{
    // Dropping a painter passes a size of 0x0; skipping it keeps the board size for the next
    // painter.
    if (id) {
        m_width = width;
        m_height = height;
    }
    AHostStream::resizePainter(id, width, height, background);
}

void AWBHostStream::setImageSize(uint32_t width, uint32_t height)
{
    run([this, width, height] {
        if (static_cast<int32_t>(width) == m_width && static_cast<int32_t>(height) == m_height) return;
        LOG_DBG("SSE::WBHostStream[%p] change image size from %ux%u to %ux%u", static_cast<void*>(this),
                static_cast<uint32_t>(m_width), static_cast<uint32_t>(m_height), width, height);
        m_width = static_cast<int32_t>(width);
        m_height = static_cast<int32_t>(height);
        syncPainter(); // the resize counts as a change: the next tick sends the new picture
    });
}

void AWBHostStream::app_attachQVStream(DP::Net::QVStream* stream)
{
    AHostStream::app_attachQVStream(stream);
    m_flushedChangeCount = 0xFFFFFFFFu; // a new stream gets the picture at the next tick
}

void AWBHostStream::app_flushPaint()
{
    if (!m_painter || !m_stream) {
        LOG_DBG("Qorvane::AWBHostStream::app_flushPaint painter or QV stream is NULL (%p, %p)",
                static_cast<void*>(m_painter.get()), static_cast<void*>(m_stream.get()));
        return;
    }
    Encoder::OwnImage& own = m_encoder.ownImage();
    {
        WhiteBoard::Image& picture = m_painter->picture();
        // Copying under the lock lets the encoding run without it. The change count is read under
        // the same lock, so it matches the copied pixels. At 4 bytes a pixel, a 640x480 board
        // copies 1,228,800 bytes.
        std::lock_guard<std::mutex> lock(picture.lock);
        own.width = picture.width();
        own.height = picture.height();
        own.pixels.resize(static_cast<size_t>(own.width) * own.height * 4);
        std::memcpy(own.pixels.data(), picture.pixels(), own.pixels.size());
        m_flushedChangeCount = m_painter->changeCount();
    }
    const bool statesSent = sendDrawStates("Qorvane::AWBHostStream");
    answerLocalDrawInfo();
    // When states went out, the flag asks for a block even if the pixels are unchanged, so
    // participants get a picture that puts the states into effect.
    m_encoder.encodeOwnImage(statesSent);
}

} // namespace Qorvane
