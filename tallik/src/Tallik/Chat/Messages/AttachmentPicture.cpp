/*
 * Draws one picture from the shared image cache by address or from a local file, with a spinner
 * when there is neither image nor file. layout registers the view with the cache at its drawn
 * size; paint starts the decoding of a local file, which runs on the thread pool and comes back to
 * the application's thread. Both sources meet in shown(), which sizing and painting read. A
 * picture of unknown size is laid out again when its image arrives.
 */
#include "Tallik/Chat/Messages/AttachmentPicture.h"

#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/Messages/MsgColors.h"

#include "TKD/Nic/NICImage.h"
#include "TKD/Nic/NICImages.h"
#include "TKD/UiContext.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>

namespace Tallik::Chat::Messages {

AttachmentPicture::AttachmentPicture(TKD::UiContext& ctx, QString url, QString localPath, std::optional<QSizeF> size,
                                     int32_t kind, std::shared_ptr<Kept> kept)
    : m_ctx(ctx), m_url(std::move(url)), m_localPath(std::move(localPath)), m_size(size), m_kept(std::move(kept))
{
    // A size with a zero or negative side counts as unknown, so the image decides later.
    if (m_size && (m_size->width() <= 0 || m_size->height() <= 0)) m_size.reset();
    // A picture made again for the same file takes the decoded image from kept, and load then has
    // nothing to do.
    if (m_kept && !m_localPath.isEmpty() && m_kept->path == m_localPath) m_local = m_kept->image;
    // The cache learns of this view at its first layout, when the drawn size is known.
    if (!m_url.isEmpty()) m_nic = TKD::Nic::NICImage::getImage(ctx, m_url, kind);
    if (m_url.isEmpty() || !m_nic || m_nic->image().isNull()) {
        if (m_localPath.isEmpty()) {
            const double side = spinnerSide(m_size);
            m_spinner = static_cast<Elements::Spinner*>(&add(std::make_unique<Elements::Spinner>(
                ctx, side, std::max(2.0, side / 12), QColor(MsgColors::accent), m_kept ? m_kept->spinner : nullptr)));
        }
    }
}

AttachmentPicture::~AttachmentPicture()
{
    // Only a view that layout has registered is taken off the cache.
    if (m_nic && m_attached) m_nic->removeClient(*this);
}

// Three quarters of the shorter side, which is capped at kUnknownSide: 100 by 40 gives 30 if the
// cap is at least 40.
double AttachmentPicture::spinnerSide(std::optional<QSizeF> size)
{
    const double side = size ? std::min(size->width(), size->height()) : kUnknownSide;
    return 0.75 * std::min(side, kUnknownSide);
}

// Called on a pool thread, so it works on its arguments alone. Scaling while reading saves memory
// on large files: 4000 by 3000 for a target of 400 by 400 has factors 0.1 and 0.133, takes the
// larger and reads 533 by 400. An empty target, or a source no larger in one direction, is read at
// full size.
QImage AttachmentPicture::decodeFile(const QString& path, QSize target)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QSize source = reader.size();
    if (source.isValid() && target.isValid() && !target.isEmpty() && source.width() > target.width() &&
        source.height() > target.height()) {
        // Covers the target: the larger of the two scale factors, never enlarged.
        const double s = std::max(double(target.width()) / source.width(), double(target.height()) / source.height());
        reader.setScaledSize(QSize(std::max(1, int(source.width() * s + 0.5)),
                                   std::max(1, int(source.height() * s + 0.5))));
    }
    return reader.read();
}

