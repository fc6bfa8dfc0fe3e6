#include "Qorvane/Decoder.h"

#include "DP/Net/Data.h"
#include "DP/Net/QVStream.h"
#include "Log/Log.h"

namespace Qorvane {

Decoder::Decoder() = default;

Decoder::~Decoder() = default;

void Decoder::refresh()
{
    uint8_t* pixels = nullptr;
    m_decoder->getFrame(&pixels, &m_image.stride, &m_image.width, &m_image.height, &m_contentRects);
    m_image.pixels = pixels;
}

bool Decoder::processData(DP::Net::Data& data)
{
    const uint32_t kind = data.flags() & 0xFFFF; // the block count rides in the high half
    if (kind == 1) {
        m_imageReady = false;
        const std::vector<uint8_t> record = DP::Net::QVStream::extractMeta(data.data(), data.size());
        // A record the decoder refuses still ends the old stream: its blocks must not reach the
        // previous image.
        m_decoder = std::make_unique<QVCodec::ScreenDecoderImpl>();
        m_decoder->setParams(record);
        refresh();
        LOG_DBG("Decoder created for image %ux%u", m_image.width, m_image.height);
        return false;
    }
    if (kind == 8 || kind == 9) {
        if (!m_decoder) {
            LOG_PNC("SSParticipantStream - decoder not ready for data");
            return false;
        }
        m_imageReady = false;
        data.openBlocks();
        DP::Net::Data::Block block;
        m_payloads.clear();
        while (data.readBlock(block)) m_payloads.push_back({block.index, block.data, block.size});
        m_decoder->decodeBlocks(m_payloads);
        if (kind == 8) return false;
        refresh();
        // A decoder whose record was refused has no image: it publishes no frame.
        m_imageReady = m_image.pixels != nullptr;
        return m_imageReady;
    }
    LOG_FLT("SSParticipantStream - unknown data type %u ", kind);
    return false;
}

} // namespace Qorvane
