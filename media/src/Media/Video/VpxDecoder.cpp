/*
 * Feeds compressed frames to a libvpx decoder and lends out the resulting picture. The constructor
 * opens the codec, and DecodeLent returns null for each call if that failed.
 */
#include "Media/Video/VpxDecoder.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

namespace Media::Video {

struct VpxDecoder::Context {
    vpx_codec_ctx_t codec{};
    // Set only after a successful init, so the destructor does not destroy a codec that was never
    // opened.
    bool open = false;
    ~Context()
    {
        if (open) vpx_codec_destroy(&codec);
    }
};

VpxDecoder::VpxDecoder(VideoCodecType codec) : m_context(std::make_unique<Context>())
{
    vpx_codec_dec_cfg_t cfg{};
    cfg.threads = 1;
    m_context->open =
        vpx_codec_dec_init(&m_context->codec, codec == VideoCodecType::kVP9 ? vpx_codec_vp9_dx() : vpx_codec_vp8_dx(),
                           &cfg, 0) == VPX_CODEC_OK;
}

VpxDecoder::~VpxDecoder() = default;

I420Buffer::Ptr VpxDecoder::DecodeLent(const uint8_t* data, size_t size)
{
    if (!m_context->open || data == nullptr || size == 0) return nullptr;
    if (vpx_codec_decode(&m_context->codec, data, static_cast<unsigned int>(size), nullptr, 0) != VPX_CODEC_OK)
        return nullptr;
    vpx_codec_iter_t iter = nullptr;
    I420Buffer::Ptr out;
    // Drains the decoder; if several pictures come out, the last one wins.
    while (vpx_image_t* img = vpx_codec_get_frame(&m_context->codec, &iter)) {
        if (img->fmt != VPX_IMG_FMT_I420) continue;
        // The planes stay libvpx's memory, so the picture must be used or copied before the next
        // decode or the decoder's destruction.
        out = I420Buffer::Lend(int(img->d_w), int(img->d_h), img->planes[VPX_PLANE_Y], img->stride[VPX_PLANE_Y],
                               img->planes[VPX_PLANE_U], img->stride[VPX_PLANE_U], img->planes[VPX_PLANE_V],
                               img->stride[VPX_PLANE_V]);
    }
    return out;
}

} // namespace Media::Video
