#pragma once
// Tallik::Login::LoginWizardWidget: the first page of the sign-in screen: the four welcome pages
// turning every 5 s, "Continue" to the phone page and the consent line, all of which opens the
// terms of service.
#include "Tallik/Login/LoginPage.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class WizardWidget;

class LoginWizardWidget : public QWidget {
public:
    static constexpr int kPages = 4;
    static constexpr int kIntervalMs = 5000;

    LoginWizardWidget(TKD::UiContext& ctx, ToPage toPage, QWidget* parent = nullptr);

    // The welcome page of an index; an empty control for any other index.
    static QWidget* buildPage(TKD::UiContext& ctx, int index);

    WizardWidget* wizard() const { return m_wizard; }
    QWidget* continueButton() const { return m_continue; }
    QWidget* consentLine() const { return m_consent; }

private:
    WizardWidget* m_wizard;
    QWidget* m_continue;
    QWidget* m_consent;
};

} // namespace Tallik::Login
