/*
 * Holds a paragraph's selection as two optional positions and turns selection events into changes
 * of them. dispatchSelectionEvent picks a handler, which moves the positions and answers whether
 * the sought edge lies in this text (end), before it (previous) or after it (next). It then
 * compares the positions with the old ones, and on a difference _didChangeSelection repaints,
 * publishes new geometry and updates the remembered selection. Painting and content read the same
 * two positions and need both to be set.
 */
#include "Tallik/Chat/History/ChatSelectableFragment.h"

#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/History/ChatSelectableRegion.h"

#include <QPainter>

#include <algorithm>

namespace Tallik::Chat::History {

namespace {

using Result = ChatTextSelectionResult;

// Where a point lies relative to a selectable's rectangle.
Result resultByRect(const QRectF& rect, QPointF p)
{
    if (rect.contains(p)) return Result::end;
    if (p.y() < rect.top()) return Result::previous;
    if (p.y() > rect.bottom()) return Result::next;
    // Only points level with the rectangle get here, so the side decides.
    return p.x() >= rect.right() ? Result::next : Result::previous;
}

// A drag point outside the rectangle moves to its top left (above it, or level and left of
// it) or its bottom right (anywhere else); a text runs left to right.
QPointF adjustDragOffset(const QRectF& rect, QPointF p)
{
    if (rect.contains(p)) return p;
    if (p.y() <= rect.top() || (p.y() <= rect.bottom() && p.x() <= rect.left())) return rect.topLeft();
    return rect.bottomRight();
}

} // namespace

ChatSelectableFragment::ChatSelectableFragment(ChatRenderParagraph& paragraph, QString fullText)
    : m_paragraph(paragraph), m_fullText(std::move(fullText))
{
    // With no positions set, computeGeometry returns before it asks the paragraph for anything, so
    // this is the empty geometry that later ones are compared with.
    m_geometry = computeGeometry();
}

int ChatSelectableFragment::addListener(std::function<void()> listener)
{
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void ChatSelectableFragment::removeListener(int id)
{
    m_listeners.erase(id);
}

void ChatSelectableFragment::pushHandleLayers(HandleAnchor start, HandleAnchor end)
{
    m_startAnchor = std::move(start);
    m_endAnchor = std::move(end);
}

QTransform ChatSelectableFragment::getTransformTo() const
{
    const QPointF at = m_paragraph.rootPos() + boundingRect().topLeft();
    return QTransform::fromTranslate(at.x(), at.y());
}

QRectF ChatSelectableFragment::boundingRect() const
{
    // The cache holds only while the layout does: didChangeParagraphLayout has to drop it, or hit
    // tests and handle points would use old places.
    if (m_rect) return *m_rect;
    QRectF r;
    for (const QRectF& box : m_paragraph.getBoxesForSelection(rangeStart(), rangeEnd()))
        r = r.isNull() ? box : r.united(box);
    if (r.isNull()) {
        // The position's offset is taken as the bottom of its line, so the top lies one line
        // height higher: bottom 20 and height 16 give a top of 4. The zero width makes the
        // rectangle empty, which updateEdge tests for.
        const SelectionPosition start{rangeStart()};
        const QPointF bottom = m_paragraph._getOffsetForPosition(start);
        const double h = m_paragraph.preferredLineHeight();
        r = QRectF(bottom.x(), bottom.y() - h, 0, h);
    }
    m_rect = r;
    return r;
}

SelectionPosition ChatSelectableFragment::clamped(SelectionPosition p) const
{
    p.offset = std::clamp(p.offset, rangeStart(), rangeEnd());
    return p;
}

void ChatSelectableFragment::restore(SelectionPosition start, SelectionPosition end)
{
    // Offsets are brought into this text's range: 12 in a text of 10 characters becomes 10.
    m_start = clamped(start);
    m_end = clamped(end);
}

void ChatSelectableFragment::setPositionsQuietly(std::optional<SelectionPosition> start,
                                                 std::optional<SelectionPosition> end)
{
    // The positions are not clamped here, so the caller has to pass offsets within the range.
    m_start = start;
    m_end = end;
}

// --- events ----------------------------------------------------------------------------------

ChatTextSelectionResult ChatSelectableFragment::dispatchSelectionEvent(const ChatTextSelectionEvent& event)
{
    using Type = ChatTextSelectionEvent::Type;
    // Kept for the comparison at the end: an event that leaves both positions as they were causes
    // no repaint and no notice.
    const auto oldStart = m_start;
    const auto oldEnd = m_end;
    Result result = Result::none;
    switch (event.type) {
    case Type::startEdgeUpdate:
    case Type::endEdgeUpdate: result = updateEdge(event.globalPosition, event.type == Type::endEdgeUpdate); break;
    case Type::clear:
        m_start.reset();
        m_end.reset();
        break;
    case Type::selectAll:
        m_start = SelectionPosition{rangeStart()};
        // The upstream affinity ties the end to the character before it, as for the other ends set
        // in this class.
        m_end = SelectionPosition{rangeEnd(), TextAffinity::upstream};
        break;
    case Type::selectWord: result = selectWord(event.globalPosition); break;
    case Type::granularlyExtend: result = extendGranularly(event); break;
    case Type::directionallyExtend: result = extendDirectionally(event); break;
    }
    if (m_start != oldStart || m_end != oldEnd) _didChangeSelection();
    return result;
}

// Moves one edge to a drag point. The edge is emptied first, so a paragraph that cannot map the
// point, or has an empty rectangle, is left without it and shows no selection.
ChatTextSelectionResult ChatSelectableFragment::updateEdge(QPointF global, bool isEnd)
{
    (isEnd ? m_end : m_start).reset();
    const auto local = m_paragraph.globalToLocal(global);
    if (!local) return Result::next;
    const QRectF rect = boundingRect();
    if (rect.isEmpty()) return resultByRect(rect, *local);
    const SelectionPosition position = clamped(m_paragraph.getPositionForOffset(adjustDragOffset(rect, *local)));
    (isEnd ? m_end : m_start) = position;
    // An edge at either limit sends the search on to the neighbour, even when the point is inside
    // the rectangle. The end is tested first, so an empty text, where both limits are 0, answers
    // next.
    if (position.offset == rangeEnd()) return Result::next;
    if (position.offset == rangeStart()) return Result::previous;
    return resultByRect(rect, *local);
}

ChatTextSelectionResult ChatSelectableFragment::selectWord(QPointF global)
{
    const auto local = m_paragraph.globalToLocal(global);
    if (!local) return Result::next;
    const SelectionPosition position = m_paragraph.getPositionForOffset(*local);
    if (m_start && m_end) {
        const int lo = std::min(m_start->offset, m_end->offset);
        const int hi = std::max(m_start->offset, m_end->offset);
        // A point inside the present selection leaves it alone. The upper bound is excluded: with
        // 3 to 7 selected, offset 7 picks a new word, and a collapsed selection contains no
        // offset.
        if (position.offset >= lo && position.offset < hi) return Result::end;
    }
    const auto [wordStart, wordEnd] = m_paragraph.getWordBoundary(position);
    // The word lies wholly outside the range, so the positions stay and the neighbour is asked.
    if (wordEnd <= rangeStart()) return Result::previous;
    if (wordStart >= rangeEnd()) return Result::next;
    if (position.offset >= wordEnd) {
        // Past the word's end (after a line's end): collapsed there.
        m_start = position;
        m_end = position;
        return Result::end;
    }
    m_start = SelectionPosition{wordStart};
    m_end = SelectionPosition{wordEnd, TextAffinity::upstream};
    return Result::end;
}

std::pair<int, int> ChatSelectableFragment::getLineAtOffset(SelectionPosition position) const
{
    const auto [start, end] = m_paragraph.getLineAtOffset(position);
    // Both ends are clamped, so a line move cannot leave the text.
    return {std::clamp(start, rangeStart(), rangeEnd()), std::clamp(end, rangeStart(), rangeEnd())};
}

// Gives an extension something to start from when the selection has not reached this text yet.
// Moving forward enters at the text's start, moving back enters at its end, and a missing start
// joins the end, so that the selection begins collapsed.
void ChatSelectableFragment::fillMissing(bool forward)
{
    if (!m_end)
        m_end = forward ? SelectionPosition{rangeStart()} : SelectionPosition{rangeEnd(), TextAffinity::upstream};
    if (!m_start) m_start = m_end;
}

ChatTextSelectionResult ChatSelectableFragment::extendGranularly(const ChatTextSelectionEvent& event)
{
    fillMissing(event.forward);
    // A reference to the member itself: assigning to it below moves that edge. It can be
    // dereferenced because fillMissing has set both.
    std::optional<SelectionPosition>& edge = event.isEnd ? m_end : m_start;
    // The edge has no room left in this direction, so the next text takes over. Positions just
    // filled in stay, and the dispatcher still sees them as a change.
    if (event.forward && edge->offset == rangeEnd()) return Result::next;
    if (!event.forward && edge->offset == rangeStart()) return Result::previous;
    const int at = edge->offset;
    Result result = Result::end;
    SelectionPosition moved{at};
    switch (event.granularity) {
    case ChatTextGranularity::character:
        moved.offset = event.forward ? m_paragraph.nextGrapheme(at) : m_paragraph.previousGrapheme(at);
        break;
    case ChatTextGranularity::word:
        moved.offset = event.forward ? m_paragraph.nextWordEnd(at) : m_paragraph.previousWordStart(at);
        break;
    case ChatTextGranularity::line: {
        // The whole position is passed, not just the offset: where a line wraps, one offset can
        // belong to two lines and the affinity tells which.
        const auto [lineStart, lineEnd] = getLineAtOffset(*edge);
        moved = event.forward ? SelectionPosition{lineEnd, TextAffinity::upstream} : SelectionPosition{lineStart};
        break;
    }
    case ChatTextGranularity::document:
        // A move to the document's end takes all the rest of this text and answers next, so that
        // the texts beyond are taken too.
        moved = event.forward ? SelectionPosition{rangeEnd(), TextAffinity::upstream} : SelectionPosition{rangeStart()};
        result = event.forward ? Result::next : Result::previous;
        break;
    }
    edge = clamped(moved);
    return result;
}

ChatTextSelectionResult ChatSelectableFragment::extendDirectionally(const ChatTextSelectionEvent& event)
{
    const bool down = event.direction == ChatTextDirection::nextLine || event.direction == ChatTextDirection::forward;
    // Only the x matters here: event.dx is a global coordinate that has to be brought into the
    // paragraph. This comes before fillMissing, so a failure leaves the positions untouched.
    const auto localX = m_paragraph.globalToLocal({event.dx, 0});
    if (!localX) return down ? Result::next : Result::previous;
    fillMissing(down);
    std::optional<SelectionPosition>& edge = event.isEnd ? m_end : m_start;
    const QPointF caret = m_paragraph.getOffsetForCaret(*edge);
    const double x = localX->x();
    if (event.direction == ChatTextDirection::forward || event.direction == ChatTextDirection::backward) {
        // The caret is entering this text from a neighbour: it stays on the line where fillMissing
        // or an earlier event put it, and only x is sought. Half a line height above the line's
        // bottom hits its middle, so bottom 40 and height 20 probe at y 30.
        const double bottom = m_paragraph._getOffsetForPosition(*edge).y();
        edge = clamped(m_paragraph.getPositionForOffset({x, bottom - m_paragraph.preferredLineHeight() / 2}));
        return Result::end;
    }
    const auto lines = m_paragraph.lineMetrics();
    if (lines.empty()) return down ? Result::next : Result::previous;
    // The caret's line is the first whose baseline lies below the caret's y, or the last if none
    // does. With baselines 15, 35 and 55, a caret at y 20 is on the second line, and a move down
    // probes at 55.
    size_t line = lines.size() - 1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].baseline > caret.y()) {
            line = i;
            break;
        }
    // Beyond the first or last line the edge goes to the text's limit, which makes the result
    // below hand over to the neighbour.
    if (down && line + 1 >= lines.size())
        edge = SelectionPosition{rangeEnd(), TextAffinity::upstream};
    else if (!down && line == 0)
        edge = SelectionPosition{rangeStart()};
    else
        edge = clamped(m_paragraph.getPositionForOffset({x, lines[down ? line + 1 : line - 1].baseline}));
    if (edge->offset == rangeStart()) return Result::previous;
    if (edge->offset == rangeEnd()) return Result::next;
    return Result::end;
}

