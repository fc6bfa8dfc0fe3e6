/*
 * Lays styled spans out as one QTextLayout, arranges the lines by its own rules and answers
 * painting, hit and selection questions from the result. Changes set m_dirty; layoutText then
 * rebuilds m_lines, the elided line, the clip or fade and the link boxes. Painting and the
 * geometry queries go through ensureLayout first, so they work on current lines. Offsets are
 * QString positions and mean the same character in m_spans, m_plain and the layout's text. The
 * selection fragment exists only with a registrar and a text that is not empty, and leaves the
 * registrar before it is destroyed.
 */
#include "Tallik/Chat/History/ChatRenderParagraph.h"

#include "Tallik/Chat/History/ChatParagraphLink.h"
#include "Tallik/Chat/History/ChatReachText.h"
#include "Tallik/Chat/History/ChatSelectableFragment.h"
#include "Tallik/Chat/History/ChatSelectableRegion.h"
#include "Tallik/Chat/History/ChatTextSelectionRegistrar.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace Tallik::Chat::History {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
// The width a text without soft wrapping is laid out in.
constexpr double kUnbounded = 1e7;

// From least to most work in setText: metadata renews only the links, paint also the formats, and
// layout replaces the selection fragment too.
enum class Change { none, metadata, paint, layout };

// The strongest difference wins: one that moves text returns at once, and a colour change in the
// first span is not lowered by equal spans after it. Only two empty lists give none, as equal
// spans still count as metadata.
Change compare(const ChatTextSpans& a, const ChatTextSpans& b)
{
    if (a.size() != b.size()) return Change::layout;
    Change c = Change::none;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || a[i].style.font != b[i].style.font || a[i].style.height != b[i].style.height)
            return Change::layout;
        if (a[i].style.color != b[i].style.color)
            c = Change::paint;
        else if (c == Change::none)
            c = Change::metadata; // callbacks cannot be compared: taken as changed
    }
    return c;
}

QString plainOf(const ChatTextSpans& spans)
{
    QString s;
    for (const auto& span : spans) s += span.text;
    return s;
}

double alignFactor(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter) return 0.5;
    if (a & Qt::AlignRight) return 1.0;
    return 0;
}

} // namespace

ChatRenderParagraph::ChatRenderParagraph(TKD::UiContext& ctx, const ChatReachText& text)
    : textKey(text.textKey),
      provider(text.provider),
      m_ctx(ctx),
      m_spans(text.spans),
      m_plain(plainOf(m_spans)),
      m_align(text.textAlign),
      m_overflow(text.overflow),
      m_softWrap(text.softWrap),
      m_maxLines(text.maxLines),
      m_heightBehavior(text.textHeightBehavior),
      m_selectionColor(text.selectionColor),
      m_selectionCursor(text.selectionCursor)
{
    // The text and links stand before setRegistrar, which may make a fragment from m_plain and
    // look up its saved selection. setRegistrar can return early, so syncInteraction is called
    // here as well. The region learns of the paragraph last, when it is complete.
    applySpans();
    syncLinks();
    setRegistrar(text.registrar);
    syncInteraction();
    ChatSelectableRegion::addNewParagraph(m_ctx, *this);
}

ChatRenderParagraph::~ChatRenderParagraph()
{
    // The registrar lets go of the fragment before it is freed, and disposing of it saves its
    // selection for a later paragraph with the same key.
    ChatSelectableRegion::removeParagraph(m_ctx, *this);
    _removeSelectionRegistrarSubscription();
    _disposeSelectableFragments();
    provider = nullptr;
}

// --- setters ---------------------------------------------------------------------------------

void ChatRenderParagraph::setText(ChatTextSpans spans)
{
    const Change change = compare(m_spans, spans);
    if (change == Change::none) return;
    m_spans = std::move(spans);
    // Runs even when texts and styles are equal, because the links must get the new callbacks. It
    // reads m_spans, so the new spans have to be in place.
    syncLinks();
    if (change == Change::metadata) return;
    applySpans();
    if (change == Change::paint) {
        // New colours: the same lines, laid out again at the same width.
        m_dirty = true;
        repaint();
        return;
    }
    m_plain = plainOf(m_spans);
    markNeedsLayout();
    // The fragment stands for the old text, so it is replaced: taken from the registrar, disposed
    // of, then made anew from the m_plain set above.
    _removeSelectionRegistrarSubscription();
    _disposeSelectableFragments();
    _updateSelectionRegistrarSubscription();
}

