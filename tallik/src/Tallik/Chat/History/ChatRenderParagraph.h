#pragma once
// Tallik::Chat::History::ChatRenderParagraph: the element that lays out and paints one ChatText: a
// QTextLayout, always left to right, kept while the text, alignment, wrapping, overflow and width
// stay; clipping, "…" or a fade to transparent where the text overflows; link spans as hit
// regions. It lists itself in the window's paragraph registry (ChatSelectableRegion::
// addNewParagraph) from construction to destruction and, while it has a registrar and text, holds
// one ChatSelectableFragment over its whole text, whose selection the registry's memory keeps
// across rebuilds. Thread: the UI thread of its window.
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/History/ChatText.h"
#include "Tallik/Chat/HistoryCore/SelectionPosition.h"

#include <QLineF>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

namespace Tallik::Chat::History {

class ChatParagraphLink;
struct ChatReachText;
class ChatTextRegistry;
class ChatSelectableFragment;

class ChatRenderParagraph : public Elements::Element {
public:
    struct LineMetrics {
        int start = 0;
        // End of the line's text, before a line break ending it.
        int end = 0;
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
        double baseline = 0;
    };

    ChatRenderParagraph(TKD::UiContext& ctx, const ChatReachText& text);
    ~ChatRenderParagraph() override;
    ChatRenderParagraph(const ChatRenderParagraph&) = delete;
    ChatRenderParagraph& operator=(const ChatRenderParagraph&) = delete;

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;
    const std::optional<TextHeightBehavior>& textHeightBehavior() const { return m_heightBehavior; }

    // Setters: each acts only on a change.
    void setText(ChatTextSpans spans);
    void setTextAlign(Qt::Alignment align);
    void setSoftWrap(bool softWrap);
    void setOverflow(ChatTextOverflow overflow);
    void setMaxLines(int maxLines);
    void setRegistrar(ChatTextSelectionRegistrar* registrar);
    void setSelectionColor(QColor color);
    void setSelectionCursor(bool shown);

    // Plain fields that an update replaces.
    ChatTextKey textKey;
    ChatTextContentProvider provider;

    const ChatTextSpans& spans() const { return m_spans; }
    const QString& plainText() const { return m_plain; }
    int registryIndex() const { return m_registryIndex; }
    ChatTextSelectionRegistrar* registrar() const { return m_registrar; }
    QColor selectionColor() const { return m_selectionColor; }
    ChatTextOverflow overflow() const { return m_overflow; }
    ChatSelectableFragment* selectable() const { return m_selectable.get(); }
    TKD::UiContext& context() const { return m_ctx; }

    // After a layout: whether painting clips, the fade's gradient line (null: no fade), the lines shown.
    bool clips() const { return m_clip; }
    QLineF fadeLine() const { return m_fade; }
    int shownLines() const { return int(m_lines.size()); }
    bool elided() const { return m_elideLine >= 0; }

    // Layout queries (the text as last laid out), in the paragraph's coordinates.
    std::vector<QRectF> getBoxesForSelection(int start, int end) const;
    SelectionPosition getPositionForOffset(QPointF point) const;
    // The top of the caret at a position.
    QPointF getOffsetForCaret(SelectionPosition position) const;
    // The bottom of the caret at a position.
    QPointF _getOffsetForPosition(SelectionPosition position) const;
    double getFullHeightForCaret(SelectionPosition position) const;
    // The word (or run of spaces) at a position, [start, end).
    std::pair<int, int> getWordBoundary(SelectionPosition position) const;
    std::vector<LineMetrics> lineMetrics() const;
    // The [start, end) of the line holding a position.
    std::pair<int, int> getLineAtOffset(SelectionPosition position) const;
    double preferredLineHeight() const;
    // Boundary moves over the plain text, clamped to it.
    int nextGrapheme(int offset) const;
    int previousGrapheme(int offset) const;
    int nextWordEnd(int offset) const;
    int previousWordStart(int offset) const;

    // The host's global coordinates to the paragraph's and back; none while it is not on screen.
    std::optional<QPointF> globalToLocal(QPointF global) const;
    std::optional<QPointF> localToGlobal(QPointF local) const;

private:
    friend class ChatTextRegistry;
    struct Slot {
        double top = 0;
        double height = 0;
        double x = 0;
        double shownWidth = 0;
    };

    // Sets field to value; whether it changed.
    template <class T>
    static bool assign(T& field, T value)
    {
        if (field == value) return false;
        field = std::move(value);
        return true;
    }
    void markNeedsLayout();
    void ensureLayout() const;
    void layoutText(double width);
    void applySpans();
    void syncLinks();
    void syncInteraction();
    void paintContent(QPainter& painter) const;
    int lineIndexOf(SelectionPosition position) const;

    // The selectable's life.
    std::unique_ptr<ChatSelectableFragment> _getSelectableFragment();
    void _updateSelectionRegistrarSubscription();
    void _removeSelectionRegistrarSubscription();
    void _disposeSelectableFragments();

    TKD::UiContext& m_ctx;
    int m_registryIndex = -1;
    ChatTextSpans m_spans;
    QString m_plain;
    Qt::Alignment m_align;
    ChatTextOverflow m_overflow;
    bool m_softWrap;
    int m_maxLines;
    const std::optional<TextHeightBehavior> m_heightBehavior;
    QColor m_selectionColor;
    bool m_selectionCursor;
    ChatTextSelectionRegistrar* m_registrar = nullptr;
    std::unique_ptr<ChatSelectableFragment> m_selectable;

    QTextLayout m_layout;
    std::vector<Slot> m_lines;
    bool m_dirty = true;
    double m_laidWidth = -1;
    int m_elideLine = -1;
    double m_elideX = 0;
    bool m_clip = false;
    QLineF m_fade;
    std::vector<ChatParagraphLink*> m_links;
};

} // namespace Tallik::Chat::History
