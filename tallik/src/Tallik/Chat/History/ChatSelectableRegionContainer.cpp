/*
 * Spreads one selection over many separate chat texts and hands each text the events for its own
 * part. A mouse or touch edge is kept as a global point with the scroll offset of its moment;
 * every edge update sorts the texts into reading order by their places and clears, fills or partly
 * selects each one that has a place. Keyboard extension works from the start and end indexes
 * instead, stepping from text to text as each reports that the edge ran out of it. Those indexes
 * are positions in the sorted list, so they go stale when texts come, go or move, and are renewed
 * from the texts' own selections before extension or a query for an end point.
 */
#include "Tallik/Chat/History/ChatSelectableRegionContainer.h"

#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/History/ChatSelectableFragment.h"

#include <algorithm>

namespace Tallik::Chat::History {

namespace {

using Result = ChatTextSelectionResult;
using Type = ChatTextSelectionEvent::Type;

// Whether p lies before the rectangle in reading order (above it, or level with it and left).
bool isBefore(QPointF p, const QRectF& r)
{
    // The bottom line counts as level. With a rectangle of x 10 to 200 and y 100 to 140, (5, 120)
    // and (5, 140) lie before it, while (5, 141) does not, although it is to the left.
    return p.y() < r.top() || (p.y() <= r.bottom() && p.x() < r.left());
}

// Whether p lies after the rectangle in reading order (below it, or level with it and right).
bool isAfter(QPointF p, const QRectF& r)
{
    // Mirrors isBefore(): a point inside the rectangle or on its border is neither before nor
    // after, which is how applyRange() recognises a text that holds an edge.
    return p.y() > r.bottom() || (p.y() >= r.top() && p.x() > r.right());
}

// Reading order of two points.
bool precedes(QPointF a, QPointF b)
{
    return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
}

bool hasSelection(const ChatSelectableFragment& s)
{
    return s.selectionStart() && s.selectionEnd();
}

} // namespace

// Each of the callbacks in deps may be left empty: the scroll offset then counts as 0, no text has
// a current rectangle, and no edge scrolls the list.
ChatSelectableRegionContainer::ChatSelectableRegionContainer(Deps deps) : m_deps(std::move(deps)) {}

ChatSelectableRegionContainer::~ChatSelectableRegionContainer() = default;

void ChatSelectableRegionContainer::add(ChatSelectableFragment* selectable)
{
    // A second registration is ignored; a duplicate would get every event twice and repeat its
    // text in the copied content.
    if (std::find(m_selectables.begin(), m_selectables.end(), selectable) == m_selectables.end())
        m_selectables.push_back(selectable);
}

void ChatSelectableRegionContainer::remove(ChatSelectableFragment* selectable)
{
    std::erase(m_selectables, selectable);
    // The map is keyed by address, so a stale entry could pass its rectangle to a later text
    // allocated at the same address.
    m_places.erase(selectable);
    // Removing one text shifts the positions of those after it. The indexes are dropped here and
    // found again by fixEdgeIndexes(); the edge points stay valid, as they don't depend on
    // positions.
    m_startIndex = m_endIndex = -1;
}

// Forgets edges, indexes and places only: the texts stay registered and receive no clear event,
// unlike in clearAll().
void ChatSelectableRegionContainer::dispose()
{
    m_start.reset();
    m_end.reset();
    m_startIndex = m_endIndex = -1;
    m_places.clear();
}

// Gives the text's present rectangle, or its last known one moved by the scrolling since then, so
// that a text that has gone out of view still takes part in ordering and ranges. None if it never
// had a rectangle.
std::optional<QRectF> ChatSelectableRegionContainer::placeOf(const ChatSelectableFragment& selectable) const
{
    const double scroll = m_deps.scrollOffset ? m_deps.scrollOffset() : 0;
    if (auto r = m_deps.rectOf ? m_deps.rectOf(selectable) : std::nullopt) {
        m_places[&selectable] = {*r, scroll};
        return r;
    }
    const auto it = m_places.find(&selectable);
    if (it == m_places.end()) return std::nullopt;
    // A larger offset means content further down: a rectangle last seen with its top at 50 at
    // offset 100 is placed at 350 when the offset is 400.
    return it->second.rect.translated(0, scroll - it->second.scroll);
}

// Computes the reading order afresh on each call, since places change with scrolling and layout.
// An index is meaningful only against a list with the same texts in the same order.
std::vector<ChatSelectableFragment*> ChatSelectableRegionContainer::ordered() const
{
    struct Keyed {
        ChatSelectableFragment* s;
        std::optional<QRectF> r;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_selectables.size());
    for (ChatSelectableFragment* s : m_selectables) keyed.push_back({s, placeOf(*s)});
    // Texts without a place go last, in registration order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // True only when a has a place and b has none. Two texts without places compare equal, and
        // the stable sort then keeps their registration order.
        if (!a.r || !b.r) return bool(a.r) && !b.r;
        // Touching rectangles count as one above the other: y 0 to 20 comes before y 20 to 40.
        // Only rectangles that overlap vertically are ordered by their left sides.
        if (a.r->bottom() <= b.r->top()) return true;
        if (b.r->bottom() <= a.r->top()) return false;
        return a.r->left() < b.r->left();
    });
    std::vector<ChatSelectableFragment*> out;
    out.reserve(keyed.size());
    for (const Keyed& k : keyed) out.push_back(k.s);
    return out;
}

