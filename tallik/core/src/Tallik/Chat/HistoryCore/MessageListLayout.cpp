/*
 * Places the history's items bottom-up around the model's anchor and measures those whose heights
 * the model still asks for. performLayout copies the constraints and the model's window into a
 * Pass, settles the first child and walks from newer to older children, writing heights back to
 * the model as it goes. Children kept from one layout are reused by the next, so they must stay in
 * index order without gaps. The first and last drawn items are reported during the walk;
 * onRenderDone comes last, once the geometry is complete.
 */
#include "Tallik/Chat/HistoryCore/MessageListLayout.h"

#include "Tallik/Chat/HistoryCore/MsgHistoryModel.h"

#include <algorithm>

namespace Tallik::Chat::History {

// The running state of one layout.
struct MessageListLayout::Pass {
    const HeightFor& heightFor;
    // S, B, E and G are scroll positions: the viewport's start, the cache area's start and end,
    // the viewport's end. c and d are the window's first and last item index, top and bottom tell
    // whether that side is to be measured out to the outermost item, off is the bottom edge of
    // child cur during the walk, and start is the index the pass began at.
    double S = 0, B = 0, E = 0, G = 0, W = 0;
    int c = 0, d = 0;
    bool top = false, bottom = false;
    size_t cur = 0; // the current child's place in m_children
    int idx = 0;
    double off = 0;
    int start = 0;
};

MessageListLayout::Constraints MessageListLayout::Constraints::forViewport(double scrollOffset, double viewportHeight,
                                                                           double width, double cacheExtent)
{
    Constraints c;
    c.scrollOffset = scrollOffset;
    // The cache in front of the viewport cannot reach below offset 0: at offset 100 with a height
    // of 600 and a cache of 250 the origin is -100 and the remaining extent 600 + 250 + 100 = 950,
    // so the area runs from 0 to 850.
    c.cacheOrigin = std::max(-cacheExtent, -std::max(scrollOffset, 0.0));
    c.remainingCacheExtent = viewportHeight + cacheExtent - c.cacheOrigin;
    c.remainingPaintExtent = viewportHeight;
    c.viewportExtent = viewportHeight;
    c.crossAxisExtent = width;
    return c;
}

double MessageListLayout::paintOffset(const Constraints& c, double from, double to)
{
    const double a = c.scrollOffset;
    const double b = c.scrollOffset + c.remainingPaintExtent;
    return std::clamp(std::clamp(to, a, b) - std::clamp(from, a, b), 0.0, c.remainingPaintExtent);
}

double MessageListLayout::cacheOffset(const Constraints& c, double from, double to)
{
    const double a = c.scrollOffset + c.cacheOrigin;
    const double b = a + c.remainingCacheExtent;
    return std::clamp(std::clamp(to, a, b) - std::clamp(from, a, b), 0.0, c.remainingCacheExtent);
}

bool MessageListLayout::updateModel(MsgHistoryModel* model)
{
    const bool changed = model != m_model;
    m_model = model;
    // Child indexes refer to the old model's items.
    if (changed) m_children.clear();
    return changed || needsLayout();
}

bool MessageListLayout::needsLayout() const
{
    if (!m_model) return false;
    return m_model->topFixRequested() || m_model->bottomFixRequested() || m_model->layoutWidth() == 0 ||
           m_model->layoutMessageMode() != m_model->messageMode();
}

void MessageListLayout::_setFirstChild(Pass& p)
{
    MsgHistoryModel& m = *m_model;
    // The model keeps the anchor inside items; clamped so a stale anchor cannot index past them.
    const int a = std::clamp(m.m_firstVisibleIdx, 0, static_cast<int>(m.m_items.size()) - 1);
    const auto corrected = m.m_correctedOffset;
    // Undoes the subtraction of S made for onDrawFirstMessage: an anchor reported at -20 starts at
    // 280 when S is 300. A corrected offset wins over S, because the constraints may still carry
    // the offset from before the window moved.
    const double b = m.m_firstVisibleOffset + (corrected && *corrected != p.S ? *corrected : p.S);
    if (!m_children.empty()) {
        const int i = m_children.front().index;
        if (i < a) {
            auto firstKept =
                std::find_if(m_children.begin(), m_children.end(), [a](auto& ch) { return ch.index >= a; });
            m_children.erase(m_children.begin(), firstKept);
        } else if (i - a >= 12) {
            // Starting over saves measuring the whole gap: a first child 15 with anchor 3 is
            // discarded, a first child 14 gets 11 children put in front.
            _removeAllChilds();
        } else {
            while (m_children.front().index > a) {
                const int index = m_children.front().index - 1;
                m_children.insert(m_children.begin(), Child{index, 0, p.heightFor(index, p.W)});
            }
        }
    }
    if (m_children.empty())
        m_children.push_back(Child{a, b, 0});
    else
        m_children.front().layoutOffset = b;
}

void MessageListLayout::_createFirstChildIfNeed(Pass& p)
{
    if (!m_children.empty()) return;
    const MsgHistoryModel& m = *m_model;
    const int a = std::clamp(m.m_firstVisibleIdx, 0, static_cast<int>(m.m_items.size()) - 1);
    m_children.push_back(Child{a, m.m_firstVisibleOffset + p.S, 0});
}

bool MessageListLayout::_performLayout_toNextChild(Pass& p, bool force)
{
    if (p.idx >= p.d && !force) return false;
    const size_t nextAt = p.cur + 1;
    if (nextAt >= m_children.size()) {
        const int index = p.idx + 1;
        if (index >= static_cast<int>(m_model->m_items.size())) return false;
        m_children.push_back(Child{index, 0, p.heightFor(index, p.W)});
    } else if (p.idx >= p.start) {
        // Steps up to start only pass children that this pass has already measured; older ones may
        // hold a height from an earlier layout.
        m_children[nextAt].height = p.heightFor(m_children[nextAt].index, p.W);
    }
    // Only window items take up space, so off stands still across the margins.
    if (p.idx >= p.c && p.idx <= p.d) p.off += m_children[p.cur].height;
    ++p.idx;
    p.cur = nextAt;
    Child& next = m_children[p.cur];
    next.layoutOffset = p.off;
    m_model->setMsgInfo(p.idx, p.W, next.height);
    return true;
}

void MessageListLayout::_performLayout(Pass& p)
{
    MsgHistoryModel& m = *m_model;
    const bool messageMode = m.messageMode();

    // 1-2. The first child.
    if (m.reanchor())
        _setFirstChild(p);
    else
        _createFirstChildIfNeed(p);
    p.cur = 0;
    {
        Child& first = m_children.front();
        p.idx = first.index;
        p.off = first.layoutOffset;
        first.height = p.heightFor(first.index, p.W);
        m.setMsgInfo(p.idx, p.W, first.height);
    }
    p.start = p.idx;

    // 3. The leading side.
    const auto insertBefore = [&] {
        const int index = m_children.front().index - 1;
        m_children.insert(m_children.begin(), Child{index, 0, p.heightFor(index, p.W)});
        p.cur = 0;
        return m_children.front().height;
    };
    if (p.bottom) {
        // Every height is written here too: the steps up from index 0 never write index 0's.
        while (p.idx >= 1) {
            --p.idx;
            const double h = insertBefore();
            m.setMsgInfo(p.idx, p.W, h);
            if (messageMode && p.idx >= p.c) p.off -= h;
        }
    } else {
        while (p.idx > p.c) {
            // Outside message mode the walk goes on to the window's first item while off is 50 or
            // less, so that step 4 can pin that item to exactly 0.
            if (p.off <= p.B && (p.off > 50 || messageMode)) break;
            --p.idx;
            const double h = insertBefore();
            p.off -= h;
            m_children.front().layoutOffset = p.off;
            m.setMsgInfo(p.idx, p.W, h);
        }
    }

    // 4. Pinning the bottom.
    if (p.idx <= p.c) {
        if (!messageMode) {
            // A positive offset would be a gap below the window's first item. A negative one is
            // kept, since message mode lays out at scroll offset 0 around the anchor.
            p.off = 0;
        } else if (p.off > 0) {
            p.off = 0;
            m.onFirstMessagePositionFixed();
        }
        m_children[p.cur].layoutOffset = p.off;
    }
    const double base = p.off;

    // 5. Skipping what lies below the cache area.
    int skipped = 0;
    for (;;) {
        // Margin children below c are skipped even if they reach the cache area, which is how step
        // 8 gets rid of them.
        if (p.idx >= p.c && p.off + m_children[p.cur].height >= p.B) break;
        if (!_performLayout_toNextChild(p)) break;
        ++skipped;
    }

    // 6. The visible and cached part.
    bool atEnd = false;
    bool firstReported = false, lastReported = false;
    double v = p.off;
    for (;;) {
        if (p.off >= p.E) {
            atEnd = false;
            break;
        }
        v = p.off;
        const double far = p.off + m_children[p.cur].height;
        if (!firstReported && far >= p.S) {
            m.onDrawFirstMessage(p.idx, p.off - p.S);
            firstReported = true;
        }
        if (firstReported && !lastReported && far > p.G) {
            m.onDrawLastMessage(p.idx);
            lastReported = true;
        }
        if (!_performLayout_toNextChild(p)) {
            p.off += m_children[p.cur].height;
            atEnd = true;
            break;
        }
    }
    // Nothing reached the viewport: the last child walked is reported, with v as its bottom edge
    // because off may already stand at its top.
    if (!firstReported) m.onDrawFirstMessage(p.idx, v - p.S);
    if (!lastReported) m.onDrawLastMessage(p.idx);
    const double end = p.off;

    // 7. The trailing side.
    int trailing = 0;
    if (p.top) {
        // The visible walk already counted the window's last item when it ended there; the
        // forced steps count it again, so take it back first.
        if (atEnd) p.off -= m_children[p.cur].height;
        while (_performLayout_toNextChild(p, true)) ++trailing;
        // Leaving a child adds its height, and the last one is never left, so it is added here if
        // it belongs to the window.
        if (p.idx <= p.d) p.off += m_children[p.cur].height;
        atEnd = true;
    } else {
        trailing = static_cast<int>(m_children.size() - 1 - p.cur);
    }

    // 8. Children outside the cache area or the window go.
    if (skipped > 0) m_children.erase(m_children.begin(), m_children.begin() + skipped);
    if (trailing > 0) m_children.erase(m_children.end() - trailing, m_children.end());

    // 9. The extent.
    if (messageMode && p.bottom) p.off -= base;
    // A walk that stopped early knows only a lower bound: 3000 leaves an extent of 5000 alone,
    // while a walk that reached the end sets it to 3000.
    if (m.m_extent < p.off || atEnd) m.m_extent = p.off;

    // 10. The geometry.
    m_lastEnd = end;
    m_lastOff = p.off;
}

MessageListLayout::Geometry MessageListLayout::performLayout(const Constraints& constraints, const HeightFor& heightFor)
{
    m_geometry = Geometry{};
    if (!m_model || m_model->m_items.empty()) {
        m_children.clear();
        return m_geometry;
    }
    MsgHistoryModel& m = *m_model;
    Pass p{heightFor};
    p.S = constraints.scrollOffset;
    p.B = p.S + constraints.cacheOrigin;
    p.E = p.B + constraints.remainingCacheExtent;
    p.G = p.S + constraints.viewportExtent;
    p.W = constraints.crossAxisExtent;
    p.c = m.m_firstMsgIdx;
    p.d = m.m_lastMsgIdx;
    p.top = m.topFixRequested();
    p.bottom = m.bottomFixRequested();
    // Children of indexes the items no longer have (a reload shortened them) cannot be kept.
    const int count = static_cast<int>(m.m_items.size());
    std::erase_if(m_children, [count](const Child& ch) { return ch.index >= count; });

    if (m.layoutMessageMode() != m.messageMode()) {
        m.transit(MsgHistoryModel::Event::LaidOutInMode);
        // The two modes use different scroll offsets, so kept children are placed anew from the
        // anchor.
        _setFirstChild(p);
    }
    _performLayout(p);

    const double first = m_children.empty() ? 0.0 : m_children.front().layoutOffset;
    const double paint = paintOffset(constraints, first, m_lastEnd);
    m_geometry.paintExtent = paint;
    m_geometry.cacheExtent = cacheOffset(constraints, first, m_lastEnd);
    m_geometry.scrollExtent = m.m_extent;
    m_geometry.maxPaintExtent = m.m_extent;
    m_geometry.layoutExtent = paint;
    m_geometry.hitTestExtent = paint;
    m_geometry.hasVisualOverflow = p.S != 0 || m_lastOff > constraints.remainingPaintExtent;
    m_geometry.visible = paint > 0;

    // Passes the requests as they stood at the start, which are the sides this pass really
    // measured.
    m.onRenderDone(p.W, p.top, p.bottom);
    return m_geometry;
}

} // namespace Tallik::Chat::History
