#include "Tallik/ProfileCards/UserGeneratedContentLayout.h"

#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"
#include "Tallik/Contacts/ContactCardItemContainer.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentDraggablePlaceholder.h"
#include "Tallik/ProfileCards/UserGeneratedContentViews.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QEasingCurve>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::ProfileCards {

using namespace Widgets;
using A = UserGeneratedContentAlignment;

UserGeneratedContentLayout::Placed UserGeneratedContentLayout::place(const std::vector<QSize>& sizes,
                                                                     const std::vector<bool>& half)
{
    Placed out;
    int y = 0, r = 0, x = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const QSize s = sizes[i];
        if (!half[i]) {
            if (x != 0) {
                y += r + kSpacing;
                r = 0;
                x = 0;
            }
            out.offsets.emplace_back(0, y);
            y += s.height() + kSpacing;
        } else if (x != 0) {
            out.offsets.emplace_back(x, y);
            r = std::max(r, s.height());
            y += r + kSpacing;
            r = 0;
            x = 0;
        } else {
            out.offsets.emplace_back(0, y);
            r = s.height();
            x = s.width() + kSpacing;
        }
    }
    // An open half row at the end has no gap after it yet.
    out.height = std::max(0, x != 0 ? y + r : y - kSpacing);
    return out;
}

std::vector<QString> UserGeneratedContentLayout::menuTexts(const UserGeneratedContent& card)
{
    std::vector<QString> out;
    if (card.checkFlag(UserGeneratedContent::placeholder)) return out;
    out.emplace_back(card.isHalf() ? "Change width to 100%" : "Change width to 50%");
    if (card.checkFlag(UserGeneratedContent::deletable)) out.emplace_back("Delete");
    return out;
}

UserGeneratedContentLayout::UserGeneratedContentLayout(TKD::UiContext& ctx,
                                                       std::shared_ptr<UserGeneratedContentController> controller,
                                                       std::shared_ptr<UGCPageViewContext> context, QWidget* parent,
                                                       std::shared_ptr<UserGeneratedContentLayoutKey> key)
    : QWidget(parent),
      m_ctx(ctx),
      m_controller(std::move(controller)),
      m_context(std::move(context)),
      m_key(key ? std::move(key) : std::make_shared<UserGeneratedContentLayoutKey>())
{
    setObjectName("ugcLayout");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QPointer<UserGeneratedContentLayout> self(this);
    m_listener = m_controller->addListener([self] {
        if (self) self->_onContentsUpdated();
    });
    rebuild();
}

UserGeneratedContentLayout::~UserGeneratedContentLayout()
{
    if (m_reflow) m_ctx.scheduler().cancel(m_reflow);
    if (m_return) m_ctx.scheduler().cancel(m_return);
    stopAutoScroll();
    m_controller->removeListener(m_listener);
}

void UserGeneratedContentLayout::_onContentsUpdated()
{
    // Compared card by card, by identity: an equal list is no change.
    if (m_controller->contents() == m_shown) return;
    startReflow();
    rebuild();
}

void UserGeneratedContentLayout::setOnAction(std::function<void()> onAction)
{
    m_onAction = std::move(onAction);
    m_buildAll = true; // every view carries the action
    rebuild();
}

QWidget* UserGeneratedContentLayout::buildView(const UserGeneratedContent& card, int cardWidth)
{
    UserGeneratedContentWidgetParams params;
    params.width = cardWidth;
    params.interactive = m_controller->accessMode() != UserGeneratedContentAccessMode::preview;
    params.dragging = m_dragged != nullptr;
    params.context = m_context;
    params.onAction = m_onAction;
    params.state = m_key->states[&card];
    QWidget* view = card.build(m_ctx, params);
    // Cards that are not interactive take no pointer input at all.
    if (!params.interactive) view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // In the editor a press on a card's text belongs to the card (its menu, a long-press
    // drag): selectable text would take the press and offer its own Copy menu instead.
    if (m_controller->accessMode() == UserGeneratedContentAccessMode::readWrite)
        for (QLabel* label : view->findChildren<QLabel*>())
            label->setTextInteractionFlags(label->textInteractionFlags() & ~Qt::TextSelectableByMouse);
    return view;
}