void AttachmentPicture::load()
{
    if (m_decoding || m_localPath.isEmpty() || !m_local.isNull()) return;
    // Not lowered again in this method or its callbacks, so a file that fails to decode is not
    // read anew at each repaint.
    m_decoding = true;
    const double ratio = m_ctx.single<TKD::Nic::NICImages>().devicePixelRatio;
    // A picture of unknown size is its file's own size (within its bound), not the placeholder's.
    const std::optional<QSizeF> bound = m_size ? std::optional<QSizeF>(ownSize()) : m_max;
    // In device pixels: 200 by 100 at a ratio of 2 asks for 400 by 200.
    const QSizeF want = bound ? *bound * ratio : QSizeF();
    const QSize target = bound ? QSize(int(want.width() + 0.5), int(want.height() + 0.5)) : QSize();
    // The picture may be destroyed while the file is decoded. The worker touches no member, and
    // the callback checks this token before it uses this; kept is shared and can be filled either
    // way.
    TKD::Lifetime::Token alive = m_lifetime.token();
    const QString path = m_localPath;
    QThreadPool::globalInstance()->start([this, alive, path, target, kept = m_kept] {
        QImage image = decodeFile(path, target);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, path, kept, image = std::move(image)]() mutable {
                // The owner keeps the file also when this picture was made again meanwhile.
                if (kept && !image.isNull()) {
                    kept->path = path;
                    kept->image = image;
                }
                if (alive.expired()) return;
                m_local = std::move(image);
                if (!m_size && !m_local.isNull()) relayout();
                repaint();
            },
            Qt::QueuedConnection);
    });
}

QSizeF AttachmentPicture::ownSize() const
{
    const QSizeF s = naturalSize();
    if (!m_max) return s;
    // Each side is limited by itself, so the proportions may change: 500 by 300 within 400 by 400
    // becomes 400 by 300, and paint crops the sides.
    return {std::min(s.width(), m_max->width()), std::min(s.height(), m_max->height())};
}

QSizeF AttachmentPicture::naturalSize() const
{
    if (m_size) return *m_size;
    const QImage& img = shown();
    if (!img.isNull()) {
        const double ratio = std::max(1.0, img.devicePixelRatio());
        return QSizeF(img.width() / ratio, img.height() / ratio);
    }
    return {kUnknownSide, kUnknownSide};
}

QSizeF AttachmentPicture::layout(double)
{
    const QSizeF s = ownSize();
    setSize(s);
    // The cache decodes for the sizes of its views: it hears of every new size.
    if (m_nic && (!m_attached || s != m_attachedSize)) {
        // Taken off and added again, with the new size stored first, so that the cache sees one
        // registration per view.
        if (m_attached) m_nic->removeClient(*this);
        m_attached = true;
        m_attachedSize = s;
        m_nic->addClient(*this);
    }
    if (m_spinner) {
        const QSizeF own = m_spinner->layout(s.width());
        m_spinner->setPos(QPointF((s.width() - own.width()) / 2, (s.height() - own.height()) / 2));
    }
    return s;
}

const QImage& AttachmentPicture::shown() const
{
    // The cached image wins over the local file once it has pixels; until then a decoded file
    // stands in.
    if (m_nic && !m_url.isEmpty() && !m_nic->image().isNull()) return m_nic->image();
    return m_local;
}

bool AttachmentPicture::showsSpinner() const
{
    return m_spinner && shown().isNull();
}

void AttachmentPicture::paint(QPainter& painter) const
{
    // Decoding starts with the first paint, so a picture that is never drawn costs no file read.
    // The cast is needed because paint is const.
    const_cast<AttachmentPicture*>(this)->load();
    const QImage& img = shown();
    const QRectF bounds(QPointF(), size());
    if (img.isNull()) {
        paintChildren(painter);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(bounds, Qt::IntersectClip);
    // Covers the box: the larger scale, centred, the overflow clipped.
    const double s = std::max(bounds.width() / img.width(), bounds.height() / img.height());
    const QSizeF drawn(img.width() * s, img.height() * s);
    painter.drawImage(QRectF(QPointF((bounds.width() - drawn.width()) / 2, (bounds.height() - drawn.height()) / 2),
                             drawn),
                      img);
    painter.restore();
}

void AttachmentPicture::fail()
{
    if (m_onFailed) m_onFailed();
}

void AttachmentPicture::_update()
{
    // With a known size the new image cannot change the box, and a repaint is enough.
    if (!m_size) relayout();
    repaint();
}

} // namespace Tallik::Chat::Messages
