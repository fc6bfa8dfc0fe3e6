// CPU share (CPU time over wall time) of capturing a 1920 x 1080 monitor at 25 fps for a few
// seconds: our image back end and our damage back end, on a still screen and on one that a window
// repaints every frame, against ffmpeg's x11grab into a null sink. Each run has an Xvfb of its own;
// the shares are printed for the capturing side alone and with the X server's (which copies the
// pixels into shared memory for both).
// Contenders run interleaved in rounds; medians of the shares and of the per-round ratios are printed.
// Usage: bench_capture [--seconds=N] [--rounds=N]
#include "QVDesktopCapture.h"
#include "SILConfig.h"
#include "TestSupport/ChildProcess.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kFps = 25;

double processCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip; // state .. cmajflt
    unsigned long long utime = 0, stime = 0;
    fields >> utime >> stime;
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

class Xvfb {
public:
    Xvfb()
        : m_server(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten",
                                            "tcp"})
    {
        const std::string n = m_server.waitForLine([](const std::string& l) {
            return !l.empty() && l.find_first_not_of("0123456789") == std::string::npos;
        });
        if (!n.empty()) name = ":" + n;
        ::setenv("DISPLAY", name.c_str(), 1);
    }
    std::string name;
    pid_t pid() const { return m_server.pid(); }

private:
    TestUtil::ChildProcess m_server;
};

// A window that repaints itself in a new colour on every call.
class Painter {
public:
    Painter()
    {
        m_dpy = XOpenDisplay(nullptr);
        XSetWindowAttributes a{};
        a.background_pixel = 0x336699;
        m_win = XCreateWindow(m_dpy, DefaultRootWindow(m_dpy), 200, 200, 800, 500, 0, CopyFromParent, InputOutput,
                              CopyFromParent, CWBackPixel, &a);
        XMapRaised(m_dpy, m_win);
        m_gc = XCreateGC(m_dpy, m_win, 0, nullptr);
        XSync(m_dpy, False);
    }
    ~Painter()
    {
        XFreeGC(m_dpy, m_gc);
        XCloseDisplay(m_dpy);
    }
    void paint()
    {
        XSetForeground(m_dpy, m_gc, (m_n++ * 0x050301) & 0xFFFFFF);
        XFillRectangle(m_dpy, m_win, m_gc, 0, 0, 800, 500);
        XSync(m_dpy, False);
    }

private:
    Display* m_dpy;
    ::Window m_win;
    GC m_gc;
    unsigned long m_n = 0;
};

// CPU shares of one run: the capturing side's, and the X server's over the same time (it copies
// the pixels into the shared memory for both and paints the changing window for both).
struct Share {
    double capture = 0, server = 0;
};

// Our capture: one grab every 40 ms on this thread; the share of this thread's CPU time.
Share ours(const char* method, int seconds, bool changing)
{
    Xvfb x;
    ::setenv("ZN_QVCAPTURE_METHOD", method, 1);
    std::unique_ptr<Painter> painter;
    if (changing) painter = std::make_unique<Painter>();
    auto capture = RefObj::Ptr<QVCapture::QVDesktopCapture>::adopt(new QVCapture::QVDesktopCapture());
    capture->updateLists();
    capture->grab(nullptr);
    double busy = 0;
    const double server0 = processCpuSeconds(x.pid());
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    for (int i = 0; i < seconds * kFps; ++i) {
        if (painter) painter->paint();
        const double c0 = threadCpuSeconds();
        capture->grab(nullptr);
        busy += threadCpuSeconds() - c0;
        next += std::chrono::milliseconds(1000 / kFps);
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double server = processCpuSeconds(x.pid()) - server0;
    ::unsetenv("ZN_QVCAPTURE_METHOD");
    return {busy / wall, server / wall};
}

// ffmpeg's x11grab at the same size and rate into a null sink; the share of its process's CPU time
// after its first second (its start-up, mostly the dynamic linker, left out).
Share ffmpeg(int seconds, bool changing)
{
    Xvfb x;
    std::unique_ptr<Painter> painter;
    if (changing) painter = std::make_unique<Painter>();
    TestUtil::ChildProcess ff(std::vector<std::string>{"ffmpeg", "-loglevel", "error", "-f", "x11grab", "-framerate",
                                                       std::to_string(kFps), "-video_size", "1920x1080", "-i", x.name,
                                                       "-f", "null", "-"});
    const int warm = seconds > 1 ? kFps : 0;
    auto next = std::chrono::steady_clock::now();
    auto start = next;
    double cpu0 = 0, server0 = 0;
    for (int i = 0; i < (seconds + (warm ? 1 : 0)) * kFps; ++i) {
        if (i == warm) {
            start = std::chrono::steady_clock::now();
            cpu0 = processCpuSeconds(ff.pid());
            server0 = processCpuSeconds(x.pid());
        }
        if (painter) painter->paint();
        next += std::chrono::milliseconds(1000 / kFps);
        std::this_thread::sleep_until(next);
    }
    const double cpu = processCpuSeconds(ff.pid()) - cpu0, server = processCpuSeconds(x.pid()) - server0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {cpu / wall, server / wall};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 5, rounds = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::max(1, std::atoi(argv[i] + 10));
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
    }
    for (bool changing : {false, true}) {
        // Interleaved: each round runs all three, the ratios are taken round by round.
        std::vector<double> image, damage, peer, overImage, overDamage, withServer[3], overImageAll, overDamageAll;
        for (int r = 0; r < rounds; ++r) {
            const Share i = ours("GDI", seconds, changing), d = ours("DUP", seconds, changing),
                        p = ffmpeg(seconds, changing);
            image.push_back(i.capture);
            damage.push_back(d.capture);
            peer.push_back(p.capture);
            withServer[0].push_back(i.capture + i.server);
            withServer[1].push_back(d.capture + d.server);
            withServer[2].push_back(p.capture + p.server);
            overImage.push_back(i.capture > 0 ? p.capture / i.capture : 0.0);
            overDamage.push_back(d.capture > 0 ? p.capture / d.capture : 0.0);
            overImageAll.push_back(withServer[0].back() > 0 ? withServer[2].back() / withServer[0].back() : 0.0);
            overDamageAll.push_back(withServer[1].back() > 0 ? withServer[2].back() / withServer[1].back() : 0.0);
        }
        const auto range = [](const std::vector<double>& v) {
            return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
        };
        const char* screen = changing ? "changing" : "still";
        auto print = [&](const char* what, const std::vector<double>& a, const std::vector<double>& b,
                         const std::vector<double>& c, const std::vector<double>& ra, const std::vector<double>& rb) {
            const auto [a0, a1] = range(ra);
            const auto [b0, b1] = range(rb);
            std::printf("Capture1920x1080@25fps %s screen, CPU share %s (medians of %d rounds): image back end %.1f%%, "
                        "damage back end %.1f%%, ffmpeg x11grab %.1f%%; ffmpeg/image %.2f (%.2f-%.2f), ffmpeg/damage "
                        "%.2f (%.2f-%.2f)\n",
                        screen, what, rounds, median(a) * 100, median(b) * 100, median(c) * 100, median(ra), a0, a1,
                        median(rb), b0, b1);
        };
        print("of the capturing side", image, damage, peer, overImage, overDamage);
        print("with the X server's", withServer[0], withServer[1], withServer[2], overImageAll, overDamageAll);
    }
    std::ifstream load("/proc/loadavg");
    std::string one, five, fifteen;
    load >> one >> five >> fifteen;
    std::printf("load average %s %s %s\n", one.c_str(), five.c_str(), fifteen.c_str());
    return 0;
}
