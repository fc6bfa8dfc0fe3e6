/*
 * Keeps the pages of one area in a vector whose last element is on show, and builds the widgets
 * for that page. Push, pop and replace calls retire pages, edit the vector and end in
 * _onPageChanged, which tells the listeners. Activation waits until a host asks for the top page
 * through createWidget or reshow. currentPage() needs a non-empty stack, which no longer holds
 * after dispose().
 */
#include "Tallik/Utils/ViewController.h"

#include "Tallik/Utils/PageTitleLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Utils {

ViewController::ViewController(TKD::UiContext& ctx, std::shared_ptr<ViewPage> homePage) : m_ctx(ctx)
{
    // Set before the move, which leaves homePage null; the home page itself must not be null.
    homePage->m_controller = this;
    m_pages.push_back(std::move(homePage));
}

ViewController::~ViewController()
{
    // Others may still hold these pages, and a stale pointer would lead them to a destroyed
    // controller. A page that has since joined another stack keeps its new one.
    for (const auto& page : m_pages)
        if (page->m_controller == this) page->m_controller = nullptr;
}

void ViewController::_doRemovePage(ViewPage& page)
{
    if (page.m_active) {
        // The flag drops before the callback, so a nested deactivation does not report twice.
        // onPageDeactivated still sees the controller; onPageRemoved finds it cleared.
        page.m_active = false;
        page.onPageDeactivated();
    }
    page.m_controller = nullptr;
    page.onPageRemoved();
}

void ViewController::retireTop()
{
    // The copy keeps the page alive through its callbacks and pop_back. No listener is told here,
    // so callers can retire several pages and notify once.
    std::shared_ptr<ViewPage> top = m_pages.back();
    _doRemovePage(*top);
    m_pages.pop_back();
}

void ViewController::_onPageChanged()
{
    // The replace calls do not set the controller on the page they put in; it gets it here once it
    // is on top.
    if (!m_pages.empty()) m_pages.back()->m_controller = this;
    // A listener may remove others, dispose the stack or destroy the controller: one removed
    // meanwhile is not told, and none once the controller is gone.
    const std::weak_ptr<char> alive = m_alive;
    // Iterating over a copy lets a callback add or delete listeners; one added during the round
    // waits for the next change.
    const auto listeners = m_listeners;
    for (const auto& l : listeners) {
        if (alive.expired()) return;
        if (l->callback && std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) l->callback();
    }
}

void ViewController::pushPage(std::shared_ptr<ViewPage> page, bool force)
{
    // Without force, a page of the same kind as the one on show is disposed instead of pushed, and
    // no listener is told.
    if (!force && currentPage()->sameKind(*page)) {
        page->onPageDispose();
        return;
    }
    page->m_controller = this;
    m_pages.push_back(std::move(page));
    _onPageChanged();
}

void ViewController::popPage(const ViewPage* page)
{
    // The home page stays, and a page that names itself but is not on top pops nothing.
    if (m_pages.size() < 2 || (page && page != currentPage().get())) return;
    retireTop();
    _onPageChanged();
}

void ViewController::_popToHome()
{
    while (m_pages.size() > 1) retireTop();
}

void ViewController::popToHome()
{
    if (m_pages.size() < 2) return;
    _popToHome();
    _onPageChanged();
}

void ViewController::popToPage(const ViewPage* page)
{
    // The search starts after the home page, so asking for home changes nothing here, unlike in
    // backToPage. With home, A, B, C, popping to A retires C, then B, and notifies once.
    auto it = std::find_if(m_pages.begin() + 1, m_pages.end(), [page](const auto& p) { return p.get() == page; });
    if (it == m_pages.end()) return;
    while (m_pages.back().get() != page) retireTop();
    _onPageChanged();
}

void ViewController::backToPage(const ViewPage* page)
{
    auto it = std::find_if(m_pages.begin(), m_pages.end(), [page](const auto& p) { return p.get() == page; });
    if (it == m_pages.end()) return;
    while (m_pages.back().get() != page) retireTop();
    _onPageChanged();
}

void ViewController::replaceCurrentPage(std::shared_ptr<ViewPage> page)
{
    retireTop();
    m_pages.push_back(std::move(page));
    _onPageChanged();
}

void ViewController::replaceCurrentSamePage(std::shared_ptr<ViewPage> page)
{
    if (currentPage()->sameKind(*page)) replaceCurrentPage(std::move(page));
}

