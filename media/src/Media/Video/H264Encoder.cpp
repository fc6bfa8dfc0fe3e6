/*
 * Feeds I420 pictures to an OpenH264 encoder and collects the coded bytes of each into one
 * EncodedFrame. Init builds and configures a fresh encoder inside a Context and hands it to
 * m_context only once that has succeeded; until then SetBitrate and Encode return false.
 * m_settings mirrors what the encoder was set to, and Encode checks each picture's size against
 * it, so a new size needs another Init. keyPending carries a key frame request from one Encode
 * call to the next until an IDR comes out.
 */
#include "Media/Video/H264Encoder.h"

#ifdef TK_MEDIA_H264

#include <wels/codec_api.h>

#include <algorithm>

namespace Media::Video {

// Owns the encoder, so the early returns of Init release a half-built one too. The destructor
// accepts a null encoder, which a failed creation can leave.
struct H264Encoder::Context {
    ISVCEncoder* encoder = nullptr;
    bool keyPending = false;

    ~Context()
    {
        if (!encoder) return;
        encoder->Uninitialize();
        WelsDestroySVCEncoder(encoder);
    }
};

H264Encoder::H264Encoder() = default;
H264Encoder::~H264Encoder() = default;

bool H264Encoder::Init(const Settings& settings)
{
    // Drop the old encoder first: after a failed Init there is none, rather than one with outdated
    // settings.
    m_context.reset();
    if (settings.width <= 0 || settings.height <= 0 || settings.target_bitrate_bps <= 0) return false;
    auto c = std::make_unique<Context>();
    if (WelsCreateSVCEncoder(&c->encoder) != 0 || !c->encoder) return false;
    int trace = WELS_LOG_ERROR;
    c->encoder->SetOption(ENCODER_OPTION_TRACE_LEVEL, &trace);
    SEncParamExt p;
    c->encoder->GetDefaultParams(&p);
    p.iUsageType = CAMERA_VIDEO_REAL_TIME;
    p.iPicWidth = settings.width;
    p.iPicHeight = settings.height;
    p.iTargetBitrate = settings.target_bitrate_bps;
    p.iMaxBitrate = UNSPECIFIED_BIT_RATE;
    p.iRCMode = RC_BITRATE_MODE;
    p.fMaxFrameRate = float(std::max(1, settings.max_framerate));
    p.bEnableFrameSkip = false;
    p.uiIntraPeriod = 0;
    p.eSpsPpsIdStrategy = CONSTANT_ID;
    p.iEntropyCodingModeFlag = 0;
    p.iTemporalLayerNum = 1;
    p.iSpatialLayerNum = 1;
    p.iMultipleThreadIdc = uint16_t(std::max(1, settings.threads));
    p.bEnableDenoise = false;
    p.bEnableBackgroundDetection = true;
    p.bEnableAdaptiveQuant = true;
    p.bEnableSceneChangeDetect = false; // IDRs only when asked
    p.bEnableLongTermReference = false;
    SSpatialLayerConfig& layer = p.sSpatialLayers[0];
    layer.iVideoWidth = settings.width;
    layer.iVideoHeight = settings.height;
    layer.fFrameRate = p.fMaxFrameRate;
    layer.iSpatialBitrate = settings.target_bitrate_bps;
    layer.iMaxSpatialBitrate = UNSPECIFIED_BIT_RATE;
    layer.uiProfileIdc = PRO_BASELINE;
    layer.sSliceArgument.uiSliceMode = SM_SINGLE_SLICE;
    if (c->encoder->InitializeExt(&p) != cmResultSuccess) return false;
    int format = videoFormatI420;
    c->encoder->SetOption(ENCODER_OPTION_DATAFORMAT, &format);
    m_context = std::move(c);
    m_settings = settings;
    return true;
}

bool H264Encoder::SetBitrate(int bitrate_bps)
{
    if (!m_context || bitrate_bps <= 0) return false;
    SBitrateInfo rate{SPATIAL_LAYER_ALL, bitrate_bps};
    if (m_context->encoder->SetOption(ENCODER_OPTION_BITRATE, &rate) != cmResultSuccess) return false;
    m_settings.target_bitrate_bps = bitrate_bps;
    return true;
}

bool H264Encoder::Encode(const I420Buffer& picture, int64_t pts, bool keyFrame, std::vector<EncodedFrame>& out)
{
    if (!m_context || picture.width() != m_settings.width || picture.height() != m_settings.height) return false;
    Context& c = *m_context;
    const bool wanted = keyFrame || c.keyPending;
    if (wanted) c.encoder->ForceIntraFrame(true);
    SSourcePicture source{};
    source.iColorFormat = videoFormatI420;
    source.iPicWidth = picture.width();
    source.iPicHeight = picture.height();
    source.iStride[0] = picture.strideY();
    source.iStride[1] = picture.strideU();
    source.iStride[2] = picture.strideV();
    source.pData[0] = const_cast<uint8_t*>(picture.dataY());
    source.pData[1] = const_cast<uint8_t*>(picture.dataU());
    source.pData[2] = const_cast<uint8_t*>(picture.dataV());
    source.uiTimeStamp = pts / 90; // milliseconds
    SFrameBSInfo info{};
    // Set before encoding, so that the early returns for a failed or skipped picture keep the
    // request. It is cleared below only once an IDR has really come out.
    c.keyPending = wanted;
    if (c.encoder->EncodeFrame(&source, &info) != cmResultSuccess) return false;
    // A skipped picture counts as success but adds nothing to out, so a caller must look at out
    // and not at the return value alone.
    if (info.eFrameType == videoFrameTypeSkip || info.eFrameType == videoFrameTypeInvalid) return true;
    EncodedFrame f;
    for (int l = 0; l < info.iLayerNum; ++l) {
        const SLayerBSInfo& layer = info.sLayerInfo[l];
        size_t size = 0;
        // A layer's NAL units lie back to back in pBsBuf, so their summed lengths, say 15 + 8 +
        // 900 = 923, give the number of bytes to copy.
        for (int n = 0; n < layer.iNalCount; ++n) size += size_t(layer.pNalLengthInByte[n]);
        f.data.insert(f.data.end(), layer.pBsBuf, layer.pBsBuf + size); // NAL units with start codes
    }
    if (f.data.empty()) return true;
    f.keyFrame = info.eFrameType == videoFrameTypeIDR;
    c.keyPending = wanted && !f.keyFrame;
    f.width = m_settings.width;
    f.height = m_settings.height;
    out.push_back(std::move(f));
    return true;
}

} // namespace Media::Video

#endif
