#pragma once
// Tallik::Settings::PreferencesPage: "Preferences", the Settings tab's home page: the menu Audio,
// Video, Misc and Updates at the left (the chosen one tinted, its icon in the accent colour) and
// the chosen section at the right. The choice lasts for the run. The section debug (the developers'
// call-session list, shown without the scrollable body) has no menu item: only code sets it.
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QString>

#include <vector>

class QLabel;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class HoverBg;
}

namespace Tallik::Settings {

enum class SettingsPage { audio, video, misc, updates, debug };

class PreferencesPage : public Utils::ViewPage {
public:
    explicit PreferencesPage(TKD::UiContext& ctx);
    QString title() const override { return "Preferences"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // Another choice shows in place: the menu keeps its items (their hover and press), the chosen
    // section takes the place of the one shown; false to and from the debug section.
    bool refreshWidget() override;

    static SettingsPage& curPage(TKD::UiContext& ctx);
    void choose(SettingsPage page);

private:
    struct MenuItem {
        SettingsPage page;
        QString icon;
        QPointer<Widgets::HoverBg> box;
        QPointer<QWidget> picture;
        QPointer<QLabel> label;
        bool chosen = false; // as the icon shows it
    };

    QWidget* menuItem(SettingsPage page, const QString& label, const QString& icon);
    // The item's icon, in the accent colour when chosen, grey otherwise (the updates one badged).
    QWidget* menuPicture(SettingsPage page, const QString& icon) const;
    // The item's tint and face for the choice.
    void showChoice(const MenuItem& item) const;
    // The chosen section's widget: the one shown before while the choice stays (a build of the
    // page keeps a running section, its devices, previews and timers, as it is), else a new one.
    QWidget* content();

    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_section;
    std::vector<MenuItem> m_menu; // of the last build
    SettingsPage m_sectionPage = SettingsPage::audio;
};

} // namespace Tallik::Settings
