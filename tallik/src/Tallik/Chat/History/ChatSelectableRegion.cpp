/*
 * Turns mouse, touch and key input on a target widget into selection events for the container,
 * which holds the window's selectable texts. An event filter watches the target for pointers and
 * the focus node for keys and loss of focus. A press clears the old selection, a drag sets the
 * start edge once and then moves the end edge, and keys extend what is there. Each gesture closes
 * with a comparison of the selected content, so the callback runs on real changes. The static
 * functions find the newest region through the window's context.
 */
#include "Tallik/Chat/History/ChatSelectableRegion.h"

#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/History/ChatSelectableFragment.h"
#include "Tallik/Chat/History/ChatTextRegistry.h"
#include "Tallik/Chat/History/CopySelectionAction.h"
#include "Tallik/Chat/History/HistoryView.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Widgets/Overlay/AppOverlay.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "TKD/UiContext.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace Tallik::Chat::History {

namespace {

using Type = ChatTextSelectionEvent::Type;

// Looks at the character before n, so a text of spaces alone ends with n at 0 and becomes empty.
QString withoutTrailingSpace(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    text.truncate(n);
    return text;
}

// Touch screens and pens: Qt hands their contacts on as mouse events from their device.
bool isTouchLike(const QMouseEvent& e)
{
    const QInputDevice* device = e.device();
    if (!device) return false;
    const auto type = device->type();
    return type == QInputDevice::DeviceType::TouchScreen || type == QInputDevice::DeviceType::Stylus ||
           type == QInputDevice::DeviceType::Airbrush;
}

// Climbs to the element without a parent, which is the one a history row owns and rectOf looks
// for.
const Elements::Element& rootOf(const Elements::Element& e)
{
    const Elements::Element* r = &e;
    while (r->parent()) r = r->parent();
    return *r;
}

} // namespace

// The container knows no widgets: it asks through these three callbacks where a text lies, how far
// the list has scrolled, and for a scroll step.
ChatSelectableRegion::ChatSelectableRegion(TKD::UiContext& ctx, HistoryView& view)
    : m_ctx(ctx),
      m_view(&view),
      m_container({[this](const ChatSelectableFragment& s) { return rectOf(s); }, [this] { return scrollOffset(); },
                   [this](QPointF p) { return scrollToward(p); }})
{
    init(view.viewport(), &view);
}

// Without a history view there is no list to move, so the two scroll callbacks stay empty.
ChatSelectableRegion::ChatSelectableRegion(TKD::UiContext& ctx, QWidget* target, QWidget* focusNode)
    : m_ctx(ctx), m_container({[this](const ChatSelectableFragment& s) { return rectOf(s); }, {}, {}})
{
    init(target, focusNode);
}

void ChatSelectableRegion::init(QWidget* target, QWidget* focusNode)
{
    m_target = target;
    if (target) target->installEventFilter(this);
    setFocusNode(focusNode);
    // Appended last, so this region now answers for the window through instance().
    m_ctx.single<Instance>().regions.push_back(this);
    // The message menu's "Copy" reaches the live region of the window.
    auto& actions = m_ctx.single<Messages::MessageActions>();
    // The actions capture the context and not this region, because they stay set after it is
    // destroyed. Each call looks up the current region again.
    TKD::UiContext* ctx = &m_ctx;
    actions.isCanCopy = [ctx](uint64_t ts) { return isCanCopy(*ctx, ts); };
    actions.copy = [ctx](uint64_t ts) { copy(*ctx, ts); };
}

