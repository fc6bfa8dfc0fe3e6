#pragma once
// Tallik::Chat::History::ChatParagraphLink: the hit region of one link span of a paragraph: it
// covers its paragraph and hits only over the span's line boxes, with the span's cursor, tooltip,
// tap and hover. Made and placed by its paragraph.
#include "Tallik/Chat/Elements/Element.h"

#include <vector>

namespace Tallik::Chat::History {

class ChatParagraphLink : public Elements::Element {
public:
    explicit ChatParagraphLink(int span) : m_span(span) {}

    int span() const { return m_span; }
    QSizeF layout(double) override { return size(); }
    bool hitsSelf(QPointF point) const override;

    void place(QSizeF paragraph, std::vector<QRectF> boxes);
    const std::vector<QRectF>& boxes() const { return m_boxes; }

private:
    int m_span;
    std::vector<QRectF> m_boxes;
};

} // namespace Tallik::Chat::History
