#pragma once
// Tallik::Chat::Elements::Element: one node of a history row's drawing. History rows are not
// widgets: each message item builds a tree of elements (boxes, paragraphs, images, icons,
// spinners, rings, hit regions), lays it out for a width and paints it into the history view.
// A tree is built lazily, cached per width by its item and dropped when the item rebuilds.
// Thread: the UI thread of its window.
#include <QCursor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QMouseEvent;
class QWidget;

namespace Tallik::Widgets {
struct PointerState;
}

namespace Tallik::Chat::Elements {

class Element;

// What a tree asks of the view that shows it. The history view and the tests implement it.
class ElementHost {
public:
    virtual ~ElementHost() = default;
    // Repaints the given element's area (animations, hover, progress).
    virtual void requestRepaint(const Element& element) = 0;
    // The tree's sizes changed: the row lays out again.
    virtual void requestRelayout(const Element& element) = 0;
    // The element's rectangle in global screen coordinates (popups anchor to it); empty when the
    // element is not on screen.
    virtual QRectF globalRect(const Element& element) const = 0;
    // Whether the element lies inside the view's cache area (animations stop outside it).
    virtual bool isInCacheArea(const Element& element) const = 0;
    // Whether the element shows now: in the view's shown part, in a shown window that is not
    // minimised (animated pictures run only then). By default: inside the cache area.
    virtual bool isOnScreen(const Element& element) const { return isInCacheArea(element); }

protected:
    // The widget shows, in a window that is neither hidden nor minimised.
    static bool isShownInWindow(const QWidget& widget);
};

// Pointer reactions of a hit region.
struct Interaction {
    Qt::CursorShape cursor = Qt::ArrowCursor;
    QString tooltip;
    std::function<void()> onClick;
    std::function<void(QPointF globalPos)> onContextMenu;
    std::function<void(bool inside)> onHover;
    // Called once the pointer moved 30 px with the button held.
    std::function<void()> onDragStart;
    // Called on the release of a drag that onDragStart began.
    std::function<void()> onDragEnd;
    // A wheel step over the region (pixels, positive toward the content's top); returns whether the
    // region scrolled by it, else the view around it scrolls.
    std::function<bool(double delta)> onWheel;
    // The press state of a clickable region, owned by its item: a press on the region's drawing is
    // still a click when the release finds a rebuilt drawing with the same state.
    std::shared_ptr<Widgets::PointerState> pointerState;
};

class Element {
public:
    virtual ~Element();

    // Lays the element (and its children) out for the given width; sets and returns its size.
    virtual QSizeF layout(double width) = 0;
    // Paints at the element's own origin (the painter is translated to it).
    virtual void paint(QPainter& painter) const;

    QSizeF size() const { return m_size; }
    // Position relative to the parent (set by the parent's layout).
    QPointF pos() const { return m_pos; }
    void setPos(QPointF pos) { m_pos = pos; }
    QRectF rect() const { return {m_pos, m_size}; }

    Element* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Element>>& children() const { return m_children; }
    Element& add(std::unique_ptr<Element> child);

    // Position of this element's origin relative to the tree's root.
    QPointF rootPos() const;
    // The tree's host (set on the root; children reach it through their parents); may be null.
    ElementHost* host() const;
    void setHost(ElementHost* host) { m_host = host; }

    // The interaction of this element, if it is a hit region.
    Interaction* interaction() { return m_interaction.get(); }
    void setInteraction(Interaction interaction);
    // The element stops being a hit region.
    void clearInteraction() { m_interaction.reset(); }
    // The deepest element under point (in this element's coordinates) that has an interaction.
    Element* hitTest(QPointF point);
    // Whether point (in this element's coordinates, inside its rectangle) hits this element
    // itself; regions of another shape than their rectangle (a link wrapping over lines) narrow it.
    virtual bool hitsSelf(QPointF point) const;

    void repaint() const;
    void relayout() const;

protected:
    void setSize(QSizeF size) { m_size = size; }
    // Paints every child at its position.
    void paintChildren(QPainter& painter) const;

    std::vector<std::unique_ptr<Element>> m_children;

private:
    Element* m_parent = nullptr;
    ElementHost* m_host = nullptr;
    QSizeF m_size;
    QPointF m_pos;
    std::unique_ptr<Interaction> m_interaction;
};

} // namespace Tallik::Chat::Elements
