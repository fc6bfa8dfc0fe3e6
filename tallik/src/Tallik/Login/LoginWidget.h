#pragma once
// Tallik::Login::LoginWidget: window 1's whole content while no user session exists.
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class LoginWidget : public QWidget {
public:
    explicit LoginWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~LoginWidget() override;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Login
