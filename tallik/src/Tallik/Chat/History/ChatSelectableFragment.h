#pragma once
// Tallik::Chat::History::ChatSelectableFragment: the one selectable of a chat paragraph, over its whole
// text. It keeps the selection's two positions, answers a selection region's events with the
// standard text rules (edges, word, all, granular and line moves by graphemes and words of
// QTextBoundaryFinder), paints the highlight under the text, publishes its geometry to listeners
// and gives its selected content through the paragraph's provider. Every change of the selection
// is written to the window's selection memory under the paragraph's key. Made, registered and
// destroyed by its paragraph. Thread: the UI thread of its window.
#include "Tallik/Chat/History/ChatTextSelectionEvent.h"
#include "Tallik/Chat/History/ChatTextSelectionGeometry.h"
#include "Tallik/Chat/HistoryCore/SelectionPosition.h"

#include <QString>
#include <QTransform>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class QPainter;

namespace Tallik::Chat::History {

class ChatRenderParagraph;

class ChatSelectableFragment {
public:
    ChatSelectableFragment(ChatRenderParagraph& paragraph, QString fullText);

    ChatTextSelectionResult dispatchSelectionEvent(const ChatTextSelectionEvent& event);
    // The provider's answer for the selected piece; none when nothing is selected.
    std::optional<QString> getSelectedContent() const;

    const ChatTextSelectionGeometry& geometry() const { return m_geometry; }
    int addListener(std::function<void()> listener);
    void removeListener(int id);

    // The region's handle anchors: called from paint with the selection point in paragraph
    // coordinates plus the paint offset (none: no anchor).
    using HandleAnchor = std::function<void(QPointF)>;
    void pushHandleLayers(HandleAnchor start, HandleAnchor end);
    // The selectable's coordinates (its bounding rectangle's top left) to the tree's root.
    QTransform getTransformTo() const;
    QSizeF size() const { return boundingRect().size(); }

    // From the paragraph.
    void didChangeParagraphLayout() { m_rect.reset(); }
    void paint(QPainter& painter, QPointF offset) const;

    ChatRenderParagraph& paragraph() const { return m_paragraph; }
    const QString& fullText() const { return m_fullText; }
    int rangeStart() const { return 0; }
    int rangeEnd() const { return int(m_fullText.size()); }
    std::optional<SelectionPosition> selectionStart() const { return m_start; }
    std::optional<SelectionPosition> selectionEnd() const { return m_end; }
    // The union of the text's boxes (a caret-high rectangle for a text without boxes), in the
    // paragraph's coordinates; cached until the paragraph's next layout.
    QRectF boundingRect() const;

    // Takes a remembered selection: the highlight and the content show it at once, the published
    // geometry stays until the selection next changes.
    void restore(SelectionPosition start, SelectionPosition end);
    // Sets the positions without repainting, publishing or remembering (a message's "Copy").
    void setPositionsQuietly(std::optional<SelectionPosition> start, std::optional<SelectionPosition> end);

private:
    ChatTextSelectionResult updateEdge(QPointF global, bool isEnd);
    ChatTextSelectionResult selectWord(QPointF global);
    ChatTextSelectionResult extendGranularly(const ChatTextSelectionEvent& event);
    ChatTextSelectionResult extendDirectionally(const ChatTextSelectionEvent& event);
    // The paragraph's line at the position, clamped to the range.
    std::pair<int, int> getLineAtOffset(SelectionPosition position) const;
    void fillMissing(bool forward);
    SelectionPosition clamped(SelectionPosition p) const;
    ChatTextSelectionGeometry computeGeometry() const;
    void _didChangeSelection();

    ChatRenderParagraph& m_paragraph;
    QString m_fullText;
    std::optional<SelectionPosition> m_start;
    std::optional<SelectionPosition> m_end;
    HandleAnchor m_startAnchor;
    HandleAnchor m_endAnchor;
    ChatTextSelectionGeometry m_geometry;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListener = 0;
    mutable std::optional<QRectF> m_rect;
};

} // namespace Tallik::Chat::History
