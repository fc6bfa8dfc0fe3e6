// Painting icons: each iteration paints 24 different tinted icons at 20 x 20 into an image, as a
// row of controls does in one paint. Ours: the window's asset store (a cached pixmap per name,
// size, ratio and tint). Peers: a new QIcon of the SVG file per paint, and QIcons kept but asked
// for their pixmap at each paint; both tinted by the same composition as ours. Contenders run
// interleaved in rounds.
#include "support/Rounds.h"

#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "Tallik/Style/AssetStore.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

const char* const kNames[] = {
    "plus",   "alert-circle", "check",    "chevron-down", "chevron-right", "trash",    "dots-vertical", "close",
    "search", "copy",         "pencil",   "eye",          "info",          "calendar", "link",          "upload",
    "phone",  "mail",         "settings", "users",        "send",          "smile",    "camera",        "wallet",
};
constexpr QSize kSize(20, 20);
const QColor kTint = QColor::fromRgba(0xFF3740F2);

struct Scene {
    std::unique_ptr<TKD::UiContext> ctx = std::make_unique<TKD::UiContext>(
        1, [](const char*) -> void* { return nullptr; }, std::make_unique<TKD::ManualScheduler>());
    Tallik::Style::AssetStore& store = Tallik::Style::AssetStore::of(*ctx);
    QImage canvas = QImage(24 * 24, 24, QImage::Format_ARGB32_Premultiplied);
    std::vector<QString> names;
    std::vector<QString> paths;
    Scene()
    {
        for (const char* n : kNames) {
            names.push_back(QString("assets/img/%1.svg").arg(n));
            paths.push_back(store.pathOf(names.back()));
        }
    }
    QRect at(size_t i) const { return QRect(int(i) * 24 + 2, 2, kSize.width(), kSize.height()); }
};

Scene& scene()
{
    static Scene s;
    return s;
}

QPixmap tinted(QPixmap pm)
{
    QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), kTint);
    p.end();
    return QPixmap::fromImage(std::move(image));
}

void store(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        QPainter p(&s.canvas);
        for (size_t i = 0; i < s.names.size(); ++i) s.store.paint(p, s.at(i), s.names[i], kTint);
    }
    benchmark::DoNotOptimize(s.canvas.constBits());
}

void iconPerPaint(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        QPainter p(&s.canvas);
        for (size_t i = 0; i < s.paths.size(); ++i) p.drawPixmap(s.at(i), tinted(QIcon(s.paths[i]).pixmap(kSize)));
    }
    benchmark::DoNotOptimize(s.canvas.constBits());
}

void keptIcons(benchmark::State& state)
{
    Scene& s = scene();
    std::vector<QIcon> icons;
    for (const QString& path : s.paths) icons.emplace_back(path);
    for (auto _ : state) {
        QPainter p(&s.canvas);
        for (size_t i = 0; i < icons.size(); ++i) p.drawPixmap(s.at(i), tinted(icons[i].pixmap(kSize)));
    }
    benchmark::DoNotOptimize(s.canvas.constBits());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    if (scene().store.pixmap(scene().names[0], kSize, kTint).isNull()) {
        std::fprintf(stderr, "no UI assets in %s\n", qPrintable(scene().store.root()));
        return 1;
    }
    return BenchSupport::runRounds(argc, argv, 5, [](int rounds) {
        BenchSupport::registerRounds("TintedIcons24",
                                     {{"store", store}, {"QIcon", iconPerPaint}, {"keptQIcon", keptIcons}}, rounds,
                                     [](benchmark::internal::Benchmark* b) {
                                         b->MinTime(0.2)->UseRealTime()->Unit(benchmark::kMicrosecond);
                                     });
    });
}
