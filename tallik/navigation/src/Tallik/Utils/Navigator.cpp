#include "Tallik/Utils/Navigator.h"

#include "Tallik/Utils/ViewController.h"
#include "Tallik/Utils/ViewPage.h"

#include <QVBoxLayout>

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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_listener = m_pages->createListener([this] { rebuild(); });
    rebuild();
}

Navigator::~Navigator()
{
    m_pages->delListener(m_listener);
}

void Navigator::rebuild()
{
    if (m_shown) {
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = m_pages->createWidgetWithTitle(this, m_titleType);
    if (m_shown) layout()->addWidget(m_shown);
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
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) break;
        if (!isAncestorOf(w)) continue;
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace Tallik::Utils
