#pragma once
// Tallik::Login::LoginWithQRWidget: the QR page of the sign-in screen: the three steps, the code
// box and the way back to the phone page. Asks the screen's QR state for a session when first
// shown and follows it while it lives; the state outlives the page.
#include "Tallik/Login/LoginPage.h"
#include "Tallik/Login/LoginQRState.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class QRCodeArea;

class LoginWithQRWidget : public QWidget {
public:
    LoginWithQRWidget(TKD::UiContext& ctx, ToPage toPage, LoginQRState& state, QWidget* parent = nullptr);
    ~LoginWithQRWidget() override;

    QRCodeArea* codeArea() const { return m_area; }
    QWidget* phoneButton() const { return m_phone; }

    // A step: the numbered light-blue badge and the text of its runs.
    static QWidget* buildListItem(const QString& number, QWidget* text);

private:
    LoginQRState& m_state;
    LoginQRState::ListenerId m_listener;
    QRCodeArea* m_area;
    QWidget* m_phone;
};

} // namespace Tallik::Login
