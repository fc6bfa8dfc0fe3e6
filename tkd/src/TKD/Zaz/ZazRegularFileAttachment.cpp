/*
 * Reads an image file, measures it and, for a large one, renders a smaller PNG into the temporary
 * directory. prepare() defers to prepareNow() on a later scheduler turn, and the outcome is a new
 * attachment: the object it was called on keeps its zero sizes and empty preview path. addToSMR()
 * sends whatever sizes it finds, so the prepared object has to take the place of the first one
 * before the request is filled.
 */
#include "TKD/Zaz/ZazRegularFileAttachment.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMsgAttachmentItem.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace TKD::Zaz {

bool ZazRegularFileAttachment::isReady2Send() const
{
    return !ZazMsgAttachmentItem::isFileImage(path) || !previewPath.isEmpty();
}

std::optional<QSize> ZazRegularFileAttachment::previewSize(int w, int h, int64_t bytes)
{
    // A preview needs both limits exceeded: more than 480000 pixels and more than 307200 bytes.
    // The 64-bit product keeps large dimensions from overflowing int, and a zero side returns
    // here, before the divisions.
    if (int64_t(w) * int64_t(h) <= 480000 || bytes <= 307200) return std::nullopt;
    // The smaller ratio fits both sides into 640 x 360: 4000 x 3000 gives min(0.16, 0.12) = 0.12,
    // so 480 x 360. Anything over 480000 pixels exceeds at least one side, so the scale stays
    // below 1 and never enlarges.
    const double scale = std::min(640.0 / w, 360.0 / h);
    return QSize(int(std::lround(w * scale)), int(std::lround(h * scale)));
}

void ZazRegularFileAttachment::prepare(Prepared done)
{
    // Works on a copy, so this object may be gone when the turn comes; the context behind the
    // copied pointer must still exist.
    m_ctx->scheduler().after(0, [self = *this, done = std::move(done)] {
        QString error;
        std::optional<ZazRegularFileAttachment> r = self.prepareNow(error);
        if (done)
            done(r ? std::make_shared<ZazRegularFileAttachment>(std::move(*r)) : nullptr, error);
    });
}

std::optional<ZazRegularFileAttachment> ZazRegularFileAttachment::prepareNow(QString& error) const
{
    UiContext& ctx = *m_ctx;
    // Counted up even if no preview gets written, so two calls in one context never share a target
    // file.
    const uint64_t n = ++ctx.single<PreviewCounter>().last;
    const QString target =
        ctx.tkd.tmpDir() + QStringLiteral("/preview_r") + QString::number(n) + QStringLiteral(".png");
    ZazRegularFileAttachment r(ctx, path);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read [") + path + QStringLiteral("]: ") + file.errorString();
        return std::nullopt;
    }
    // The whole file is held in memory: its size decides on the preview, and the image is decoded
    // from the same bytes.
    QByteArray bytes = file.readAll();
    file.close();
    QImage image;
    {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        if (!reader.read(&image)) {
            error = QStringLiteral("Not an image [") + path + QStringLiteral("]: ") + reader.errorString();
            return std::nullopt;
        }
    }
    const int w = image.width();
    const int h = image.height();
    ctx.log.debug(
        QStringLiteral("Attachment [%1] image size %2 x %3, %4 bytes").arg(path).arg(w).arg(h).arg(bytes.size()));
    r.width = w;
    r.height = h;

    if (const std::optional<QSize> size = previewSize(w, h, bytes.size())) {
        const double scale = std::min(640.0 / w, 360.0 / h);
        ctx.log.debug(QStringLiteral("Preview for [%1] scale factor %2 (%3 : %4) => %5 x %6")
                          .arg(path)
                          .arg(scale)
                          .arg(640.0 / w)
                          .arg(360.0 / h)
                          .arg(size->width())
                          .arg(size->height()));
        QImage small(*size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, and drawing a partly transparent image would
        // blend with them.
        small.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&small);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(QPoint(0, 0), *size), image);
        }
        QByteArray png;
        {
            QBuffer out(&png);
            out.open(QIODevice::WriteOnly);
            small.save(&out, "PNG");
        }
        if (png.isEmpty()) {
            ctx.log.error(QStringLiteral("Failed generate PNG preview"));
        } else {
            ctx.log.debug(QStringLiteral("Preview size ") + QString::number(png.size()));
            QFile outFile(target);
            // A preview that did not reach its file is no preview.
            if (outFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && outFile.write(png) == png.size() &&
                outFile.flush()) {
                r.previewPath = target;
                r.previewWidth = size->width();
                r.previewHeight = size->height();
            } else {
                ctx.log.error(QStringLiteral("Failed write PNG preview [") + target + QStringLiteral("]: ") +
                              outFile.errorString());
            }
        }
    }
    ctx.log.debug(QStringLiteral("Attachment [%1] ready %2 x %3. Preview [%4] %5 x %6")
                      .arg(path)
                      .arg(w)
                      .arg(h)
                      .arg(r.previewPath)
                      .arg(r.previewWidth)
                      .arg(r.previewHeight));
    // A failed preview is only logged; the attachment is still returned with its image size and an
    // empty preview path.
    return r;
}

void ZazRegularFileAttachment::addToSMR(UiContext& ctx, tkd_zaz_smr* request)
{
    addFile(ctx, request, path, uint32_t(width), uint32_t(height), previewPath, uint32_t(previewWidth),
            uint32_t(previewHeight));
}

} // namespace TKD::Zaz