void UserGeneratedContentLayout::rebuild()
{
    m_shown = m_controller->contents();
    // A card keeps its view's state while it is shown; a card that went takes its state along.
    std::map<const UserGeneratedContent*, std::shared_ptr<UserGeneratedContentViews::CardState>> states;
    for (const auto& card : m_shown) {
        auto& state = states[card.get()];
        auto it = m_key->states.find(card.get());
        state = it != m_key->states.end() ? it->second : std::make_shared<UserGeneratedContentViews::CardState>();
    }
    m_key->states = std::move(states);
    const int w = std::max(width(), 200);
    m_builtWidth = w;
    const UserGeneratedContentAccessMode mode = m_controller->accessMode();
    const bool editable = mode == UserGeneratedContentAccessMode::readWrite;
    // A card still shown with the same look keeps its slot (its frame, its "more" button, the
    // pointer's hover and a press under way); only another width builds its view anew, inside.
    std::map<const UserGeneratedContent*, Built> old;
    for (Built& b : m_built) old.emplace(b.card.get(), b);
    std::vector<Built> built;
    m_cards.clear();
    for (size_t i = 0; i < m_shown.size(); ++i) {
        const auto& card = *m_shown[i];
        const int cardWidth = card.isHalf() ? (w - kSpacing) / 2 : w;
        // The dragged card's frame is highlighted, also while it slides back into its place; once
        // it stands there the frame fades back to the card's own.
        const bool dragged = m_dragged && m_shown[i] == m_dragged;
        const bool landed = m_landed && m_shown[i] == m_landed;
        Built b;
        b.card = m_shown[i];
        b.width = cardWidth;
        b.look = {mode, m_dragged != nullptr, dragged, dragged && !m_returning, landed};
        // A placeholder (no frame) of another width is made anew.
        auto it = old.find(b.card.get());
        if (it != old.end() && !m_buildAll && it->second.look == b.look &&
            (it->second.width == cardWidth || it->second.frame)) {
            Built kept = it->second;
            old.erase(it);
            if (kept.width != cardWidth) {
                // Another width: the frame stays, the view inside is made for the new width.
                QWidget* view = buildView(card, cardWidth);
                delete kept.frame->layout()->replaceWidget(kept.view, view);
                kept.view->hide();
                kept.view->deleteLater();
                view->show();
                kept.view = view;
                kept.width = cardWidth;
                // A "more" button shown stays in the top right corner.
                if (auto* more = kept.slot->findChild<QWidget*>("ugcMore", Qt::FindDirectChildrenOnly))
                    more->move(cardWidth - kMoreRight - kMoreSize, 0);
            }
            built.push_back(kept);
            m_cards.push_back(kept.slot);
            continue;
        }
        QWidget* view = buildView(card, cardWidth);
        b.view = view;
        QWidget* slot = _wrapIfNotPlaceholder(view, card, dragged, landed);
        if (slot != view) b.frame = slot;
        // The dragged card's place: a grey box the size of the card.
        if (dragged && !m_returning) {
            slot = new UserGeneratedContentDraggablePlaceholder(slot);
            b.frame = nullptr;
        }
        slot->setParent(this);
        QPointer<UserGeneratedContentLayout> self(this);
        QPointer<QWidget> slotPointer(slot);
        // The card's index when the action runs: the list may have changed since.
        auto indexNow = [self, slotPointer] { return self && slotPointer ? self->indexOfSlot(slotPointer) : -1; };
        if (editable && card.kind() == UserGeneratedContent::Kind::newCard) {
            Link::Options link;
            link.onTap = [self, indexNow] {
                if (self) self->tapCard(indexNow());
            };
            Link::attach(slot, std::move(link));
        }
        // A card that grows or shrinks (Show more, Hide) asks for a new layout; movable ones drag.
        slot->installEventFilter(this);
        slot->show();
        b.slot = slot;
        built.push_back(b);
        m_cards.push_back(slot);
    }
    // The slots of cards no longer shown, or shown otherwise, go.
    for (auto& [card, b] : old)
        if (b.slot) {
            if (m_pressSlot == b.slot) cancelPress();
            b.slot->hide();
            b.slot->deleteLater();
        }
    m_built = std::move(built);
    m_buildAll = false;
    relayout(width(), true);
    updateGeometry();
    if (m_dragImage) m_dragImage->raise();
}

