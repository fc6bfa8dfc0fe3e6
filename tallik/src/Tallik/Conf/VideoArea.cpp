#include "Tallik/Conf/VideoArea.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfTextures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Tallik::Conf {

namespace {

// The tile's rounded frame clips what is drawn.
void clipToFrame(QPainter& p, const QRectF& area)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frameShape;
    frameShape.addRoundedRect(area, 8, 8);
    p.setClipPath(frameShape);
}

QRectF videoRect(const QRectF& area, QSizeF size)
{
    return QRectF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2, size.width(),
                  size.height());
}

// The device pixels a rectangle is drawn onto one to one: its edges rounded.
QRect roundedPixels(const QRectF& r)
{
    return QRect(int(std::lround(r.left())), int(std::lround(r.top())), int(std::lround(r.width())),
                 int(std::lround(r.height())));
}

// The pixels a rectangle covers whole.
QRect wholePixels(const QRectF& r)
{
    return QRect(QPoint(int(std::ceil(r.left())), int(std::ceil(r.top()))),
                 QPoint(int(std::floor(r.right())) - 1, int(std::floor(r.bottom())) - 1));
}

// The backdrop is the frame's blurred eighth stretched back under this grey.
constexpr int kTintGrey = 128;
constexpr int kTintAlpha = 26;
// The backdrop's blur, in the area's logical pixels.
constexpr double kBlurSigma = 8;

