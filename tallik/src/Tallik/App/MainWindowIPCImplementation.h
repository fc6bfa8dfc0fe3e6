#pragma once
// Tallik::App::MainWindowIPCImplementation: the main window's handler of requests between windows,
// codes 0 to 22 (see MainWindowIPC), over the context's user session, client model and the
// screens' hooks (MainWindowIPCHooks). install() makes it window 1's request handler: a request
// whose handling fails is logged as an unhandled error and gets no reply, even when one was asked
// for. One per UI context. Thread: the main window's UI thread.
#include <QString>

#include <cstdint>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class MainWindowIPCImplementation {
public:
    explicit MainWindowIPCImplementation(TKD::UiContext& ctx);
    static MainWindowIPCImplementation& of(TKD::UiContext& ctx);

    // The window channel's request handler from now on.
    void install();
    // The reply, or nothing; throws for a payload the code cannot read.
    std::optional<QString> onIPCCall(int32_t code, const QString& text);
    // The same, with whatever it throws logged and the request's reply withheld (nothing returned).
    std::optional<QString> onIPCCallGuarded(int32_t code, const QString& text);

private:
    void _onAuthTokenRevoked();
    void _changePersona(uint64_t personaUid, const QString& number);
    std::optional<QString> recents(const QString& text);
    void meetingAttendees(const QString& text);
    void setCallActive(const QString& text);
    void showUserCard(const QString& text);
    uint64_t currentPersonaUid() const;

    TKD::UiContext& m_ctx;
};

} // namespace Tallik::App