QWidget* UserGeneratedContentLayout::_wrapIfNotPlaceholder(QWidget* view, const UserGeneratedContent& card,
                                                           bool dragged, bool landed)
{
    if (card.checkFlag(UserGeneratedContent::placeholder)) return view;
    // The dragged card's frame is highlighted; the card whose drag just ended fades back.
    auto* frame = new Contacts::ContactCardItemContainer(dragged || landed, view);
    if (landed) frame->setHighlighted(m_ctx, false);
    // While a drag runs, and outside the read-write mode, the frame has no menu and no "more".
    if (m_dragged || m_controller->accessMode() != UserGeneratedContentAccessMode::readWrite) return frame;
    QPointer<UserGeneratedContentLayout> self(this);
    QPointer<QWidget> slotPointer(frame);
    auto indexNow = [self, slotPointer] { return self && slotPointer ? self->indexOfSlot(slotPointer) : -1; };
    // While the pointer is over the card, a "more" button in its top right corner opens the menu
    // too.
    auto* more = new AssetIcon(m_ctx, "assets/img/dots-horizontal.svg", {kMoreSize, kMoreSize},
                               QColor::fromRgba(KitColors::grey));
    more->setObjectName("ugcMore");
    more->setParent(frame);
    more->setCursor(Qt::PointingHandCursor);
    more->hide();
    QPointer<QWidget> moreButton(more);
    Link::Options tap;
    tap.onTap = [self, indexNow, moreButton] {
        if (self && moreButton) self->showMenu(indexNow(), {}, moreButton.data());
    };
    Link::attach(more, std::move(tap));
    Link::Options link;
    link.onContextMenu = [self, indexNow](QPointF global) {
        if (self) self->showMenu(indexNow(), global.toPoint());
    };
    link.onEnter = [self, moreButton, slotPointer] {
        if (!self || self->m_dragged || !moreButton || !slotPointer) return;
        moreButton->move(slotPointer->width() - kMoreRight - kMoreSize, 0);
        moreButton->show();
        moreButton->raise();
    };
    link.onExit = [moreButton] {
        if (moreButton) moreButton->hide();
    };
    Link::attach(frame, std::move(link));
    return frame;
}

UserGeneratedContentLayout::Placed UserGeneratedContentLayout::relayout(int width, bool apply) const
{
    std::vector<QSize> sizes;
    std::vector<bool> half;
    const int w = std::max(width, 1);
    const int halfWidth = (w - kSpacing) / 2;
    int pending = 0;
    for (size_t i = 0; i < m_cards.size(); ++i) {
        const auto& card = *m_shown[i];
        const bool isHalf = card.isHalf();
        const int cw = isHalf ? halfWidth : w;
        int h = m_cards[i]->heightForWidth(cw);
        if (h < 0) h = m_cards[i]->sizeHint().height();
        if (isHalf) h = std::min(h, halfWidth);
        if (card.checkFlag(UserGeneratedContent::placeholder) && pending) h = pending;
        if (!card.checkFlag(UserGeneratedContent::placeholder) && isHalf) pending = pending ? 0 : h;
        if (!isHalf) pending = 0;
        sizes.emplace_back(cw, h);
        half.push_back(isHalf);
    }
    // A placeholder that opens a row takes the height of the card after it.
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        if (m_shown[i]->checkFlag(UserGeneratedContent::placeholder) && half[i] && half[i + 1])
            sizes[i].setHeight(sizes[i + 1].height());
    Placed placed = place(sizes, half);
    // While the list reflows the height goes from the old one to the new one too.
    if (m_reflow)
        placed.height = m_reflowFromHeight + static_cast<int>((placed.height - m_reflowFromHeight) * m_progress);
    if (apply) {
        m_placedHeight = placed.height;
        QWidget* returning = nullptr;
        for (size_t i = 0; i < m_cards.size(); ++i) {
            QPoint at = placed.offsets[i];
            // While the list reflows, a card that was shown before moves from where it stood.
            auto was = m_reflowFrom.find(m_shown[i].get());
            if (m_reflow && was != m_reflowFrom.end()) at = was->second + (at - was->second) * m_progress;
            // A dropped card slides from the drop point into its place.
            if (m_returning && m_shown[i] == m_returning) {
                at += m_returnFrom * (1 - ease(double(m_returnElapsed) / kReflowMs));
                returning = m_cards[i];
            }
            m_cards[i]->setGeometry(QRect(at, sizes[i]));
        }
        if (returning) returning->raise();
    }
    return placed;
}

