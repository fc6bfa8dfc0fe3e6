#pragma once
// Tallik::App::MainWindow: window 1's start and its content. initWindow wires the window: requests
// from other windows, application errors, the close button (hides, never closes), the web-API
// client's token-refresh hook, the app's session factory and the request library's environment.
// GUI thread of window 1 only.
#include <QString>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class MainWindow {
public:
    static void initWindow(TKD::UiContext& ctx);
    // The hooks of the main window's request handler that this window's screens serve.
    static void setRequestHooks(TKD::UiContext& ctx);
    // Starts the stored session when the identity holds a subscription id and a WebSocket token.
    static void tryStartUserSession(TKD::UiContext& ctx);
    // The window's root widget.
    static QWidget* create(TKD::UiContext& ctx, QWidget* parent);

    // The app's session has started: the window shows the signed-in layout, then the blocked
    // contacts are loaded.
    static void onUserSessionStarted(TKD::UiContext& ctx);

    // Request code 5: the account flag is kept, given to the session and shown.
    static void onFraudDetectedStatus(TKD::UiContext& ctx, const QString& status);

    static void onAccessTokenRefreshRequested(TKD::UiContext& ctx);
    static void onWindowClose(TKD::UiContext& ctx);
    static void onAppError(TKD::UiContext& ctx, const QString& message, const QString& title);
};

} // namespace Tallik::App