ChatSelectableRegion::~ChatSelectableRegion()
{
    // Ends the tokens held by scheduled callbacks, so that one which still fires returns before it
    // touches the region. The edge update timer is not cancelled by id and relies on this.
    m_lifetime.end();
    cancelLongPress();
    std::erase(m_ctx.single<Instance>().regions, this);
    if (m_target) m_target->removeEventFilter(this);
    if (m_focusNode) m_focusNode->removeEventFilter(this);
    // Texts that outlive the region leave it (they stop being selectable).
    for (ChatSelectableFragment* s : m_container.ordered()) {
        // The anchors are taken away first, so that a later paint of a surviving text makes no
        // call back to them.
        s->pushHandleLayers(nullptr, nullptr);
        s->paragraph().setRegistrar(nullptr);
    }
    m_container.dispose();
}

// --- the static key ----------------------------------------------------------------------------

ChatSelectableRegion* ChatSelectableRegion::instance(TKD::UiContext& ctx)
{
    const auto& regions = ctx.single<Instance>().regions;
    // The newest region answers; when it goes, the one registered before it does again.
    return regions.empty() ? nullptr : regions.back();
}

bool ChatSelectableRegion::isHaveSelectedContent(TKD::UiContext& ctx)
{
    ChatSelectableRegion* region = instance(ctx);
    if (!region || !region->isRegistered()) return false;
    const auto content = region->selectedContent();
    // A collapsed selection can give an empty string, which does not count as something to copy.
    return content && !content->isEmpty();
}

void ChatSelectableRegion::copySelectedContenet(TKD::UiContext& ctx)
{
    if (ChatSelectableRegion* region = instance(ctx)) region->_copy();
}

bool ChatSelectableRegion::isCanCopy(TKD::UiContext& ctx, uint64_t ts)
{
    if (!instance(ctx)) return false;
    // A selection anywhere in the window is enough for any message, since copy() prefers it to the
    // message's own text. Otherwise the message must have a registered paragraph.
    if (isHaveSelectedContent(ctx)) return true;
    for (const ChatRenderParagraph* p : ChatTextRegistry::of(ctx).paragraphs())
        if (uint64_t(p->textKey.msgId) == ts) return true;
    return false;
}

void ChatSelectableRegion::copy(TKD::UiContext& ctx, uint64_t ts)
{
    ChatSelectableRegion* region = instance(ctx);
    QString text = region ? region->selectedContent().value_or(QString()) : QString();
    if (region && text.isEmpty()) {
        // The whole content of the message, without events: nothing repaints or is remembered.
        std::vector<ChatSelectableFragment*> quiet;
        // Takes the message's content paragraphs only, and of those the ones with a selectable.
        // Each is selected from start to end.
        for (const ChatRenderParagraph* p : ChatTextRegistry::of(ctx).paragraphs())
            if (uint64_t(p->textKey.msgId) == ts && p->textKey.isContent() && p->selectable())
                quiet.push_back(p->selectable());
        for (ChatSelectableFragment* s : quiet)
            s->setPositionsQuietly(SelectionPosition{s->rangeStart()},
                                   SelectionPosition{s->rangeEnd(), TextAffinity::upstream});
        // The container now collects the pieces as for a real selection. The positions must go
        // right after, or the next paint would highlight them.
        text = region->selectedContent().value_or(QString());
        for (ChatSelectableFragment* s : quiet) s->setPositionsQuietly(std::nullopt, std::nullopt);
    }
    // The menu's "Copy" always writes, an empty text too.
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(withoutTrailingSpace(text));
}

// The memory is reached through the window's registry, so a fragment can write to it without a
// live region.
void ChatSelectableRegion::saveInfo(TKD::UiContext& ctx, ChatTextKey key, SelectionPosition start,
                                    SelectionPosition end, int textLength)
{
    ChatTextRegistry::of(ctx).memory().saveInfo(key, start, end, textLength);
}

std::optional<SelectionSoredInfo> ChatSelectableRegion::getInfo(TKD::UiContext& ctx, ChatTextKey key, int textLength)
{
    return ChatTextRegistry::of(ctx).memory().getInfo(key, textLength);
}

void ChatSelectableRegion::clearInfo(TKD::UiContext& ctx, ChatTextKey key)
{
    ChatTextRegistry::of(ctx).memory().clearInfo(key);
}