void ChatRenderParagraph::setTextAlign(Qt::Alignment align)
{
    // Another alignment can move lines inside a paragraph whose size stays the same, so a repaint
    // is asked for as well.
    if (assign(m_align, align)) {
        markNeedsLayout();
        repaint();
    }
}

void ChatRenderParagraph::setSoftWrap(bool softWrap)
{
    if (assign(m_softWrap, softWrap)) markNeedsLayout();
}

void ChatRenderParagraph::setOverflow(ChatTextOverflow overflow)
{
    if (assign(m_overflow, overflow)) markNeedsLayout();
}

void ChatRenderParagraph::setMaxLines(int maxLines)
{
    if (assign(m_maxLines, maxLines)) markNeedsLayout();
}

void ChatRenderParagraph::setRegistrar(ChatTextSelectionRegistrar* registrar)
{
    // The same registrar is taken up again while there is no fragment, which is the case for an
    // empty text.
    if (registrar == m_registrar && (m_selectable || !registrar)) return;
    // Has to precede the assignment below, since it takes the fragment out of the registrar
    // m_registrar still names.
    _removeSelectionRegistrarSubscription();
    _disposeSelectableFragments();
    m_registrar = registrar;
    _updateSelectionRegistrarSubscription();
    syncInteraction();
}

void ChatRenderParagraph::setSelectionColor(QColor color)
{
    if (!assign(m_selectionColor, color)) return;
    // Without a visible selection the new colour is just stored for the next one.
    if (m_selectable && m_selectable->geometry().status != ChatTextSelectionStatus::none) repaint();
}

void ChatRenderParagraph::setSelectionCursor(bool shown)
{
    if (assign(m_selectionCursor, shown)) syncInteraction();
}

void ChatRenderParagraph::syncInteraction()
{
    // The text cursor over a selectable text; clicks and menus pass on to the regions around it.
    if (!m_registrar || !m_selectionCursor) {
        clearInteraction();
        return;
    }
    Elements::Interaction text;
    text.cursor = Qt::IBeamCursor;
    setInteraction(std::move(text));
}

void ChatRenderParagraph::markNeedsLayout()
{
    m_dirty = true;
    if (m_selectable) m_selectable->didChangeParagraphLayout();
    relayout();
}

// --- layout ----------------------------------------------------------------------------------

void ChatRenderParagraph::applySpans()
{
    QList<QTextLayout::FormatRange> formats;
    int at = 0;
    for (const auto& span : m_spans) {
        QTextCharFormat f;
        f.setFont(span.style.font);
        f.setForeground(span.style.color);
        // Ranges follow each other without gaps: "Hi " and "Bob" give start 0, length 3 and start
        // 3, length 3.
        formats.push_back({at, int(span.text.size()), f});
        at += int(span.text.size());
    }
    QString shown = plainOf(m_spans);
    // Hard breaks as line separators: the layout keeps one block and the offsets stay.
    shown.replace('\n', QChar::LineSeparator);
    m_layout.setText(shown);
    if (!m_spans.empty()) m_layout.setFont(m_spans.front().style.font);
    m_layout.setFormats(formats);
    m_dirty = true;
}

QSizeF ChatRenderParagraph::layout(double width)
{
    width = std::max(0.0, width);
    if (m_dirty || width != m_laidWidth) {
        // The fragment hears of a new width here; changes of text, wrapping or limits were already
        // told to it by markNeedsLayout.
        if (m_selectable && width != m_laidWidth) m_selectable->didChangeParagraphLayout();
        layoutText(width);
    }
    return size();
}

void ChatRenderParagraph::ensureLayout() const
{
    // Lets const queries lay out on demand at the last width. The colour path of setText depends
    // on it, since it asks for a repaint and may cause no call of layout.
    if (m_dirty) const_cast<ChatRenderParagraph*>(this)->layoutText(std::max(0.0, m_laidWidth));
}

