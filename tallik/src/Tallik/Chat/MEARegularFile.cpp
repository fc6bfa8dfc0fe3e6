/*
 * Shows a local file in the editor's strip, choosing between a painted preview and a file tile by
 * asking whether the path is an image. The preview decodes its picture once, when it is built, and
 * fits it to the widget at each paint.
 */
#include "Tallik/Chat/MEARegularFile.h"

#include "TKD/Zaz/ZazMsgAttachmentItem.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Widgets/Media/FileWidget.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace Tallik::Chat {

namespace {

// A picture centred in its box with rounded corners, scaled when it is painted.
class PicturePreview : public QWidget {
public:
    PicturePreview(const QString& path, QWidget* parent) : QWidget(parent)
    {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // The size is set before reading so that the full picture need not be kept: 1200 x 800 is
        // read as 300 x 200. When the format gives no size up front, the picture is read unscaled.
        if (size.isValid()) reader.setScaledSize(size.scaled(300, 230, Qt::KeepAspectRatio));
        m_image = reader.read();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A file that could not be decoded leaves the preview blank.
        if (m_image.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = QRectF(rect()).adjusted(5, 0, -5, 0);
        QSizeF size = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        // The fitted size rarely fills both directions, so the rest is split evenly around the
        // picture; the rounded clip follows the picture, not the box.
        target.moveCenter(box.center());
        QPainterPath clip;
        clip.addRoundedRect(target, 8, 8);
        p.setClipPath(clip);
        p.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

} // namespace

QWidget* MEARegularFile::buildListItemWidget(TKD::UiContext& ctx, QWidget* parent)
{
    if (TKD::Zaz::ZazMsgAttachmentItem::isFileImage(attachmentPath)) return new PicturePreview(attachmentPath, parent);
    auto* box = new QWidget(parent);
    auto* tile = new Widgets::FileWidget(ctx, attachmentPath, std::nullopt, box);
    tile->setGeometry(5, 0, 140, 115);
    return box;
}

void MEARegularFile::addMore(AttachmentsList& list)
{
    list.addNewFile();
}

} // namespace Tallik::Chat
