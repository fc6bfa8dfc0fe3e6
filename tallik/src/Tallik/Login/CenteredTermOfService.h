#pragma once
// Tallik::Login::CenteredTermOfService: the consent sentence "By continuing, you agree to the Terms
// of Service", centred, whose last words open the terms-of-service page.
class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class CenteredTermOfService {
public:
    static QWidget* build(TKD::UiContext& ctx, QWidget* parent = nullptr);
};

} // namespace Tallik::Login
