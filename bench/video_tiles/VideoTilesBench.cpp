// bench_video_tiles: nine 360p VP8 tiles at 30 fps, ours against GStreamer on the same stream.
//   Ours: per tile a VP8 decoder that lends its picture out of libvpx's own frame (no copy), a
//   render stream holds it (shared), the renderer lends it by tile index through the streams
//   router's slots, and it is converted to packed RGBA into a reused texture buffer (libyuv,
//   BT.601), then released before the tile's next decode: what a UI texture's copy does.
//   Peer: nine gst-launch chains multifilesrc ! vp8dec ! videoconvert ! RGBA ! appsink, less a
//   run of the same chains reading into fakesink (start-up and file reading).
//   CPU share = CPU seconds per second of video, in percent of one core; ratio = the peer's CPU /
//   ours (above 1: ours is cheaper). Copies per frame are counted on our path: picture-sized writes
//   from the decoder's output to the texture buffer.
// Usage: bench_video_tiles [frames] (default 300, ten seconds of video).
#include "Media/Video/TestPattern.h"
#include "Media/Video/VpxDecoder.h"
#include "Media/Video/VpxEncoder.h"
#include "ViE/Renderer.h"
#include "ViE/StreamsRouter.h"

#include <libyuv/convert_argb.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Media::Video;
using namespace qv::ViE;

namespace {

constexpr int kW = 640, kH = 360, kFps = 30, kTiles = 9, kBitrate = 500000;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double childCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int runGst(const std::string& pipeline)
{
    const std::string command = "gst-launch-1.0 -q " + pipeline + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// One file per frame, for multifilesrc.
void writeFrames(const std::filesystem::path& dir, const std::vector<std::vector<uint8_t>>& frames)
{
    for (size_t n = 0; n < frames.size(); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "f%05zu.vp8", n);
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(frames[n].data()), std::streamsize(frames[n].size()));
    }
}

// A receive slot's render stream as the renderer sees it: the last decoded picture, lent shared.
class DecodedStream final : public RenderSource {
public:
    DecodedStream(uint32_t slot, uint32_t owner)
    {
        m_source.type = slot;
        m_source.owner = owner;
    }
    void setPicture(I420Buffer::Ptr picture)
    {
        m_picture = std::move(picture);
        m_fresh = true;
    }
    StreamSource source() const override { return m_source; }
    int32_t receivedFrameRate() const override { return kFps; }
    void setSelfMirroring(bool) override {}
    void showBlack() override {}
    bool isLocked() const override { return m_locked; }
    std::shared_ptr<Frame> currentFrame() const override { return m_frame; }
    std::shared_ptr<Frame> lockFrame() override
    {
        if (!m_picture) return nullptr;
        if (!m_frame) m_frame = std::make_shared<Frame>();
        if (m_fresh) m_frame->setBuffer(m_picture, PF_I420);
        m_frame->setOwner(m_source.owner);
        m_fresh = false;
        m_locked = true;
        return m_frame;
    }
    bool unlockFrame(const std::shared_ptr<Frame>&) override
    {
        const bool was = m_locked;
        m_locked = false;
        return was;
    }
    std::shared_ptr<Frame> peekFrame() override { return nullptr; }

private:
    StreamSource m_source;
    I420Buffer::Ptr m_picture;
    std::shared_ptr<Frame> m_frame;
    bool m_fresh = false;
    bool m_locked = false;
};

struct Owner final : Renderer::Owner {
    void notifyStreamsChanged() override {}
    uint32_t ownPeerId() const override { return 1000; }
};

