/*
 * Turns a view's pointer events into callbacks on the regions of one element tree. A position is
 * hit-tested to a deepest region, and the nearest region of its chain with the wanted handler is
 * called. press() records where and on what the button went down, move() decides whether that
 * becomes a drag, and release() ends it as a click, a drag end or nothing. Elements are held as
 * bare pointers, so reset() must run before they are destroyed; a press can outlive that through
 * its position or its shared pointer state.
 */
#include "Tallik/Chat/Elements/PointerDispatcher.h"

#include "Tallik/Widgets/Controls/PointerState.h"

#include <cmath>

#include <QLineF>

#include <algorithm>

namespace Tallik::Chat::Elements {

void PointerDispatcher::setRoot(Element* root)
{
    reset();
    // reset() may have marked the press to be found again at its position; that position means
    // nothing in another tree.
    m_relaidPress = false;
    m_root = root;
}

void PointerDispatcher::retarget(Element* root)
{
    if (root == m_root) return;
    // Must come before reset(), which empties the chain: the onHover(false) calls need the old
    // elements.
    leave();
    reset();
    m_relaidPress = false;
    m_root = root;
}

void PointerDispatcher::reset()
{
    m_chain.clear();
    // The same tree laid out anew: the press goes on with what now lies where it was pressed.
    if (m_pressed && !m_dragging) m_relaidPress = true;
    m_pressed = nullptr;
    // A press held in a pointer state goes on in the rebuilt tree (regionOf), its drag too.
    if (!m_pressState) m_dragging = false;
}

Element* PointerDispatcher::regionOf(const std::shared_ptr<Widgets::PointerState>& state) const
{
    if (!state || !m_root) return nullptr;
    std::vector<Element*> todo{m_root};
    while (!todo.empty()) {
        Element* e = todo.back();
        todo.pop_back();
        if (e->interaction() && e->interaction()->pointerState == state) return e;
        for (const auto& child : e->children()) todo.push_back(child.get());
    }
    return nullptr;
}

std::vector<Element*> PointerDispatcher::chainOf(Element* element)
{
    std::vector<Element*> chain;
    for (Element* e = element; e; e = e->parent())
        if (e->interaction()) chain.push_back(e);
    return chain;
}

Element* PointerDispatcher::hit(QPointF pos) const
{
    return m_root ? m_root->hitTest(pos - m_root->pos()) : nullptr;
}

void PointerDispatcher::setHovered(Element* element)
{
    if (element == hovered()) return;
    // Regions in both chains hear nothing. Going from chain [a, root] to [b, root] calls a with
    // false, then b with true; leaving runs deepest first, entering outermost first.
    const std::vector<Element*> old = std::move(m_chain);
    m_chain = chainOf(element);
    // Handlers are copied before the calls: a callback may rebuild what holds them.
    std::vector<std::pair<std::function<void(bool)>, bool>> calls;
    for (Element* e : old)
        if (std::find(m_chain.begin(), m_chain.end(), e) == m_chain.end() && e->interaction()->onHover)
            calls.emplace_back(e->interaction()->onHover, false);
    for (auto it = m_chain.rbegin(); it != m_chain.rend(); ++it)
        if (std::find(old.begin(), old.end(), *it) == old.end() && (*it)->interaction()->onHover)
            calls.emplace_back((*it)->interaction()->onHover, true);
    for (auto& [fn, inside] : calls) fn(inside);
}

void PointerDispatcher::move(QPointF pos, bool primaryHeld)
{
    const QPointF moved = pos - m_pressPos;
    // Each axis is tested alone and the limit itself is no drag: (25, 25) and (30, 0) stay a
    // press, (31, 0) starts a drag.
    const bool far = std::abs(moved.x()) > kDragDistance || std::abs(moved.y()) > kDragDistance;
    if (m_relaidPress && primaryHeld) m_pressed = hit(m_pressPos);
    m_relaidPress = false;
    // The drag is noted in the shared state too, so release() can refuse the click even when no
    // region was found to take the drag.
    if (m_pressState && primaryHeld && far) m_pressState->buttons |= Widgets::PointerState::kDrag;
    // The pressed drawing was rebuilt: the region of the same pointer state goes on with the press.
    if (!m_pressed && m_pressState && primaryHeld && !m_dragging && far) m_pressed = regionOf(m_pressState);
    if (m_pressed && primaryHeld && !m_dragging && far) {
        // Set even when no region handles a drag start: release() then ends the press without a
        // click.
        m_dragging = true;
        if (Element* target = handlerOf(m_pressed, &Interaction::onDragStart)) {
            auto fn = target->interaction()->onDragStart;
            fn();
            // Hover is left to the next move, since the callback may have replaced the tree.
            return;
        }
    }
    setHovered(hit(pos));
}

bool PointerDispatcher::press(QPointF pos, Qt::MouseButton button, QPointF globalPos)
{
    Element* target = hit(pos);
    setHovered(target);
    if (!target) return false;
    if (button == Qt::RightButton) {
        Element* menu = handlerOf(target, &Interaction::onContextMenu);
        if (!menu) return false;
        auto fn = menu->interaction()->onContextMenu;
        fn(globalPos);
        return true;
    }
    if (button != Qt::LeftButton) return false;
    m_relaidPress = false;
    m_pressed = target;
    m_pressPos = pos;
    m_dragging = false;
    m_pressState.reset();
    if (Element* click = handlerOf(target, &Interaction::onClick); click && click->interaction()->pointerState) {
        m_pressState = click->interaction()->pointerState;
        m_pressState->buttons = Widgets::PointerState::kPrimary;
        m_pressState->pressPosition = pos;
    }
    return true;
}

bool PointerDispatcher::wheel(QPointF pos, double delta)
{
    Element* target = hit(pos);
    if (!target) return false;
    // A handler that answers false lets the next region outwards try the same step.
    for (Element* e : chainOf(target))
        if (const auto fn = e->interaction()->onWheel; fn && fn(delta)) return true;
    return false;
}

void PointerDispatcher::release(QPointF pos, Qt::MouseButton button)
{
    if (button != Qt::LeftButton) return;
    Element* pressed = m_relaidPress ? hit(m_pressPos) : m_pressed;
    m_relaidPress = false;
    const bool dragged = m_dragging;
    // The press is taken out of the members before the callbacks below run, so a handler that
    // rebuilds the tree finds no old press.
    const std::shared_ptr<Widgets::PointerState> state = std::move(m_pressState);
    m_pressState.reset();
    const bool stateDragged = state && (state->buttons & Widgets::PointerState::kDrag);
    if (state) state->buttons = 0;
    m_pressed = nullptr;
    m_dragging = false;
    // A drag whose drawing was rebuilt ends on the region of its pointer state.
    if (!pressed && dragged) pressed = regionOf(state);
    if (pressed && dragged) {
        // The end goes to the region that took the start, even if a deeper one has an onDragEnd of
        // its own.
        Element* started = handlerOf(pressed, &Interaction::onDragStart);
        if (started && started->interaction()->onDragEnd) {
            auto fn = started->interaction()->onDragEnd;
            fn();
        }
        return;
    }
    if (!pressed) {
        // The pressed drawing was rebuilt: the region of the same pointer state takes the click.
        if (!state || stateDragged) return;
        Element* target = handlerOf(hit(pos), &Interaction::onClick);
        if (!target || target->interaction()->pointerState != state) return;
        auto fn = target->interaction()->onClick;
        fn();
        return;
    }
    // A release on another region, even a parent or child of the pressed one, is no click.
    if (hit(pos) != pressed) return;
    if (Element* target = handlerOf(pressed, &Interaction::onClick)) {
        auto fn = target->interaction()->onClick;
        fn();
    }
}

void PointerDispatcher::leave()
{
    setHovered(nullptr);
}

Qt::CursorShape PointerDispatcher::cursor() const
{
    return hovered() ? hovered()->interaction()->cursor : Qt::ArrowCursor;
}

QString PointerDispatcher::tooltip() const
{
    return hovered() ? hovered()->interaction()->tooltip : QString();
}

} // namespace Tallik::Chat::Elements
