/*
 * Draws a row of reaction pictures with a mark under the current one and reports the index of a
 * clicked cell. Painting and hit testing share the same cell width, so they must change together.
 * A click does not move the mark.
 */
#include "Tallik/Chat/Messages/EmojiSelectorRow.h"

#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgEmoji.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Tallik::Chat::Messages {

EmojiSelectorRow::EmojiSelectorRow(TKD::UiContext& ctx, int current, std::function<void(int)> onChosen)
    : m_ctx(ctx), m_current(current), m_onChosen(std::move(onChosen))
{
    setObjectName("emojiSelector");
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

int EmojiSelectorRow::cellAt(QPoint pos) const
{
    // Negative x is ruled out first, since integer division would turn -5 / 24 into cell 0. The
    // height includes the mark strip, so a click there counts too.
    if (pos.x() < 0 || pos.y() < 0 || pos.y() >= height()) return -1;
    const int i = pos.x() / kCell;
    return i < MsgEmoji::kShown ? i : -1;
}

void EmojiSelectorRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < MsgEmoji::kShown; ++i) {
        const QPixmap cell = MsgEmoji::picture(m_ctx, 20, i, devicePixelRatioF());
        if (!cell.isNull()) p.drawPixmap(QPointF(i * kCell + 2, 2), cell);
        if (i == m_current) {
            QPainterPath mark;
            // Centres the mark under its cell: for cell 2 the left edge is 48 + (24 - 4) / 2 = 58.
            mark.addRoundedRect(QRectF(i * kCell + (kCell - kMark) / 2.0, kCell, kMark, kMark), 2, 2);
            p.fillPath(mark, QColor(MsgColors::text));
        }
    }
}

void EmojiSelectorRow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const int i = cellAt(e->position().toPoint());
    if (i >= 0 && m_onChosen) m_onChosen(i);
}

} // namespace Tallik::Chat::Messages