void ChatRenderParagraph::layoutText(double width)
{
    // Cleared at the start because placing the links below calls getBoxesForSelection, whose
    // ensureLayout would otherwise enter this method again.
    m_dirty = false;
    m_laidWidth = width;
    const bool ellipsis = m_overflow == ChatTextOverflow::ellipsis;
    const ChatTextStyle top = m_spans.empty() ? ChatTextStyle{} : m_spans.front().style;
    double advance = 0;
    // The first span's style sets the line advance for the whole paragraph: height 1.5 with a 16
    // px font gives 24 px. Height 0 leaves the lines at their own height.
    if (top.height > 0) advance = top.height * QFontInfo(top.font).pixelSize();

    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(m_softWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    m_layout.setTextOption(option);
    const double lineWidth = m_softWrap ? width : kUnbounded;

    m_lines.clear();
    m_elideLine = -1;
    bool exceeded = false;
    double y = 0;
    double lastBelow = 0;
    m_layout.beginLayout();
    for (;;) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(lineWidth);
        // The extra line gets no slot, so the layout may count one line more than m_lines. Code
        // that walks the shown lines has to go by m_lines.
        if (m_maxLines > 0 && int(m_lines.size()) == m_maxLines) {
            // One line more than shown tells the text overflows; the rest stays unlaid.
            exceeded = true;
            line.setPosition({0, y});
            break;
        }
        // The style's line height spreads evenly above and below the font's line; the first and
        // the last line may keep the font's own ascent or descent.
        double above = 0, below = 0;
        if (advance > 0) {
            // An advance of 24 px around a 19 px line adds 2.5 px on either side. If the first
            // ascent is kept, that line is 21.5 px high. An advance of 16 px gives -1.5 px, which
            // moves the lines closer together.
            above = below = (advance - line.height()) / 2;
            if (m_heightBehavior && !m_heightBehavior->applyHeightToFirstAscent && m_lines.empty()) above = 0;
        }
        const double h = line.height() + above + below;
        line.setPosition({0, y + above});
        // The x stays 0 until the paragraph's width is known; the alignment step below fills it
        // in.
        m_lines.push_back({y, h, 0, line.naturalTextWidth()});
        lastBelow = below;
        y += h;
        if (ellipsis && !m_softWrap && line.naturalTextWidth() > width) {
            // The first line wider than the width ends the text with "…".
            m_elideLine = int(m_lines.size()) - 1;
            exceeded = true;
            break;
        }
    }
    m_layout.endLayout();
    if (m_heightBehavior && !m_heightBehavior->applyHeightToLastDescent && !m_lines.empty()) {
        // The last line shown ends at the font's own descent.
        m_lines.back().height -= lastBelow;
        y -= lastBelow;
    }

    const QFontMetricsF ellipsisMetrics(top.font);
    const double ellipsisWidth = ellipsisMetrics.horizontalAdvance(kEllipsis);
    // Covers a text cut by the line limit: "…" goes on the last line shown. A line too wide
    // without wrapping has set m_elideLine already.
    if (ellipsis && exceeded && m_elideLine < 0 && !m_lines.empty()) m_elideLine = int(m_lines.size()) - 1;
    if (m_elideLine >= 0) {
        const QTextLine line = m_layout.lineAt(m_elideLine);
        const double limit = std::max(0.0, width - ellipsisWidth);
        // xToCursor takes the nearest position, which may lie beyond the limit. With 12 px
        // characters and a limit of 56 it picks 60, and one step back gives 48. Stepping by
        // graphemes keeps a combined character whole.
        int cut = line.xToCursor(limit, QTextLine::CursorBetweenCharacters);
        while (cut > line.textStart() && line.cursorToX(cut) > limit) cut = previousGrapheme(cut);
        // The line's own end (before a break) when all of it fits before "…".
        const int lineEnd = line.textStart() + line.textLength();
        cut = std::min(cut, lineEnd > line.textStart() && m_layout.text().at(lineEnd - 1) == QChar::LineSeparator
                                ? lineEnd - 1
                                : lineEnd);
        // Measured from the line's own start, before alignment. With the cut at 84 and "…" 12 px
        // wide, the line counts as 96 px in the sizes below.
        m_elideX = line.cursorToX(cut);
        m_lines[size_t(m_elideLine)].shownWidth = m_elideX + ellipsisWidth;
    }

    double textWidth = 0;
    for (const auto& slot : m_lines) textWidth = std::max(textWidth, slot.shownWidth);
    // The paragraph shrinks to its widest line, rounded up but never past the given width: 80.3
    // gives 81 at a width of 200, and 80 at a width of 80.
    const QSizeF s(std::min(std::ceil(textWidth), width), std::ceil(y));
    setSize(s);
    // Lines are aligned within the shrunken paragraph, not the given width: in 81 px a 41 px line
    // starts at 20 when centred and at 40 when right-aligned.
    for (auto& slot : m_lines) slot.x = alignFactor(m_align) * std::max(0.0, s.width() - slot.shownWidth);

    // Half a pixel of tolerance: 80.3 px of text in 80 px does not count as overflow.
    const bool overflowWidth = textWidth > s.width() + 0.5;
    const bool overflowHeight = exceeded;
    m_clip = false;
    m_fade = {};
    if (overflowWidth || overflowHeight) {
        m_clip = m_overflow != ChatTextOverflow::visible;
        // Too wide a text fades over the width of "…" at the right: 200 px wide with "…" at 12 px,
        // from 188 to 200. Otherwise the last half line height fades: 48 px high with 20 px lines,
        // from 38 to 48.
        if (m_overflow == ChatTextOverflow::fade) {
            if (overflowWidth)
                m_fade = QLineF(s.width() - ellipsisWidth, 0, s.width(), 0);
            else
                m_fade = QLineF(0, s.height() - ellipsisMetrics.height() / 2, 0, s.height());
        }
    }
    for (ChatParagraphLink* link : m_links) {
        int start = 0;
        // A link's range starts after the texts of the spans before it: with spans of 3 and 5
        // characters ahead it starts at 8.
        for (int i = 0; i < link->span(); ++i) start += int(m_spans[size_t(i)].text.size());
        link->place(s, getBoxesForSelection(start, start + int(m_spans[size_t(link->span())].text.size())));
    }
}

