#include "Tallik/Profile/ProfileWidget.h"

#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Profile/ProfileViewController.h"
#include "Tallik/Profile/ViewSwap.h"

#include <QVBoxLayout>

namespace Tallik::Profile {

ProfileWidget::ProfileWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("page.profile");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The call bars stay for the tab's life; a change of the stack makes only the view inside anew,
    // so a press on a bar, its hover and the lobby's panel outlast it.
    m_holder = new QWidget;
    m_holder->setObjectName("profileView");
    auto* column = new QVBoxLayout(m_holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bars = new Calls::CallBarWidget(ctx, m_holder, true, this);
    layout->addWidget(m_bars);
    ProfileViewController& stack = ProfileViewController::instance(ctx);
    m_listener = stack.createListener([this] {
        if (isVisible())
            rebuild();
        else
            m_stale = true;
    });
    rebuild();
}

void ProfileWidget::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_stale) rebuild();
}

ProfileWidget::~ProfileWidget()
{
    if (m_listener) ProfileViewController::instance(m_ctx).delListener(m_listener);
}

void ProfileWidget::rebuild()
{
    m_stale = false;
    // The same page brings what it shows up to date itself where it can.
    if (m_body && ProfileViewController::instance(m_ctx).refreshTop()) return;
    // The new view is made while the old one still shows, so a focused field hands its focus on.
    QPointer<QWidget> old = m_body;
    m_body = ProfileViewController::instance(m_ctx).createWidgetWithTitle(m_holder);
    if (old) m_holder->layout()->removeWidget(old);
    m_holder->layout()->addWidget(m_body);
    ViewSwap::replace({old}, m_body);
}

} // namespace Tallik::Profile