// frame in one of the four-byte formats libyuv scales (an opaque frame as it is).
QImage fourBytes(const QImage& frame)
{
    switch (frame.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return frame;
    default:
        return frame.convertToFormat(frame.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    }
}

// out an image of pixels in format: its own pixels kept when it has that size and format already.
// True when out's pixels are new.
bool reuse(QImage& out, QSize pixels, QImage::Format format)
{
    if (out.size() == pixels && out.format() == format && !out.isNull()) return false;
    out = QImage(pixels, format);
    return true;
}

// frame (four bytes a pixel) scaled to pixels on this thread into out (Qt's smooth scaling of a
// large frame spreads it over its global thread pool, 30 times a second per tile). The pixels inside
// skip (of the output) are left undefined: they are drawn over.
const QImage& scaledFrame(const QImage& frame, QSize pixels, libyuv::FilterMode filter, QImage& out,
                          QRect skip = QRect())
{
    reuse(out, pixels, frame.format());
    if (out.isNull()) return out;
    const int w = pixels.width(), h = pixels.height();
    const QRect inner = skip & out.rect();
    if (inner.isEmpty()) {
        libyuv::ARGBScale(frame.constBits(), int(frame.bytesPerLine()), frame.width(), frame.height(), out.bits(),
                          int(out.bytesPerLine()), w, h, filter);
        return out;
    }
    const QRect parts[] = {QRect(0, 0, w, inner.top()), QRect(0, inner.bottom() + 1, w, h - inner.bottom() - 1),
                           QRect(0, inner.top(), inner.left(), inner.height()),
                           QRect(inner.right() + 1, inner.top(), w - inner.right() - 1, inner.height())};
    for (const QRect& r : parts)
        if (!r.isEmpty())
            libyuv::ARGBScaleClip(frame.constBits(), int(frame.bytesPerLine()), frame.width(), frame.height(),
                                  out.bits(), int(out.bytesPerLine()), w, h, r.x(), r.y(), r.width(), r.height(),
                                  filter);
    return out;
}

// image drawn into target: scaled with libyuv (into scaled) to the device pixels target covers and
// drawn unscaled (the painter's smooth scaling is far slower), else by the painter when it rotates.
// covered: a rectangle drawn over later (the backdrop's video), whose pixels need no scaling.
void drawScaled(QPainter& p, const QImage& image, const QRectF& target, QImage& scaled,
                const QRectF& covered = QRectF())
{
    const QRect pixels = roundedPixels(p.deviceTransform().mapRect(target));
    if (pixels.isEmpty() || p.deviceTransform().type() > QTransform::TxScale) {
        p.drawImage(target, image);
        return;
    }
    // Two pixels in from each side of the covered rectangle: what its edges cover in part keeps
    // its scaled pixels.
    const QRect skip = covered.isEmpty() ? QRect()
                                         : p.deviceTransform()
                                               .mapRect(covered)
                                               .toAlignedRect()
                                               .translated(-pixels.topLeft())
                                               .adjusted(2, 2, -2, -2);
    const QImage& drawn = pixels.size() == image.size()
                              ? image
                              : scaledFrame(image, pixels.size(), libyuv::kFilterBilinear, scaled, skip);
    // The rectangle that the painter maps onto those device pixels: one pixel onto one.
    p.drawImage(p.deviceTransform().inverted().mapRect(QRectF(pixels)), drawn);
}

// One pass of a box of 2 * radius + 1 pixels along rows (step 4) or columns (step the stride) of
// the colour bytes, the edge pixels repeated; line holds one row or column.
void boxPass(uint8_t* bits, int count, int lines, ptrdiff_t step, ptrdiff_t next, int radius,
             std::vector<uint8_t>& line)
{
    const int width = 2 * radius + 1;
    line.resize(size_t(count) * 4);
    for (int l = 0; l < lines; ++l) {
        uint8_t* first = bits + ptrdiff_t(l) * next;
        for (int i = 0; i < count; ++i) std::memcpy(&line[size_t(i) * 4], first + ptrdiff_t(i) * step, 4);
        for (int c = 0; c < 3; ++c) {
            const auto at = [&](int i) { return int(line[size_t(std::clamp(i, 0, count - 1)) * 4 + size_t(c)]); };
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += at(i);
            for (int i = 0; i < count; ++i) {
                first[ptrdiff_t(i) * step + c] = uint8_t((sum + width / 2) / width);
                sum += at(i + radius + 1) - at(i - radius);
            }
        }
    }
}

// frame at an eighth of its size, blurred so that stretched over area (logical pixels) it is a
// Gaussian blur of sigma kBlurSigma there: the eighth's box and the stretch's ramp blur by about half
// a small pixel, three box passes a way give the rest.
const QImage& smallFrame(const QImage& frame, QImage& out, const QRectF& area)
{
    scaledFrame(frame, QSize(std::max(1, frame.width() / 8), std::max(1, frame.height() / 8)), libyuv::kFilterBox,
                out);
    if (out.isNull() || area.isEmpty()) return out;
    std::vector<uint8_t> line;
    const struct {
        int count, lines;
        ptrdiff_t step, next;
        double scale;
    } ways[] = {{out.width(), out.height(), 4, out.bytesPerLine(), area.width() / out.width()},
                {out.height(), out.width(), out.bytesPerLine(), 4, area.height() / out.height()}};
    for (const auto& w : ways) {
        const double sigma = kBlurSigma / w.scale;
        const double rest = sigma * sigma - 0.25;
        if (rest <= 0) continue;
        // Three boxes of width b blur by sigma² = (b² − 1) / 4.
        const int radius = std::min(int(std::lround((std::sqrt(4 * rest + 1) - 1) / 2)), w.count);
        if (radius < 1) continue;
        for (int pass = 0; pass < 3; ++pass) boxPass(out.bits(), w.count, w.lines, w.step, w.next, radius, line);
    }
    return out;
}

// The frame at size centred in area over (backdrop) a blur of the frame stretched to area, drawn
// only where the video leaves the area uncovered. The video is scaled to its device pixels and
// drawn unscaled. The scaled images are drawn into scratch's.
void drawVideo(QPainter& p, const QImage& image, const QRectF& area, QSizeF size, bool backdrop,
               VideoArea::Scratch& scratch)
{
    const QImage frame = fourBytes(image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF video = videoRect(area, size);
    if (backdrop && !video.contains(area)) {
        p.save();
        // Pixels the video covers in part keep the backdrop beneath.
        p.setClipRegion(QRegion(area.toAlignedRect()) - QRegion(wholePixels(video)), Qt::IntersectClip);
        drawScaled(p, smallFrame(frame, scratch.small, area), area, scratch.backdrop, video);
        p.fillRect(area, QColor(kTintGrey, kTintGrey, kTintGrey, kTintAlpha));
        p.restore();
    }
    drawScaled(p, frame, video, scratch.video);
}

// What the backdrop's grey tint makes of a channel: the painter's blend of the premultiplied grey
// over it (13 + c * 229 / 255).
uint8_t tinted(uint8_t c)
{
    constexpr unsigned grey = kTintGrey * kTintAlpha / 255, keep = 255 - kTintAlpha;
    const unsigned t = unsigned(c) * keep + 128;
    return uint8_t(grey + ((t + (t >> 8)) >> 8));
}

// What drawVideo draws, straight into picture (device pixels of ratio 1, its top-left at at in
// the area) with libyuv and no painter: the backdrop's parts and the video are scaled into the
// picture's rows, the tint goes onto the small frame before it is stretched. False, nothing drawn,
// where only the painter draws it: a frame with alpha, a video of no pixels, a video whose first
// row would start before the picture's pixels.
bool drawVideoDirect(QImage& picture, QPoint at, const QImage& image, const QRectF& area, QSizeF size, bool backdrop,
                     VideoArea::Scratch& scratch)
{
    const QImage frame = fourBytes(image);
    if (frame.format() != QImage::Format_RGB32 || picture.format() != QImage::Format_RGB32 ||
        picture.devicePixelRatio() != 1.0)
        return false;
    const QRectF video = videoRect(area, size);
    const QRect pixels = roundedPixels(video);
    const QRect visible = pixels & QRect(at, picture.size());
    if (visible.isEmpty()) return false;
    // The scaled video's first pixel, in the picture's rows: it must lie inside them.
    const QPoint origin = pixels.topLeft() - at;
    const ptrdiff_t start = ptrdiff_t(origin.y()) * picture.bytesPerLine() + ptrdiff_t(origin.x()) * 4;
    if (start < 0) return false;
    uint8_t* bits = picture.bits();
    const int stride = int(picture.bytesPerLine());
    const bool stretched = backdrop && !video.contains(area);
    if (stretched && area.toAlignedRect().translated(-at) != picture.rect()) return false;
    if (stretched) {
        QImage& small = scratch.small;
        if (smallFrame(frame, small, area).isNull()) return false;
        for (int y = 0; y < small.height(); ++y) {
            uint8_t* row = small.scanLine(y);
            for (int x = 0; x < small.width() * 4; x += 4) {
                row[x] = tinted(row[x]);
                row[x + 1] = tinted(row[x + 1]);
                row[x + 2] = tinted(row[x + 2]);
            }
        }
        // Stretched over the area (the picture with a backdrop) but for the pixels the video covers whole.
        scaledFrame(small, picture.size(), libyuv::kFilterBilinear, picture, wholePixels(video).translated(-at));
    }
    const QRect clip = visible.translated(-pixels.topLeft());
    if (pixels.size() == frame.size()) {
        libyuv::ARGBCopy(frame.constBits() + ptrdiff_t(clip.y()) * frame.bytesPerLine() + ptrdiff_t(clip.x()) * 4,
                         int(frame.bytesPerLine()), bits + start + ptrdiff_t(clip.y()) * stride + ptrdiff_t(clip.x()) * 4,
                         stride, clip.width(), clip.height());
    } else {
        libyuv::ARGBScaleClip(frame.constBits(), int(frame.bytesPerLine()), frame.width(), frame.height(), bits + start,
                              stride, pixels.width(), pixels.height(), clip.x(), clip.y(), clip.width(), clip.height(),
                              libyuv::kFilterBilinear);
    }
    return true;
}

// A part of the area's picture inside its rounded corners, blitted as it is. Opaque: what lies
// beneath is not painted where a band covers it.
class Band : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRect&)>;

    Band(QWidget* area, Paint paint) : QWidget(area), m_paint(std::move(paint))
    {
        setObjectName("confVideoBand");
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_paint(p, geometry());
    }

private:
    Paint m_paint;
};

} // namespace