void ChatSelectableRegion::clearSrotedInfo(TKD::UiContext& ctx)
{
    ChatTextRegistry::of(ctx).memory().clearSrotedInfo();
}

void ChatSelectableRegion::addNewParagraph(TKD::UiContext& ctx, ChatRenderParagraph& paragraph)
{
    ChatTextRegistry::of(ctx).addNewParagraph(paragraph);
}

void ChatSelectableRegion::removeParagraph(TKD::UiContext& ctx, ChatRenderParagraph& paragraph)
{
    ChatTextRegistry::of(ctx).removeParagraph(paragraph);
}

// --- registrar, places ---------------------------------------------------------------------------

void ChatSelectableRegion::add(ChatSelectableFragment* selectable)
{
    m_container.add(selectable);
}

void ChatSelectableRegion::remove(ChatSelectableFragment* selectable)
{
    m_container.remove(selectable);
}

// The global rectangle of a text, or none when it has no place now.
std::optional<QRectF> ChatSelectableRegion::rectOf(const ChatSelectableFragment& selectable) const
{
    const ChatRenderParagraph& paragraph = selectable.paragraph();
    const QPointF at = selectable.boundingRect().topLeft();
    if (m_view) {
        // Every laid-out row has its place, on screen or in the cache area.
        const Elements::Element& root = rootOf(paragraph);
        // The paragraph's row is found by the identity of its root element. Row y 300, a root
        // position of (10, 20) and a text top left of (0, 4) give the viewport point (10, 324).
        for (const HistoryView::Row& row : m_view->rows())
            if (row.element.get() == &root) {
                const QPointF local = paragraph.rootPos() + at + QPointF(0, row.y);
                return QRectF(m_view->viewport()->mapToGlobal(local), selectable.size());
            }
        return std::nullopt;
    }
    const auto global = paragraph.localToGlobal(at);
    if (!global) return std::nullopt;
    return QRectF(*global, selectable.size());
}

double ChatSelectableRegion::scrollOffset() const
{
    return m_view && m_view->position() ? m_view->position()->pixels() : 0;
}

// Moves the list one step when the point is above or below the viewport, and tells whether it
// moved.
bool ChatSelectableRegion::scrollToward(QPointF global)
{
    if (!m_view || !m_view->position()) return false;
    ChatScrollPosition& position = *m_view->position();
    const QPointF local = m_view->viewport()->mapFromGlobal(global);
    const double height = m_view->viewport()->height();
    // The step grows with the distance: at least 1, so that a pointer 0.3 above the list still
    // scrolls, and at most kEdgeScrollStep. Inside the list it stays 0.
    double delta = 0;
    // Above the list the older messages come down (a growing offset); below it the newer.
    if (local.y() < 0)
        delta = std::min(kEdgeScrollStep, std::max(1.0, -local.y()));
    else if (local.y() > height)
        delta = -std::min(kEdgeScrollStep, std::max(1.0, local.y() - height));
    if (delta == 0) return false;
    // An extent not known yet falls back to the present offset, so the list does not scroll in
    // that direction.
    const double lo = position.minScrollExtent().value_or(position.pixels());
    const double hi = position.maxScrollExtent().value_or(position.pixels());
    const double target = std::clamp(position.pixels() + delta, lo, hi);
    // At the end of the range nothing moves, and the caller must hear so, or it could wait for a
    // scroll that does not come.
    if (target == position.pixels()) return false;
    position.jumpTo(target);
    return true;
}

// --- focus -------------------------------------------------------------------------------------

void ChatSelectableRegion::setFocusNode(QWidget* node)
{
    if (node == m_focusNode) return;
    // Read before the node is replaced: passing from a focused node to one without focus counts as
    // a loss and clears the selection.
    const bool had = m_focusNode && m_focusNode->hasFocus();
    if (m_focusNode) m_focusNode->removeEventFilter(this);
    m_focusNode = node;
    if (m_focusNode) m_focusNode->installEventFilter(this);
    const bool has = m_focusNode && m_focusNode->hasFocus();
    if (had != has) _handleFocusChanged(has);
}

