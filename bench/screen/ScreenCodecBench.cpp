// The screen codec against libvpx VP8 and VP9 (real-time, screen content) on one synthetic
// 1920x1080 desktop sequence: a text page scrolling, a window moving over it and a video region.
// Per codec: encode ms and bytes per frame, decode ms per frame, luma PSNR against the source.
// libvpx runs a sweep of bit rates; the rate whose PSNR is closest at or above ours gives the
// bytes ratio at equal quality. Prints a table; not a test.
#include "qv/ScreenDecoderImpl.h"
#include "qv/ScreenEncoderImpl.h"

#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int W = 1920, H = 1080, kFrames = 40;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// B, G, R, A frames.
std::vector<std::vector<uint8_t>> makeSequence()
{
    std::mt19937 rng(11);
    // A tall text page: ink strokes on white in rows of 16 pixels.
    const int pageH = H * 2;
    std::vector<uint8_t> page(static_cast<size_t>(W) * pageH * 4, 255);
    for (int line = 0; line + 12 < pageH; line += 16)
        for (int x = 40; x + 7 < W / 2 + 400; x += 8) {
            if (rng() % 6 == 0) continue;
            const uint32_t glyph = rng();
            for (int i = 0; i < 35; ++i)
                if (glyph & (1u << (i % 32))) {
                    uint8_t* p = &page[(static_cast<size_t>(line + 2 + i / 5) * W + x + i % 5) * 4];
                    p[0] = p[1] = p[2] = 30;
                }
        }
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint8_t> img(static_cast<size_t>(W) * H * 4);
        const int scroll = (f / 2) * 16; // a line every other frame
        for (int y = 0; y < H; ++y)
            std::memcpy(&img[static_cast<size_t>(y) * W * 4], &page[static_cast<size_t>(y + scroll) * W * 4], W * 4);
        // Task bar.
        for (int y = H - 40; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint8_t* p = &img[(static_cast<size_t>(y) * W + x) * 4];
                p[0] = 80, p[1] = 60, p[2] = 40;
            }
        // A window moving right.
        const int wx = 1100 + 6 * f, wy = 150;
        for (int y = wy; y < wy + 400; ++y)
            for (int x = wx; x < std::min(W, wx + 600); ++x) {
                uint8_t* p = &img[(static_cast<size_t>(y) * W + x) * 4];
                const bool title = y<wy + 30, button = y> wy + 340 && y < wy + 375 && x > wx + 480 && x < wx + 580;
                p[0] = title ? 180 : (button ? 220 : 245);
                p[1] = title ? 120 : (button ? 140 : 245);
                p[2] = title ? 60 : (button ? 40 : 245);
            }
        // A video region: moving smooth colour with grain.
        for (int y = 600; y < 960; ++y)
            for (int x = 1200; x < 1840; ++x) {
                uint8_t* p = &img[(static_cast<size_t>(y) * W + x) * 4];
                const int n = static_cast<int>(rng() % 12);
                p[0] = static_cast<uint8_t>(100 + 60 * std::sin((x + 7 * f) / 23.0) + n);
                p[1] = static_cast<uint8_t>(110 + 50 * std::cos((y - 5 * f) / 17.0) + n);
                p[2] = static_cast<uint8_t>(120 + 40 * std::sin((x + y + 9 * f) / 31.0) + n);
            }
        for (size_t i = 3; i < img.size(); i += 4) img[i] = 255;
        frames.push_back(std::move(img));
    }
    return frames;
}

inline int luma(int r, int g, int b)
{
    return (77 * r + 150 * g + 29 * b + 128) >> 8;
}

