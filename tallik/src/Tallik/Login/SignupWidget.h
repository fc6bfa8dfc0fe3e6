#pragma once
// Tallik::Login::SignupWidget: the sign-up form: a required name, an optional bio and an optional
// picture chosen through the window's image picker. "Let's go" hands the data over, or shows
// "Please enter your name" while the name is empty; Enter in the name does as "Let's go".
#include "Tallik/Login/SignupInfo.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class KitLineEdit;
}

namespace Tallik::Login {

class ProfilePicture;

class SignupWidget : public QWidget {
public:
    static constexpr int kMaxLength = 1024;
    static constexpr int kMaxWidth = 400;

    using OnSignup = std::function<void(const SignupInfo&)>;

    SignupWidget(TKD::UiContext& ctx, OnSignup onSignup, QWidget* parent = nullptr);

    Widgets::KitLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* bioField() const { return m_bio; }
    ProfilePicture* picture() const { return m_picture; }
    QWidget* goButton() const { return m_go; }
    bool nameMissing() const { return m_nameMissing; }
    const std::optional<QString>& chosenPicture() const { return m_chosen; }

    void saveChanges();
    void onPictureTap();

private:
    void setNameMissing(bool missing);

    TKD::UiContext& m_ctx;
    OnSignup m_onSignup;
    Widgets::KitLineEdit* m_name;
    QPlainTextEdit* m_bio;
    ProfilePicture* m_picture;
    QLabel* m_missing;
    QWidget* m_missingGap;
    QWidget* m_go;
    std::optional<QString> m_chosen;
    bool m_nameMissing = false;
};

} // namespace Tallik::Login