// Tells whether the focus has only moved to the window's overlay or to another window, in which
// case the selection stays. With no focused widget at all it counts as lost.
bool ChatSelectableRegion::isFocusKept() const
{
    QWidget* now = QApplication::focusWidget();
    if (!now || !m_focusNode) return false;
    // A popup of the window's overlay, or another window, takes the focus for a while.
    if (auto* overlay = m_ctx.single<Widgets::OverlayRoot>().overlay(); overlay && overlay->isAncestorOf(now))
        return true;
    return now->window() != m_focusNode->window();
}

void ChatSelectableRegion::_handleFocusChanged(bool hasFocus)
{
    if (!hasFocus) _clearSelection();
}

// --- events ------------------------------------------------------------------------------------

bool ChatSelectableRegion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_focusNode) {
        switch (event->type()) {
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Opening a popup or switching windows must not lose the selection, as the user may
            // come back to copy it. The event itself still goes on to the node.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !isFocusKept())
                _handleFocusChanged(false);
            break;
        }
        case QEvent::ShortcutOverride:
            // The region's keys before any shortcut of the window.
            if (handleKey(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (handleKey(static_cast<QKeyEvent*>(event))) return true;
            break;
        default: break;
        }
    }
    if (watched == m_target) return handleMouse(event);
    return false;
}

// Follows the gesture and returns false on every path, so the target still gets its own mouse
// events for links, buttons and the like.
bool ChatSelectableRegion::handleMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Contacts have their own state and timing, so they must not also run through the mouse
        // gesture below.
        if (const auto* e = static_cast<QMouseEvent*>(event); isTouchLike(*e)) {
            handleTouch(event->type(), *e);
            return false;
        }
        break;
    default: return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Other buttons leave the selection alone, so a right click can open a menu that copies
        // it.
        if (e->button() != Qt::LeftButton) return false;
        m_pressed = true;
        m_dragging = false;
        m_doubleClicked = false;
        m_pressAt = e->globalPosition();
        _startNewMouseSelectionGesture();
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        // The second press: a press like the first (the first click's tap gave the keys away),
        // and the word there is selected on the double click, its release.
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        m_pressed = true;
        m_dragging = false;
        m_doubleClicked = true;
        m_pressAt = e->globalPosition();
        _startNewMouseSelectionGesture();
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_pressed && !(e->buttons() & Qt::LeftButton)) {
            // The release went elsewhere (a grab taken away): the drag was cancelled.
            m_pressed = false;
            if (m_dragging) _clearSelection();
            m_dragging = false;
            return false;
        }
        // After a double click the word is chosen on release, so small moves before it do not
        // start a drag.
        if (!m_pressed || m_doubleClicked) return false;
        if (!m_dragging) {
            const QPointF d = e->globalPosition() - m_pressAt;
            // The slop adds both axes: 3 across and 2 down count as 5. Below it a press stays a
            // tap.
            if (std::abs(d.x()) + std::abs(d.y()) < kPanSlop) return false;
            m_dragging = true;
            // The start edge goes to where the button went down, not to where the slop was passed,
            // so the first characters are not lost. The update below then sets the end edge within
            // the same move.
            _handleMouseDragStart(m_pressAt);
        }
        _handleMouseDragUpdate(e->globalPosition());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || !m_pressed) return false;
        m_pressed = false;
        if (m_dragging)
            _handleMouseDragEnd();
        else if (m_doubleClicked)
            _selectWordAt(m_pressAt);
        else
            _handleTap();
        m_dragging = false;
        return false;
    }
    default: return false;
    }
}

