/*
 * Wraps one OpenH264 decoder whose state carries over from one access unit to the next. The
 * constructor cannot report failure, so it leaves m_decoder null unless creation and Initialize
 * both succeed, and DecodeLent then returns null on each call.
 */
#include "Media/Video/H264Decoder.h"

#ifdef TK_MEDIA_H264

#include <wels/codec_api.h>

#include <climits>

namespace Media::Video {

H264Decoder::H264Decoder()
{
    ISVCDecoder* decoder = nullptr;
    if (WelsCreateDecoder(&decoder) != 0 || !decoder) return;
    int trace = WELS_LOG_QUIET;
    decoder->SetOption(DECODER_OPTION_TRACE_LEVEL, &trace);
    SDecodingParam p{};
    p.eEcActiveIdc = ERROR_CON_DISABLE;
    p.sVideoProperty.eVideoBsType = VIDEO_BITSTREAM_AVC;
    if (decoder->Initialize(&p) != 0) {
        WelsDestroyDecoder(decoder);
        return;
    }
    m_decoder = decoder;
}

H264Decoder::~H264Decoder()
{
    if (!m_decoder) return;
    m_decoder->Uninitialize();
    WelsDestroyDecoder(m_decoder);
}

I420Buffer::Ptr H264Decoder::DecodeLent(const uint8_t* data, size_t size)
{
    if (!m_decoder || data == nullptr || size == 0 || size > size_t(INT_MAX)) return nullptr;
    uint8_t* planes[3] = {};
    SBufferInfo info{};
    if (m_decoder->DecodeFrameNoDelay(data, int(size), planes, &info) != dsErrorFree) return nullptr;
    if (info.iBufferStatus != 1 || !planes[0] || !planes[1] || !planes[2]) return nullptr;
    const SSysMEMBuffer& b = info.UsrData.sSystemBuffer;
    // One stride serves both chroma planes, hence iStride[1] twice. The planes stay the decoder's:
    // use or Copy the picture before the next call or the decoder's destruction.
    return I420Buffer::Lend(b.iWidth, b.iHeight, planes[0], b.iStride[0], planes[1], b.iStride[1], planes[2],
                            b.iStride[1]);
}

} // namespace Media::Video

#endif