struct NoTimer final : Renderer::Timer {
    void arm(std::chrono::milliseconds, std::function<void(bool)>) override {}
    void cancel() override {}
};

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 300;
    const double videoSeconds = double(frames) / kFps;
    const auto dir = std::filesystem::temp_directory_path() / ("tk-bench-tiles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    // One 360p stream (not timed); every tile decodes it with a decoder of its own.
    std::vector<std::vector<uint8_t>> stream;
    {
        VpxEncoder encoder;
        encoder.Init({kW, kH, kFps, kBitrate, 1, -6});
        for (int n = 0; n < frames; ++n) {
            std::vector<EncodedFrame> out;
            encoder.Encode(*TestPattern::Draw(kW, kH, uint32_t(n)), int64_t(n) * 90000 / kFps, n == 0, out);
            for (auto& e : out) stream.push_back(std::move(e.data));
        }
    }
    writeFrames(dir, stream);

    // Ours. Tile 0 is the main stream (slot 0); tiles 1-8 are routed onto slots 1-8.
    Owner owner;
    auto renderer = Renderer::create(owner, std::make_unique<NoTimer>(), std::make_shared<DecodedStream>(256, 0));
    RouterState state;
    PresentersChain chain;
    for (uint32_t t = 0; t < kTiles; ++t) chain.append(100 + t);
    routeStreams(state, chain);
    std::vector<std::unique_ptr<DecodedStream>> streams;
    std::vector<VpxDecoder> decoders(kTiles);
    for (uint32_t t = 0; t < kTiles; ++t) {
        const uint32_t slot = t == 0 ? 0 : uint32_t(state.slotAt(t));
        streams.push_back(std::make_unique<DecodedStream>(slot, 100 + t));
        renderer->registerStream(streams.back().get());
    }
    std::vector<std::vector<uint8_t>> textures(kTiles, std::vector<uint8_t>(size_t(kW) * kH * 4));
    uint64_t handed = 0, copies = 0;
    const double ourStart = cpuSeconds();
    for (size_t n = 0; n < stream.size(); ++n) {
        std::vector<const I420Buffer*> decoded(kTiles, nullptr);
        for (uint32_t t = 0; t < kTiles; ++t) {
            I420Buffer::Ptr p = decoders[t].DecodeLent(stream[n].data(), stream[n].size());
            if (!p) continue;
            if (!p->lent()) ++copies; // the decoder's picture copied out of libvpx's frame
            decoded[t] = p.get();
            streams[t]->setPicture(std::move(p));
            renderer->setFrameReady();
        }
        for (uint32_t t = 0; t < kTiles; ++t) {
            std::shared_ptr<Frame> f = renderer->lockFrame(state, int32_t(t));
            if (!f) continue;
            if (f->picture().get() != decoded[t]) ++copies; // a hand-off that is not the decoder's picture
            libyuv::I420ToABGR(f->data(0), f->stride(0), f->data(1), f->stride(1), f->data(2), f->stride(2),
                               textures[t].data(), kW * 4, kW, kH);
            ++copies; // into the texture
            ++handed;
            renderer->releaseFrame(f);
        }
    }
    const double ourCpu = cpuSeconds() - ourStart;
    for (auto& s : streams) renderer->unregisterStream(s.get());

    // The peer: nine chains in one pipeline, the same conversion into appsinks.
    std::string peer, base;
    for (int t = 0; t < kTiles; ++t) {
        const std::string src = " multifilesrc location=" + (dir / "f%05d.vp8").string() +
                                " stop-index=" + std::to_string(stream.size() - 1) +
                                " caps=video/x-vp8,width=" + std::to_string(kW) + ",height=" + std::to_string(kH) +
                                ",framerate=30/1";
        peer += src + " ! vp8dec threads=1 ! videoconvert ! video/x-raw,format=RGBA ! appsink sync=false max-buffers=1"
                      " drop=true wait-on-eos=false";
        base += src + " ! fakesink sync=false";
    }
    const double baseStart = childCpuSeconds();
    runGst(base);
    const double baseline = childCpuSeconds() - baseStart;
    const double peerStart = childCpuSeconds();
    const int rc = runGst(peer);
    const double peerTotal = childCpuSeconds() - peerStart;
    const double peerCpu = std::max(0.0, peerTotal - baseline);

    const double tileFrames = double(std::max<uint64_t>(handed, 1));
    std::printf("bench_video_tiles: %d tiles of %dx%d VP8 at %d fps, %d frames (%.1f s of video)\n", kTiles, kW, kH,
                kFps, frames, videoSeconds);
    std::printf("ours: CPU share %.1f %% of one core; %.2f copies per frame decoder to texture (%llu tile frames)\n",
                100 * ourCpu / videoSeconds, double(copies) / tileFrames, static_cast<unsigned long long>(handed));
    if (rc != 0) {
        std::printf("peer: GStreamer pipeline failed (%d)\n", rc);
    } else {
        std::printf("peer (GStreamer vp8dec ! videoconvert ! appsink): CPU share %.1f %% of one core\n",
                    100 * peerCpu / videoSeconds);
        std::printf(
            "ratio (peer CPU / ours): %.2f (%.2f before taking off the pipeline's %.3f s start-up and reading)\n",
            ourCpu > 0 ? peerCpu / ourCpu : 0.0, ourCpu > 0 ? peerTotal / ourCpu : 0.0, baseline);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
