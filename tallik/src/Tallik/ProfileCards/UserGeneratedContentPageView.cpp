/*
 * Shows one item per page in a strip that slides sideways, driven by one fractional position held
 * in the page controller. Drags and timed steps both go through setPosition, which clamps the
 * position and hands it to the controller; the listener added in the constructor then builds the
 * pages that came into view and moves them all. The arrow holders are placed separately, because
 * they are parented to an outer widget while the view is visible, and an event filter on the
 * widgets in between keeps them aligned.
 */
#include "Tallik/ProfileCards/UserGeneratedContentPageView.h"

#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"
#include "Tallik/ProfileCards/UGCPageListenerBuilder.h"
#include "Tallik/Widgets/Lists/PageViewDotIndicator.h"
#include "Tallik/Widgets/Controls/ScrollButton.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace Tallik::ProfileCards {

using Widgets::ScrollButton;

UserGeneratedContentPageView::UserGeneratedContentPageView(TKD::UiContext& ctx, int itemCount, double padding,
                                                           double parentHeight, bool interactive,
                                                           ItemBuilder itemBuilder, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_itemCount(std::max(0, itemCount)),
      m_padding(padding),
      m_parentHeight(parentHeight),
      m_interactive(interactive),
      m_itemBuilder(std::move(itemBuilder))
{
    setObjectName("ugcPageView");
    m_controller.setPage(0);
    m_viewport = new QWidget(this);
    m_viewport->setObjectName("ugcPages");
    m_dots = new Widgets::PageViewDotIndicator(m_controller, m_itemCount, kActiveDot, kInactiveDot, 4, 5, this);
    m_dots->setObjectName("ugcPageDots");
    if (m_interactive) {
        // The same button serves every page that shows it, so a press or the pointer's hover on it
        // outlasts the page change it causes; the listener deletes it when a page shows none.
        m_previous = new UGCPageListenerBuilder(m_controller, [this](int page) -> QWidget* {
            if (page <= 0) {
                m_previousArrow = nullptr;
                return nullptr;
            }
            if (!m_previousArrow) {
                m_previousArrow = new ScrollButton(m_ctx, kButtonSize, true, [this] {
                    animateTo(UGCPageListenerBuilder::roundedPage(m_controller) - 1);
                });
                m_previousArrow->setObjectName("ugcPagePrevious");
            }
            return m_previousArrow;
        });
        m_next = new UGCPageListenerBuilder(m_controller, [this](int page) -> QWidget* {
            if (page >= m_itemCount - 1) {
                m_nextArrow = nullptr;
                return nullptr;
            }
            if (!m_nextArrow) {
                m_nextArrow = new ScrollButton(m_ctx, kButtonSize, false, [this] {
                    animateTo(UGCPageListenerBuilder::roundedPage(m_controller) + 1);
                });
                m_nextArrow->setObjectName("ugcPageNext");
            }
            return m_nextArrow;
        });
        m_previous->setParent(this);
        m_next->setParent(this);
    }
    m_controller.addListener([this] { placePages(); });
    ensurePage(0);
}

UserGeneratedContentPageView::~UserGeneratedContentPageView()
{
    // The scheduled frame captures this, so it has to be cancelled before the view goes.
    stopAnimation();
    // What follows the controller goes before it; the arrows may live on the host.
    delete m_previous.data();
    delete m_next.data();
    delete m_dots;
}

QRect UserGeneratedContentPageView::previousButtonRect() const
{
    // With a padding of 60 the button starts (60 - 28) / 2 = 16 px in; a padding of 20 gives -4,
    // outside this view. For a height of 300 and a parentHeight of 200 the bottom is 300 - 86 =
    // 214.
    const int offset = static_cast<int>(std::lround((m_padding - kButtonSize) / 2));
    const int bottom = height() - static_cast<int>(std::lround((m_parentHeight - kButtonSize) / 2));
    return {offset, bottom - kButtonSize, kButtonSize, kButtonSize};
}

QRect UserGeneratedContentPageView::nextButtonRect() const
{
    QRect r = previousButtonRect();
    // QRect's right edge is left + width - 1, hence the extra 1: in a view 400 wide with a left
    // offset of 16, the right edge is 383, which leaves 16 px free.
    r.moveRight(width() - 1 - r.left());
    return r;
}

void UserGeneratedContentPageView::ensurePage(int index)
{
    // Each page is built once and then kept. A null from the builder is not recorded, so that
    // index is asked for again at the next placement.
    if (index < 0 || index >= m_itemCount || m_pages.count(index) || !m_itemBuilder) return;
    QWidget* page = m_itemBuilder(index);
    if (!page) return;
    page->setParent(m_viewport);
    // setParent hides a widget, so the page must be shown again.
    page->show();
    m_pages[index] = page;
}

void UserGeneratedContentPageView::placePages()
{
    const double position = m_controller.page().value_or(0);
    // Built lazily: the pages on screen now.
    ensurePage(static_cast<int>(std::floor(position)));
    ensurePage(static_cast<int>(std::ceil(position)));
    const int w = m_viewport->width();
    // At position 1.3 and width 400, page 1 stands at -120 and page 2 at 280. Pages built earlier
    // are moved as well, or they would stay over the current one.
    for (const auto& [index, page] : m_pages)
        page->setGeometry(static_cast<int>(std::lround((index - position) * w)), 0, w, m_viewport->height());
}

QWidget* UserGeneratedContentPageView::buttonHost() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("ugcLayout")) return w;
    // Null when this view is itself the window; the arrows then stay its own children.
    return window() != this ? window() : nullptr;
}

