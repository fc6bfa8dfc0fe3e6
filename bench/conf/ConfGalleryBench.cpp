// The conference gallery against a plain widget painting the same pictures.
// Usage: bench_conf [--frames=N]   prints key=value lines, the ratio ours / floor last; with
// GRAB=<prefix> set, each gallery's last frame goes to <prefix><tiles>.png.
// Each frame every texture reports a new frame (copied out of a buffer of RGBA bytes as the module
// entry copies the shell's) and the event loop runs until every tile has taken its new picture from
// the window's workers and painted it: the frame's wall time and the GUI thread's CPU time over it.
// The floor paints the 25 pictures from memory into a plain widget of the same size. At rest: the
// conference screen with video off runs its own timers for 3 s of wall time; the process's CPU
// time over that time is printed.
#include "FrameStats.h"

#include "Channel/Value.h"
#include "TKD/UiContext.h"
#include "TKDFake/CallBridgeFake.h"
#include "TKDFake/Core.h"
#include "Tallik/App/Main.h"
#include "Tallik/Conf/ConfTextures.h"
#include "Tallik/Conf/ConfWindow.h"
#include "Tallik/Conf/VideoArea.h"
#include "Tallik/Conf/VideoGallery.h"
#include "Tallik/Style/AssetStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using HistoryBench::FrameStats;

constexpr int kWidth = 1600;
constexpr int kHeight = 900;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print(const std::string& key, double value)
{
    std::printf("%s=%.3f\n", key.c_str(), value);
}

void report(const std::string& name, const FrameStats& s)
{
    print(name + "_p50_ms", s.quantile(0.5));
    print(name + "_p99_ms", s.quantile(0.99));
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The shell's buffers of the tiles: 640 x 360 RGBA bytes, one colour each.
std::vector<std::vector<uint8_t>> buffers(int n)
{
    std::vector<std::vector<uint8_t>> out;
    for (int i = 0; i < n; ++i) {
        const QRgb c = QColor::fromHsv((i * 37) % 360, 200, 220).rgb();
        const uint8_t pixel[4] = {uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c)), 255};
        std::vector<uint8_t> bytes(size_t(640) * 360 * 4);
        for (size_t p = 0; p < bytes.size(); p += 4) std::copy(pixel, pixel + 4, bytes.begin() + std::ptrdiff_t(p));
        out.push_back(std::move(bytes));
    }
    return out;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The pictures of the floor: 640 x 360 RGBA, one colour each.
std::vector<QImage> pictures(int n)
{
    std::vector<QImage> out;
    for (int i = 0; i < n; ++i) {
        QImage img(640, 360, QImage::Format_RGBA8888);
        img.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        out.push_back(img);
    }
    return out;
}

class Floor : public QWidget {
public:
    explicit Floor(const std::vector<QImage>& images) : m_images(images) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The same filtering as a tile's video.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const int w = width() / 5, h = height() / 5;
        for (size_t i = 0; i < m_images.size(); ++i)
            p.drawImage(QRect(int(i % 5) * w, int(i / 5) * h, w, h), m_images[i]);
    }

private:
    const std::vector<QImage>& m_images;
};

struct World {
    World()
    {
        TKD_FAKE_ON(tkd_cvv_create, [this](void*) -> void* { return &view; });
        TKD_FAKE_ON(tkd_cvv_refresh, [this](void*) -> int32_t { return changed ? (changed = false, 1) : 0; });
        TKD_FAKE_ON(tkd_cvv_slotsCount, [this](void*) { return int32_t(slots.size()); });
        TKD_FAKE_ON(tkd_cvv_slotsInfo,
                    [this](void*, uint32_t i) { return i < slots.size() ? slots[i] : tkd_cvv_SlotInfo{}; });
    }
    TKDFake::CallBridge::CallWorld calls;
    int view = 0;
    bool changed = false;
    std::vector<tkd_cvv_SlotInfo> slots;
};

struct Frames {
    FrameStats wall, gui;
    int late = 0; // frames whose tiles were not all painted within 2 s
};

