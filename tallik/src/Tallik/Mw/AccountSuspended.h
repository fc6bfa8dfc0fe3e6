#pragma once
// Tallik::Mw::AccountSuspended: the main window's whole content while the service blocks the
// account for fraud: the notice and only the logout (device revoked, identity cleared, restart).
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Mw {

class AccountSuspended {
public:
    static constexpr int kMaxWidth = 460;
    static constexpr int kMaxHeight = 700;

    static QWidget* create(TKD::UiContext& ctx);
};

} // namespace Tallik::Mw