void ChatSelectableRegion::_handleTap()
{
    // A tap selects nothing: the keys go back where the window's registry puts them (the message
    // field), so that typing after a click on the history is not lost.
    _clearSelection();
    // For a mouse the press had taken the focus, and this gives it back.
    if (m_focusNode && m_focusNode->hasFocus()) m_focusNode->clearFocus();
}

// The long press counterpart of handleMouse: a contact held still selects a word and then drags
// its end, a short one is a tap, and a moving one is left to scrolling.
void ChatSelectableRegion::handleTouch(QEvent::Type type, const QMouseEvent& e)
{
    const QPointF global = e.globalPosition();
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (e.button() != Qt::LeftButton) return;
        // A second contact restarts the wait, so at most one timer is pending.
        cancelLongPress();
        m_touchDown = true;
        m_touchMoved = false;
        m_touchLongPressed = false;
        m_touchAt = global;
        TKD::Lifetime::Token alive = m_lifetime.token();
        m_longPressTimer = m_ctx.scheduler().after(kLongPressMs, [this, alive] {
            if (alive.expired()) return;
            // The timer has fired, so its id is forgotten before anything could try to cancel it.
            m_longPressTimer = 0;
            if (m_touchDown && !m_touchMoved) _handleTouchLongPressStart(m_touchAt);
        });
        return;
    }
    case QEvent::MouseMove: {
        if (!m_touchDown) return;
        // Once the word is selected the finger drags the end edge, and the slop no longer matters.
        if (m_touchLongPressed) return _handleTouchLongPressMoveUpdate(global);
        if (QLineF(m_touchAt, global).length() > kTouchSlop) {
            // A contact that travels is no long press and no tap.
            m_touchMoved = true;
            cancelLongPress();
        }
        return;
    }
    case QEvent::MouseButtonRelease: {
        if (e.button() != Qt::LeftButton || !m_touchDown) return;
        m_touchDown = false;
        // Released before the time is up: the timer must not select a word afterwards.
        cancelLongPress();
        if (m_touchLongPressed)
            _handleTouchLongPressEnd();
        else if (!m_touchMoved)
            _handleTap();
        m_touchLongPressed = false;
        return;
    }
    default: return;
    }
}

void ChatSelectableRegion::cancelLongPress()
{
    // An id of 0 stands for no timer, so this can be called at any time.
    if (!m_longPressTimer) return;
    m_ctx.scheduler().cancel(m_longPressTimer);
    m_longPressTimer = 0;
}

void ChatSelectableRegion::_handleTouchLongPressStart(QPointF global)
{
    // No haptic feedback on this desktop; no handles are drawn.
    m_touchLongPressed = true;
    // The node needs the focus for the copy and extension keys to reach eventFilter.
    if (m_focusNode) m_focusNode->setFocus(Qt::OtherFocusReason);
    _selectWordAt(global);
}

void ChatSelectableRegion::_handleTouchLongPressMoveUpdate(QPointF global)
{
    // Sent straight away for each move, without the frame by frame repetition that a mouse drag
    // gets.
    _selectEndTo(global, false);
}

void ChatSelectableRegion::_handleTouchLongPressEnd()
{
    _finalizeSelection();
    _updateSelectedContentIfNeeded();
}

void ChatSelectableRegion::_startNewMouseSelectionGesture()
{
    // The focus comes with the press, so that keys work on the selection once the drag is over.
    if (m_focusNode) m_focusNode->setFocus(Qt::MouseFocusReason);
    _clearSelection();
}

void ChatSelectableRegion::_handleMouseDragStart(QPointF global)
{
    _selectStartTo(global);
}

void ChatSelectableRegion::_handleMouseDragUpdate(QPointF global)
{
    _selectEndTo(global, true);
}

void ChatSelectableRegion::_handleMouseDragEnd()
{
    _finalizeSelection();
    _updateSelectedContentIfNeeded();
}

