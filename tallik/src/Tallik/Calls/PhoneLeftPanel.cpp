#include "Tallik/Calls/PhoneLeftPanel.h"

#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Calls/RecentsList.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"

#include <QVBoxLayout>

namespace Tallik::Calls {

PhoneLeftPanel::PhoneLeftPanel(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent)
{
    setObjectName("phoneLeft");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, kGap, 16, kGap);
    column->setSpacing(kGap);
    column->addWidget(new Widgets::PersonaHeader(ctx, &PhoneViewController::instance(ctx), this));
    m_recents = new RecentsList(ctx, this);
    column->addWidget(m_recents, 1);
}

} // namespace Tallik::Calls
