/*
 * Builds titled rows of switches over the application's configuration. Each row pairs a switch
 * with one function that reads the stored value and one that writes it. A toggle writes first and
 * then refreshes every row from the configuration, so the switches show what is stored rather than
 * what was clicked. A listener on the lobby settings runs the same refresh when they change
 * elsewhere; it is removed in the destructor.
 */
#include "Tallik/Settings/SettingsMiscWidget.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"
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
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QPointer<SettingsMiscWidget> self(this);
    auto title = [&](const QString& text) {
        column->addSpacing(10);
        column->addWidget(KitLabel::make(text, KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)));
    };
    auto row = [&](const QString& text, std::function<bool()> stored, std::function<void(bool)> store,
                   const char* name) {
        auto* r = new QWidget;
        auto* l = new QHBoxLayout(r);
        l->setContentsMargins(0, 4, 0, 4);
        l->addWidget(KitLabel::make(text, KitFont::regular(15), QColor::fromRgba(KitColors::darkText)), 1);
        auto* sw = TallikSwitch::build(
            stored(),
            [self, store = std::move(store)](bool on) {
                store(on);
                if (self) self->refresh();
            },
            true, r);
        sw->setObjectName(name);
        l->addWidget(sw);
        column->addWidget(r);
        // The reader is moved only here, after it has given the switch its first value above;
        // refresh calls it from now on.
        m_rows.push_back({sw, std::move(stored)});
    };
    // Captures the context's address and looks the configuration up on each call, so the row
    // functions, which outlive this constructor, hold no reference to the configuration itself.
    auto config = [c = &ctx]() -> TKD::TkdAppConfig& { return TKD::TkdAppConfig::of(*c); };
    title("Notifications");
    row(
        "Ring on incoming calls", [config] { return config().notifications.ringOnIncomingCall(); },
        [config](bool on) {
            // The setter is followed by a flush of the same group, a pattern the chat and lobby
            // rows repeat; the auto-start row calls its setter alone.
            auto& n = config().notifications;
            n.setRingOnIncomingCall(on);
            n.flush();
        },
        "miscRing");
    row(
        "Chat notifications", [config] { return config().notifications.chatNotifications(); },
        [config](bool on) {
            auto& n = config().notifications;
            n.setChatNotifications(on);
            n.flush();
        },
        "miscChat");
    title("Meeting lobby");
    row(
        "Start video", [config] { return config().lobby.startVideo(); },
        [config](bool on) {
            auto& l = config().lobby;
            l.setStartVideo(on);
            l.flush();
        },
        "miscStartVideo");
    row(
        "Mute microphone", [config] { return config().lobby.muteMic(); },
        [config](bool on) {
            auto& l = config().lobby;
            l.setMuteMic(on);
            l.flush();
        },
        "miscMuteMic");
    title("Others");
    row(
        "Auto-start application", [config] { return config().swConfig.startupEnabled(); },
        [config](bool on) { config().swConfig.setStartupEnabled(on); }, "miscAutostart");
    column->addStretch();
    m_lobbyListener = TKD::TkdAppConfig::of(ctx).lobby.addListener([self] {
        if (self) self->refresh();
    });
}

SettingsMiscWidget::~SettingsMiscWidget()
{
    // The configuration may already be gone from the context when the widget is destroyed; then
    // there is no listener left to remove.
    if (auto* config = m_ctx.findSingle<TKD::TkdAppConfig>()) config->lobby.removeListener(m_lobbyListener);
}

void SettingsMiscWidget::refresh()
{
    for (const Row& r : m_rows) r.control->setValue(r.stored());
}

} // namespace Tallik::Settings
