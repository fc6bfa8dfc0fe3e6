/*
 * Paints a fixed-size tile with an icon box and two elided text lines. Setting a path repaints at
 * once and, without a subtitle, schedules a file size read that repaints again when done. At most
 * one read is pending, and m_read holds its id until it runs or is replaced.
 */
#include "Tallik/Widgets/Media/FileWidget.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMsgAttachmentItem.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace Tallik::Widgets {

namespace {
constexpr int kWidth = 150, kHeight = 115;
constexpr int kLeft = 10, kTop = 12;
constexpr QRgb kIconBox = KitColors::withAlpha(KitColors::darkText, 0xB3);
// The text starts at 12 + 40 + 10 = 62, below the icon box, and its height of 41 is split into
// lines of 21 and 20.
const QRect kTextArea(kLeft, kTop + 40 + 10, 130, 41);

void fillRounded(QPainter& p, const QRectF& r, qreal radius, QColor c)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, c);
}
} // namespace

FileWidget::FileWidget(TKD::UiContext& ctx, const QString& path, std::optional<QString> subTitle, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_subTitle(std::move(subTitle))
{
    setObjectName("fileWidget");
    setFixedSize(kWidth, kHeight);
    setPath(path);
}

FileWidget::~FileWidget()
{
    // The scheduled callback captures this, so it must not outlive the widget.
    if (m_read) m_ctx.scheduler().cancel(*m_read);
}

void FileWidget::setPath(const QString& path)
{
    m_path = path;
    update();
    if (!m_subTitle) readLength();
}

void FileWidget::readLength()
{
    // Two path changes within one turn lead to a single read, of the later path.
    if (m_read) m_ctx.scheduler().cancel(*m_read);
    m_read = m_ctx.scheduler().after(0, [this] {
        // The id is spent once the callback runs; clearing it keeps the destructor from cancelling
        // it.
        m_read.reset();
        const QFileInfo info(m_path);
        // A folder or a missing file counts as length 0.
        m_length = info.isFile() ? info.size() : 0;
        if (isVisible()) update();
    });
}

QString FileWidget::nameText() const
{
    const QString name = m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName();
    return QFontMetrics(KitFont::semibold(16)).elidedText(name, Qt::ElideRight, kTextArea.width());
}

QString FileWidget::secondText() const
{
    const QString text = m_subTitle ? *m_subTitle : TKD::Zaz::ZazMsgAttachmentItem::getFileSize(m_length);
    return QFontMetrics(KitFont::regular(14)).elidedText(text, Qt::ElideRight, kTextArea.width());
}

void FileWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    fillRounded(p, QRectF(rect()), 8, QColor::fromRgba(KitColors::lightAccent));
    const QRectF iconBox(kLeft, kTop, 40, 40);
    fillRounded(p, iconBox, 8, QColor::fromRgba(kIconBox));
    // The box centre is (30, 32), so the 24 x 24 icon starts at (18, 20).
    TintedIcon::paint(m_ctx, p, QRectF(iconBox.center() - QPointF(12, 12), QSizeF(24, 24)),
                      TKD::Zaz::ZazMsgAttachmentItem::getFileIcon(m_path), QColor(Qt::white));
    p.setFont(KitFont::semibold(16));
    p.setPen(QColor::fromRgba(KitColors::darkText));
    p.drawText(QRect(kTextArea.x(), kTextArea.y(), kTextArea.width(), 21), Qt::AlignLeft | Qt::AlignTop, nameText());
    p.setFont(KitFont::regular(14));
    p.setPen(QColor::fromRgba(KitColors::grey));
    p.drawText(QRect(kTextArea.x(), kTextArea.y() + 21, kTextArea.width(), 20), Qt::AlignLeft | Qt::AlignTop,
               secondText());
}

} // namespace Tallik::Widgets