// Moves a stored edge along with the content it was set on. An edge put at y 300 with offset 100
// is at y 340 once the offset is 140, so the fixed end of a drag stays on its words while the list
// scrolls.
QPointF ChatSelectableRegionContainer::current(const Edge& edge) const
{
    const double scroll = m_deps.scrollOffset ? m_deps.scrollOffset() : 0;
    return edge.global + QPointF(0, scroll - edge.scroll);
}

ChatTextSelectionResult ChatSelectableRegionContainer::dispatchSelectionEvent(const ChatTextSelectionEvent& event)
{
    switch (event.type) {
    case Type::startEdgeUpdate:
    case Type::endEdgeUpdate: return updateEdge(event.type == Type::endEdgeUpdate, event.globalPosition);
    case Type::clear: clearAll(); return Result::none;
    case Type::selectAll: {
        const auto all = ordered();
        for (ChatSelectableFragment* s : all) s->dispatchSelectionEvent(event);
        // No point describes a whole selection, so both edges are dropped; a later single edge
        // update starts a new range from its own point.
        m_start.reset();
        m_end.reset();
        // With no texts both indexes become -1, as the end index is the size less one.
        m_startIndex = all.empty() ? -1 : 0;
        m_endIndex = int(all.size()) - 1;
        return Result::none;
    }
    case Type::selectWord: return selectWord(event.globalPosition);
    case Type::granularlyExtend:
    case Type::directionallyExtend: return extend(event);
    }
    return Result::none;
}

void ChatSelectableRegionContainer::clearAll()
{
    for (ChatSelectableFragment* s : m_selectables) s->dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::clear));
    m_start.reset();
    m_end.reset();
    m_startIndex = m_endIndex = -1;
}

ChatTextSelectionResult ChatSelectableRegionContainer::updateEdge(bool isEnd, QPointF global)
{
    // The offset is taken before scrollToward() may move the list, so that it matches the pointer
    // position stored with it.
    const Edge edge{global, m_deps.scrollOffset ? m_deps.scrollOffset() : 0};
    (isEnd ? m_end : m_start) = edge;
    const Result result = applyRange();
    // A dragged edge beyond the list's edges scrolls the list toward it; the result waits for it.
    if (m_deps.scrollToward && m_deps.scrollToward(global)) return Result::pending;
    return result;
}

// Tells whether the end edge comes before the start edge in reading order.
bool ChatSelectableRegionContainer::isReversed(const std::vector<ChatSelectableFragment*>& all, QPointF start,
                                               QPointF end) const
{
    // Two points on the lines of one text are in that text's order: a pointer a pixel higher on
    // the same line does not turn the selection round.
    for (ChatSelectableFragment* s : all) {
        const auto r = placeOf(*s);
        if (!r) continue;
        const auto band = [&r](QPointF p) { return p.y() >= r->top() && p.y() <= r->bottom(); };
        const auto inside = [&r](QPointF p) { return p.x() >= r->left() && p.x() <= r->right(); };
        // Both points must be level with the text, but one horizontally inside is enough, so a
        // drag that runs past the end of a line is still judged by this text.
        if (!band(start) || !band(end) || !(inside(start) || inside(end))) continue;
        // Takes global points into the paragraph's own coordinates, allowing for a bounding
        // rectangle that does not begin at zero.
        const QPointF origin = r->topLeft() - s->boundingRect().topLeft();
        const auto a = s->paragraph().getPositionForOffset(start - origin);
        const auto b = s->paragraph().getPositionForOffset(end - origin);
        // Equal offsets don't settle the order; the loop ends and the plain comparison of the
        // points decides.
        if (a.offset != b.offset) return b.offset < a.offset;
        break;
    }
    return precedes(end, start);
}