void ChatSelectableRegion::_selectStartTo(QPointF global)
{
    if (!isRegistered()) return;
    // The first argument says whether the end edge is meant; false moves the start.
    m_container.dispatchSelectionEvent(ChatTextSelectionEvent::edge(false, global));
}

void ChatSelectableRegion::_selectEndTo(QPointF global, bool continuous)
{
    if (!continuous) {
        if (isRegistered()) m_container.dispatchSelectionEvent(ChatTextSelectionEvent::edge(true, global));
        return;
    }
    // A repeated position changes nothing. The stored one is also what later frames use while the
    // list scrolls.
    if (m_selectionEndPosition == global) return;
    m_selectionEndPosition = global;
    _triggerSelectionEndEdgeUpdate();
}

// Sends the end edge to the stored position and, while the container answers pending, does so
// again each frame.
void ChatSelectableRegion::_triggerSelectionEndEdgeUpdate()
{
    // While a frame is scheduled, pointer moves only replace the stored position. The frame then
    // uses the newest one, and the moves do not start further loops.
    if (m_scheduledSelectionEndEdgeUpdate || !m_selectionEndPosition || !isRegistered()) return;
    const auto result = m_container.dispatchSelectionEvent(ChatTextSelectionEvent::edge(true, *m_selectionEndPosition));
    if (result != ChatTextSelectionResult::pending) return;
    // The list scrolls toward the pointer: the edge follows it frame by frame.
    m_scheduledSelectionEndEdgeUpdate = true;
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_ctx.scheduler().after(kFrameMs, [this, alive] {
        // The token has to be tested first, since after the region is destroyed the member must
        // not be read. A flag cleared by _finalizeSelection means that the drag ended in the
        // meantime.
        if (alive.expired() || !m_scheduledSelectionEndEdgeUpdate) return;
        m_scheduledSelectionEndEdgeUpdate = false;
        _triggerSelectionEndEdgeUpdate();
    });
}

// Ends the edge loop: a frame still to come finds the flag down, and the next drag may begin at
// the same point as the last.
void ChatSelectableRegion::_finalizeSelection()
{
    m_scheduledSelectionEndEdgeUpdate = false;
    m_selectionEndPosition.reset();
}

void ChatSelectableRegion::_selectWordAt(QPointF global)
{
    _finalizeSelection();
    if (isRegistered()) m_container.dispatchSelectionEvent(ChatTextSelectionEvent::word(global));
    _updateSelectedContentIfNeeded();
}

void ChatSelectableRegion::_clearSelection()
{
    // The memory is emptied as a whole first, as it may hold selections of texts that are not
    // registered now and would not receive the clear event.
    clearSrotedInfo(m_ctx);
    _finalizeSelection();
    // The next extension by keys chooses its edge and its column anew.
    m_selectionBaseline.reset();
    m_adjustingSelectionEnd.reset();
    if (isRegistered()) m_container.dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::clear));
    _updateSelectedContentIfNeeded();
}

void ChatSelectableRegion::selectAll()
{
    // Drops the old gesture and key state before the new selection. If something was selected, the
    // callback hears of the cleared content first and then of the whole.
    _clearSelection();
    if (isRegistered()) m_container.dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::selectAll));
    _updateSelectedContentIfNeeded();
}

void ChatSelectableRegion::_updateSelectedContentIfNeeded()
{
    const auto content = selectedContent();
    if (content == m_lastSelectedContent) return;
    // Stored before the callback runs, so a callback that leads back here compares with the new
    // content.
    m_lastSelectedContent = content;
    if (onSelectionChanged) onSelectionChanged(content);
}

// --- keys --------------------------------------------------------------------------------------

