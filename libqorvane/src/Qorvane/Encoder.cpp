/*
 * Encodes pictures and passes the results to the attached stream, parameter record first, then
 * blocks, then the frame end. Without a stream, encode still updates the encoder and the
 * statistics, and resend later delivers the stored image to a stream attached afterwards.
 */
#include "Qorvane/Encoder.h"

#include "DP/Net/QVStream.h"
#include "Log/Log.h"

namespace Qorvane {

Encoder::Encoder() = default;

Encoder::~Encoder() = default;

void Encoder::sendQueued()
{
    uint32_t id;
    std::vector<uint8_t> payload;
    while (m_encoder->nextBlock(&id, payload)) m_stream->sendBlock(static_cast<uint16_t>(id & 0xFFFF), payload);
}

void Encoder::addDuration(uint32_t d) noexcept
{
    m_durationSum += d;
    // The slot still holds the duration from 100 samples ago, so it is subtracted before being
    // overwritten. Sample 101 uses slot 0: the sum drops sample 1 and covers samples 2 to 101.
    const uint32_t slot = m_samples % 100;
    ++m_samples;
    if (m_samples > 100) {
        m_durationSum -= m_durations[slot];
        m_avgMs = static_cast<uint32_t>(m_durationSum / 100);
    } else {
        m_avgMs = static_cast<uint32_t>(m_durationSum / m_samples);
    }
    m_durations[slot] = d;
    m_lastMs = d;
    if (m_samples == 1) {
        m_minMs = m_maxMs = d;
    } else {
        m_minMs = std::min(m_minMs, d);
        m_maxMs = std::max(m_maxMs, d);
    }
}

void Encoder::encode(const Picture& picture, bool closeFrame, bool forceBlock)
{
    if (!m_encoder || picture.width != m_width || picture.height != m_height) {
        LOG_DBG("Create new QV encoder %ux%u", picture.width, picture.height);
        auto encoder = std::make_unique<QVCodec::ScreenEncoderImpl>();
        // The new encoder is configured before it replaces the old one, so a refused picture
        // leaves the previous encoder and size in place.
        if (!encoder->setSize(picture.width, picture.height) || !encoder->setBlockSize(32)) {
            LOG_WRN("Encoder::encode() - refuse a picture of %dx%d", picture.width, picture.height);
            return;
        }
        m_encoder = std::move(encoder);
        m_width = picture.width;
        m_height = picture.height;
        if (m_stream) {
            std::vector<uint8_t> params;
            m_encoder->getParams(params);
            // The receiver builds its decoder from this record and drops blocks that come before
            // it.
            m_stream->sendMeta(params);
        }
    }
    const uint32_t t0 = clock();
    m_encoder->setOpaqueInput(picture.opaque);
    m_encoder->encodeFrame(picture.pixels, picture.stride, {});
    ++m_encodedImages;
    if (m_stream) {
        if (forceBlock) m_encoder->invalidateOneBlock();
        sendQueued();
    }
    m_closeFrame = closeFrame;
    if (closeFrame && m_stream && m_stream->flush()) ++m_sentFrames;
    addDuration(clock() - t0);
}

void Encoder::encodeOwnImage(bool forceBlock)
{
    encode({m_ownImage.pixels.data(), 4 * m_ownImage.width, m_ownImage.width, m_ownImage.height}, true, forceBlock);
}

void Encoder::resend()
{
    if (!m_encoder || !m_stream) return;
    LOG_DBG("Resend encoded frame to stream %p", static_cast<void*>(m_stream));
    // Every block is queued again because the new stream's receiver has no earlier image to build
    // on.
    m_encoder->invalidateAll();
    std::vector<uint8_t> params;
    m_encoder->getParams(params);
    m_stream->sendMeta(params);
    sendQueued();
    if (m_closeFrame && m_stream->flush()) ++m_sentFrames;
}

} // namespace Qorvane