// --- changes, geometry, content, paint -------------------------------------------------------

void ChatSelectableFragment::_didChangeSelection()
{
    m_paragraph.repaint();
    ChatTextSelectionGeometry geometry = computeGeometry();
    // Listeners hear of visible changes only, while the memory below is written for each change of
    // positions.
    if (geometry != m_geometry) {
        m_geometry = std::move(geometry);
        // Copies: a listener may remove itself.
        const auto listeners = m_listeners;
        for (const auto& [id, fn] : listeners) fn();
    }
    TKD::UiContext& ctx = m_paragraph.context();
    // Half a selection is not remembered: with one edge missing the entry is removed.
    if (m_start && m_end)
        ChatSelectableRegion::saveInfo(ctx, m_paragraph.textKey, *m_start, *m_end, int(m_fullText.size()));
    else
        ChatSelectableRegion::clearInfo(ctx, m_paragraph.textKey);
}

ChatTextSelectionGeometry ChatSelectableFragment::computeGeometry() const
{
    ChatTextSelectionGeometry g;
    if (!m_start || !m_end) return g;
    // Points and rectangles are published relative to the bounding rectangle's top left, the same
    // origin getTransformTo uses. paint adds it back.
    const QPointF origin = boundingRect().topLeft();
    const double lineHeight = m_paragraph.preferredLineHeight();
    auto pointAt = [&](SelectionPosition p, ChatTextSelectionPoint::Handle handle) {
        return ChatTextSelectionPoint{m_paragraph._getOffsetForPosition(p) - origin, lineHeight, handle};
    };
    // After a backward drag the end comes before the start, so the handles swap sides and the left
    // one stays at the smaller offset.
    const bool reversed = m_end->offset < m_start->offset;
    using Handle = ChatTextSelectionPoint::Handle;
    g.startSelectionPoint = pointAt(*m_start, reversed ? Handle::right : Handle::left);
    g.endSelectionPoint = pointAt(*m_end, reversed ? Handle::left : Handle::right);
    for (QRectF box : m_paragraph.getBoxesForSelection(m_start->offset, m_end->offset))
        g.selectionRects.push_back(box.translated(-origin));
    g.status =
        m_start->offset == m_end->offset ? ChatTextSelectionStatus::collapsed : ChatTextSelectionStatus::uncollapsed;
    return g;
}