double UserGeneratedContentLayout::ease(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

void UserGeneratedContentLayout::startReflow()
{
    // Where the cards stand now (a running reflow counts where it has got to).
    std::map<const UserGeneratedContent*, QPoint> from;
    for (size_t i = 0; i < m_cards.size() && i < m_shown.size(); ++i) from[m_shown[i].get()] = m_cards[i]->pos();
    m_reflowFrom = std::move(from);
    m_reflowFromHeight = m_placedHeight;
    if (m_reflow) m_ctx.scheduler().cancel(m_reflow);
    m_elapsed = 0;
    m_progress = 0;
    QPointer<UserGeneratedContentLayout> self(this);
    m_reflow = m_ctx.scheduler().every(kFrameMs, [self] {
        if (!self) return;
        self->m_elapsed = std::min(kReflowMs, self->m_elapsed + kFrameMs);
        self->m_progress = ease(double(self->m_elapsed) / kReflowMs);
        if (self->m_elapsed >= kReflowMs) {
            self->m_ctx.scheduler().cancel(self->m_reflow);
            self->m_reflow = 0;
        }
        self->relayout(self->width(), true);
        self->updateGeometry();
    });
}

void UserGeneratedContentLayout::startReturn(QPoint from)
{
    if (m_return) m_ctx.scheduler().cancel(m_return);
    m_return = 0;
    m_returnFrom = from;
    m_returnElapsed = 0;
    if (!m_dragged || from.isNull()) return _onPostDragTransitionFinished();
    m_returning = m_dragged;
    rebuild();
    QPointer<UserGeneratedContentLayout> self(this);
    m_return = m_ctx.scheduler().every(kFrameMs, [self] {
        if (!self) return;
        self->m_returnElapsed = std::min(kReflowMs, self->m_returnElapsed + kFrameMs);
        if (self->m_returnElapsed >= kReflowMs) return self->_onPostDragTransitionFinished();
        self->relayout(self->width(), true);
    });
}

void UserGeneratedContentLayout::_onPostDragTransitionFinished()
{
    if (m_return) m_ctx.scheduler().cancel(m_return);
    m_return = 0;
    m_landed = std::move(m_dragged);
    m_dragged = nullptr;
    m_returning = nullptr;
    rebuild();
    m_landed = nullptr;
}

int UserGeneratedContentLayout::heightForWidth(int width) const
{
    return relayout(width, false).height;
}

QSize UserGeneratedContentLayout::sizeHint() const
{
    return {400, heightForWidth(std::max(width(), 400))};
}

void UserGeneratedContentLayout::resizeEvent(QResizeEvent* e)
{
    // Under another width the old places mean nothing: a running reflow ends, the cards stand in
    // their new places at once.
    if (m_reflow && e->oldSize().width() != e->size().width()) {
        m_ctx.scheduler().cancel(m_reflow);
        m_reflow = 0;
        m_elapsed = kReflowMs;
        m_progress = 1;
    }
    // The card views are built for their slot's width: another width builds them anew.
    if (std::max(width(), 200) != m_builtWidth)
        rebuild();
    else
        relayout(width(), true);
}

void UserGeneratedContentLayout::tapCard(int index)
{
    if (index < 0 || index >= static_cast<int>(m_shown.size())) return;
    const auto card = m_shown[index];
    if (card->kind() != UserGeneratedContent::Kind::newCard || index >= static_cast<int>(m_cards.size())) return;
    _onEditContent(card, index, m_cards[index]);
}

void UserGeneratedContentLayout::_onEditContent(const UserGeneratedContent::Ptr& card, int index, QWidget* element)
{
    // The index the card had when its menu or its placeholder was built.
    std::weak_ptr<UserGeneratedContentController> weak = m_controller;
    card->edit(m_context, element, [weak, index](std::optional<UserGeneratedContent::Ptr> decided) {
        auto controller = weak.lock();
        if (!controller) return;
        if (!decided)
            controller->deleteUserGeneratedContent(index);
        else if (*decided)
            controller->updateUserGeneratedContent(std::move(*decided), index);
    });
}

void UserGeneratedContentLayout::_updateContentAlignment(const UserGeneratedContent::Ptr& card, int index,
                                                         UserGeneratedContentAlignment width)
{
    if (width == card->alignment()) return;
    m_controller->updateUserGeneratedContent(card->updateAlignment(width), index);
}

void UserGeneratedContentLayout::_onDeleteContent(int index)
{
    // Without asking.
    m_controller->deleteUserGeneratedContent(index);
}

int UserGeneratedContentLayout::indexOfSlot(const QObject* slot) const
{
    for (size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i] == slot) return static_cast<int>(i);
    return -1;
}

