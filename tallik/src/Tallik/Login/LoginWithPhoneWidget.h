#pragma once
// Tallik::Login::LoginWithPhoneWidget: the phone page of the sign-in screen: the title of its step
// (the number, then the code), the number and code entry over the screen's verification state and the way to the QR page, which slides
// from under the entry to the bottom of the page (250 ms) while a code is being entered.
#include "Tallik/Login/LoginPage.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Pnv {
class PNVStateLogin;
}

namespace Tallik::Login {

class LoginWithPhoneWidget : public QWidget {
public:
    static constexpr int kSlideMs = 250;
    static constexpr int kSlide = 55;
    static constexpr int kAbove = 45;

    LoginWithPhoneWidget(TKD::UiContext& ctx, ToPage toPage, Pnv::PNVStateLogin& state, QWidget* parent = nullptr);
    ~LoginWithPhoneWidget() override;

    // The slide's integer value: 0 with the link under the entry, 55 with it at the bottom.
    int slide() const;
    bool isSliding() const { return m_animation.isAnimating(); }
    int rebuilds() const { return m_rebuilds; }
    QWidget* qrLink() const { return m_link; }
    QLabel* title() const { return m_title; }
    static QString titleOf(bool numberStep);

private:
    void onStateChanged();
    void relayout();

    Pnv::PNVStateLogin& m_state;
    Widgets::KitAnimation m_animation;
    uint64_t m_listener = 0;
    bool m_numberStep = true;
    QVBoxLayout* m_column;
    QWidget* m_link;
    QLabel* m_title;
    int m_rebuilds = 0;
};

} // namespace Tallik::Login
