/*
 * Gives a page its way back to the stack that shows it, and builds shared pieces of its body. A
 * page on a stack uses the controller pointer that the stack sets and clears; an embedded one
 * reaches a controller through its host. Closures made here hold the page weakly, so they need it
 * to be owned by a shared_ptr and do nothing once it is gone.
 */
#include "Tallik/Utils/ViewPage.h"

#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <QVBoxLayout>

namespace Tallik::Utils {

QWidget* ViewPage::leftButton(QWidget* parent)
{
    // At depth 1 there is nothing to go back to, so no button is made.
    if (!m_controller || m_controller->pages().size() < 2) return nullptr;
    auto tap = [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->onBack();
    };
    return m_backButtonType == ViewPageBackButtonType::back
               ? Widgets::Button::roundBack(m_controller->uiContext(), tap, parent)
               : Widgets::Button::roundClose(m_controller->uiContext(), tap, parent);
}

void ViewPage::onPageRemoved()
{
    // onDisposeState lowers the same count, so the last release disposes the page: from 2, the
    // first leaves 1 and the second disposes.
    if (--m_useCount == 0) onPageDispose();
}

void ViewPage::onPageDispose()
{
    m_disposed = true;
    m_scroll = nullptr;
    m_scrollOffset = 0;
}

void ViewPage::onDisposeState()
{
    if (--m_useCount == 0) onPageDispose();
}

void ViewPage::onBack()
{
    popPage();
}

ViewController* ViewPage::controller() const
{
    // The page's own controller wins; otherwise the lookup climbs through the hosts and gives null
    // when the chain ends.
    if (m_controller) return m_controller;
    const auto host = m_host.lock();
    return host ? host->controller() : nullptr;
}

void ViewPage::update()
{
    if (m_controller)
        m_controller->onPageChanged(this);
    else if (const auto host = m_host.lock())
        host->update();
}

void ViewPage::updateTitle()
{
    if (m_controller) m_controller->onPageTitleChanged(this);
}

void ViewPage::popPage()
{
    // Passing this makes the call do nothing unless the page is on top. The stack may hold the
    // last reference, so touch no member after it returns.
    if (m_controller) m_controller->popPage(this);
}

void ViewPage::popToThisPage()
{
    if (m_controller) m_controller->popToPage(this);
}

void ViewPage::replaceThisPage(std::shared_ptr<ViewPage> page)
{
    if (m_controller) m_controller->replacePage(this, std::move(page));
}

std::function<void()> ViewPage::withController(std::function<void(ViewController&)> fn)
{
    // The controller is looked up when the closure runs, not when it is made, so it is the one the
    // page has by then.
    return [weak = weak_from_this(), fn = std::move(fn)] {
        if (auto self = weak.lock())
            if (ViewController* c = self->controller()) fn(*c);
    };
}

std::function<void(std::shared_ptr<ViewPage>)> ViewPage::pusher()
{
    return [weak = weak_from_this()](std::shared_ptr<ViewPage> page) {
        if (auto self = weak.lock())
            if (ViewController* c = self->controller()) c->pushPage(std::move(page));
    };
}

QWidget* ViewPage::scrollContent(QWidget* body, QWidget* parent)
{
    const int vertical = m_titleType == ViewPageTitleType::full ? 30 : m_titleType == ViewPageTitleType::small ? 16 : 8;
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, vertical, 16, vertical);
    body->setFixedWidth(kContentWidth);
    column->addWidget(body, 0, Qt::AlignTop | Qt::AlignHCenter);
    column->addStretch(1);
    area->setWidget(holder);
    adoptScrollArea(area);
    return area;
}

void ViewPage::adoptScrollArea(QScrollArea* area)
{
    // Set first: only the area in m_scroll may store its offset, so an older one that still lives
    // cannot overwrite it.
    m_scroll = area;
    keepScrollOffset(area);
}

void ViewPage::keepScrollOffset(QScrollArea* area)
{
    // The offset lives with the page: a rebuilt body opens where the last one stood, once its
    // range reaches that far (or the user scrolls first).
    QScrollBar* bar = area->verticalScrollBar();
    // With 500 pending, a range up to 200 scrolls to 200 and keeps waiting; a range up to 800
    // scrolls to 500. Pending is cleared before that last setValue, so valueChanged stores the 500
    // but not the interim 200.
    auto pending = std::make_shared<int>(m_scrollOffset);
    auto weak = weak_from_this();
    QObject::connect(bar, &QScrollBar::rangeChanged, area, [bar, pending](int, int max) {
        if (*pending <= 0) return;
        const int target = *pending;
        if (max >= target) *pending = 0;
        bar->setValue(std::min(target, max));
    });
    // Qt emits actionTriggered before valueChanged, so the user's first scroll ends the waiting
    // and its own offset is stored.
    QObject::connect(bar, &QScrollBar::actionTriggered, area, [pending](int) { *pending = 0; });
    QObject::connect(bar, &QScrollBar::valueChanged, area, [weak, area, pending](int value) {
        auto self = weak.lock();
        if (self && *pending <= 0 && self->m_scroll == area) self->m_scrollOffset = value;
    });
}

QWidget* ViewPage::horizontalSplitContent(QWidget* left, QWidget* right, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* divider = new QFrame;
    divider->setObjectName("divider");
    divider->setFixedWidth(1);
    divider->setFrameShape(QFrame::NoFrame);
    divider->setStyleSheet("background: " + Widgets::KitColors::css(Widgets::KitColors::divider));
    // Stretches 2 and 5 share what the divider leaves: 701 px give 200 and 500 where the size
    // limits allow.
    layout->addWidget(left, 2);
    layout->addWidget(divider);
    layout->addWidget(right, 5);
    return row;
}

} // namespace Tallik::Utils