bool UserGeneratedContentLayout::eventFilter(QObject* watched, QEvent* e)
{
    const int index = indexOfSlot(watched);
    if (index < 0) return QWidget::eventFilter(watched, e);
    if (e->type() == QEvent::LayoutRequest) {
        relayout(width(), true);
        updateGeometry();
        return QWidget::eventFilter(watched, e);
    }
    const bool movable = m_controller->accessMode() == UserGeneratedContentAccessMode::readWrite &&
                         m_shown[static_cast<size_t>(index)]->checkFlag(UserGeneratedContent::movable);
    if (!movable && !m_dragImage) return QWidget::eventFilter(watched, e);
    auto* slot = static_cast<QWidget*>(watched);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // No card is a drag source while another drag runs or a dropped card slides back.
        if (m->button() != Qt::LeftButton || m_dragged) break;
        cancelPress();
        m_pressSlot = slot;
        m_pressAt = slot->mapTo(this, m->position().toPoint());
        m_pressGrab = m->position().toPoint();
        QPointer<UserGeneratedContentLayout> self(this);
        // The pressed card's index when the press has lasted: the list may have changed meanwhile.
        m_pressTimer = m_ctx.scheduler().after(kLongPressMs, [self] {
            if (!self) return;
            self->m_pressTimer = 0;
            const int i = self->indexOfSlot(self->m_pressSlot);
            if (i >= 0) self->startDrag(i, self->m_pressGrab);
        });
        break;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = slot->mapTo(this, m->position().toPoint());
        if (m_dragImage) {
            dragTo(at);
            return true;
        }
        // Moving before the long press ends it.
        if (m_pressTimer && (at - m_pressAt).manhattanLength() > kPressSlop) cancelPress();
        break;
    }
    case QEvent::MouseButtonRelease:
        cancelPress();
        if (m_dragImage) {
            endDrag();
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, e);
}

void UserGeneratedContentLayout::cancelPress()
{
    if (m_pressTimer) m_ctx.scheduler().cancel(m_pressTimer);
    m_pressTimer = 0;
    m_pressSlot = nullptr;
}

void UserGeneratedContentLayout::startDrag(int index, QPoint grab)
{
    if (m_controller->accessMode() != UserGeneratedContentAccessMode::readWrite) return;
    if (index < 0 || index >= static_cast<int>(m_shown.size()) || m_dragged) return;
    if (!m_shown[index]->checkFlag(UserGeneratedContent::movable)) return;
    _onDragStart(index, _dragAnchorStrategyHandlingPossibleDifferentChildAndFeedbackSizes(
                            grab, m_cards[static_cast<size_t>(index)]->size()));
}

QPoint UserGeneratedContentLayout::_dragAnchorStrategyHandlingPossibleDifferentChildAndFeedbackSizes(QPoint pointer,
                                                                                                  QSize card)
{
    // A grab low in a tall card is taken at half the card's width: the image may be shorter.
    if (pointer.y() > 0.75 * card.width()) pointer.setY(card.width() / 2);
    return pointer;
}