void ViewController::replacePage(const ViewPage* oldPage, std::shared_ptr<ViewPage> newPage)
{
    auto it = std::find_if(m_pages.begin(), m_pages.end(), [oldPage](const auto& p) { return p.get() == oldPage; });
    if (it == m_pages.end()) return;
    // Keeps the old page alive through its callbacks and gives the second search its key: a
    // callback may change the vector, which can leave the first iterator unusable.
    std::shared_ptr<ViewPage> old = *it;
    _doRemovePage(*old);
    // The retire step may have changed nothing else: the slot is still where it was.
    it = std::find(m_pages.begin(), m_pages.end(), old);
    if (it != m_pages.end()) *it = std::move(newPage);
    _onPageChanged();
}

void ViewController::setSecondPage(std::shared_ptr<ViewPage> page, bool force)
{
    if (m_pages.size() == 1) return pushPage(std::move(page));
    if (m_pages.size() == 2 && currentPage()->sameKind(*page) && !force) return;
    // The silent pop leaves the notification to pushPage: home, A, B with a C unlike home becomes
    // home, C in a single change.
    _popToHome();
    pushPage(std::move(page));
}

std::shared_ptr<ViewControllerListener> ViewController::createListener(std::function<void()> callback)
{
    auto l = std::make_shared<ViewControllerListener>(std::move(callback));
    m_listeners.push_back(l);
    return l;
}

void ViewController::delListener(const std::shared_ptr<ViewControllerListener>& listener)
{
    if (listener) std::erase(m_listeners, listener);
}

void ViewController::onPageChanged(const ViewPage* page)
{
    if (m_pages.empty()) return;
    if (page == currentPage().get()) return _onPageChanged();
    // A covered page is drawn anew when it shows again.
    for (const auto& p : m_pages)
        if (p.get() == page) p->m_changedWhileCovered = true;
}

void ViewController::onPageTitleChanged(const ViewPage* page)
{
    // Only the bar built for the page on top is updated; a page that hides its bar, or whose bar
    // was deleted, is skipped.
    if (m_pages.empty() || page != currentPage().get() || page != m_titlePage || !m_titleBar) return;
    auto* row = m_titleBar->findChild<QHBoxLayout*>("titleRow");
    if (!row) return;
    ViewPage& top = *currentPage();
    auto swap = [&](QPointer<QWidget>& slot, QWidget* made) {
        if (!slot) return;
        QWidget* fresh = titleSlot(made);
        row->replaceWidget(slot, fresh);
        slot->hide();
        // Deletion waits for the event loop because the update may come from a click on this very
        // button.
        slot->deleteLater();
        slot = fresh;
        fresh->show();
    };
    swap(m_titleLeft, top.leftButton(m_titleBar));
    swap(m_titleRight, top.rightButton(m_titleBar));
}

QWidget* ViewController::titleSlot(QWidget* button)
{
    if (button) return button;
    // Only the width is kept: a bar without buttons and title is as high as its margins.
    auto* empty = new QWidget;
    empty->setFixedWidth(kTitleButtonSlot);
    return empty;
}

void ViewController::activate()
{
    if (m_active) return;
    m_active = true;
    onActivated();
}

void ViewController::deactivatePages()
{
    // The size is read afresh each round because a callback may change the stack, which could
    // invalidate iterators.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        ViewPage& p = *m_pages[i];
        if (p.m_active) {
            p.m_active = false;
            p.onPageDeactivated();
        }
    }
}

void ViewController::deactivate()
{
    if (!m_active) return;
    m_active = false;
    deactivatePages();
}

void ViewController::activateTop(QWidget* context)
{
    if (!m_active) activate();
    m_context = context;
    ViewPage& top = *currentPage();
    if (!top.m_active) {
        // Pushing alone activates nothing: the covered page is told here, before the new top is
        // activated.
        deactivatePages();
        top.m_active = true;
        top.onPageActivated();
    }
}

QWidget* ViewController::createWidget(QWidget* context)
{
    activateTop(context);
    ViewPage& top = *currentPage();
    top.m_changedWhileCovered = false;
    QWidget* body = top.createWidget(*this, context);
    m_madeFor = currentPage();
    // refreshTop compares the depth as well as the page, since the same page can look different:
    // leftButton gives no button at depth 1 but does at depth 2.
    m_madeDepth = m_pages.size();
    if (!top.withPadding()) return body;
    return padded(body, top.titleType(), context);
}

bool ViewController::refreshTop()
{
    if (m_pages.empty() || m_madeFor.lock() != currentPage() || m_madeDepth != m_pages.size()) return false;
    return currentPage()->refreshWidget();
}