// Needs at least one edge set, which updateEdge() ensures before calling. Texts without a place
// are skipped and keep the selection they have.
ChatTextSelectionResult ChatSelectableRegionContainer::applyRange()
{
    const auto all = ordered();
    if (all.empty()) return Result::none;
    // Until both edges are known, the known one stands for both.
    const QPointF start = current(m_start ? *m_start : *m_end);
    const QPointF end = current(m_end ? *m_end : *m_start);
    const bool reversed = isReversed(all, start, end);
    const QPointF lo = reversed ? end : start;
    const QPointF hi = reversed ? start : end;
    const auto clear = ChatTextSelectionEvent::of(Type::clear);
    const auto selectAll = ChatTextSelectionEvent::of(Type::selectAll);
    int first = -1, last = -1;
    for (int i = 0; i < int(all.size()); ++i) {
        ChatSelectableFragment* s = all[size_t(i)];
        const auto r = placeOf(*s);
        if (!r) continue;
        // The range ends before this text or starts after it, so anything left from an earlier,
        // longer drag is removed.
        if (isAfter(lo, *r) || isBefore(hi, *r)) {
            s->dispatchSelectionEvent(clear);
            continue;
        }
        // Both edges lie outside on opposite sides, so the whole text is covered, and it can be
        // filled without asking where the points fall in it. This also works off screen.
        if (isBefore(lo, *r) && isAfter(hi, *r)) {
            s->dispatchSelectionEvent(selectAll);
        } else if (s->paragraph().globalToLocal({})) {
            // Off screen the text keeps what it has until an edge reaches it on screen.
            if (m_start) s->dispatchSelectionEvent(ChatTextSelectionEvent::edge(false, start));
            if (m_end) s->dispatchSelectionEvent(ChatTextSelectionEvent::edge(true, end));
            // With one edge known, the missing one is sent at the same point, giving the text both
            // ends. If only the start is set, !m_end is true and an end edge goes out; if only the
            // end is set, a start edge does.
            if (!m_start || !m_end) s->dispatchSelectionEvent(ChatTextSelectionEvent::edge(!m_end, start));
        }
        if (first < 0) first = i;
        last = i;
    }
    // The indexes follow the edges, not the reading order: dragging upward from text 3 to text 1
    // gives start 3 and end 1.
    m_startIndex = reversed ? last : first;
    m_endIndex = reversed ? first : last;
    return Result::end;
}

ChatTextSelectionResult ChatSelectableRegionContainer::selectWord(QPointF global)
{
    const auto all = ordered();
    const auto clear = ChatTextSelectionEvent::of(Type::clear);
    m_start.reset();
    m_end.reset();
    m_startIndex = m_endIndex = -1;
    Result result = Result::none;
    for (int i = 0; i < int(all.size()); ++i) {
        ChatSelectableFragment* s = all[size_t(i)];
        const auto r = placeOf(*s);
        // Only the first text containing the point takes the word. If none does, every text is
        // cleared, the indexes stay -1, and no edges are set below.
        if (m_startIndex < 0 && r && r->contains(global)) {
            result = s->dispatchSelectionEvent(ChatTextSelectionEvent::word(global));
            m_startIndex = m_endIndex = i;
        } else {
            s->dispatchSelectionEvent(clear);
        }
    }
    // The word's ends become the edges (inside their lines), so that an edge moved afterwards (a
    // long press dragged on) extends the selection from the word.
    const double scroll = m_deps.scrollOffset ? m_deps.scrollOffset() : 0;
    if (const auto p = pointOf(m_startIndex, false)) m_start = Edge{*p - QPointF(0, lineHeight(false) / 2), scroll};
    if (const auto p = pointOf(m_endIndex, true)) m_end = Edge{*p - QPointF(0, lineHeight(true) / 2), scroll};
    return result;
}

// Keeps the indexes while both point at texts that have a selection; otherwise rescans. If texts 1
// to 3 hold selections and the indexes are -1, they become 1 and 3. Without any selection both
// become -1.
void ChatSelectableRegionContainer::fixEdgeIndexes() const
{
    const auto all = ordered();
    const int n = int(all.size());
    if (m_startIndex >= n || m_endIndex >= n || m_startIndex < 0 || m_endIndex < 0 ||
        !hasSelection(*all[size_t(m_startIndex)]) || !hasSelection(*all[size_t(m_endIndex)])) {
        int first = -1, last = -1;
        for (int i = 0; i < n; ++i)
            if (hasSelection(*all[size_t(i)])) {
                if (first < 0) first = i;
                last = i;
            }
        m_startIndex = first;
        m_endIndex = last;
    }
}

