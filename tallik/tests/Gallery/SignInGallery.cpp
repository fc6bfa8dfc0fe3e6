// The sign-in screen as a person meets it, at 800 x 700: the four carousel pages, the phone page
// at its number step and its code step, the QR page loading and with its code, the sign-up form
// empty and with its missing-name line.
#include "GalleryShots.h"
#include "Login/LoginScreenFixture.h"
#include "Tallik/Login/LoginWidget.h"
#include "Tallik/Login/LoginWithQRWidget.h"
#include "Tallik/Login/LoginWizardWidget.h"
#include "Tallik/Login/QRCodeArea.h"
#include "Tallik/Login/SignupWidget.h"
#include "Tallik/Login/WizardWidget.h"
#include "Tallik/Pnv/PNVEditField.h"
#include "Tallik/Pnv/PNVStateLogin.h"
#include "Tallik/Pnv/PNVWidget.h"
#include "Tallik/Widgets/Theme/KitTicker.h"

#include <QLineEdit>

using namespace Tallik::Login;

namespace {

// A fade or a page turn ends on the first frame at or after its time.
constexpr int kFade = Login::kScreenFade;
constexpr int kTurn = WizardWidget::kTurnMs + Tallik::Widgets::KitTicker::kFrameMs;

class SignInGallery : public Login::LoginScreenFixture {
protected:
    void script() override
    {
        TKD_FAKE_ON(tkd_rest_gac_info, [](void*) { return tkd_rest_AuthChannelsInfo{1, 0, 0, 0}; });
        images[std::string(Login::kApi) + "tallik/qr_auth_sessions/qr-1/image"] = png(180, 180);
    }
    template <class T>
    T* shown() const
    {
        for (QWidget* w : screen->findChildren<QWidget*>())
            if (auto* t = dynamic_cast<T*>(w); t && t->isVisibleTo(screen)) return t;
        return nullptr;
    }
    // Answers a channel query made since the last answer.
    void answerChannels()
    {
        turn();
        if (created("gac") > m_answered)
            if (auto* channels = lastTwin("gac")) complete(channels);
        m_answered = created("gac");
        turn();
    }


private:
    size_t m_answered = 0;
};

TEST_F(SignInGallery, CarouselPages)
{
    auto* wizard = shown<LoginWizardWidget>();
    ASSERT_NE(wizard, nullptr);
    for (int i = 0; i < LoginWizardWidget::kPages; ++i) {
        ASSERT_EQ(wizard->wizard()->currentIndex(), i);
        const QString name = QString("signin_carousel_%1").arg(i);
        if (i == 0)
            Gallery::golden(*root(), name);
        else
            Gallery::shoot(*root(), name);
        wizard->wizard()->turnThePage(false);
        clock().advance(kTurn);
    }
    // Half-way through a turn.
    wizard->wizard()->turnThePage(false);
    clock().advance(WizardWidget::kTurnMs / 2);
    Gallery::shoot(*root(), "signin_carousel_turning");
}

TEST_F(SignInGallery, PhonePageNumberAndCodeSteps)
{
    go(LoginPage::phone);
    answerChannels();
    Gallery::golden(*root(), "signin_phone_empty");
    auto* entry = shown<Tallik::Pnv::PNVWidget>();
    ASSERT_NE(entry, nullptr);
    QLineEdit* number = entry->editField()->phoneNumberField();
    number->setFocus();
    QTest::keyClicks(number, "2025550123");
    answerChannels();
    Gallery::shoot(*root(), "signin_phone_typed");
    screen->pnvState().requestCode(Tallik::Pnv::PNVState::Sms);
    if (auto* request = lastTwin("rvc")) complete(request);
    turn();
    ASSERT_FALSE(screen->pnvState().isNumberInputStep());
    clock().advance(1000); // the link's slide down ends
    Gallery::golden(*root(), "signin_code_entry");
}

TEST_F(SignInGallery, QRPageLoadingAndWithItsCode)
{
    go(LoginPage::qr);
    auto* page = shown<LoginWithQRWidget>();
    ASSERT_NE(page, nullptr);
    Gallery::shoot(*root(), "signin_qr_loading");
    complete(lastTwin("cqr"));
    turn();
    // The picture tells it arrived when it is first drawn.
    for (int i = 0; i < 2; ++i) {
        root()->grab();
        turn();
    }
    ASSERT_EQ(page->codeArea()->shown(), QRCodeArea::Shown::code);
    Gallery::golden(*root(), "signin_qr_code");
}

TEST_F(SignInGallery, SignUpEmptyAndMissingName)
{
    go(LoginPage::signup);
    auto* form = shown<SignupWidget>();
    ASSERT_NE(form, nullptr);
    Gallery::golden(*root(), "signin_signup");
    clickOn(form->goButton());
    Gallery::shoot(*root(), "signin_signup_name_missing");
}

} // namespace
