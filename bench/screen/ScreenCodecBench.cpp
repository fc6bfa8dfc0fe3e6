// The screen codec against libvpx VP8 and VP9 (real-time, screen content) on two 1920x1080
// sequences: a synthetic one (a text page of random strokes scrolling, a window moving, a video
// region) and desktop content drawn with real fonts (an editor scrolling, a spreadsheet grid with
// cells changing, a dialog moving over both). All figures are at steady state: the first frames
// (our full first image, libvpx's key frame and its rate control settling) are left out.
// Ours: encode and decode ms per frame on one thread and on the codec's pools, interleaved round
// by round (medians); on the pools also each thread's CPU per frame, the caller's serial steps and
// the critical path (serial steps plus the busiest thread), which is what the pool reaches when
// every thread has a core of its own, whatever the machine's load. libvpx runs a sweep of bit rates; its bytes at our PSNR are
// interpolated between the two rates around it. Prints a table and the load; not a test.
// Usage: bench_screen [--qv-only]
#include "QVCodec/ScreenDecoderImpl.h"
#include "QVCodec/ScreenEncoderImpl.h"

#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>
#include <time.h>

namespace {

constexpr int W = 1920, H = 1080, kFrames = 60, kWarm = 15, kRounds = 5;
bool g_qvOnly = false; // --qv-only: our codec's lines, no libvpx sweep
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// B, G, R, A frames.
using Sequence = std::vector<std::vector<uint8_t>>;

Sequence syntheticSequence()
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
    Sequence frames;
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

// Desktop content drawn with real fonts: an editor page scrolling a line a frame, a spreadsheet
// with a few cells changing a frame, a dialog moving over both, a task bar.
Sequence desktopSequence()
{
    static const char* const words[] = {"return",  "const",   "value",       "screen", "frame",  "tile",
                                        "width",   "height",  "buffer",      "the",    "of",     "and",
                                        "size_t",  "int32_t", "if",          "for",    "while",  "payload",
                                        "decoder", "encoder", "std::vector", "pixels", "stride", "rect"};
    std::mt19937 rng(23);
    QStringList lines;
    for (int i = 0; i < 400; ++i) {
        QString line(QString(static_cast<int>(rng() % 4) * 4, QLatin1Char(' ')));
        const int n = 2 + static_cast<int>(rng() % 10);
        for (int k = 0; k < n; ++k) line += QLatin1String(words[rng() % std::size(words)]) + QLatin1Char(' ');
        lines << line;
    }
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(14);
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(13);
    const int lineH = 18;
    std::vector<int> cells(40 * 30);
    for (int& c : cells) c = static_cast<int>(rng() % 100000);
    Sequence frames;
    for (int f = 0; f < kFrames; ++f) {
        QImage img(W, H, QImage::Format_ARGB32);
        img.fill(QColor(58, 110, 165));
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Editor, scrolled by f lines.
        const QRect editor(20, 20, 1000, 1000);
        p.fillRect(editor, Qt::white);
        p.fillRect(editor.x(), editor.y(), editor.width(), 28, QColor(230, 230, 232));
        p.setFont(sans);
        p.setPen(Qt::black);
        p.drawText(editor.x() + 10, editor.y() + 19, QStringLiteral("ScreenEncoderImpl.cpp - editor"));
        p.setFont(mono);
        p.setClipRect(editor.adjusted(0, 28, 0, 0));
        for (int l = 0; l < 54; ++l) {
            const int at = l + f;
            p.setPen(QColor(140, 140, 140));
            p.drawText(editor.x() + 6, editor.y() + 46 + l * lineH, QString::number(at + 1));
            p.setPen(at % 7 == 0 ? QColor(0, 0, 160) : QColor(30, 30, 30));
            p.drawText(editor.x() + 50, editor.y() + 46 + l * lineH, lines[at % lines.size()]);
        }
        p.setClipping(false);
        // Spreadsheet: a grid of numbers, three cells changing a frame.
        const QRect sheet(1040, 20, 860, 1000);
        p.fillRect(sheet, Qt::white);
        p.setFont(sans);
        for (int k = 0; k < 3; ++k) cells[rng() % cells.size()] = static_cast<int>(rng() % 100000);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 8; ++c) {
                const QRect cell(sheet.x() + 40 + c * 100, sheet.y() + 24 + r * 24, 100, 24);
                if (r == 0) p.fillRect(cell, QColor(240, 240, 240));
                p.setPen(QColor(210, 210, 210));
                p.drawRect(cell);
                p.setPen(Qt::black);
                p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight,
                           r == 0 ? QString(QChar('A' + c)) : QString::number(cells[r * 30 + c]));
            }
        // A dialog moving right and down.
        const QRect dialog(300 + 14 * f, 250 + 5 * f, 520, 300);
        p.fillRect(dialog.adjusted(4, 4, 4, 4), QColor(0, 0, 0, 60));
        p.fillRect(dialog, QColor(246, 245, 244));
        p.fillRect(dialog.x(), dialog.y(), dialog.width(), 32, QColor(53, 132, 228));
        p.setPen(Qt::white);
        p.drawText(dialog.x() + 12, dialog.y() + 21, QStringLiteral("Share your screen"));
        p.setPen(Qt::black);
        p.drawText(dialog.adjusted(20, 50, -20, -80), Qt::TextWordWrap,
                   QStringLiteral("Everyone in the call will see the whole screen, including notifications. "
                                  "Choose a window instead to share only that window."));
        const QRect button(dialog.right() - 130, dialog.bottom() - 50, 110, 32);
        p.fillRect(button, QColor(53, 132, 228));
        p.setPen(Qt::white);
        p.drawText(button, Qt::AlignCenter, QStringLiteral("Share"));
        // Task bar with a clock.
        p.fillRect(0, H - 40, W, 40, QColor(36, 36, 36));
        p.setPen(Qt::white);
        p.drawText(QRect(W - 120, H - 40, 110, 40), Qt::AlignCenter,
                   QStringLiteral("18:%1").arg(f / 25, 2, 10, QLatin1Char('0')));
        p.end();
        // Format_ARGB32 is B, G, R, A in memory on this byte order.
        std::vector<uint8_t> bytes(static_cast<size_t>(W) * H * 4);
        for (int y = 0; y < H; ++y) std::memcpy(&bytes[static_cast<size_t>(y) * W * 4], img.constScanLine(y), W * 4);
        frames.push_back(std::move(bytes));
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

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One step's CPU on a pool: each thread's CPU in the pool's jobs, the caller's CPU outside them
// (the serial steps), and the critical path: the serial steps plus the busiest thread, what the
// step takes when every thread has a core of its own.
struct CpuSplit {
    std::vector<double> threads;
    double serial = 0, critical = 0;