void ChatRenderParagraph::syncLinks()
{
    std::vector<int> linkSpans;
    for (size_t i = 0; i < m_spans.size(); ++i)
        if (m_spans[i].isLink()) linkSpans.push_back(int(i));
    // Links at the same span indexes keep their elements, so pointers the host holds stay valid
    // and just the interaction is renewed.
    const bool same = linkSpans.size() == m_links.size() &&
                      std::equal(linkSpans.begin(), linkSpans.end(), m_links.begin(),
                                 [](int span, ChatParagraphLink* link) { return link->span() == span; });
    if (!same) {
        // The child list owns the link elements and m_links only points to them, so both are
        // emptied together.
        m_children.clear();
        m_links.clear();
        for (int span : linkSpans)
            m_links.push_back(static_cast<ChatParagraphLink*>(&add(std::make_unique<ChatParagraphLink>(span))));
        // New links have no boxes until layoutText places them, even if the text and width are
        // unchanged.
        m_dirty = true;
        // New child elements: the host forgets pointers into the old ones.
        relayout();
    }
    for (ChatParagraphLink* link : m_links) {
        const ChatTextSpan& span = m_spans[size_t(link->span())];
        Elements::Interaction hit;
        hit.cursor = span.cursor;
        hit.tooltip = span.tooltip;
        hit.onClick = span.onTap;
        hit.onHover = span.onHover;
        hit.pointerState = span.pointerState;
        link->setInteraction(std::move(hit));
    }
}

// --- paint -----------------------------------------------------------------------------------

