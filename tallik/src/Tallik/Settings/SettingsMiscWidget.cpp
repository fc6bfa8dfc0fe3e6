#include "Tallik/Settings/SettingsMiscWidget.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;

SettingsMiscWidget::SettingsMiscWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("settingsMisc");
    new QVBoxLayout(this);
    QPointer<SettingsMiscWidget> self(this);
    m_lobbyListener = TKD::TkdAppConfig::of(ctx).lobby.addListener([self] {
        if (self) self->rebuild();
    });
    rebuild();
}

SettingsMiscWidget::~SettingsMiscWidget()
{
    if (auto* config = m_ctx.findSingle<TKD::TkdAppConfig>()) config->lobby.removeListener(m_lobbyListener);
}

void SettingsMiscWidget::rebuild()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    Widgets::clearLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto& config = TKD::TkdAppConfig::of(m_ctx);
    QPointer<SettingsMiscWidget> self(this);
    auto title = [&](const QString& text) {
        column->addSpacing(10);
        column->addWidget(KitLabel::make(text, KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)));
    };
    auto row = [&](const QString& text, bool value, std::function<void(bool)> store, const char* name) {
        auto* r = new QWidget;
        auto* l = new QHBoxLayout(r);
        l->setContentsMargins(0, 4, 0, 4);
        l->addWidget(KitLabel::make(text, KitFont::regular(15), QColor::fromRgba(KitColors::darkText)), 1);
        auto* sw = TallikSwitch::build(
            value,
            [self, store = std::move(store)](bool on) {
                store(on);
                if (self) self->rebuild();
            },
            true, r);
        sw->setObjectName(name);
        l->addWidget(sw);
        column->addWidget(r);
    };
    TKD::UiContext& ctx = m_ctx;
    title("Notifications");
    row(
        "Ring on incoming calls", config.notifications.ringOnIncomingCall(),
        [&ctx](bool on) {
            auto& n = TKD::TkdAppConfig::of(ctx).notifications;
            n.setRingOnIncomingCall(on);
            n.flush();
        },
        "miscRing");
    row(
        "Chat notifications", config.notifications.chatNotifications(),
        [&ctx](bool on) {
            auto& n = TKD::TkdAppConfig::of(ctx).notifications;
            n.setChatNotifications(on);
            n.flush();
        },
        "miscChat");
    title("Meeting lobby");
    row(
        "Start video", config.lobby.startVideo(),
        [&ctx](bool on) {
            auto& l = TKD::TkdAppConfig::of(ctx).lobby;
            l.setStartVideo(on);
            l.flush();
        },
        "miscStartVideo");
    row(
        "Mute microphone", config.lobby.muteMic(),
        [&ctx](bool on) {
            auto& l = TKD::TkdAppConfig::of(ctx).lobby;
            l.setMuteMic(on);
            l.flush();
        },
        "miscMuteMic");
    title("Others");
    row(
        "Auto-start application", config.swConfig.startupEnabled(),
        [&ctx](bool on) { TKD::TkdAppConfig::of(ctx).swConfig.setStartupEnabled(on); }, "miscAutostart");
    column->addStretch();
}

} // namespace Tallik::Settings