// Luma PSNR of decoded R, G, B, A pixels against the source B, G, R, A.
double psnrRgba(const std::vector<uint8_t>& src, const uint8_t* dec, int stride)
{
    double se = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t* s = &src[(static_cast<size_t>(y) * W + x) * 4];
            const uint8_t* d = dec + static_cast<size_t>(y) * stride + 4 * x;
            const int e = luma(s[2], s[1], s[0]) - luma(d[0], d[1], d[2]);
            se += e * e;
        }
    return 10 * std::log10(255.0 * 255 / std::max(1e-9, se / (static_cast<double>(W) * H)));
}

struct Result {
    double encMs = 0, decMs = 0, bytes = 0, psnr = 0;
};

Result runOurs(const std::vector<std::vector<uint8_t>>& frames)
{
    qv::ScreenEncoderImpl enc;
    enc.setSize(W, H);
    std::vector<uint8_t> params;
    enc.getParams(params);
    qv::ScreenDecoderImpl dec;
    dec.setParams(params);
    Result r;
    for (const auto& f : frames) {
        auto t0 = Clock::now();
        enc.encodeFrame(f.data(), 4 * W, {});
        uint32_t id;
        std::vector<uint8_t> bytes;
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> out;
        while (enc.nextBlock(&id, bytes)) out.emplace_back(id, bytes);
        r.encMs += msSince(t0);
        t0 = Clock::now();
        for (const auto& [bid, b] : out) {
            r.bytes += static_cast<double>(b.size());
            dec.decodeBlock(bid, b, nullptr, nullptr);
        }
        uint8_t* px;
        int32_t stride;
        dec.getFrame(&px, &stride, nullptr, nullptr, nullptr);
        r.decMs += msSince(t0);
        r.psnr += psnrRgba(f, px, stride);
    }
    r.encMs /= kFrames;
    r.decMs /= kFrames;
    r.bytes /= kFrames;
    r.psnr /= kFrames;
    return r;
}

void toI420(const std::vector<uint8_t>& src, vpx_image_t& img)
{
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t* s = &src[(static_cast<size_t>(y) * W + x) * 4];
            img.planes[0][y * img.stride[0] + x] = static_cast<uint8_t>(luma(s[2], s[1], s[0]));
        }
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W / 2; ++x) {
            const uint8_t* s = &src[(static_cast<size_t>(2 * y) * W + 2 * x) * 4];
            const int b = s[0], g = s[1], r = s[2];
            img.planes[1][y * img.stride[1] + x] =
                static_cast<uint8_t>(std::clamp((-43 * r - 85 * g + 128 * b + 32768) >> 8, 0, 255));
            img.planes[2][y * img.stride[2] + x] =
                static_cast<uint8_t>(std::clamp((128 * r - 107 * g - 21 * b + 32768) >> 8, 0, 255));
        }
}

double psnrY(const std::vector<uint8_t>& src, const vpx_image_t& dec)
{
    double se = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t* s = &src[(static_cast<size_t>(y) * W + x) * 4];
            const int e = luma(s[2], s[1], s[0]) - dec.planes[0][y * dec.stride[0] + x];
            se += e * e;
        }
    return 10 * std::log10(255.0 * 255 / std::max(1e-9, se / (static_cast<double>(W) * H)));
}

