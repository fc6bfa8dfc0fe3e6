#include "Tallik/Settings/SettingsDebugPage.h"

#include "Tallik/Dev/CallsListWidget.h"

namespace Tallik::Settings {

QWidget* SettingsDebugPage::create(TKD::UiContext& ctx)
{
    auto* view = new Dev::CallsListWidget(ctx, Dev::CallsListWidget::sessionList(ctx));
    view->setObjectName("callsListWidget");
    return view;
}

} // namespace Tallik::Settings