    void add(const CpuSplit& f, double share)
    {
        threads.resize(f.threads.size());
        for (size_t i = 0; i < f.threads.size(); ++i) threads[i] += f.threads[i] * share;
        serial += f.serial * share, critical += f.critical * share;
    }
};

// Measures one step on the calling thread against its pool's counters.
class CpuProbe {
public:
    explicit CpuProbe(const QVCodec::WorkerPool& pool) : m_pool(pool), m_pool0(pool.cpuNs()), m_caller0(threadCpuMs()) {}
    CpuSplit done() const
    {
        CpuSplit s;
        const double caller = threadCpuMs() - m_caller0;
        for (size_t i = 0; i < m_pool0.size(); ++i) s.threads.push_back(double(m_pool.cpuNs()[i] - m_pool0[i]) / 1e6);
        s.serial = std::max(0.0, caller - s.threads[0]);
        s.critical = s.serial + *std::max_element(s.threads.begin(), s.threads.end());
        return s;
    }

private:
    const QVCodec::WorkerPool& m_pool;
    const std::vector<int64_t> m_pool0;
    const double m_caller0;
};

// Means over the steady frames (kWarm on).
struct Result {
    double encMs = 0, decMs = 0, bytes = 0, psnr = 0;
    CpuSplit encCpu, decCpu;