Result runVpx(const std::vector<std::vector<uint8_t>>& frames, bool vp9, unsigned kbps)
{
    vpx_codec_iface_t* ci = vp9 ? vpx_codec_vp9_cx() : vpx_codec_vp8_cx();
    vpx_codec_enc_cfg_t cfg;
    vpx_codec_enc_config_default(ci, &cfg, 0);
    cfg.g_w = W;
    cfg.g_h = H;
    cfg.g_timebase = {1, 25};
    cfg.rc_target_bitrate = kbps;
    cfg.rc_end_usage = VPX_CBR;
    cfg.g_threads = 1;
    cfg.g_lag_in_frames = 0;
    cfg.g_error_resilient = 1;
    cfg.kf_max_dist = 100000;
    vpx_codec_ctx_t enc, dec;
    vpx_codec_enc_init(&enc, ci, &cfg, 0);
    if (vp9) {
        vpx_codec_control(&enc, VP8E_SET_CPUUSED, 8);
        vpx_codec_control(&enc, VP9E_SET_TUNE_CONTENT, VP9E_CONTENT_SCREEN);
    } else {
        vpx_codec_control(&enc, VP8E_SET_CPUUSED, -12);
        vpx_codec_control(&enc, VP8E_SET_SCREEN_CONTENT_MODE, 1);
    }
    vpx_codec_dec_init(&dec, vp9 ? vpx_codec_vp9_dx() : vpx_codec_vp8_dx(), nullptr, 0);
    vpx_image_t raw;
    vpx_img_alloc(&raw, VPX_IMG_FMT_I420, W, H, 16);
    Result r;
    for (int i = 0; i < kFrames; ++i) {
        toI420(frames[i], raw);
        auto t0 = Clock::now();
        vpx_codec_encode(&enc, &raw, i, 1, 0, VPX_DL_REALTIME);
        std::vector<std::vector<uint8_t>> packets;
        vpx_codec_iter_t it = nullptr;
        while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&enc, &it)) {
            if (pkt->kind != VPX_CODEC_CX_FRAME_PKT) continue;
            const auto* b = static_cast<const uint8_t*>(pkt->data.frame.buf);
            packets.emplace_back(b, b + pkt->data.frame.sz);
        }
        r.encMs += msSince(t0);
        t0 = Clock::now();
        const vpx_image_t* shown = nullptr;
        for (const auto& p : packets) {
            r.bytes += static_cast<double>(p.size());
            vpx_codec_decode(&dec, p.data(), static_cast<unsigned>(p.size()), nullptr, 0);
            vpx_codec_iter_t dit = nullptr;
            while (const vpx_image_t* img = vpx_codec_get_frame(&dec, &dit)) shown = img;
        }
        r.decMs += msSince(t0);
        if (shown) r.psnr += psnrY(frames[i], *shown);
    }
    vpx_img_free(&raw);
    vpx_codec_destroy(&enc);
    vpx_codec_destroy(&dec);
    r.encMs /= kFrames;
    r.decMs /= kFrames;
    r.bytes /= kFrames;
    r.psnr /= kFrames;
    return r;
}

void row(const char* name, const Result& r)
{
    std::printf("%-22s %9.2f %9.2f %11.0f %8.2f\n", name, r.encMs, r.decMs, r.bytes, r.psnr);
}

} // namespace

int main()
{
    const auto frames = makeSequence();
    std::printf("%d frames of %dx%d: text scrolling a line every other frame, a window moving, a video region\n",
                kFrames, W, H);
    std::printf("%-22s %9s %9s %11s %8s\n", "codec", "enc ms", "dec ms", "bytes/frame", "PSNR-Y");
    const Result ours = runOurs(frames);
    row("qv (quality 3, 5 bit)", ours);
    for (bool vp9 : {false, true}) {
        Result match{};
        bool found = false;
        for (unsigned kbps : {500u, 1000u, 2000u, 4000u, 8000u, 16000u, 32000u}) {
            const Result r = runVpx(frames, vp9, kbps);
            char name[40];
            std::snprintf(name, sizeof name, "%s %u kbit/s", vp9 ? "VP9" : "VP8", kbps);
            row(name, r);
            if (!found && r.psnr >= ours.psnr) {
                match = r;
                found = true;
            }
        }
        if (found)
            std::printf("  %s at equal PSNR: bytes ratio (VPx / qv) %.2f, encode time ratio %.2f\n",
                        vp9 ? "VP9" : "VP8", match.bytes / ours.bytes, match.encMs / ours.encMs);
        else
            std::printf("  %s did not reach qv's PSNR in the sweep\n", vp9 ? "VP9" : "VP8");
    }
    std::printf("qv encode rate of changed regions: %.1f frames/s on one core\n", 1000.0 / ours.encMs);
    return 0;
}