void ChatRenderParagraph::paint(QPainter& painter) const
{
    ensureLayout();
    const QRectF bounds(QPointF(0, 0), size());
    // No fade: the content is drawn directly, without the cost of a layer.
    if (m_fade.isNull()) {
        painter.save();
        if (m_clip) painter.setClipRect(bounds, Qt::IntersectClip);
        paintContent(painter);
        painter.restore();
        return;
    }
    // A fading end: the highlight and the text go into a layer of the paragraph's size, whose
    // alpha the gradient (opaque to clear) multiplies, so the text fades into whatever lies beneath.
    const qreal scale = std::max<qreal>(1.0, painter.device() ? painter.device()->devicePixelRatioF() : 1.0) *
                        std::max(std::abs(painter.worldTransform().m11()), std::abs(painter.worldTransform().m22()));
    // Sized in device pixels to stay sharp: 200 x 20 at scale 1.5 gives 300 x 30. The ratio set
    // below lets the drawing go on in paragraph units.
    QImage layer(QSize(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    // A paragraph without area, or a layer that cannot be allocated, draws nothing.
    if (layer.isNull()) return;
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the layer is drawn as an image.
        QPainter lp(&layer);
        lp.setRenderHints(painter.renderHints());
        lp.setClipRect(bounds);
        paintContent(lp);
        QLinearGradient g(m_fade.p1(), m_fade.p2());
        g.setColorAt(0, QColor(255, 255, 255, 255));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        // DestinationIn keeps what is already drawn and multiplies it by the gradient's alpha, so
        // the gradient's white never shows.
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.fillRect(bounds, g);
    }
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
}

void ChatRenderParagraph::paintContent(QPainter& painter) const
{
    // Painted first, so the highlight lies under the text.
    if (m_selectable) m_selectable->paint(painter, {0, 0});
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // The y is 0 because each line already carries its vertical position from layoutText.
        const QPointF at(m_lines[size_t(i)].x, 0);
        if (i != m_elideLine) {
            line.draw(&painter, at);
            continue;
        }
        painter.save();
        const Slot& slot = m_lines[size_t(i)];
        // The layout's line still holds the characters after the cut, so the clip hides them and
        // leaves room for "…".
        painter.setClipRect(QRectF(slot.x, slot.top, m_elideX, slot.height), Qt::IntersectClip);
        line.draw(&painter, at);
        painter.restore();
        // "…" in the style of the last character shown.
        const int cut = line.xToCursor(m_elideX, QTextLine::CursorBetweenCharacters);
        ChatTextStyle style = m_spans.empty() ? ChatTextStyle{} : m_spans.front().style;
        int spanStart = 0;
        for (const auto& span : m_spans) {
            // cut - 1 is the last character shown. With spans of 5 and 4 characters, cut 5 takes
            // the first span's style and cut 6 the second's.
            if (cut - 1 < spanStart + int(span.text.size())) {
                style = span.style;
                break;
            }
            spanStart += int(span.text.size());
        }
        painter.setFont(style.font);
        painter.setPen(style.color);
        painter.drawText(QPointF(slot.x + m_elideX, line.y() + line.ascent()), kEllipsis);
    }
}

// --- queries ---------------------------------------------------------------------------------

int ChatRenderParagraph::lineIndexOf(SelectionPosition position) const
{
    const int n = int(m_lines.size());
    if (n == 0) return -1;
    for (int i = 0; i < n; ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const int start = line.textStart();
        const int end = start + line.textLength();
        // At a wrap one offset means two places. If a line starts at 10, offset 10 upstream is the
        // end of the line before, and downstream the start of this one.
        if (position.offset == start && position.affinity == TextAffinity::upstream && i > 0) return i - 1;
        if (position.offset >= start && position.offset < end) return i;
    }
    // An offset at or past the end of the shown text belongs to the last line; -1 above means
    // there are no lines.
    return n - 1;
}

std::vector<QRectF> ChatRenderParagraph::getBoxesForSelection(int start, int end) const
{
    ensureLayout();
    std::vector<QRectF> boxes;
    // The ends may come in either order, and the end offset itself is not covered.
    if (start > end) std::swap(start, end);
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const int ls = line.textStart();
        const int le = ls + line.textLength();
        const int s = std::max(start, ls);
        const int e = std::min(end, le);
        if (s >= e) continue;
        double x1 = line.cursorToX(s);
        double x2 = line.cursorToX(e);
        if (i == m_elideLine) {
            // Boxes stop where "…" begins: with the cut at 84, a piece from 60 to 120 ends at 84,
            // and one from 90 to 120 shrinks to nothing and is dropped.
            x1 = std::min(x1, m_elideX);
            x2 = std::min(x2, m_elideX);
        }
        if (x2 <= x1) continue;
        const Slot& slot = m_lines[size_t(i)];
        boxes.emplace_back(slot.x + x1, slot.top, x2 - x1, slot.height);
    }
    return boxes;
}