    void add(int frame, double enc, double dec, double b, double p)
    {
        if (frame < kWarm) return;
        constexpr double n = kFrames - kWarm;
        encMs += enc / n, decMs += dec / n, bytes += b / n, psnr += p / n;
    }
    void addCpu(int frame, const CpuSplit& enc, const CpuSplit& dec)
    {
        if (frame < kWarm) return;
        constexpr double n = kFrames - kWarm;
        encCpu.add(enc, 1 / n), decCpu.add(dec, 1 / n);
    }
};

// opaque: the frames as the whole-screen capture hands them on (alpha bytes 0, said to be opaque).
Result runOurs(const Sequence& frames, int threads, bool withPsnr, bool opaque = false)
{
    QVCodec::ScreenEncoderImpl enc;
    enc.setThreads(threads);
    enc.setOpaqueInput(opaque);
    enc.setSize(W, H);
    std::vector<uint8_t> params;
    enc.getParams(params);
    QVCodec::ScreenDecoderImpl dec;
    dec.setThreads(threads);
    dec.setParams(params);
    std::vector<QVCodec::ScreenDecoderImpl::Payload> payloads;
    Result r;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> out;
    for (int i = 0; i < kFrames; ++i) {
        auto t0 = Clock::now();
        const CpuProbe encProbe(enc.pool());
        enc.encodeFrame(frames[i].data(), 4 * W, {});
        uint32_t id;
        std::vector<uint8_t> bytes;
        out.clear();
        while (enc.nextBlock(&id, bytes)) out.emplace_back(id, bytes);
        const double encMs = msSince(t0);
        const CpuSplit encCpu = encProbe.done();
        double total = 0;
        t0 = Clock::now();
        const CpuProbe decProbe(dec.pool());
        payloads.clear();
        for (const auto& [bid, b] : out) {
            total += static_cast<double>(b.size());
            payloads.push_back({bid, b.data(), b.size()});
        }
        dec.decodeBlocks(payloads); // as the participant's glue decodes a packet
        uint8_t* px;
        int32_t stride;
        dec.getFrame(&px, &stride, nullptr, nullptr, nullptr);
        const double decMs = msSince(t0);
        r.addCpu(i, encCpu, decProbe.done());
        r.add(i, encMs, decMs, total, withPsnr ? psnrRgba(frames[i], px, stride) : 0);
    }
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

Result runVpx(const Sequence& frames, bool vp9, unsigned kbps)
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
        const double encMs = msSince(t0);
        t0 = Clock::now();
        const vpx_image_t* shown = nullptr;
        double total = 0;
        for (const auto& p : packets) {
            total += static_cast<double>(p.size());
            vpx_codec_decode(&dec, p.data(), static_cast<unsigned>(p.size()), nullptr, 0);
            vpx_codec_iter_t dit = nullptr;
            while (const vpx_image_t* img = vpx_codec_get_frame(&dec, &dit)) shown = img;
        }
        const double decMs = msSince(t0);
        r.add(i, encMs, decMs, total, shown ? psnrY(frames[i], *shown) : 0);
    }
    vpx_img_free(&raw);
    vpx_codec_destroy(&enc);
    vpx_codec_destroy(&dec);
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void printLoad(const char* when)
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) < 0) return;
    std::printf("load %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

void row(const char* name, const Result& r)
{
    std::printf("%-24s %9.2f %9.2f %11.0f %8.2f\n", name, r.encMs, r.decMs, r.bytes, r.psnr);
}

void runSequence(const char* title, const Sequence& frames)
{
    std::printf("\n== %s: %d frames of %dx%d, figures over frames %d-%d\n", title, kFrames, W, H, kWarm + 1, kFrames);
    printLoad("before");
    // Ours in interleaved rounds: one thread, then the pool, round after round.
    const QVCodec::ScreenEncoderImpl probe;
    const int pooled = probe.threads();
    std::vector<double> enc1, encN, dec1, decN, ratio, decRatio, encPad;
    std::vector<CpuSplit> encCpu, decCpu;
    Sequence pad = frames;
    for (auto& frame : pad)
        for (size_t i = 3; i < frame.size(); i += 4) frame[i] = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Result one = runOurs(frames, 1, false), pool = runOurs(frames, pooled, false);
        encPad.push_back(runOurs(pad, 1, false, true).encMs);
        encCpu.push_back(pool.encCpu);
        decCpu.push_back(pool.decCpu);
        enc1.push_back(one.encMs);
        encN.push_back(pool.encMs);
        dec1.push_back(one.decMs);
        decN.push_back(pool.decMs);
        ratio.push_back(one.encMs / pool.encMs);
        decRatio.push_back(one.decMs / pool.decMs);
    }
    Result ours = runOurs(frames, pooled, true);
    ours.encMs = median(encN);
    ours.decMs = median(decN);
    const auto spread = [](const std::vector<double>& v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    const auto [r0, r1] = spread(ratio);
    const auto [d0, d1] = spread(decRatio);
    std::printf("qv encode ms/frame (medians of %d rounds): 1 thread %.2f, %d threads %.2f (x%.2f, %.2f-%.2f), "
                "%.1f frames/s\n",
                kRounds, median(enc1), pooled, ours.encMs, median(ratio), r0, r1, 1000.0 / ours.encMs);
    std::printf("qv decode ms/frame: 1 thread %.2f, %d threads %.2f (x%.2f, %.2f-%.2f)\n", median(dec1), pooled,
                ours.decMs, median(decRatio), d0, d1);
    std::printf("qv encode ms/frame on 1 thread, alpha bytes 0 with the opaque flag (the whole screen's frame): "
                "%.2f against %.2f with alpha written\n",
                median(encPad), median(enc1));
    if (g_qvOnly) {
        printLoad("after");
        return;
    }
    // CPU per frame on the pool (medians of the rounds): what the pool reaches with a core per thread.
    const auto cpuLine = [&](const char* step, const std::vector<CpuSplit>& rounds, double wall) {
        std::vector<double> serial, critical;
        std::string threads;
        for (const CpuSplit& r : rounds) serial.push_back(r.serial), critical.push_back(r.critical);
        for (size_t t = 0; t < rounds.front().threads.size(); ++t) {
            std::vector<double> v;
            for (const CpuSplit& r : rounds) v.push_back(r.threads[t]);
            char one[16];
            std::snprintf(one, sizeof one, "%s%.2f", t ? "/" : "", median(v));
            threads += one;
        }
        const double path = median(critical);
        std::printf("qv %s CPU ms/frame on %d threads: per thread %s, serial %.2f, critical path %.2f (wall %.2f): "
                    "%.1f frames/s with a core per thread\n",
                    step, pooled, threads.c_str(), median(serial), path, wall, 1000.0 / path);
    };
    cpuLine("encode", encCpu, ours.encMs);
    cpuLine("decode", decCpu, ours.decMs);
    std::printf("%-24s %9s %9s %11s %8s\n", "codec", "enc ms", "dec ms", "bytes/frame", "PSNR-Y");
    char name[48];
    std::snprintf(name, sizeof name, "qv (q3, 5 bit, %d thr)", pooled);
    row(name, ours);
    for (bool vp9 : {false, true}) {
        std::vector<Result> sweep;
        for (unsigned kbps : {500u, 1000u, 2000u, 4000u, 8000u, 16000u, 32000u, 64000u}) {
            sweep.push_back(runVpx(frames, vp9, kbps));
            std::snprintf(name, sizeof name, "%s %u kbit/s", vp9 ? "VP9" : "VP8", kbps);
            row(name, sweep.back());
        }
        // The two neighbouring rates around our PSNR; bytes and times interpolated between them.
        const char* codec = vp9 ? "VP9" : "VP8";
        bool found = false;
        for (size_t k = 0; k + 1 < sweep.size() && !found; ++k) {
            const Result &a = sweep[k], &b = sweep[k + 1];
            if (a.psnr > ours.psnr || b.psnr < ours.psnr || b.psnr <= a.psnr) continue;
            const double t = (ours.psnr - a.psnr) / (b.psnr - a.psnr);
            const double bytes = std::exp(std::log(a.bytes) + t * (std::log(b.bytes) - std::log(a.bytes)));
            const double encMs = a.encMs + t * (b.encMs - a.encMs);
            std::printf("  %s at qv's %.2f dB: %.0f bytes/frame, bytes ratio (%s / qv) %.2f, encode time ratio %.2f\n",
                        codec, ours.psnr, bytes, codec, bytes / ours.bytes, encMs / ours.encMs);
            found = true;
        }
        if (!found && !sweep.empty() && sweep.front().psnr >= ours.psnr)
            std::printf("  %s is above qv's PSNR at its lowest rate: bytes ratio (%s / qv) at most %.2f\n", codec,
                        codec, sweep.front().bytes / ours.bytes);
        else if (!found)
            std::printf("  %s did not reach qv's PSNR in the sweep\n", codec);
    }
    printLoad("after");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) g_qvOnly = g_qvOnly || std::strcmp(argv[i], "--qv-only") == 0;
    runSequence("synthetic: random strokes scrolling a line every other frame, a window moving, a video region",
                syntheticSequence());
    runSequence("desktop: an editor scrolling a line a frame, a spreadsheet with cells changing, a dialog moving",
                desktopSequence());
    return 0;
}