VideoArea::VideoArea(TKD::UiContext& ctx, int64_t textureId, QSizeF videoSize, bool backdrop, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_texture(textureId), m_size(videoSize), m_backdrop(backdrop)
{
    setObjectName("confVideoArea");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget*& band : m_bands)
        band = new Band(this, [this](QPainter& p, const QRect& part) {
            p.drawImage(QPoint(0, 0), m_picture, part.translated(-pictureRect().topLeft()));
        });
    m_listener = ConfTextures::of(ctx).addListener([this] {
        if (ConfTextures::of(m_ctx).lastFrameId() != m_texture) return;
        ++m_frames;
        // Only an area a paint would reach draws on a worker (not one covered or scrolled away).
        if (reached())
            prepareFrame();
        else
            update();
    });
}

VideoArea::~VideoArea()
{
    m_lifetime.end();
    if (auto* t = m_ctx.findSingle<ConfTextures>()) t->removeListener(m_listener);
}

QRect VideoArea::pictureRect() const
{
    return m_backdrop ? rect() : videoRect(QRectF(rect()), m_size).toAlignedRect() & rect();
}

bool VideoArea::reached() const
{
    if (!visibleRegion().isEmpty()) return true;
    for (const QWidget* band : m_bands)
        if (band->isVisible() && !band->visibleRegion().isEmpty()) return true;
    return false;
}

bool VideoArea::pictureFits() const
{
    return !m_picture.isNull() && m_picture.size() == pixelSize();
}

const TileShape& VideoArea::shape()
{
    if (!m_shape || m_shape->rect() != rect()) m_shape.emplace(rect());
    return *m_shape;
}

void VideoArea::placeBands()
{
    // Only a picture of the area's size in device pixels of ratio 1 is blitted as it is.
    const bool fits = pictureFits() && m_picture.devicePixelRatio() == 1.0;
    const TileShape& tile = shape();
    const QRect picture = pictureRect();
    for (size_t i = 0; i < m_bands.size(); ++i) {
        const QRect part = tile.splits() ? tile.inside()[i] & picture : QRect();
        if (!fits || part.isEmpty()) {
            m_bands[i]->hide();
            continue;
        }
        m_bands[i]->setGeometry(part);
        m_bands[i]->show();
    }
}