QWidget* ViewController::padded(QWidget* body, ViewPageTitleType type, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, type == ViewPageTitleType::small ? 16 : 30, 0, 10);
    layout->addWidget(body);
    return box;
}

QWidget* ViewController::buildTitle(ViewPageTitleType type, QWidget* parent)
{
    ViewPage& top = *currentPage();
    // titleSlot stands in for a missing button, so the row has a widget at both ends, which
    // onPageTitleChanged and reshow rely on.
    QWidget* left = titleSlot(top.leftButton(parent));
    QWidget* right = titleSlot(top.rightButton(parent));
    QWidget* label = nullptr;
    if (type != ViewPageTitleType::tiny) {
        label = new PageTitleLabel(top.title());
        label->setObjectName("pageTitle");
    }
    QFrame* bar = titleBar(type, left, label, right, parent);
    m_titlePage = &top;
    m_titleBar = bar;
    m_titleLeft = left;
    m_titleRight = right;
    return bar;
}

QFrame* ViewController::titleBar(ViewPageTitleType type, QWidget* left, QWidget* title, QWidget* right, QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName("titleBar");
    auto* row = new QHBoxLayout;
    row->setObjectName("titleRow");
    row->setSpacing(0);
    // Equal stretches centre the title only while both end slots are equally wide; the 36 px
    // spacer balances a lone button of that width.
    row->addWidget(left);
    if (title) {
        row->addStretch(1);
        row->addWidget(title);
    }
    row->addStretch(1);
    row->addWidget(right);
    auto* frame = new QVBoxLayout(bar);
    frame->setSpacing(0);
    switch (type) {
    case ViewPageTitleType::full: {
        // Of the 108 px, the divider takes 1 and the row the other 107.
        bar->setFixedHeight(kFullTitleHeight);
        frame->addLayout(row, 1);
        auto* divider = new QFrame;
        divider->setObjectName("divider");
        divider->setFixedHeight(1);
        divider->setStyleSheet("background: " + Widgets::KitColors::css(Widgets::KitColors::divider));
        frame->setContentsMargins(0, 0, 0, 0);
        row->setContentsMargins(16, 0, 16, 0); // the divider runs the whole width
        frame->addWidget(divider);
        break;
    }
    case ViewPageTitleType::small:
        frame->setContentsMargins(16, 36, 16, 30);
        frame->addLayout(row);
        break;
    case ViewPageTitleType::tiny:
        frame->setContentsMargins(16, 36, 16, 0);
        frame->addLayout(row);
        break;
    }
    return bar;
}

QWidget* ViewController::createWidgetWithTitle(QWidget* context, ViewPageTitleType type)
{
    ViewPage& top = *currentPage();
    m_titlePage = nullptr;
    // The type is stored before the body is built, because createWidget and
    // ViewPage::scrollContent read it for their margins.
    const ViewPageTitleType fixed = top.fixPageTitleType(type);
    // A page that draws its own title bar still takes the area's kind of bar.
    top.setTitleType(fixed);
    if (top.hideTitleBar()) return createWidget(context);
    auto* column = new QWidget(context);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The title buttons are made before createWidget activates the page, so leftButton and
    // rightButton can run ahead of onPageActivated.
    layout->addWidget(buildTitle(fixed, column));
    layout->addWidget(createWidget(column), 1);
    return column;
}

void ViewController::reshow(QWidget* context, QWidget* shown)
{
    activateTop(context);
    m_titlePage = nullptr;
    m_titleBar = nullptr;
    m_titleLeft = m_titleRight = nullptr;
    QWidget* bar = shown ? shown->findChild<QWidget*>("titleBar", Qt::FindDirectChildrenOnly) : nullptr;
    auto* row = bar ? bar->findChild<QHBoxLayout*>("titleRow") : nullptr;
    if (!row || row->count() < 2) return;
    m_titlePage = currentPage().get();
    m_titleBar = bar;
    // A tiny row holds three items and a titled one five, stretches included; in both, the first
    // and last are the button slots.
    m_titleLeft = row->itemAt(0)->widget();
    m_titleRight = row->itemAt(row->count() - 1)->widget();
}

void ViewController::dispose()
{
    // Pages are deactivated first, then retired from the top down, home included. The listeners
    // are dropped without being told.
    deactivate();
    while (!m_pages.empty()) retireTop();
    m_listeners.clear();
    m_context = nullptr;
}

} // namespace Tallik::Utils