SelectionPosition ChatRenderParagraph::getPositionForOffset(QPointF point) const
{
    ensureLayout();
    const int n = int(m_lines.size());
    if (n == 0) return {0, TextAffinity::downstream};
    // Points above the text fall to the first line and points below it to the last. With two 24 px
    // lines, y 24 is already the second line.
    int i = 0;
    while (i < n - 1 && point.y() >= m_lines[size_t(i)].top + m_lines[size_t(i)].height) ++i;
    const QTextLine line = m_layout.lineAt(i);
    const Slot& slot = m_lines[size_t(i)];
    double x = point.x() - slot.x;
    // A point on or after "…" gives the cut, not a character hidden behind it.
    if (i == m_elideLine) x = std::min(x, m_elideX);
    int offset = line.xToCursor(x, QTextLine::CursorBetweenCharacters);
    const int end = line.textStart() + line.textLength();
    // Past a hard break the offset would mean the next line's start, so the position stays before
    // the separator.
    if (offset == end && end > line.textStart() && m_layout.text().at(end - 1) == QChar::LineSeparator)
        offset = end - 1;
    // The end of a wrapped line is also the next line's start; upstream keeps the caret on the
    // line that was hit.
    const bool lineEnd = offset == end && i < int(m_layout.lineCount()) - 1;
    return {offset, lineEnd ? TextAffinity::upstream : TextAffinity::downstream};
}

QPointF ChatRenderParagraph::getOffsetForCaret(SelectionPosition position) const
{
    ensureLayout();
    const int i = lineIndexOf(position);
    if (i < 0) return {0, 0};
    const QTextLine line = m_layout.lineAt(i);
    // lineIndexOf also gives the last line for offsets outside it, so the offset is brought into
    // the line before its x is asked.
    const int offset = std::clamp(position.offset, line.textStart(), line.textStart() + line.textLength());
    return {m_lines[size_t(i)].x + line.cursorToX(offset), m_lines[size_t(i)].top};
}

QPointF ChatRenderParagraph::_getOffsetForPosition(SelectionPosition position) const
{
    // The caret's lower end: its top plus the full height of its line.
    return getOffsetForCaret(position) + QPointF(0, getFullHeightForCaret(position));
}

double ChatRenderParagraph::getFullHeightForCaret(SelectionPosition position) const
{
    ensureLayout();
    const int i = lineIndexOf(position);
    return i < 0 ? preferredLineHeight() : m_lines[size_t(i)].height;
}

std::pair<int, int> ChatRenderParagraph::getWordBoundary(SelectionPosition position) const
{
    const int len = int(m_plain.size());
    if (len == 0) return {0, 0};
    int offset = std::clamp(position.offset, 0, len);
    // Takes the character before the position at the text's end or for upstream. In "Hi Bob"
    // offset 6 gives 3 to 6; offset 2 gives "Hi" upstream and the space downstream.
    if (offset == len || (position.affinity == TextAffinity::upstream && offset > 0)) offset -= 1;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_plain);
    finder.setPosition(offset);
    // toPreviousBoundary moves strictly back, so an offset already at a boundary is kept as the
    // start.
    int start = finder.isAtBoundary() ? offset : int(finder.toPreviousBoundary());
    if (start < 0) start = 0;
    finder.setPosition(start);
    int end = int(finder.toNextBoundary());
    if (end < 0) end = len;
    return {start, end};
}

std::vector<ChatRenderParagraph::LineMetrics> ChatRenderParagraph::lineMetrics() const
{
    ensureLayout();
    std::vector<LineMetrics> out;
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const Slot& slot = m_lines[size_t(i)];
        int end = line.textStart() + line.textLength();
        // The break is left out of its line: "ab", a break and "cd" give 0 to 2 and 3 to 5.
        if (end > line.textStart() && m_layout.text().at(end - 1) == QChar::LineSeparator) --end;
        out.push_back({line.textStart(), end, slot.x, slot.top, slot.shownWidth, slot.height,
                       line.y() + line.ascent()});
    }
    return out;
}

std::pair<int, int> ChatRenderParagraph::getLineAtOffset(SelectionPosition position) const
{
    ensureLayout();
    const int i = lineIndexOf(position);
    if (i < 0) return {0, 0};
    const auto metrics = lineMetrics();
    return {metrics[size_t(i)].start, metrics[size_t(i)].end};
}

double ChatRenderParagraph::preferredLineHeight() const
{
    const ChatTextStyle top = m_spans.empty() ? ChatTextStyle{} : m_spans.front().style;
    // The same rule as the advance in layoutText, so a caret without a line is as high as a line
    // with one; the two have to change together.
    if (top.height > 0) return top.height * QFontInfo(top.font).pixelSize();
    return QFontMetricsF(top.font).height();
}

