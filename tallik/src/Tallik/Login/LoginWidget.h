#pragma once
// Tallik::Login::LoginWidget: window 1's whole content while no user session exists: the welcome,
// phone, QR and sign-up pages with a 125 ms fade between them. Owns the phone verification and
// the QR state, which outlive page changes, sends the sign-up request, stores a sign-in result in
// the identity configuration and starts the user session. Thread: its UI thread.
#include "TKD/Lifetime.h"
#include "Tallik/Login/LoginPage.h"
#include "Tallik/Login/LoginQRState.h"
#include "Tallik/Login/SignupInfo.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"
#include "TKD/Rest/TkdRESTLoginInfo.h"
#include "TKD/Rest/TkdRESTSignupRequest.h"

#include <QWidget>

#include <memory>
#include <optional>

class QGraphicsOpacityEffect;

namespace TKD {
class UiContext;
}

namespace Tallik::Pnv {
class PNVStateLogin;
}

namespace Tallik::Login {

class LoginWidget : public QWidget {
public:
    static constexpr int kFadeMs = 125;

    explicit LoginWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~LoginWidget() override;

    LoginPage page() const { return m_page; }
    QWidget* content() const { return m_content; }
    // The content's opacity (the fade's value).
    double opacity() const { return m_fade.value(); }
    int contentBuilds() const { return m_builds; }
    // Any page asks for any other: the page changes at once, the content after the fade-out.
    void toPage(LoginPage page);

    Pnv::PNVStateLogin& pnvState() { return *m_pnv; }
    LoginQRState& qrState() { return m_qr; }
    const std::shared_ptr<TKD::Rest::TkdRESTSignupRequest>& signupRequest() const { return m_signup; }

    // The sign-up page's callback.
    void doSignup(const SignupInfo& info);

private:
    void changePageAnimated(LoginPage page);
    QWidget* contentFor(LoginPage page);
    void onFadeTick();
    void onPNVStateChanged();
    void onQRStateChanged();
    void onSignupResponse();
    void uploadAvatar();
    void populateAppConfig(const TKD::Rest::TkdRESTLoginInfo& info);
    void doLogin();
    void disposeSignup();

    TKD::UiContext& m_ctx;
    LoginPage m_page = LoginPage::wizard;
    QWidget* m_content = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    Widgets::KitAnimation m_fade;
    std::unique_ptr<Pnv::PNVStateLogin> m_pnv;
    LoginQRState m_qr;
    std::shared_ptr<TKD::Rest::TkdRESTSignupRequest> m_signup;
    std::optional<QString> m_picture;
    uint64_t m_pnvListener = 0;
    LoginQRState::ListenerId m_qrListener = 0;
    int m_builds = 0;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Login
