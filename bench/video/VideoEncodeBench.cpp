// bench_video: ours against GStreamer's vp8enc (libvpx) on the same frames, side by side in one run.
//   CPU per second of video: three layers (1280x720, 640x360, 320x180) from the synthetic 720p30
//   source, scaling included on both sides; ratio = the peer's CPU / ours (above 1: ours is cheaper).
//   The peer's CPU is gst-launch's, less a run of the same file reading into fakesink.
//   PSNR of the 720p layer at the same target bitrate, with the bitrate each side really produced.
//   Latency: capture (OnFrame) to decoded (renderer) through a loopback call, 720p layer, which the
//   send stream encodes, packetizes and delivers before the smaller layers.
// Usage: bench_video [frames] (default 300, ten seconds of video).
#include "Media/Streams/Call.h"
#include "Media/Video/TestPattern.h"
#include "Media/Video/VpxDecoder.h"
#include "Media/Video/VpxEncoder.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace Media::Video;

namespace {

constexpr int kLayers[3][3] = {{1280, 720, 1500000}, {640, 360, 500000}, {320, 180, 150000}};
constexpr int kFps = 30;

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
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

I420Buffer::Ptr readFrame(std::ifstream& in, int w, int h)
{
    I420Buffer::Ptr b = I420Buffer::Create(w, h);
    if (!in.read(reinterpret_cast<char*>(b->mutableY()), std::streamsize(b->size()))) return nullptr;
    return b;
}

// The real-time settings both sides use (our VpxEncoder's).
std::string vp8encSettings(int bitrate)
{
    return "vp8enc deadline=1 cpu-used=-6 end-usage=cbr target-bitrate=" + std::to_string(bitrate) +
           " lag-in-frames=0 error-resilient=default min-quantizer=2 max-quantizer=56 undershoot=100 overshoot=15"
           " buffer-initial-size=500 buffer-optimal-size=600 buffer-size=1000 dropframe-threshold=0"
           " static-threshold=1 token-partitions=0 keyframe-max-dist=3000 threads=1";
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 300;
    const double videoSeconds = double(frames) / kFps;
    const auto dir = std::filesystem::temp_directory_path() / ("tk-bench-video-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string source = (dir / "source.yuv").string();
    std::vector<I420Buffer::Ptr> pictures;
    {
        std::ofstream out(source, std::ios::binary);
        for (int n = 0; n < frames; ++n) {
            pictures.push_back(TestPattern::Draw(1280, 720, uint32_t(n)));
            out.write(reinterpret_cast<const char*>(pictures.back()->dataY()),
                      std::streamsize(pictures.back()->size()));
        }
    }

    // Ours: three encoders fed from one frame scaled per layer, as VideoSendStream does.
    VpxEncoder encoders[3];
    for (int l = 0; l < 3; ++l) encoders[l].Init({kLayers[l][0], kLayers[l][1], kFps, kLayers[l][2], 1, -6});
    size_t bytes[3] = {0, 0, 0};
    std::vector<std::vector<uint8_t>> top; // the 720p layer's frames, decoded below
    const double ourStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int n = 0; n < frames; ++n) {
        for (int l = 0; l < 3; ++l) {
            I420Buffer::Ptr p = pictures[size_t(n)]->Scaled(kLayers[l][0], kLayers[l][1]);
            std::vector<EncodedFrame> out;
            encoders[l].Encode(*p, int64_t(n) * 90000 / kFps, n == 0, out);
            for (auto& e : out) {
                bytes[l] += e.data.size();
                if (l == 0) top.push_back(std::move(e.data));
            }
        }
    }
    const double ourCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - ourStart;
    VpxDecoder decoder;
    double ourPsnr = 0;
    for (size_t n = 0; n < top.size(); ++n) {
        I420Buffer::Ptr d = decoder.Decode(top[n].data(), top[n].size());
        ourPsnr += d ? psnr(*pictures[n], *d) : 0;
    }
    ourPsnr /= double(std::max<size_t>(1, top.size()));

    // The peer: the same frames through one pipeline with three vp8enc branches.
    const std::string parse =
        "filesrc location=" + source + " ! rawvideoparse width=1280 height=720 format=i420 framerate=30/1 ! tee name=t";
    std::string branches;
    for (int l = 0; l < 3; ++l) {
        const std::string scale = l == 0
                                      ? ""
                                      : " ! videoscale method=1 ! video/x-raw,width=" + std::to_string(kLayers[l][0]) +
                                            ",height=" + std::to_string(kLayers[l][1]);
        branches += " t. ! queue" + scale + " ! " + vp8encSettings(kLayers[l][2]) +
                    " ! filesink location=" + (dir / ("peer" + std::to_string(l) + ".vp8")).string();
    }
    // The pipeline's own start-up and file reading, measured alone and taken off the peer's figure.
    const double baseStart = childCpuSeconds();
    runGst("filesrc location=" + source +
           " ! rawvideoparse width=1280 height=720 format=i420 framerate=30/1 ! fakesink");
    const double baseline = childCpuSeconds() - baseStart;
    const double peerStart = childCpuSeconds();
    const int rc = runGst(parse + branches);
    const double peerTotal = childCpuSeconds() - peerStart;
    const double peerCpu = std::max(0.0, peerTotal - baseline);
    size_t peerBytes[3] = {0, 0, 0};
    for (int l = 0; l < 3; ++l) {
        std::error_code ec;
        peerBytes[l] = size_t(std::filesystem::file_size(dir / ("peer" + std::to_string(l) + ".vp8"), ec));
    }
    // The peer's 720p quality (not timed): encode and decode the same frames.
    const std::string decoded = (dir / "peer-decoded.yuv").string();
    runGst("filesrc location=" + source + " ! rawvideoparse width=1280 height=720 format=i420 framerate=30/1 ! " +
           vp8encSettings(kLayers[0][2]) + " ! vp8dec ! video/x-raw,format=I420 ! filesink location=" + decoded);
    double peerPsnr = 0;
    int peerFrames = 0;
    {
        std::ifstream in(decoded, std::ios::binary);
        while (I420Buffer::Ptr d = readFrame(in, 1280, 720)) {
            if (size_t(peerFrames) >= pictures.size()) break;
            peerPsnr += psnr(*pictures[size_t(peerFrames)], *d);
            ++peerFrames;
        }
        peerPsnr /= std::max(1, peerFrames);
    }

    // Latency through a loopback call (direct delivery, no network delay).
    struct Direct final : Media::Streams::Transport {
        Media::Streams::Call* to = nullptr;
        bool SendRtp(const uint8_t* p, size_t n, const Media::Streams::PacketOptions&) override
        {
            to->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, p, n, -1);
            return true;
        }
        bool SendRtcp(const uint8_t*, size_t) override { return true; }
    } direct;
    struct Timing final : VideoSinkInterface {
        std::map<uint32_t, std::chrono::steady_clock::time_point> sent;
        std::vector<double> ms;
        void OnFrame(const VideoFrame& f) override
        {
            auto it = sent.find(f.rtp_timestamp);
            if (it != sent.end())
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - it->second).count());
        }
        bool ReadsOnlyInOnFrame() const override { return true; } // as the call's render stream
    } timing;
    auto sender = Media::Streams::Call::Create({});
    auto receiver = Media::Streams::Call::Create({});
    direct.to = receiver.get();
    VideoSendStream::Config sc;
    sc.rtp.ssrcs = {0x100, 0x200, 0x300};
    sc.send_transport = &direct;
    VideoSendStream::EncoderConfig ec;
    for (int l = 2; l >= 0; --l) ec.streams.push_back({kLayers[l][0], kLayers[l][1], kFps, kLayers[l][2], true});
    VideoSendStream* send = sender->CreateVideoSendStream(sc, ec);
    VideoReceiveStream::Config rc720;
    rc720.rtp.remote_ssrc = 0x300;
    rc720.renderer = &timing;
    receiver->CreateVideoReceiveStream(rc720)->Start();
    send->Start();
    for (int n = 0; n < std::min(frames, 150); ++n) {
        VideoFrame f;
        f.buffer = pictures[size_t(n)];
        f.timestamp_us = int64_t(n) * 1000000 / kFps;
        // The stream's RTP timestamp of the frame (90 kHz, rounded).
        timing.sent[uint32_t((f.timestamp_us * 90 + 500) / 1000)] = std::chrono::steady_clock::now();
        send->OnFrame(f);
    }
    std::sort(timing.ms.begin(), timing.ms.end());
    const double median = timing.ms.empty() ? 0 : timing.ms[timing.ms.size() / 2];
    const double p95 = timing.ms.empty() ? 0 : timing.ms[timing.ms.size() * 95 / 100];

    auto kbps = [&](size_t b) { return double(b) * 8 / videoSeconds / 1000; };
    std::printf("bench_video: %d frames of 720p30 (%.1f s of video), three layers\n", frames, videoSeconds);
    std::printf("ours: CPU %.3f s per second of video; layers %.0f/%.0f/%.0f kbps; 720p PSNR %.2f dB\n",
                ourCpu / videoSeconds, kbps(bytes[0]), kbps(bytes[1]), kbps(bytes[2]), ourPsnr);
    if (rc != 0) {
        std::printf("peer: GStreamer pipeline failed (%d)\n", rc);
    } else {
        std::printf("peer (GStreamer vp8enc): CPU %.3f s per second of video; layers %.0f/%.0f/%.0f kbps; 720p PSNR "
                    "%.2f dB\n",
                    peerCpu / videoSeconds, kbps(peerBytes[0]), kbps(peerBytes[1]), kbps(peerBytes[2]), peerPsnr);
        std::printf(
            "ratio (peer CPU / ours): %.2f (%.2f before taking off the pipeline's %.3f s start-up and reading)\n",
            ourCpu > 0 ? peerCpu / ourCpu : 0.0, ourCpu > 0 ? peerTotal / ourCpu : 0.0, baseline);
    }
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) < 0) load[0] = -1;
    std::printf("latency capture to decoded (720p, loopback): median %.2f ms, p95 %.2f "
                "ms over %zu frames (load %.2f)\n",
                median, p95, timing.ms.size(), load[0]);
    std::filesystem::remove_all(dir);
    return 0;
}