void UserGeneratedContentPageView::placeButtons()
{
    if (!m_previous || !m_next) return;
    QWidget* host = isVisible() ? buttonHost() : nullptr;
    if (host != m_host) {
        // Follow every widget between this view and the host, so the arrows move with the card.
        for (QWidget* w = this; w && w != m_host; w = w->parentWidget()) w->removeEventFilter(this);
        // The filters come off along the chain to the old host before this changes, and go on
        // along the chain to the new one after it, since both loops stop at m_host.
        m_host = host;
        for (QWidget* w = this; w && w != m_host; w = w->parentWidget()) w->installEventFilter(this);
        QWidget* to = m_host ? m_host.data() : this;
        m_previous->setParent(to);
        m_next->setParent(to);
    }
    const QPoint origin = m_host ? mapTo(m_host, QPoint(0, 0)) : QPoint(0, 0);
    m_previous->setGeometry(previousButtonRect().translated(origin));
    m_next->setGeometry(nextButtonRect().translated(origin));
    for (UGCPageListenerBuilder* b : {m_previous.data(), m_next.data()}) {
        // setParent above hides the holders, so visibility is set again on each placement; a
        // holder without a button stays hidden.
        b->setVisible(isVisible() && b->built());
        b->raise();
    }
}

bool UserGeneratedContentPageView::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) placeButtons();
    return QWidget::eventFilter(watched, e);
}

void UserGeneratedContentPageView::resizeEvent(QResizeEvent*)
{
    const QSize dots = m_dots->size();
    const int pagesHeight = std::max(0, height() - kBottomInset - dots.height() - kDotsGap);
    m_viewport->setGeometry(0, 0, width(), pagesHeight);
    m_dots->move((width() - dots.width()) / 2, pagesHeight + kDotsGap);
    // Must follow the viewport's new geometry, since the pages take their width and height from
    // it.
    placePages();
    placeButtons();
}

void UserGeneratedContentPageView::showEvent(QShowEvent*)
{
    placeButtons();
}

void UserGeneratedContentPageView::hideEvent(QHideEvent*)
{
    // The holders may be children of the host, which can stay visible when this view is hidden, so
    // they would not vanish with it.
    if (m_previous) m_previous->hide();
    if (m_next) m_next->hide();
}

void UserGeneratedContentPageView::setPosition(double page)
{
    // Not below 0 even without items, because std::clamp needs an upper bound no smaller than the
    // lower.
    const double last = std::max(0, m_itemCount - 1);
    m_controller.setPage(std::clamp(page, 0.0, last));
    placeButtons();
}

void UserGeneratedContentPageView::stopAnimation()
{
    // An id of 0 means that no step is running; animationTarget relies on this too.
    if (m_animation) m_ctx.scheduler().cancel(m_animation);
    m_animation = 0;
}

void UserGeneratedContentPageView::animateTo(int page)
{
    if (m_itemCount == 0) return;
    stopAnimation();
    // Starts from the current position, fractional or not, so a step that replaces another does
    // not jump.
    m_from = m_controller.page().value_or(0);
    m_to = std::clamp(page, 0, m_itemCount - 1);
    m_elapsed = 0;
    m_animation = m_ctx.scheduler().every(kFrameMs, [this] {
        m_elapsed = std::min(kAnimationMs, m_elapsed + kFrameMs);
        // The last frame's listeners see the step ended.
        if (m_elapsed >= kAnimationMs) stopAnimation();
        // Time is counted in frames of 10 ms, 25 to a step: from page 0 to 1, the tenth frame has
        // 100 of 250 ms and sets 0.4.
        setPosition(m_from + (m_to - m_from) * m_elapsed / kAnimationMs);
    });
}

void UserGeneratedContentPageView::mousePressEvent(QMouseEvent* e)
{
    if (!m_interactive || e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    stopAnimation();
    m_pressAt = e->position().toPoint();
    m_pressPage = m_controller.page().value_or(0);
}

void UserGeneratedContentPageView::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressAt || width() <= 0) return QWidget::mouseMoveEvent(e);
    // Measured from the press, not from the last move, so rounding does not add up. In a view 400
    // wide, dragging 100 px left from page 1 gives 1.25.
    setPosition(m_pressPage - double(e->position().toPoint().x() - m_pressAt->x()) / width());
}

void UserGeneratedContentPageView::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_pressAt) return QWidget::mouseReleaseEvent(e);
    m_pressAt.reset();
    animateTo(UGCPageListenerBuilder::roundedPage(m_controller));
}

} // namespace Tallik::ProfileCards