void galleryFrames(TKD::UiContext& ctx, World& world, int tiles, int frames, Frames& out)
{
    const std::vector<std::vector<uint8_t>> shell = buffers(tiles);
    Tallik::Conf::ConfTextures::of(ctx).setSource([&shell](int64_t id) {
        const size_t i = size_t(id - 100);
        return i < shell.size() ? Tallik::Conf::ConfTextures::lentFrame(shell[i].data(), 640, 360, 640 * 4, {})
                                : QImage();
    });
    world.slots.clear();
    for (int i = 0; i < tiles; ++i) world.slots.push_back({100 + i, uint32_t(7 + i), 640, 360, 0});
    world.changed = true;
    Tallik::Conf::ConfState& state = Tallik::Conf::ConfWindow::confState(ctx);
    Tallik::Conf::VideoGallery gallery(ctx, state, nullptr);
    gallery.resize(kWidth, kHeight);
    gallery.show();
    gallery.onVideoStateChanged();
    QCoreApplication::processEvents();
    std::map<QObject*, std::unique_ptr<PaintCounter>> counters;
    for (int f = 0; f < frames; ++f) {
        // The areas shown now (a tile rebuilt takes a new one).
        std::vector<Tallik::Conf::VideoArea*> areas;
        for (QWidget* w : gallery.findChildren<QWidget*>("confVideoArea"))
            if (auto* a = dynamic_cast<Tallik::Conf::VideoArea*>(w)) areas.push_back(a);
        std::vector<PaintCounter*> counted;
        for (Tallik::Conf::VideoArea* a : areas) {
            std::unique_ptr<PaintCounter>& c = counters[a];
            if (!c) {
                c = std::make_unique<PaintCounter>();
                a->installEventFilter(c.get());
            }
            counted.push_back(c.get());
        }
        std::vector<int> taken, painted;
        for (int i = 0; i < int(areas.size()); ++i) {
            taken.push_back(areas[i]->picturesTaken());
            painted.push_back(counted[size_t(i)]->paints);
        }
        const auto done = [&] {
            for (int i = 0; i < int(areas.size()); ++i)
                if (areas[i]->picturesTaken() == taken[size_t(i)] || counted[size_t(i)]->paints == painted[size_t(i)])
                    return false;
            return true;
        };
        bool late = false;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [&late] { late = true; });
        const auto start = Clock::now();
        const double cpu0 = threadCpuMs();
        bound.start(2000);
        for (int i = 0; i < tiles; ++i) Tallik::Conf::ConfTextures::of(ctx).tellFrame(100 + i);
        while (!done() && !late) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        out.gui.add(threadCpuMs() - cpu0);
        out.wall.add(msSince(start));
        if (late) ++out.late;
    }
    Tallik::Conf::ConfTextures::of(ctx).waitForWorkers();
    QCoreApplication::processEvents();
    if (const char* grab = getenv("GRAB")) gallery.grab().save(QString(grab) + QString::number(tiles) + ".png");
}

void floorFrames(int frames, FrameStats& wall, FrameStats& gui)
{
    std::vector<QImage> images = pictures(25);
    Floor floor(images);
    floor.resize(kWidth, kHeight);
    floor.show();
    QCoreApplication::processEvents();
    for (int f = 0; f < frames; ++f) {
        const auto start = Clock::now();
        const double cpu0 = threadCpuMs();
        floor.repaint();
        gui.add(threadCpuMs() - cpu0);
        wall.add(msSince(start));
    }
}

std::string loadAverage()
{
    double l[3] = {0, 0, 0};
    if (getloadavg(l, 3) != 3) return "?";
    char s[64];
    std::snprintf(s, sizeof s, "%.2f %.2f %.2f", l[0], l[1], l[2]);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--frames=", 0) == 0) frames = std::stoi(a.substr(9));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qargc = 1;
    static char name[] = "bench_conf";
    static char* qargv[] = {name, nullptr};
    QApplication app(qargc, qargv);
    TKDFake::Core::instance().reset();
    World world;
    // The window's own timers run on Qt timers, as in the program.
    TKD::UiContext ctx(2, TKD::UiContext::processResolver());
    ctx.start();
    Tallik::Style::AssetStore::of(ctx);
    QWidget* window = Tallik::App::Main::run(ctx, {"conf", "2", "{}"}, nullptr);
    window->resize(kWidth, kHeight + 90);
    window->show();
    TKDFake::CallBridge::FakeCall& call = world.calls.make(11, 5, 0x80 | 0x20);
    call.state.voipSessionId = 7;
    call.state.sessionFlags = 0x01 | 0x400 | 0x04;
    world.calls.fireNewCall(call);

    // At rest: video off, the screen's timers running.
    {
        const std::clock_t cpu0 = std::clock();
        QElapsedTimer wall;
        wall.start();
        QTimer::singleShot(3000, &app, &QCoreApplication::quit);
        app.exec();
        const double cpuMs = 1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC;
        print("rest_cpu_percent", 100.0 * cpuMs / double(wall.elapsed()));
    }
    // Interleaved rounds: each takes its share of the frames of every phase.
    constexpr int kRounds = 5;
    Frames nine, twentyFive;
    FrameStats floorWall, floorGui;
    std::printf("load_average_before=%s\n", loadAverage().c_str());
    for (int r = 0; r < kRounds; ++r) {
        const int n = std::max(1, frames / kRounds);
        galleryFrames(ctx, world, 9, n, nine);
        galleryFrames(ctx, world, 25, n, twentyFive);
        floorFrames(n, floorWall, floorGui);
    }
    std::printf("load_average_after=%s\n", loadAverage().c_str());
    for (const auto& [name, f] : {std::pair<std::string, const Frames*>{"gallery_9", &nine}, {"gallery_25", &twentyFive}}) {
        report(name, f->wall);
        report(name + "_gui_cpu", f->gui);
        if (f->late) print(name + "_late_frames", f->late);
    }
    report("floor_25", floorWall);
    report("floor_25_gui_cpu", floorGui);
    if (twentyFive.wall.count() && floorWall.count())
        print("ratio_gallery_25_over_floor_p50", twentyFive.wall.quantile(0.5) / floorWall.quantile(0.5));
    delete window;
    return 0;
}
