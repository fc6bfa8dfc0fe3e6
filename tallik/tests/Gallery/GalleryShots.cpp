/*
 * Draws widgets into images, saves them and checks them against stored reference pictures. A
 * widget goes through render at ratios 1 and 2, shoot writes both files, and golden passes the
 * ratio-1 image to matchGolden, which either stores it as the new reference or measures it with
 * compare. A global test environment fixes time zone, locale and screen before the tests run,
 * because pictures are only comparable when those are the same.
 */
#include "GalleryShots.h"
#include "TestSupport/TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace Gallery {

namespace {

// One setting for every grab of the run: UTC, US English, the offscreen screen of the config
// file (1920 x 1080 at 96 dpi, ratio 1), no platform scaling; the application made here, before
// any fixture.
class Deterministic : public ::testing::Environment {
public:
    // Qt reads the platform and scaling variables while the application is constructed, so they
    // are set or cleared first; changing them afterwards would not alter its screen.
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ::setenv("LC_ALL", "C.UTF-8", 1);
        for (const char* name :
             {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"})
            ::unsetenv(name);
        const QByteArray platform =
            "offscreen:configfile=" + QByteArray(TK_SOURCE_DIR) + "/tallik/tests/Gallery/offscreen.json";
        ::setenv("QT_QPA_PLATFORM", platform.constData(), 1);
        if (!QCoreApplication::instance()) {
            // QApplication keeps using argc and argv, which must live as long as it does, hence
            // the statics.
            static int argc = 1;
            static char name[] = "gallery_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

// Registered during static initialisation, before the tests start. GoogleTest owns the environment
// and deletes it; the constant exists only to make the call happen.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Deterministic);

bool save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path);
}

} // namespace

Comparison compare(const QImage& actual, const QImage& expected, int tolerance)
{
    Comparison c;
    c.sameSize = actual.size() == expected.size();
    c.total = expected.width() * expected.height();
    // Pixels can't be paired across sizes: differing stays 0 and diff null, and within still says
    // no because sameSize is false.
    if (!c.sameSize) return c;
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    c.diff = QImage(e.size(), QImage::Format_ARGB32);
    for (int y = 0; y < e.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pe = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        auto* pd = reinterpret_cast<QRgb*>(c.diff.scanLine(y));
        for (int x = 0; x < e.width(); ++x) {
            // The worst channel decides, not the sum: 20, 40, 60 against 20, 65, 60 gives 25, one
            // beyond the default tolerance of 24.
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pe[x])), std::abs(qGreen(pa[x]) - qGreen(pe[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pe[x])), std::abs(qAlpha(pa[x]) - qAlpha(pe[x]))});
            c.largest = std::max(c.largest, d);
            if (d > tolerance) {
                ++c.differing;
                pd[x] = qRgb(255, 0, 0);
            } else {
                // Greys run from 192 to 255, so a matching pixel can't be taken for a red one; a
                // reference grey of 40 becomes 202.
                const int g = 192 + qGray(pe[x]) / 4;
                pd[x] = qRgb(g, g, g);
            }
        }
    }
    return c;
}

QString grabDir()
{
    return QString(TK_BINARY_DIR) + "/grabs/gallery";
}
QString goldenDir()
{
    return QString(TK_SOURCE_DIR) + "/tallik/tests/Gallery/goldens";
}
bool updatingGoldens()
{
    return qgetenv("TK_UPDATE_GOLDENS") == "1";
}

QImage render(QWidget& w, int dpr, QColor fill)
{
    // The image has dpr times the pixels each way, and its ratio makes the painter scale up to
    // fill them: 800 x 600 at 2 gives 1600 x 1200. The ratio goes back to 1 afterwards so that
    // callers work in plain pixels.
    QImage image(w.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(fill);
    w.render(&image);
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage shoot(QWidget& w, const QString& name, QColor fill)
{
    // What waits for the next turn (layouts, posted updates) lands before the picture.
    QCoreApplication::sendPostedEvents();
    const QImage one = render(w, 1, fill);
    EXPECT_TRUE(save(one, grabDir() + '/' + name + ".png")) << name.toStdString();
    EXPECT_TRUE(save(render(w, 2, fill), grabDir() + '/' + name + "@2x.png")) << name.toStdString();
    return one;
}

void golden(QWidget& w, const QString& name, QColor fill)
{
    matchGolden(shoot(w, name, fill), name);
}

void matchGolden(const QImage& shot, const QString& name)
{
    const QString path = goldenDir() + '/' + name + ".png";
    if (updatingGoldens()) {
        EXPECT_TRUE(save(shot, path)) << path.toStdString();
        return;
    }
    const QImage expected(path);
    // A missing or unreadable file loads as a null image. The fatal assertion leaves only this
    // function, so the calling test runs on.
    ASSERT_FALSE(expected.isNull()) << "no golden " << path.toStdString()
                                    << " (TK_UPDATE_GOLDENS=1 writes it from the grab)";
    const Comparison c = compare(shot, expected);
    // Of 800 x 600 pixels up to 2400 may differ; 2401 fail.
    if (c.within(kMaxDiffering)) return;
    const QString actualPath = grabDir() + '/' + name + ".actual.png";
    const QString diffPath = grabDir() + '/' + name + ".diff.png";
    save(shot, actualPath);
    if (!c.diff.isNull()) save(c.diff, diffPath);
    ADD_FAILURE() << name.toStdString() << " differs from its golden " << path.toStdString() << ": "
                  << (c.sameSize
                          ? std::to_string(c.differing) + " of " + std::to_string(c.total) + " pixels beyond " +
                                std::to_string(kTolerance) + " (largest " + std::to_string(c.largest) + ")"
                          : "size " + std::to_string(shot.width()) + "x" + std::to_string(shot.height()) + " against " +
                                std::to_string(expected.width()) + "x" + std::to_string(expected.height()))
                  << "; actual " << actualPath.toStdString() << ", diff " << diffPath.toStdString();
}

} // namespace Gallery
