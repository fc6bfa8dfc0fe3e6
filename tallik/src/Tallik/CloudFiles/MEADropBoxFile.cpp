/*
 * Shows a cloud file as a tile in the message editor and turns it into an attachment when the
 * message is sent. The tile loads its thumbnail and sets its properties once, on construction, and
 * painting then uses only what is stored. Sending passes on the file's link and details, not its
 * contents, so a file without a link adds nothing to the task.
 */
#include "Tallik/CloudFiles/MEADropBoxFile.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazExternalFileAttachment.h"
#include "TKD/Zaz/ZazMsgAttachmentItem.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "Tallik/CloudFiles/DropBoxIntegration.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QWidget>

namespace Tallik::CloudFiles {

namespace {

// The strip's 140-wide tile: the thumbnail at hand (none is asked for), scaled down to fit, or the
// file kind's icon; under it the name on one line.
class DropBoxFileTile final : public QWidget {
public:
    DropBoxFileTile(TKD::UiContext& ctx, const TKL::Dropbox::DBFile& file, QWidget* parent)
        : QWidget(parent), m_ctx(ctx), m_name(file.name)
    {
        setObjectName("dropBoxFileTile");
        setFixedSize(140, 115);
        // Bytes that cannot be decoded leave the image null, just as a missing thumbnail does, and
        // the tile then paints the icon.
        if (const std::optional<QByteArray> bytes = file.thumbnail(ctx, std::nullopt)) m_thumbnail.loadFromData(*bytes);
        setProperty("showsThumbnail", !m_thumbnail.isNull());
        setProperty("nameText", nameText());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(back, QColor::fromRgba(Widgets::KitColors::lightAccent));
        const QRect picture = kPicture;
        if (!m_thumbnail.isNull()) {
            QSize size = m_thumbnail.size();
            // Shrinks only, never enlarges: a 640x480 thumbnail becomes 98x74 in the 124x74 area,
            // while a 60x40 one keeps its size. Either is then centred.
            if (size.width() > picture.width() || size.height() > picture.height())
                size.scale(picture.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(), size);
            target.moveCenter(picture.center());
            p.drawImage(target, m_thumbnail);
        } else {
            // The area's centre is (69, 44), so the backing square starts at (49, 24) and the
            // 24-wide icon at (57, 32).
            const QRectF iconBox(QPointF(picture.center()) - QPointF(20, 20), QSizeF(40, 40));
            QPainterPath box;
            box.addRoundedRect(iconBox, 8, 8);
            p.fillPath(box, QColor::fromRgba(Widgets::KitColors::withAlpha(Widgets::KitColors::darkText, 0xB3)));
            Widgets::TintedIcon::paint(m_ctx, p, QRectF(iconBox.center() - QPointF(12, 12), QSizeF(24, 24)),
                                       TKD::Zaz::ZazMsgAttachmentItem::getFileIcon(m_name), QColor(Qt::white));
        }
        p.setFont(Widgets::KitFont::semibold(14));
        p.setPen(QColor::fromRgba(Widgets::KitColors::darkText));
        p.drawText(kNameLine, Qt::AlignLeft | Qt::AlignVCenter, nameText());
    }

private:
    static constexpr QRect kPicture{8, 8, 124, 74};
    // Ends at y 108, inside the tile's fixed height of 115; a change to either rectangle must keep
    // to the size set in the constructor.
    static constexpr QRect kNameLine{8, 88, 124, 20};

    QString nameText() const
    {
        // Measures with the same font that paintEvent draws with; with another one the shortened
        // name could overrun the line or be cut too early.
        return QFontMetrics(Widgets::KitFont::semibold(14)).elidedText(m_name, Qt::ElideRight, kNameLine.width());
    }

    TKD::UiContext& m_ctx;
    QString m_name;
    QImage m_thumbnail;
};

} // namespace

QWidget* MEADropBoxFile::buildListItemWidget(TKD::UiContext& ctx, QWidget* parent)
{
    auto* box = new QWidget(parent);
    // The tile belongs to the box and is placed by hand, 5 pixels in from the left, as the box has
    // no layout.
    auto* tile = new DropBoxFileTile(ctx, file, box);
    tile->move(5, 0);
    return box;
}

void MEADropBoxFile::addMore(Chat::AttachmentsList& list)
{
    DropBoxIntegration::addNewDropBoxFile(m_ctx, list);
}

void MEADropBoxFile::addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat&, std::function<void(bool)>)
{
    // Returns before anything is appended, so the task's other attachments are unaffected and the
    // link can be read below without another check.
    if (!file.downloadUrl()) {
        m_ctx.log.error("Dropbox file " + file.name + " has no link and is not sent");
        return;
    }
    auto linked = std::make_shared<TKD::Zaz::ZazExternalFileAttachment>();
    linked->url = *file.downloadUrl();
    linked->name = file.name;
    linked->size = file.size;
    linked->isImage = file.isImage();
    task.attachments.push_back(std::move(linked));
}

} // namespace Tallik::CloudFiles
