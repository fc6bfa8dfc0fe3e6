/*
 * Draws a soft shadow by filling the shape into an off-screen image, blurring that image and
 * painting it at the shape's place. sigmaOf turns a blur radius into the sigma that fill takes;
 * fill gets three radii from boxRadii and runs a horizontal and a vertical boxBlur for each.
 */
#include "Tallik/Widgets/Theme/BlurredShadow.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace Tallik::Widgets {

namespace {

// One box blur pass over a premultiplied image, horizontally or vertically.
void boxBlur(QImage& img, int r, bool horizontal)
{
    if (r < 1) return;
    const int w = img.width(), h = img.height();
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<QRgb> line(n), out(n);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i)
            line[i] =
                horizontal ? reinterpret_cast<QRgb*>(img.scanLine(l))[i] : reinterpret_cast<QRgb*>(img.scanLine(i))[l];
        int sa = 0, sr = 0, sg = 0, sb = 0;
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= n) return;
            const QRgb c = line[i];
            sa += sign * qAlpha(c);
            sr += sign * qRed(c);
            sg += sign * qGreen(c);
            sb += sign * qBlue(c);
        };
        // Primes the window around pixel 0; after that each step drops one pixel and adds one, so
        // the cost does not grow with r. Pixels past the ends add nothing but still count in d, so
        // the edges fade as if transparent space lay outside.
        for (int i = -r; i <= r; ++i) add(i, 1);
        const int d = 2 * r + 1;
        for (int i = 0; i < n; ++i) {
            out[i] = qRgba(sr / d, sg / d, sb / d, sa / d);
            add(i - r, -1);
            add(i + r + 1, 1);
        }
        for (int i = 0; i < n; ++i) {
            if (horizontal)
                reinterpret_cast<QRgb*>(img.scanLine(l))[i] = out[i];
            else
                reinterpret_cast<QRgb*>(img.scanLine(i))[l] = out[i];
        }
    }
}

} // namespace

qreal BlurredShadow::sigmaOf(qreal blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

std::array<int, 3> BlurredShadow::boxRadii(qreal sigma)
{
    // Odd widths wl and wl + 2, as many of each as brings the passes' summed variance nearest
    // sigma²; a box of width w adds (w² − 1) / 12.
    constexpr int n = 3;
    if (sigma <= 0) return {0, 0, 0};
    const double s2 = sigma * sigma;
    int wl = int(std::floor(std::sqrt(12 * s2 / n + 1)));
    if (wl % 2 == 0) --wl;
    const int wu = wl + 2;
    // For sigma 1.077 (blur radius 1), wl is 1, wu is 3 and m rounds from 1.26 to 1, so the radii
    // are 0, 1, 1.
    const int m = int(std::lround((12 * s2 - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4)));
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i) radii[size_t(i)] = ((i < m ? wl : wu) - 1) / 2;
    return radii;
}

void BlurredShadow::fill(QPainter& p, const QPainterPath& path, QColor color, qreal sigma)
{
    if (sigma <= 0) {
        p.fillPath(path, color);
        return;
    }
    const std::array<int, 3> radii = boxRadii(sigma);
    // Three passes spread colour by at most the sum of their radii, so this margin, with one pixel
    // to spare, keeps the blur from being cut off.
    const int m = radii[0] + radii[1] + radii[2] + 1;
    const QRect area = path.boundingRect().toAlignedRect().adjusted(-m, -m, m, m);
    QImage img(area.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner scope ends this painter before boxBlur works on the pixels directly.
        QPainter ip(&img);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.translate(-area.topLeft());
        ip.fillPath(path, color);
    }
    for (int r : radii) {
        boxBlur(img, r, true);
        boxBlur(img, r, false);
    }
    p.drawImage(area.topLeft(), img);
}

} // namespace Tallik::Widgets