QSize VideoArea::pixelSize() const
{
    const double ratio = devicePixelRatioF();
    const QRect r = pictureRect();
    return QSize(int(std::ceil(r.width() * ratio)), int(std::ceil(r.height() * ratio)));
}

void VideoArea::prepareFrame()
{
    if (m_preparing) {
        m_again = true;
        return;
    }
    const QSize pixels = pixelSize();
    ConfTextures& textures = ConfTextures::of(m_ctx);
    if (pixels.isEmpty() || !textures.source()) return;
    m_preparing = true;
    // The worker draws into the spare picture and scaled images (this area's own, lent to it until
    // it hands them back), so frames of one size allocate no pixels.
    textures.prepare([this, &textures, alive = m_lifetime.token(), source = textures.source(), id = m_texture, pixels,
                      ratio = devicePixelRatioF(), area = QRectF(rect()), at = pictureRect().topLeft(),
                      size = m_size, backdrop = m_backdrop, scratch = std::move(m_scratch)]() mutable {
        // An opaque picture of what the frame covers: the area with a backdrop, else the video.
        bool drawn = false;
        const QImage frame = source(id);
        if (!frame.isNull()) {
            // Black where the frame leaves the picture uncovered (part-pixels at its edges): filled
            // once per layout, as the frames of one layout draw over the same pixels.
            const Scratch::Layout layout{pixels, ratio, area, at, size, backdrop};
            const bool fresh = reuse(scratch.picture, pixels, QImage::Format_RGB32);
            scratch.picture.setDevicePixelRatio(ratio);
            if (fresh || scratch.pictureLayout != layout) {
                scratch.picture.fill(Qt::black);
                scratch.pictureLayout = layout;
            }
            if (!scratch.picture.isNull() && !drawVideoDirect(scratch.picture, at, frame, area, size, backdrop, scratch)) {
                QPainter p(&scratch.picture);
                p.translate(-at);
                drawVideo(p, frame, area, size, backdrop, scratch);
            }
            drawn = !scratch.picture.isNull();
        }
        textures.toUi([this, alive, drawn, scratch = std::move(scratch)]() mutable {
            if (!alive.expired()) takeFrame(drawn, std::move(scratch));
        });
    });
}

void VideoArea::takeFrame(bool drawn, Scratch scratch)
{
    m_preparing = false;
    if (drawn) {
        ++m_pictures;
        std::swap(m_picture, scratch.picture); // the shown picture is the next one's pixels
        std::swap(m_pictureLayout, scratch.pictureLayout);
        placeBands();
        // The bands too: an update of the area leaves its opaque children out.
        update();
        for (QWidget* band : m_bands)
            if (band->isVisible()) band->update();
    }
    // A hidden area keeps no pixels.
    if (isVisible()) m_scratch = std::move(scratch);
    if (m_again) {
        m_again = false;
        if (reached()) prepareFrame();
    }
}

void VideoArea::hideEvent(QHideEvent*)
{
    // A hidden window's tiles may stay for its next call: their last pictures need not.
    m_picture = QImage();
    m_pictureLayout = {};
    m_scratch = Scratch();
    placeBands();
}

void VideoArea::setVideoSize(QSizeF size)
{
    if (size == m_size) return;
    m_size = size;
    placeBands();
    update();
}

void VideoArea::resizeEvent(QResizeEvent*)
{
    // Until a picture of the new size comes, the paint draws the frame itself over what lies beneath.
    placeBands();
}

void VideoArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (pictureFits()) {
        if (m_picture.devicePixelRatio() == 1.0) {
            // The blit of what lies wholly inside the frame needs no clip.
            shape().draw(p, pictureRect().topLeft(), m_picture);
            return;
        }
        clipToFrame(p, QRectF(rect()));
        p.drawImage(pictureRect().topLeft(), m_picture);
        return;
    }
    const QImage frame = ConfTextures::of(m_ctx).frame(m_texture);
    if (frame.isNull()) {
        // The texture is lent to a worker: the last picture, stretched, until the next one.
        if (!m_picture.isNull()) {
            clipToFrame(p, QRectF(rect()));
            p.drawImage(QRectF(pictureRect()), m_picture);
        }
        return;
    }
    clipToFrame(p, QRectF(rect()));
    Scratch scratch;
    drawVideo(p, frame, QRectF(rect()), m_size, m_backdrop, scratch);
}

} // namespace Tallik::Conf
