/*
 * Keeps one box per piece of a link and tests points against these, so a wrapped link leaves the
 * space beside its pieces free.
 */
#include "Tallik/Chat/History/ChatParagraphLink.h"

#include <algorithm>

namespace Tallik::Chat::History {

bool ChatParagraphLink::hitsSelf(QPointF point) const
{
    return std::any_of(m_boxes.begin(), m_boxes.end(), [&](const QRectF& r) { return r.contains(point); });
}

void ChatParagraphLink::place(QSizeF paragraph, std::vector<QRectF> boxes)
{
    setPos({0, 0});
    setSize(paragraph);
    m_boxes = std::move(boxes);
}

} // namespace Tallik::Chat::History
