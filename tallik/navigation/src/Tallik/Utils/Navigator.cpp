/*
 * Shows the top page of a ViewController's stack and keeps the widgets of covered pages, so that
 * going back finds them as they were. pop only changes the stack; the widgets follow in rebuild,
 * which the constructor registers as a listener and also calls once itself.
 */
#include "Tallik/Utils/Navigator.h"

#include "Tallik/Utils/ViewController.h"
#include "Tallik/Utils/ViewPage.h"

#include <QStackedLayout>

#include <algorithm>

namespace Tallik::Utils {

namespace {

// The initial screen: nothing to show, no title bar.
class InitialPage : public ViewPage {
public:
    QWidget* createWidget(ViewController&, QWidget* parent) override { return new QWidget(parent); }
    bool hideTitleBar() const override { return true; }
};

} // namespace

std::shared_ptr<ViewPage> Navigator::makeInitialPage()
{
    return std::make_shared<InitialPage>();
}

Navigator::Navigator(std::shared_ptr<ViewController> pages, ViewPageTitleType titleType, QWidget* parent)
    : QWidget(parent), m_pages(std::move(pages)), m_titleType(titleType)
{
    setObjectName("nestedNavigator");
    m_layout = new QStackedLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_listener = m_pages->createListener([this] { rebuild(); });
    rebuild();
}

Navigator::~Navigator()
{
    // The listener captures this, so it must not outlive the navigator.
    m_pages->delListener(m_listener);
}

void Navigator::drop(QWidget* widget)
{
    if (!widget) return;
    widget->hide();
    // Deletion waits for the event loop, since a rebuild may start from an event handler of the
    // very widget being dropped.
    widget->deleteLater();
}

void Navigator::rebuild()
{
    const auto& pages = m_pages->pages();
    // With an empty stack the last screen stays as it is.
    if (pages.empty()) return;
    // Screens that left the stack take their widgets with them.
    std::erase_if(m_kept, [&pages](const Kept& k) {
        const std::shared_ptr<ViewPage> page = k.page.lock();
        if (k.widget && page && std::find(pages.begin(), pages.end(), page) != pages.end()) return false;
        drop(k.widget);
        return true;
    });
    const std::shared_ptr<ViewPage>& top = pages.back();
    auto it = std::find_if(m_kept.begin(), m_kept.end(), [&top](const Kept& k) { return k.page.lock() == top; });
    QWidget* shown = nullptr;
    // With A covered by B, popping B shows A's kept widget again. If A was already the shown page,
    // or changed while covered, its widget is made anew.
    if (it != m_kept.end() && m_shownPage.lock() != top && !top->changedWhileCovered()) {
        // Uncovered by a pop: the screen shows as it was left.
        shown = it->widget;
        m_pages->reshow(this, shown);
    } else {
        if (it != m_kept.end()) {
            drop(it->widget);
            m_kept.erase(it);
        }
        shown = m_pages->createWidgetWithTitle(this, m_titleType);
        // The previous widget stays current and m_shownPage keeps its old value.
        if (!shown) return;
        m_layout->addWidget(shown);
        m_kept.push_back({top, shown});
    }
    m_layout->setCurrentWidget(shown);
    m_shownPage = top;
}

void Navigator::pop()
{
    m_pages->popPage();
}

bool Navigator::focusNextPrevChild(bool next)
{
    // Tab stays among the fields of the shown screen: past the last it goes back to the first.
    QWidget* from = focusWidget();
    QWidget* w = from ? from : this;
    // The focus chain is a ring through the whole window, so widgets outside this one are skipped.
    // A full turn back to from ends the walk; when there is no from, the count ends it.
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) break;
        if (!isAncestorOf(w)) continue;
        // Screens kept under the shown one are hidden, so isVisibleTo leaves their fields out.
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace Tallik::Utils