ChatTextSelectionResult ChatSelectableRegionContainer::extend(const ChatTextSelectionEvent& event)
{
    fixEdgeIndexes();
    // Testing one index is enough, as fixEdgeIndexes() leaves either both valid or both -1.
    if (m_startIndex < 0) return Result::none;
    const auto all = ordered();
    const int n = int(all.size());
    // A reference, so stepping to a neighbouring text below moves the stored edge itself.
    int& index = event.isEnd ? m_endIndex : m_startIndex;
    const int other = event.isEnd ? m_startIndex : m_endIndex;
    const bool forward = event.type == Type::granularlyExtend ? event.forward
                                                              : (event.direction == ChatTextDirection::nextLine ||
                                                                 event.direction == ChatTextDirection::forward);
    ChatTextSelectionEvent step = event;
    Result result = all[size_t(index)]->dispatchSelectionEvent(step);
    while ((forward && result == Result::next && index + 1 < n) ||
           (!forward && result == Result::previous && index > 0)) {
        // The edge leaves this text; what it leaves behind is no longer selected.
        const bool shrinking = event.isEnd ? !forward : forward;
        // Moving the end back from text 3 to text 2 clears text 3. If the other edge is in the
        // same text, it is not cleared, because that edge still stands there.
        if (shrinking && index != other)
            all[size_t(index)]->dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::clear));
        index += forward ? 1 : -1;
        if (step.type == Type::directionallyExtend)
            step.direction = forward ? ChatTextDirection::forward : ChatTextDirection::backward;
        // The neighbour may be exhausted too, for instance when it has nothing to step over; the
        // loop goes on until a text holds the edge or the list ends.
        result = all[size_t(index)]->dispatchSelectionEvent(step);
    }
    return result;
}

std::optional<QString> ChatSelectableRegionContainer::getSelectedContent() const
{
    std::optional<QString> text;
    // Pieces are joined in reading order with nothing between them: "ab" and "cd" give "abcd".
    // None means no text gave a piece, which differs from an empty piece.
    for (ChatSelectableFragment* s : ordered())
        if (auto piece = s->getSelectedContent()) text = text.value_or(QString()) + *piece;
    return text;
}

ChatTextSelectionStatus ChatSelectableRegionContainer::status() const
{
    auto status = ChatTextSelectionStatus::none;
    for (ChatSelectableFragment* s : m_selectables) {
        const auto st = s->geometry().status;
        // One text with a real range decides for the whole; a collapsed one counts only if no
        // uncollapsed one is found.
        if (st == ChatTextSelectionStatus::uncollapsed) return st;
        if (st == ChatTextSelectionStatus::collapsed) status = st;
    }
    return status;
}

// Global position of a selection end in the text at this index; none for an index out of range, a
// text without that end, or a text without a place.
std::optional<QPointF> ChatSelectableRegionContainer::pointOf(int index, bool end) const
{
    const auto all = ordered();
    if (index < 0 || index >= int(all.size())) return std::nullopt;
    const ChatSelectableFragment& s = *all[size_t(index)];
    const auto& point = end ? s.geometry().endSelectionPoint : s.geometry().startSelectionPoint;
    const auto r = placeOf(s);
    if (!point || !r) return std::nullopt;
    return r->topLeft() + point->localPosition;
}

std::optional<QPointF> ChatSelectableRegionContainer::startPoint() const
{
    fixEdgeIndexes();
    return pointOf(m_startIndex, false);
}

std::optional<QPointF> ChatSelectableRegionContainer::endPoint() const
{
    fixEdgeIndexes();
    return pointOf(m_endIndex, true);
}

// Reads the indexes as they stand, without renewing them as startPoint() and endPoint() do. Gives
// 0 when there is no such edge.
double ChatSelectableRegionContainer::lineHeight(bool end) const
{
    const auto all = ordered();
    const int index = end ? m_endIndex : m_startIndex;
    if (index < 0 || index >= int(all.size())) return 0;
    const auto& point =
        end ? all[size_t(index)]->geometry().endSelectionPoint : all[size_t(index)]->geometry().startSelectionPoint;
    return point ? point->lineHeight : 0;
}

} // namespace Tallik::Chat::History
