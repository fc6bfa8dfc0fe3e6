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
    auto* view = ProfileViewController::instance(m_ctx).createWidgetWithTitle(this);
    m_body = new Calls::CallBarWidget(m_ctx, view, true, this);
    if (old) layout()->removeWidget(old);
    layout()->addWidget(m_body);
    ViewSwap::replace({old}, m_body);
}

} // namespace Tallik::Profile
