#pragma once
// Tallik::Chat::History::ChatTextSelectionGeometry: what a text's selectable publishes of its
// selection: status, the two selection points (caret bottoms with their line height and handle
// side) and the highlight rectangles, in the selectable's coordinates. A plain value.
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace Tallik::Chat::History {

enum class ChatTextSelectionStatus { none, collapsed, uncollapsed };

struct ChatTextSelectionPoint {
    enum class Handle { left, right };
    QPointF localPosition;
    double lineHeight = 0;
    Handle handle = Handle::left;
    bool operator==(const ChatTextSelectionPoint&) const = default;
};

struct ChatTextSelectionGeometry {
    ChatTextSelectionStatus status = ChatTextSelectionStatus::none;
    std::optional<ChatTextSelectionPoint> startSelectionPoint;
    std::optional<ChatTextSelectionPoint> endSelectionPoint;
    std::vector<QRectF> selectionRects;
    bool hasContent = true;
    bool operator==(const ChatTextSelectionGeometry&) const = default;
};

} // namespace Tallik::Chat::History
