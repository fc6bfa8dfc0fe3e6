#pragma once
// Tallik::Chat::History::ChatSelectableRegionContainer: the selection container of the history's
// selection region. It holds the registered text selectables, orders them in screen order (top to
// bottom, left to right within a line), keeps the last start and end edge positions in the list's
// scroll coordinates (a selection stays on its texts while the list scrolls) and spreads the
// region's events over the selectables: texts between the edges are selected whole, texts outside
// them cleared, the texts under an edge get the edge. Texts not on screen keep their selection
// until an event reaches them; texts out of the list's laid-out rows keep their last place, moved
// with the list. Thread: the UI thread of its window.
#include "Tallik/Chat/History/ChatTextSelectionEvent.h"
#include "Tallik/Chat/History/ChatTextSelectionGeometry.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Tallik::Chat::History {

class ChatSelectableFragment;

class ChatSelectableRegionContainer {
public:
    struct Deps {
        // The selectable's bounding rectangle in global coordinates; none while not laid out.
        std::function<std::optional<QRectF>(const ChatSelectableFragment&)> rectOf;
        // The list's scroll offset (a growing offset moves the texts down); 0 without a list.
        std::function<double()> scrollOffset;
        // Scrolls the list one step toward a global point beyond its edges; false when the point
        // is inside or the list cannot go further.
        std::function<bool(QPointF global)> scrollToward;
    };

    explicit ChatSelectableRegionContainer(Deps deps);
    ~ChatSelectableRegionContainer();
    ChatSelectableRegionContainer(const ChatSelectableRegionContainer&) = delete;
    ChatSelectableRegionContainer& operator=(const ChatSelectableRegionContainer&) = delete;

    void add(ChatSelectableFragment* selectable);
    void remove(ChatSelectableFragment* selectable);
    bool isEmpty() const { return m_selectables.empty(); }
    // The registered selectables in screen order.
    std::vector<ChatSelectableFragment*> ordered() const;

    ChatTextSelectionResult dispatchSelectionEvent(const ChatTextSelectionEvent& event);

    // The selectables' contents in screen order, joined; none when no selectable gives one.
    std::optional<QString> getSelectedContent() const;
    // The combined status and the selection's start and end points in global coordinates.
    ChatTextSelectionStatus status() const;
    std::optional<QPointF> startPoint() const;
    std::optional<QPointF> endPoint() const;
    // The start and end points' line height.
    double lineHeight(bool end) const;

    // Empties both edge records (the region's dispose).
    void dispose();

private:
    struct Edge {
        QPointF global;
        double scroll = 0;
    };
    QPointF current(const Edge& edge) const;
    // Where a text lies now: its rectangle, else the last one known moved by the scroll since.
    std::optional<QRectF> placeOf(const ChatSelectableFragment& selectable) const;
    // Whether end comes before start in reading order.
    bool isReversed(const std::vector<ChatSelectableFragment*>& all, QPointF start, QPointF end) const;
    ChatTextSelectionResult updateEdge(bool isEnd, QPointF global);
    ChatTextSelectionResult applyRange();
    void clearAll();
    ChatTextSelectionResult selectWord(QPointF global);
    ChatTextSelectionResult extend(const ChatTextSelectionEvent& event);
    void fixEdgeIndexes() const;
    std::optional<QPointF> pointOf(int index, bool end) const;

    Deps m_deps;
    std::vector<ChatSelectableFragment*> m_selectables;
    struct Place {
        QRectF rect;
        double scroll = 0;
    };
    mutable std::unordered_map<const ChatSelectableFragment*, Place> m_places;
    std::optional<Edge> m_start;
    std::optional<Edge> m_end;
    // Indexes (in screen order) of the selectables holding the start and the end edge; -1: none.
    mutable int m_startIndex = -1;
    mutable int m_endIndex = -1;
};

} // namespace Tallik::Chat::History
