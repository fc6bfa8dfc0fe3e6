// One 1280 x 720 I420 frame to packed RGBA: a window texture's copy (libyuv, reused buffer)
// against sws_scale with a cached context. Contenders run interleaved in rounds.
#include "support/Rounds.h"

#include "Media/Video/I420Buffer.h"
#include "WinTexture.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

namespace {

// Measures two ways of turning the same synthetic picture into RGBA. Each contender builds its
// source frame and converter before its timed loop, so an iteration covers only the conversion
// and, for the texture, handing the picture back. registerTextureBench passes both functions to
// the round runner as one group.
constexpr int kW = 1280, kH = 720;

struct Frame {
    std::vector<uint8_t> y = std::vector<uint8_t>(size_t(kW) * kH), u = std::vector<uint8_t>(size_t(kW / 2) * (kH / 2)),
                         v = std::vector<uint8_t>(size_t(kW / 2) * (kH / 2));
    Frame()
    {
        // Luma cycles through 16 to 234, inside the video range: index 218 gives 234 and index 219
        // starts again at 16.
        for (size_t i = 0; i < y.size(); ++i) y[i] = uint8_t(16 + i % 219);
        // Both chroma planes have the same size, so one bound serves both; values wrap at 256, so
        // u[37] is 259 - 256 = 3.
        for (size_t i = 0; i < u.size(); ++i) u[i] = uint8_t(i * 7), v[i] = uint8_t(i * 13);
    }
};

void texture(benchmark::State& state)
{
    static Frame frame;
    auto t = RefObj::Ptr<WinTexture>::adopt(new WinTexture(nullptr));
    auto picture = Media::Video::I420Buffer::Create(kW, kH);
    // Each plane is copied as one run, which relies on row strides equal to the plane widths,
    // 1280, 640 and 640.
    std::copy(frame.y.begin(), frame.y.end(), picture->mutableY());
    std::copy(frame.u.begin(), frame.u.end(), picture->mutableU());
    std::copy(frame.v.begin(), frame.v.end(), picture->mutableV());
    qv::ViE::Frame render;
    render.setBuffer(picture, qv::ViE::PF_I420);
    t->i420.lock().copyFrom(render);
    t->i420.unlock();
    for (auto _ : state) {
        const WinTexture::PixelBuffer* p = t->copyPicture();
        benchmark::DoNotOptimize(p->data[0]);
        t->releasePicture();
    }
}

void swscale(benchmark::State& state)
{
    static Frame frame;
    SwsContext* ctx =
        sws_getContext(kW, kH, AV_PIX_FMT_YUV420P, kW, kH, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    std::vector<uint8_t> out(size_t(kW) * kH * 4);
    const uint8_t* src[] = {frame.y.data(), frame.u.data(), frame.v.data()};
    const int srcStride[] = {kW, kW / 2, kW / 2};
    uint8_t* dst[] = {out.data()};
    // Rows are packed without padding, 5120 bytes each, matching the 3,686,400 bytes allocated for
    // out.
    const int dstStride[] = {kW * 4};
    for (auto _ : state) {
        sws_scale(ctx, src, srcStride, 0, kH, dst, dstStride);
        benchmark::DoNotOptimize(out[0]);
    }
    sws_freeContext(ctx);
}

} // namespace

void registerTextureBench(int rounds)
{
    BenchSupport::registerRounds("I420ToRgba1280x720", {{"WinTexture", texture}, {"sws_scale", swscale}}, rounds,
                                 [](benchmark::internal::Benchmark* b) {
                                     b->MinTime(0.3)->UseRealTime()->Unit(benchmark::kMicrosecond);
                                 });
}
