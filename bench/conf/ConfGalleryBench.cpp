// The conference gallery against a plain widget painting the same pictures.
// Usage: bench_conf [--frames=N]   prints key=value lines
// Each frame every texture reports a new frame (its picture copied out of a buffer, as the shell's
// registrar hands it over) and the gallery is painted at once; the floor paints the 25 pictures from
// memory into a plain widget of the same size. At rest: the conference screen with video off runs
// its own timers for 3 s of wall time; the process's CPU time over that time is printed.
#include "FrameStats.h"

#include "Channel/Value.h"
#include "TKD/UiContext.h"
#include "TKDFake/CallBridgeFake.h"
#include "TKDFake/Core.h"
#include "Tallik/App/Main.h"
#include "Tallik/Conf/ConfTextures.h"
#include "Tallik/Conf/ConfWindow.h"
#include "Tallik/Conf/VideoGallery.h"
#include "Tallik/Style/AssetStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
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

// The pictures of the tiles: 640 x 360 RGBA, one colour each.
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

FrameStats galleryFrames(TKD::UiContext& ctx, World& world, int tiles, int frames)
{
    std::vector<QImage> images = pictures(tiles);
    Tallik::Conf::ConfTextures::of(ctx).setSource([&images](int64_t id) {
        const size_t i = size_t(id - 100);
        return i < images.size() ? images[i].copy() : QImage();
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
    FrameStats stats;
    for (int f = 0; f < frames; ++f) {
        const auto start = Clock::now();
        for (int i = 0; i < tiles; ++i) Tallik::Conf::ConfTextures::of(ctx).tellFrame(100 + i);
        gallery.repaint();
        stats.add(msSince(start));
    }
    return stats;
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
    for (int tiles : {9, 25}) report("gallery_" + std::to_string(tiles), galleryFrames(ctx, world, tiles, frames));
    {
        std::vector<QImage> images = pictures(25);
        Floor floor(images);
        floor.resize(kWidth, kHeight);
        floor.show();
        QCoreApplication::processEvents();
        FrameStats stats;
        for (int f = 0; f < frames; ++f) {
            const auto start = Clock::now();
            floor.repaint();
            stats.add(msSince(start));
        }
        report("floor_25", stats);
    }
    delete window;
    return 0;
}