void UserGeneratedContentLayout::_onDragStart(int index, QPoint grab)
{
    QWidget* slot = m_cards[static_cast<size_t>(index)];
    m_grab = grab;
    m_dragged = m_shown[index];
    m_dragIndex = index;
    delete m_dragImage;
    m_dragImage = buildDragImage(*m_shown[index], slot->width());
    m_dragImage->move(slot->pos());
    rebuild();
    setCursor(Qt::ClosedHandCursor);
    m_dragImage->show();
    m_dragImage->raise();
    m_pointer = mapToGlobal(slot->pos() + grab);
    // The nearest scroll area around the layout scrolls while the image reaches past its edges.
    m_scrollArea = nullptr;
    for (QWidget* w = parentWidget(); w && !m_scrollArea; w = w->parentWidget())
        m_scrollArea = qobject_cast<QAbstractScrollArea*>(w);
    // The card's frame goes with the rebuild: the layout follows the pointer from here.
    grabMouse();
}

QWidget* UserGeneratedContentLayout::buildDragImage(const UserGeneratedContent& card, int cardWidth)
{
    // The card drawn anew at its width, inert and in the dragged card's highlighted frame.
    UserGeneratedContentWidgetParams shown;
    shown.width = cardWidth;
    shown.context = m_context;
    shown.onAction = m_onAction;
    if (auto it = m_key->states.find(&card); it != m_key->states.end()) shown.state = it->second;
    QWidget* view = card.build(m_ctx, shown.apply());
    auto* image = new QWidget(this);
    image->setObjectName("ugcDragImage");
    auto* box = new QVBoxLayout(image);
    box->setContentsMargins(0, 0, 0, 0);
    if (card.checkFlag(UserGeneratedContent::placeholder)) {
        box->addWidget(view);
    } else {
        // The card lifted from its place: its frame turns to the moved card's.
        auto* frame = new Contacts::ContactCardItemContainer(false, view);
        frame->setHighlighted(m_ctx, true);
        box->addWidget(frame);
    }
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* w : image->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int height = image->hasHeightForWidth() ? image->heightForWidth(cardWidth) : image->sizeHint().height();
    image->resize(cardWidth, std::max(height, 1));
    return image;
}

void UserGeneratedContentLayout::autoScroll()
{
    if (m_autoScroll || !m_dragImage || !m_scrollArea) return;
    QPointer<UserGeneratedContentLayout> self(this);
    // How far the image reaches past the top (negative) or the bottom of the visible part.
    auto overlap = [self]() -> int {
        QWidget* view = self->m_scrollArea->viewport();
        const QRect image(self->m_dragImage->mapTo(view, QPoint(0, 0)), self->m_dragImage->size());
        const int above = -image.top(), below = image.bottom() + 1 - view->height();
        if (above > 0 && below <= 0) return -above;
        if (below > 0 && above <= 0) return below;
        return 0;
    };
    auto step = [self, overlap] {
        if (!self || !self->m_dragged || !self->m_dragImage || !self->m_scrollArea) return false;
        const int by = overlap();
        QScrollBar* bar = self->m_scrollArea->verticalScrollBar();
        const int before = bar->value();
        if (by) bar->setValue(before + by);
        if (bar->value() == before) return false;
        self->dragTo(self->mapFromGlobal(self->m_pointer));
        return true;
    };
    if (!overlap()) return;
    m_autoScroll = m_ctx.scheduler().every(kAutoScrollMs, [self, step] {
        if (self && !step()) self->stopAutoScroll();
    });
}

void UserGeneratedContentLayout::stopAutoScroll()
{
    if (m_autoScroll) m_ctx.scheduler().cancel(m_autoScroll);
    m_autoScroll = 0;
}

void UserGeneratedContentLayout::dragTo(QPoint at)
{
    if (!m_dragged || !m_dragImage) return;
    m_pointer = mapToGlobal(at);
    m_dragImage->move(at - m_grab);
    m_dragImage->raise();
    _onDragUpdate();
    // The cards are no drop targets while they reflow.
    if (m_reflow) return;
    int target = -1;
    for (size_t i = 0; i < m_cards.size(); ++i)
        if (static_cast<int>(i) != m_dragIndex && m_cards[i]->geometry().contains(at)) target = static_cast<int>(i);
    if (target >= 0) _onMoveContent(target);
}

