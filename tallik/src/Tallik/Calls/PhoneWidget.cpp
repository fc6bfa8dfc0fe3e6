#include "Tallik/Calls/PhoneWidget.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Calls/HoldCallBar.h"
#include "Tallik/Calls/PhoneLeftPanel.h"
#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Calls/RecentsList.h"
#include "Tallik/Widgets/Layout/HorizontalSplitter.h"

#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tallik::Calls {

PhoneWidget::TabState::TabState(TKD::UiContext& ctx)
    : splitter(ctx, Widgets::SplitterState::Pages::phone, kLeftWidth, kLeftWidth)
{}

PhoneWidget::PhoneWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("page.phone");
    PhoneViewController& pages = PhoneViewController::instance(ctx);
    QPointer<PhoneWidget> self(this);
    m_pagesListener = pages.createListener([self] {
        if (self) self->rebuildRight();
    });

    m_left = new PhoneLeftPanel(ctx);
    auto* right = new QWidget;
    right->setObjectName("phoneRight");
    m_right = new QVBoxLayout(right);
    m_right->setContentsMargins(0, 0, 0, 0);
    m_right->setSpacing(0);

    auto* splitter = new Widgets::HorizontalSplitter(m_left, right, ctx.single<TabState>().splitter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bars = new CallBarWidget(ctx, splitter, false);
    layout->addWidget(m_bars);

    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) {
        m_listener = session->createListener([self](const TKD::TkdCallSessionPtr&) {
            if (self) self->rebuildRight();
        });
        session->addListener(this);
    }
    rebuildRight();
}

PhoneWidget::~PhoneWidget()
{
    if (auto* pages = m_ctx.findSingle<PhoneViewController>()) pages->delListener(m_pagesListener);
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) {
        if (m_listener) session->removeListener(m_listener);
        session->delListener(this);
    }
}

QLineEdit* PhoneWidget::search() const
{
    return recents()->search();
}

RecentsList* PhoneWidget::recents() const
{
    return m_left->recents();
}

int PhoneWidget::recentRows() const
{
    return recents()->recentRows();
}

void PhoneWidget::rebuildRecents()
{
    recents()->rebuild();
}

void PhoneWidget::rebuildRight()
{
    // The in-call screen at home follows another active call itself: its keypad, visual-IVR panel
    // and a press under way stay.
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    if (dynamic_cast<CallWidget*>(m_body.data()) && session && session->activeCall() &&
        PhoneViewController::instance(m_ctx).pages().size() == 1) {
        rebuildHold();
        return;
    }
    // The same page at the same depth may bring what it shows up to date itself.
    if (m_page && PhoneViewController::instance(m_ctx).refreshTop()) {
        rebuildHold();
        return;
    }
    // The old page may be the one whose button led here: it goes once the press is over.
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = PhoneViewController::instance(m_ctx).createWidgetWithTitle(m_right->parentWidget(), Utils::ViewPageTitleType::small);
    // Under a title bar the page's own widget is the column's second item.
    QLayout* column = m_page->findChild<QWidget*>("titleBar", Qt::FindDirectChildrenOnly) ? m_page->layout() : nullptr;
    m_body = column && column->count() > 1 ? column->itemAt(1)->widget() : m_page.data();
    m_right->insertWidget(0, m_page, 1);
    m_page->show();
    rebuildHold();
}

void PhoneWidget::rebuildHold()
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    const auto held = session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->holdCall()) : nullptr;
    // The bar of the same call takes a new name or picture in place, with a press under way on it.
    if (auto* shown = static_cast<HoldCallBar*>(m_hold.data());
        shown && held && shown->follow(HoldCallBar::showsOf(m_ctx, held)))
        return;
    if (m_hold) {
        m_hold->hide();
        m_hold->deleteLater();
        m_hold = nullptr;
    }
    if (held) {
        m_hold = new HoldCallBar(m_ctx, held);
        m_right->addWidget(m_hold);
        m_hold->show();
    }
}

} // namespace Tallik::Calls
