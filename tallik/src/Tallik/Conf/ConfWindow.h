#pragma once
// Tallik::Conf::ConfWindow: the root content of the conference window (window 2). Its own call
// list tells it of calls; it follows the first call that is active on this device, shows the
// native window while that call asks for the conference viewer and hides it when it stops
// asking, hands the call to the conference state and shows the participant lobby or the
// conference screen for it. It answers the requests addressed to window 2; closing the window
// takes the call out of the viewer (and hangs it up while it waits in the lobby). State per
// window in ctx.single<ConfWindow::Shared>(); GUI thread only.
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Conf/ConfState.h"

#include <QPointer>
#include <QRgb>
#include <QWidget>

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ConfWindow : public QWidget {
public:
    static constexpr QRgb kBackground = 0xFF1B1D22;
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;

    struct Shared {
        explicit Shared(TKD::UiContext& ctx) : confState(ctx) {}
        ConfState confState;
        std::shared_ptr<TKD::TkdCSListListener> listener;
        CallPtr activeCall;
        std::optional<bool> viewerShown;
        QPointer<ConfWindow> window;
    };
    static Shared& shared(TKD::UiContext& ctx);
    static ConfState& confState(TKD::UiContext& ctx) { return shared(ctx).confState; }
    static const CallPtr& activeCall(TKD::UiContext& ctx) { return shared(ctx).activeCall; }

    // Once, before the root: the call list, its listener and the window channel's handlers.
    static void initWindow(TKD::UiContext& ctx);
    // The window's root: an AppWindow holding this content.
    static QWidget* create(TKD::UiContext& ctx, QWidget* parent);
    static std::optional<QString> onIPCCall(TKD::UiContext& ctx, int32_t code, const QString& text);
    static void onWindowClose(TKD::UiContext& ctx);

    explicit ConfWindow(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~ConfWindow() override;
    bool isLobbyShown() const { return m_lobbyShown; }
    // The shown screen: the participant lobby, the conference screen or an empty box.
    QWidget* content() const { return m_content; }
    void onActiveCallChanged();

private:
    static void fixupActiveCall(TKD::UiContext& ctx);
    void build();

    TKD::UiContext& m_ctx;
    QWidget* m_content = nullptr;
    bool m_lobbyShown = false;
};

} // namespace Tallik::Conf
