// Decoding a cached picture for a 40 x 40 view at pixel ratio 2: TKD::Nic::decodeAtTarget (the
// codec decodes at the target size where it can) against QImageReader's full decode followed by
// QImage::scaled with smooth filtering to the same size. Sources are made once in memory: a
// photo-like picture (gradients and noise) as JPEG (quality 85) and as PNG. Contenders run
// interleaved in rounds (support/Rounds.h); the figure is the time per decode.
#include "support/Rounds.h"

#include "TKD/Nic/NICDecode.h"
#include "TKD/Nic/NICImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <random>
#include <string>
#include <vector>

namespace {

QByteArray encode(int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int r = std::clamp(255 * x / w + noise(rng), 0, 255);
            const int g = std::clamp(255 * y / h + noise(rng), 0, 255);
            const int b = std::clamp(128 + noise(rng) * 4, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return out;
}

QSize avatarTarget(QSize source)
{
    return TKD::Nic::NICImage::targetSize(source, {QSizeF(40, 40)}, 2.0);
}

void ours(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        TKD::Nic::NICDecoded out = TKD::Nic::decodeAtTarget(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                            size_t(bytes.size()), avatarTarget);
        if (!out.ok()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.image.constBits());
    }
}

void fullThenScaled(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        QByteArray view = QByteArray::fromRawData(bytes.constData(), bytes.size());
        QBuffer buffer(&view);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        QImage full = reader.read();
        if (full.isNull()) state.SkipWithError("decode failed");
        QImage scaled = full.scaled(avatarTarget(full.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

struct Source {
    std::string name;
    QByteArray bytes;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    static const std::vector<Source> sources = {
        {"JPEG1000x500", encode(1000, 500, "JPG")},
        {"JPEG3000x2000", encode(3000, 2000, "JPG")},
        {"PNG1000x500", encode(1000, 500, "PNG")},
    };
    return BenchSupport::runRounds(argc, argv, 5, [](int rounds) {
        for (const Source& s : sources) {
            const QByteArray* bytes = &s.bytes;
            BenchSupport::registerRounds("NicDecode" + s.name,
                                         {{"tallik", [bytes](benchmark::State& st) { ours(st, *bytes); }},
                                          {"scaled", [bytes](benchmark::State& st) { fullThenScaled(st, *bytes); }}},
                                         rounds, [](benchmark::internal::Benchmark* b) {
                                             b->Unit(benchmark::kMicrosecond)->MinTime(0.3)->UseRealTime();
                                         });
        }
    });
}
