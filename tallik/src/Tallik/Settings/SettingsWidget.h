#pragma once
// Tallik::Settings::SettingsWidget: the Settings tab: the tab's page stack with its title, made
// anew when the stack shows another page; a change of the page on show it brings up to date in
// place when the page can. Named "page.settings".
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewControllerListener;
}

namespace Tallik::Settings {

class SettingsWidget : public QWidget {
public:
    explicit SettingsWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~SettingsWidget() override;

private:
    void rebuild();

    TKD::UiContext& m_ctx;
    std::shared_ptr<Utils::ViewControllerListener> m_listener;
};

} // namespace Tallik::Settings
