#pragma once
// The sign-in screen over the sign-in fixture: scripted QR session "qr-1", the screen filling the
// root and its first fade done. A fade or a page turn ends on the first frame at or after its time.
#include "LoginFixture.h"
#include "Tallik/Login/LoginWidget.h"
#include "Tallik/Widgets/Theme/KitTicker.h"

namespace Login {

inline constexpr int kScreenFade = Tallik::Login::LoginWidget::kFadeMs + Tallik::Widgets::KitTicker::kFrameMs;

class LoginScreenFixture : public LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        TKD_FAKE_ON(tkd_rest_cqr_info, [this](void*) { return tkd_rest_QRSession{view("qr-1"), view("client")}; });
        TKD_FAKE_ON(tkd_rest_pqr_sessionId, [this](void*) { return view("qr-1"); });
        script();
        screen = new Tallik::Login::LoginWidget(ctx(), root());
        screen->setGeometry(root()->rect());
        screen->show();
        clock().advance(kScreenFade);
    }
    void TearDown() override
    {
        delete screen;
        LoginFixture::TearDown();
    }
    // What the test scripts before the screen is made.
    virtual void script() {}
    void go(Tallik::Login::LoginPage page)
    {
        screen->toPage(page);
        clock().advance(2 * kScreenFade);
    }

    Tallik::Login::LoginWidget* screen = nullptr;
};

} // namespace Login
