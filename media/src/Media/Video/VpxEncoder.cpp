/*
 * Drives one libvpx encoder for VP8 or VP9, tuned for live video. Init builds a fresh context and
 * must succeed before SetBitrate or Encode can do anything. Encode wraps the caller's picture
 * without copying it, submits it, and appends the compressed frames to out. The context carries
 * the codec, its current configuration and the last timestamp from one call to the next.
 */
#include "Media/Video/VpxEncoder.h"

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>

namespace Media::Video {

struct VpxEncoder::Context {
    vpx_codec_ctx_t codec{};
    vpx_codec_enc_cfg_t config{};
    vpx_image_t image{};
    bool open = false;
    // Negative until the first frame, which is how Encode knows it has no earlier timestamp to
    // measure from.
    int64_t lastPts = -1;

    ~Context()
    {
        if (open) vpx_codec_destroy(&codec);
    }
};

VpxEncoder::VpxEncoder() = default;
VpxEncoder::~VpxEncoder() = default;

bool VpxEncoder::Init(const Settings& settings)
{
    // The old encoder goes first, so a failed Init leaves none, and Encode and SetBitrate then
    // return false.
    m_context.reset();
    if (settings.width <= 0 || settings.height <= 0 || settings.target_bitrate_bps <= 0) return false;
    auto c = std::make_unique<Context>();
    const bool vp9 = settings.codec == VideoCodecType::kVP9;
    vpx_codec_iface_t* iface = vp9 ? vpx_codec_vp9_cx() : vpx_codec_vp8_cx();
    if (vpx_codec_enc_config_default(iface, &c->config, 0) != VPX_CODEC_OK) return false;
    vpx_codec_enc_cfg_t& cfg = c->config;
    cfg.g_w = unsigned(settings.width);
    cfg.g_h = unsigned(settings.height);
    // Timestamps and durations are counted in 1/90000 second, matching the pts given to Encode.
    cfg.g_timebase = {1, 90000};
    cfg.g_threads = unsigned(std::max(1, settings.threads));
    // No lookahead, so a frame does not wait for later ones before it comes out.
    cfg.g_lag_in_frames = 0;
    cfg.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
    cfg.rc_end_usage = VPX_CBR;
    cfg.rc_target_bitrate = unsigned(std::max(1, settings.target_bitrate_bps / 1000)); // libvpx takes kbps
    cfg.rc_min_quantizer = 2;
    // The quantizer scale ends at 63, so larger ceilings are clamped; zero or a negative max_qp
    // picks 56.
    cfg.rc_max_quantizer = unsigned(settings.max_qp > 0 ? std::min(settings.max_qp, 63) : 56);
    cfg.rc_undershoot_pct = 100;
    cfg.rc_overshoot_pct = 15;
    // Buffer sizes are in milliseconds of data at the target rate, not bytes.
    cfg.rc_buf_initial_sz = 500;
    cfg.rc_buf_optimal_sz = 600;
    cfg.rc_buf_sz = 1000;
    // Zero turns off frame dropping by the rate control.
    cfg.rc_dropframe_thresh = 0;
    cfg.kf_mode = VPX_KF_AUTO;
    cfg.kf_max_dist = 3000;
    if (vp9) cfg.g_error_resilient = 1;
    if (vpx_codec_enc_init(&c->codec, iface, &cfg, 0) != VPX_CODEC_OK) return false;
    // From here the context's destructor has to release the codec.
    c->open = true;
    if (vp9) {
        // Real-time speed, cyclic-refresh adaptive quantisation, one tile column per 256 pixels.
        vpx_codec_control(&c->codec, VP8E_SET_CPUUSED, 7);
        vpx_codec_control(&c->codec, VP9E_SET_AQ_MODE, 3);
        // The control takes the base-2 logarithm of the column count: 4 columns from 1280 wide, 2
        // from 640, otherwise 1.
        vpx_codec_control(&c->codec, VP9E_SET_TILE_COLUMNS, settings.width >= 1280 ? 2 : settings.width >= 640 ? 1 : 0);
        vpx_codec_control(&c->codec, VP9E_SET_FRAME_PARALLEL_DECODING, 0);
    } else {
        vpx_codec_control(&c->codec, VP8E_SET_CPUUSED, settings.cpu_used);
        vpx_codec_control(&c->codec, VP8E_SET_TOKEN_PARTITIONS, VP8_ONE_TOKENPARTITION);
    }
    vpx_codec_control(&c->codec, VP8E_SET_NOISE_SENSITIVITY, 0);
    vpx_codec_control(&c->codec, VP8E_SET_STATIC_THRESHOLD, 1);
    // Caps a key frame at 900 percent of the average per-frame budget.
    vpx_codec_control(&c->codec, VP8E_SET_MAX_INTRA_BITRATE_PCT, 900);
    m_context = std::move(c);
    m_settings = settings;
    return true;
}

bool VpxEncoder::SetBitrate(int bitrate_bps)
{
    if (!m_context || bitrate_bps <= 0) return false;
    // Changes the stored configuration and applies it whole, so the other settings stay as Init
    // chose them. 1500000 bps becomes 1500, and anything under 1000 is raised to 1.
    m_context->config.rc_target_bitrate = unsigned(std::max(1, bitrate_bps / 1000));
    if (vpx_codec_enc_config_set(&m_context->codec, &m_context->config) != VPX_CODEC_OK) return false;
    m_settings.target_bitrate_bps = bitrate_bps;
    return true;
}

bool VpxEncoder::Encode(const I420Buffer& picture, int64_t pts, bool keyFrame, std::vector<EncodedFrame>& out)
{
    // The encoder is fixed to the size given to Init; a new size needs another Init.
    if (!m_context || picture.width() != m_settings.width || picture.height() != m_settings.height) return false;
    Context& c = *m_context;
    // Wrapping assumes one contiguous block, so the planes and strides are replaced below with the
    // picture's own. The image owns no pixels, and the casts only satisfy libvpx's non-const
    // pointers.
    vpx_img_wrap(&c.image, VPX_IMG_FMT_I420, unsigned(picture.width()), unsigned(picture.height()), 1,
                 const_cast<uint8_t*>(picture.dataY()));
    c.image.planes[VPX_PLANE_Y] = const_cast<uint8_t*>(picture.dataY());
    c.image.planes[VPX_PLANE_U] = const_cast<uint8_t*>(picture.dataU());
    c.image.planes[VPX_PLANE_V] = const_cast<uint8_t*>(picture.dataV());
    c.image.stride[VPX_PLANE_Y] = picture.strideY();
    c.image.stride[VPX_PLANE_U] = picture.strideU();
    c.image.stride[VPX_PLANE_V] = picture.strideV();
    // A repeated pts of 6000 becomes 6001, which also keeps the duration below at 1 or more.
    if (pts <= c.lastPts) pts = c.lastPts + 1; // libvpx wants rising timestamps
    // The first frame takes its nominal length, 90000 / 30 = 3000 at 30 fps; later ones take the
    // gap since the frame before.
    const int64_t duration = c.lastPts < 0 ? 90000 / std::max(1, m_settings.max_framerate) : pts - c.lastPts;
    c.lastPts = pts;
    if (vpx_codec_encode(&c.codec, &c.image, pts, static_cast<unsigned long>(duration),
                         keyFrame ? VPX_EFLAG_FORCE_KF : 0, VPX_DL_REALTIME) != VPX_CODEC_OK)
        return false;
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&c.codec, &iter)) {
        // Other packet kinds, such as statistics, carry no frame data.
        if (pkt->kind != VPX_CODEC_CX_FRAME_PKT) continue;
        EncodedFrame f;
        const auto* bytes = static_cast<const uint8_t*>(pkt->data.frame.buf);
        // Copied because libvpx owns the packet's buffer and may reuse it at the next encode call.
        f.data.assign(bytes, bytes + pkt->data.frame.sz);
        f.keyFrame = (pkt->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
        f.droppable = (pkt->data.frame.flags & VPX_FRAME_IS_DROPPABLE) != 0;
        f.width = m_settings.width;
        f.height = m_settings.height;
        out.push_back(std::move(f));
    }
    return true;
}

} // namespace Media::Video
