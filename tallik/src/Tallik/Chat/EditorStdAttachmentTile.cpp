#include "Tallik/Chat/EditorStdAttachmentTile.h"

#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tallik::Chat {

namespace Colors = Messages::MsgColors;
namespace KitFont = Widgets::KitFont;

EditorStdAttachmentTile::EditorStdAttachmentTile(TKD::UiContext& ctx, QString title, QString subtitle, QString icon,
                                                 bool reversed, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_title(std::move(title)),
      m_subtitle(std::move(subtitle)),
      m_icon(std::move(icon)),
      m_reversed(reversed)
{}

namespace {

// One line of text at top, cut at the right edge of the box behind a fade to the ground.
void fadingLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, QColor colour, QColor ground)
{
    const QFontMetricsF fm(font);
    const QRectF line(box.left(), box.top(), box.width(), fm.height());
    p.save();
    p.setClipRect(line);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (fm.horizontalAdvance(text) > line.width()) {
        const double fade = std::min(24.0, line.width());
        QLinearGradient g(line.right() - fade, 0, line.right(), 0);
        ground.setAlpha(0);
        g.setColorAt(0, ground);
        ground.setAlpha(255);
        g.setColorAt(1, ground);
        p.fillRect(QRectF(line.right() - fade, line.top(), fade, line.height()), g);
    }
    p.restore();
}

} // namespace

void EditorStdAttachmentTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(5, 0, -5, 0);
    const QColor ground(Colors::ownBubble);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    p.fillPath(path, ground);

    const QRectF lead(box.left() + kPadding, box.top() + kTop, kLead, kLead);
    // Without an icon the lead place is the avatar's, which its owner lays over the tile's ground.
    if (!m_icon.isEmpty()) {
        QPainterPath square;
        square.addRoundedRect(lead, 8, 8);
        QColor dark(Colors::text);
        dark.setAlpha(204);
        p.fillPath(square, m_reversed ? dark : QColor(Qt::white));
        const QRectF icon(lead.center() - QPointF(kIcon / 2.0, kIcon / 2.0), QSizeF(kIcon, kIcon));
        Style::AssetStore::of(m_ctx).paint(p, icon, m_icon, m_reversed ? QColor(Qt::white) : QColor(Colors::text));
    }

    const QRectF texts(lead.left(), lead.bottom() + kGap, box.width() - 2 * kPadding, box.height());
    const QFont titleFont = KitFont::semibold(16);
    fadingLine(p, texts, m_title, titleFont, QColor(Colors::text), ground);
    fadingLine(p, texts.adjusted(0, QFontMetricsF(titleFont).height(), 0, 0), m_subtitle, KitFont::regular(14),
               QColor(Colors::grey), ground);
}

} // namespace Tallik::Chat