int ChatRenderParagraph::nextGrapheme(int offset) const
{
    const int len = int(m_plain.size());
    if (offset >= len) return len;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_plain);
    finder.setPosition(std::max(0, offset));
    // Moves strictly forward and over whole graphemes: from 0, an emoji stored as two QChars gives
    // 2. The text's end is the upper limit.
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? len : int(next);
}

int ChatRenderParagraph::previousGrapheme(int offset) const
{
    if (offset <= 0) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_plain);
    // An offset past the end is first brought back to it, so the step starts from a valid
    // position.
    finder.setPosition(std::min(offset, int(m_plain.size())));
    const qsizetype prev = finder.toPreviousBoundary();
    return prev < 0 ? 0 : int(prev);
}

int ChatRenderParagraph::nextWordEnd(int offset) const
{
    const int len = int(m_plain.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_plain);
    finder.setPosition(std::clamp(offset, 0, len));
    // Word starts are boundaries too and are passed over: in "Hi Bob" offset 0 gives 2, and offset
    // 2 skips 3 and gives 6.
    for (qsizetype p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem) return int(p);
    return len;
}

int ChatRenderParagraph::previousWordStart(int offset) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_plain);
    finder.setPosition(std::clamp(offset, 0, int(m_plain.size())));
    // The mirror of nextWordEnd: in "Hi Bob" offset 6 gives 3, and offset 3 passes the end of "Hi"
    // and gives 0.
    for (qsizetype p = finder.toPreviousBoundary(); p >= 0; p = finder.toPreviousBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return int(p);
    return 0;
}

std::optional<QPointF> ChatRenderParagraph::globalToLocal(QPointF global) const
{
    const Elements::ElementHost* h = host();
    if (!h) return std::nullopt;
    const QRectF r = h->globalRect(*this);
    // A null rectangle counts as having no place on screen, so callers must handle an empty result
    // here and in localToGlobal.
    if (r.isNull()) return std::nullopt;
    // A plain shift without scaling: with the paragraph at (100, 50), the global point (110, 55)
    // is (10, 5) here.
    return global - r.topLeft();
}

std::optional<QPointF> ChatRenderParagraph::localToGlobal(QPointF local) const
{
    const Elements::ElementHost* h = host();
    if (!h) return std::nullopt;
    const QRectF r = h->globalRect(*this);
    if (r.isNull()) return std::nullopt;
    return local + r.topLeft();
}

// --- the selectable --------------------------------------------------------------------------

std::unique_ptr<ChatSelectableFragment> ChatRenderParagraph::_getSelectableFragment()
{
    // An empty text has nothing to select, so callers have to accept a null fragment.
    if (m_plain.isEmpty()) return nullptr;
    auto fragment = std::make_unique<ChatSelectableFragment>(*this, m_plain);
    // Brings back a selection saved by _disposeSelectableFragments, so it can outlast the
    // paragraph that held it.
    if (const auto info = ChatSelectableRegion::getInfo(m_ctx, textKey, int(m_plain.size()))) {
        fragment->restore(info->start, info->end);
        repaint();
    }
    return fragment;
}

void ChatRenderParagraph::_updateSelectionRegistrarSubscription()
{
    if (!m_registrar) return;
    // A fragment that already exists is registered as it is, with its selection.
    if (!m_selectable) m_selectable = _getSelectableFragment();
    if (m_selectable) m_registrar->add(m_selectable.get());
}

void ChatRenderParagraph::_removeSelectionRegistrarSubscription()
{
    if (m_registrar && m_selectable) m_registrar->remove(m_selectable.get());
}

void ChatRenderParagraph::_disposeSelectableFragments()
{
    if (!m_selectable) return;
    // Read before the reset below, which destroys the fragment holding them.
    const auto start = m_selectable->selectionStart();
    const auto end = m_selectable->selectionEnd();
    // Saved only under a key with a message id, and only if the selection covers something. The
    // length comes from the fragment's own text, because setText has already put the new text into
    // m_plain.
    if (textKey.msgId != 0 && start && end && start->offset != end->offset)
        ChatSelectableRegion::saveInfo(m_ctx, textKey, *start, *end, int(m_selectable->fullText().size()));
    m_selectable.reset();
}

} // namespace Tallik::Chat::History
