#include "Tallik/Profile/ProfileWidget.h"

#include "Tallik/Chat/StandIns/CallBarWidget.h"
#include "Tallik/Profile/ProfileViewController.h"

#include <QVBoxLayout>

namespace Tallik::Profile {

ProfileWidget::ProfileWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("page.profile");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ProfileViewController& stack = ProfileViewController::instance(ctx);
    m_listener = stack.createListener([this] { rebuild(); });
    rebuild();
}

ProfileWidget::~ProfileWidget()
{
    if (m_listener) ProfileViewController::instance(m_ctx).delListener(m_listener);
}

void ProfileWidget::rebuild()
{
    if (m_body) {
        layout()->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    auto* view = ProfileViewController::instance(m_ctx).createWidgetWithTitle(this);
    m_body = new Chat::StandIns::CallBarWidget(view, true, this);
    layout()->addWidget(m_body);
    m_body->show();
}

} // namespace Tallik::Profile
