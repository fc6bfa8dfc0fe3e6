/*
 * Shows the page the SettingsViewController has on top. The controller calls the listener on a
 * change, and rebuild either lets the top page refresh itself or replaces the whole content.
 */
#include "Tallik/Settings/SettingsWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Settings/SettingsViewController.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"

#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Settings {

SettingsWidget::SettingsWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("page.settings");
    QPointer<SettingsWidget> self(this);
    m_listener = SettingsViewController::instance(ctx).createListener([self] {
        if (self) self->rebuild();
    });
    // The first rebuild reads layout(), so it has to exist by then.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

SettingsWidget::~SettingsWidget()
{
    // findSingle can give null, and then there is no controller to unregister from.
    if (auto* pages = m_ctx.findSingle<SettingsViewController>()) pages->delListener(m_listener);
}

void SettingsWidget::rebuild()
{
    // The same page at the same depth may bring what it shows up to date itself.
    if (layout()->count() > 0 && SettingsViewController::instance(m_ctx).refreshTop()) return;
    Widgets::clearLayout(layout());
    layout()->addWidget(SettingsViewController::instance(m_ctx).createWidgetWithTitle(this));
}

} // namespace Tallik::Settings