bool ChatSelectableRegion::handleKey(QKeyEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    auto run = [press](auto&& fn) {
        if (press) fn();
        return true;
    };
    using K = QKeySequence;
    using G = ChatTextGranularity;
    if (event->matches(K::SelectAll)) return run([this] { selectAll(); });
    // The copy keys are claimed even with nothing selected, so they do not go on to a shortcut of
    // the window.
    if (event->matches(K::Copy)) return run([this] { CopySelectionAction(*this).invoke(); });
    if (event->matches(K::SelectNextChar)) return run([this] { _granularlyExtendSelection(G::character, true); });
    if (event->matches(K::SelectPreviousChar)) return run([this] { _granularlyExtendSelection(G::character, false); });
    if (event->matches(K::SelectNextWord)) return run([this] { _granularlyExtendSelection(G::word, true); });
    if (event->matches(K::SelectPreviousWord)) return run([this] { _granularlyExtendSelection(G::word, false); });
    if (event->matches(K::SelectEndOfLine)) return run([this] { _granularlyExtendSelection(G::line, true); });
    if (event->matches(K::SelectStartOfLine)) return run([this] { _granularlyExtendSelection(G::line, false); });
    if (event->matches(K::SelectEndOfDocument)) return run([this] { _granularlyExtendSelection(G::document, true); });
    if (event->matches(K::SelectStartOfDocument))
        return run([this] { _granularlyExtendSelection(G::document, false); });
    if (event->matches(K::SelectNextLine)) return run([this] { _directionallyExtendSelection(true); });
    if (event->matches(K::SelectPreviousLine)) return run([this] { _directionallyExtendSelection(false); });
    return false;
}

void ChatSelectableRegion::_copy()
{
    const auto content = selectedContent();
    // With no selection the clipboard keeps what it had, unlike copy(), which writes in any case.
    if (!content) return;
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(withoutTrailingSpace(*content));
}

// Chooses the edge that the keys move, and keeps that choice until the selection is cleared.
// Extending forward and then back therefore shrinks the same edge instead of growing the other.
bool ChatSelectableRegion::_determineIsAdjustingSelectionEnd(bool forward)
{
    if (m_adjustingSelectionEnd) return *m_adjustingSelectionEnd;
    const auto start = m_container.startPoint();
    const auto end = m_container.endPoint();
    bool reversed = false;
    // Reversed means the start lies lower than the end, or further right on the same height. With
    // the start at x 50 and the end at x 10, a forward move takes the start, the later of the two.
    if (start && end) reversed = start->y() > end->y() || (start->y() == end->y() && start->x() > end->x());
    m_adjustingSelectionEnd = (forward && !reversed) || (!forward && reversed);
    return *m_adjustingSelectionEnd;
}

void ChatSelectableRegion::_granularlyExtendSelection(ChatTextGranularity granularity, bool forward)
{
    // A move along the text changes the column, so the one kept for line moves no longer holds.
    m_selectionBaseline.reset();
    // Keys only extend: without a selection there is no edge to move.
    if (m_container.status() == ChatTextSelectionStatus::none || !isRegistered()) return;
    const bool isEnd = _determineIsAdjustingSelectionEnd(forward);
    m_container.dispatchSelectionEvent(ChatTextSelectionEvent::granular(granularity, forward, isEnd));
    _updateSelectedContentIfNeeded();
}

void ChatSelectableRegion::_directionallyExtendSelection(bool forward)
{
    if (m_container.status() == ChatTextSelectionStatus::none || !isRegistered()) return;
    const bool isEnd = _determineIsAdjustingSelectionEnd(forward);
    // The column is taken once and kept over repeated line moves. From x 120 through a line only
    // 40 wide, the edge returns to 120 on the next long line.
    if (!m_selectionBaseline) {
        const auto point = isEnd ? m_container.endPoint() : m_container.startPoint();
        if (!point) return;
        m_selectionBaseline = point->x();
    }
    const auto direction = forward ? ChatTextDirection::nextLine : ChatTextDirection::previousLine;
    m_container.dispatchSelectionEvent(ChatTextSelectionEvent::directional(direction, *m_selectionBaseline, isEnd));
    _updateSelectedContentIfNeeded();
}

} // namespace Tallik::Chat::History