std::optional<QString> ChatSelectableFragment::getSelectedContent() const
{
    if (!m_start || !m_end) return std::nullopt;
    // The edges may be in either order: start 9 and end 4 give the five characters from 4. A
    // collapsed selection gives an empty piece rather than none.
    const int start = std::min(m_start->offset, m_end->offset);
    const int end = std::max(m_start->offset, m_end->offset);
    if (m_paragraph.provider) return m_paragraph.provider(m_fullText, start, end);
    return m_fullText.mid(start, end - start);
}

void ChatSelectableFragment::paint(QPainter& painter, QPointF offset) const
{
    if (!m_start || !m_end) return;
    for (const QRectF& box : m_paragraph.getBoxesForSelection(m_start->offset, m_end->offset))
        painter.fillRect(box.translated(offset), m_paragraph.selectionColor());
    // The anchors use the published geometry, not the positions, so a restored selection is
    // highlighted while its anchors wait for the next change.
    const QPointF origin = boundingRect().topLeft() + offset;
    if (m_startAnchor && m_geometry.startSelectionPoint)
        m_startAnchor(m_geometry.startSelectionPoint->localPosition + origin);
    if (m_endAnchor && m_geometry.endSelectionPoint) m_endAnchor(m_geometry.endSelectionPoint->localPosition + origin);
}

} // namespace Tallik::Chat::History
