#pragma once
// Tallik::Chat::Elements::PointerDispatcher: routes a view's pointer input to the hit regions of
// one element tree. The regions under the pointer form a chain from the deepest up to the root:
// each gets onHover(true) when the pointer enters the chain and onHover(false) when it leaves;
// the deepest gives the cursor and tooltip; a click (primary press and release on the same deepest
// region without a drag), a context menu (secondary press) and a drag start (the pointer moved
// more than kDragDistance along either axis with the primary button held) go to the nearest region of the chain that handles
// them (a press on a region with a pointer state outlives a rebuild of its tree: the release on the
// rebuilt region of that state clicks, and a move past the drag distance starts the drag of that
// region, whose onDragEnd then hears the release); a wheel step goes to the nearest region that scrolls by it; the release of a drag goes to the onDragEnd of the region that took its start. Positions
// are in the root's coordinates. The owner calls reset() before the tree is
// dropped or rebuilt and when the tree asks for a relayout (elements may have been replaced).
// Thread: the UI thread of its window.
#include "Tallik/Chat/Elements/Element.h"

#include <vector>

namespace Tallik::Chat::Elements {

class PointerDispatcher {
public:
    static constexpr double kDragDistance = 30;

    void setRoot(Element* root);
    Element* root() const { return m_root; }
    // The pointer went over another live tree (another history row): the regions hovered in the
    // old one hear that the pointer left, a press there is forgotten, and root is used from now on.
    void retarget(Element* root);
    // Forgets every element of the tree (hover, press) without calling it; a press held in a pointer
    // state (and its drag) stays until the release. A press on the same root, not yet a drag, goes
    // on with the region that now lies at the press point (the tree laid out anew under it).
    void reset();

    void move(QPointF pos, bool primaryHeld);
    // Returns whether a hit region took the press.
    bool press(QPointF pos, Qt::MouseButton button, QPointF globalPos);
    void release(QPointF pos, Qt::MouseButton button);
    // A wheel step at pos goes up the chain to the first region that scrolls by it; returns whether one did.
    bool wheel(QPointF pos, double delta);
    void leave();

    // The deepest region under the pointer.
    Element* hovered() const { return m_chain.empty() ? nullptr : m_chain.front(); }
    bool dragging() const { return m_dragging; }
    Qt::CursorShape cursor() const;
    QString tooltip() const;

    // The regions from element up to the root, deepest first.
    static std::vector<Element*> chainOf(Element* element);
    // The nearest region of element's chain whose interaction has the handler.
    template <class Member>
    static Element* handlerOf(Element* element, Member member)
    {
        for (Element* e : chainOf(element))
            if (e->interaction()->*member) return e;
        return nullptr;
    }

private:
    Element* hit(QPointF pos) const;
    // The region of the tree whose interaction holds state.
    Element* regionOf(const std::shared_ptr<Widgets::PointerState>& state) const;
    void setHovered(Element* element);

    Element* m_root = nullptr;
    std::vector<Element*> m_chain;
    Element* m_pressed = nullptr;
    std::shared_ptr<Widgets::PointerState> m_pressState;
    QPointF m_pressPos;
    bool m_dragging = false;
    // A press whose elements reset() forgot while the root stayed.
    bool m_relaidPress = false;
};

} // namespace Tallik::Chat::Elements
