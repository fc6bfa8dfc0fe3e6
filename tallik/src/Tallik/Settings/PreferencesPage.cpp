#include "Tallik/Settings/PreferencesPage.h"
#include "Tallik/Widgets/Controls/HoverBg.h"

#include "TKD/UiContext.h"
#include "Tallik/Settings/AudioSettings.h"
#include "Tallik/Settings/SettingsDebugPage.h"
#include "Tallik/Settings/SettingsMiscWidget.h"
#include "Tallik/Settings/UpdateSettings.h"
#include "Tallik/Settings/VideoSettings.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Badges/UpdateBadge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;

namespace {

struct Chosen {
    explicit Chosen(TKD::UiContext&) {}
    SettingsPage page = SettingsPage::audio;
};

} // namespace

SettingsPage& PreferencesPage::curPage(TKD::UiContext& ctx)
{
    return ctx.single<Chosen>().page;
}

PreferencesPage::PreferencesPage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx)
{
    setTitleType(Utils::ViewPageTitleType::full);
    if (UpdateSettings::isUpdateKnown(ctx)) curPage(ctx) = SettingsPage::updates;
}

void PreferencesPage::choose(SettingsPage page)
{
    curPage(m_ctx) = page;
    update();
}

QWidget* PreferencesPage::menuItem(SettingsPage page, const QString& label, const QString& icon)
{
    const bool chosen = curPage(m_ctx) == page;
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 10, 16, 10);
    l->setSpacing(12);
    QWidget* picture = new AssetIcon(m_ctx, "assets/img/" + icon, {24, 24},
                                     QColor::fromRgba(chosen ? KitColors::accent : KitColors::grey));
    if (page == SettingsPage::updates) picture = new UpdateBadge(m_ctx, picture);
    l->addWidget(picture);
    l->addWidget(KitLabel::make(label, chosen ? KitFont::semibold(15) : KitFont::regular(15),
                                QColor::fromRgba(KitColors::darkText)),
                 1);
    // Tinted when chosen, white otherwise, highlighted under the pointer, with the click cursor.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    HoverBg::Options look;
    look.normal = chosen ? QColor::fromRgba(KitColors::lightAccent) : QColor(Qt::white);
    look.hover = QColor::fromRgba(chosen ? KitColors::lightAccent : KitColors::lightGreyFill);
    look.onTapUp = [this, weak, page] {
        if (weak.lock()) choose(page);
    };
    auto* item = new HoverBg(row, look);
    item->setObjectName("settingsMenu." + label);
    return item;
}

QWidget* PreferencesPage::content()
{
    switch (curPage(m_ctx)) {
    case SettingsPage::audio: return new AudioSettings(m_ctx);
    case SettingsPage::video: return new VideoSettings(m_ctx, kContentWidth);
    case SettingsPage::misc: return new SettingsMiscWidget(m_ctx);
    case SettingsPage::updates: return new UpdateSettings(m_ctx);
    case SettingsPage::debug: return SettingsDebugPage::create(m_ctx);
    }
    return new QWidget;
}

QWidget* PreferencesPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* menu = new QWidget;
    menu->setObjectName("settingsMenu");
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(16, 24, 16, 16);
    column->setSpacing(4);
    column->addWidget(menuItem(SettingsPage::audio, "Audio", "speakerphone.svg"));
    column->addWidget(menuItem(SettingsPage::video, "Video", "video-on.svg"));
    column->addWidget(menuItem(SettingsPage::misc, "Misc", "advanced.svg"));
    column->addWidget(menuItem(SettingsPage::updates, "Updates", "updates.svg"));
    column->addStretch();
    QWidget* section = content();
    return horizontalSplitContent(menu, curPage(m_ctx) == SettingsPage::debug ? section : scrollContent(section),
                                  parent);
}

} // namespace Tallik::Settings