void UserGeneratedContentLayout::_onDragUpdate()
{
    autoScroll();
}

void UserGeneratedContentLayout::_onMoveContent(int target)
{
    if (!m_dragged || !m_dragImage || m_dragIndex < 0) return;
    if (target < 0 || target >= static_cast<int>(m_controller->contents().size()) ||
        target >= static_cast<int>(m_cards.size()))
        return;
    const auto& card = m_controller->contents()[static_cast<size_t>(target)];
    const QRect place = m_cards[static_cast<size_t>(target)]->geometry();
    if (!card->isHalf() || !m_dragged->isHalf()) {
        // With a full-width card on either side the image must pass the target's far edge.
        const int y = m_dragImage->geometry().center().y() - place.top();
        const int h = m_dragImage->height();
        if (m_dragIndex < target && y + h / 2 < place.height()) return;
        if (m_dragIndex > target && y - h / 2 >= 0) return;
    }
    const int moved = m_controller->moveUserGeneratedContent(m_dragIndex, target);
    if (moved != -1) m_dragIndex = moved;
}

void UserGeneratedContentLayout::endDrag()
{
    releaseMouse();
    unsetCursor();
    stopAutoScroll();
    if (!m_dragImage) return;
    // No card takes a drop: every drop ends the drag as cancelled, at the image's corner.
    const QPoint dropPoint = m_dragImage->pos();
    delete m_dragImage;
    m_dragImage = nullptr;
    _onDragCanceled(dropPoint);
}

void UserGeneratedContentLayout::_onDragCanceled(QPoint dropPoint)
{
    m_dragIndex = -1;
    if (!m_dragged) return;
    // The card slides from the drop point into its place, which is where its placeholder stands
    // now; a card no longer shown ends the drag at once.
    QPoint from;
    for (size_t i = 0; i < m_shown.size() && i < m_cards.size(); ++i)
        if (m_shown[i] == m_dragged) from = dropPoint - m_cards[i]->pos();
    startReturn(from);
}

void UserGeneratedContentLayout::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragImage) return dragTo(e->position().toPoint());
    QWidget::mouseMoveEvent(e);
}

void UserGeneratedContentLayout::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_dragImage) return endDrag();
    QWidget::mouseReleaseEvent(e);
}

void UserGeneratedContentLayout::showMenu(int index, QPoint globalPos, QWidget* under)
{
    if (index < 0 || index >= static_cast<int>(m_shown.size())) return;
    _showContextMenu(m_shown[index], index, globalPos, under);
}

void UserGeneratedContentLayout::_showContextMenu(const UserGeneratedContent::Ptr& card, int index, QPoint position,
                                                  QWidget* buttonKey)
{
    QPointer<UserGeneratedContentLayout> self(this);
    std::vector<CMItem> items;
    if (card->checkFlag(UserGeneratedContent::editable) && m_context)
        items.emplace_back(
            "Edit panel",
            [self, card, index] {
                if (self) self->_onEditContent(card, index, self);
            },
            "assets/img/pencil.svg");
    for (const QString& text : menuTexts(*card)) {
        if (text == "Delete")
            items.emplace_back(
                text,
                [self, index] {
                    if (self) self->_onDeleteContent(index);
                },
                "assets/img/trash.svg", MIState::enabled, MIStyle::destructive);
        else
            items.emplace_back(
                text,
                [self, card, index] {
                    if (self) self->_updateContentAlignment(card, index, card->isHalf() ? A::fullWidth : A::halfWidth);
                },
                "assets/img/arrow-right-left.svg");
    }
    if (items.empty() || !window()) return;
    if (buttonKey)
        return OverlayLayer::showUnderRight(m_ctx, OverlayAnchor(buttonKey), new ContextMenu(m_ctx, std::move(items)));
    ContextMenu::showAt(m_ctx, std::move(items), window()->mapFromGlobal(QPointF(position)));
}

} // namespace Tallik::ProfileCards
