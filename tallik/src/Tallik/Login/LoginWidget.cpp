/*
 * Runs the sign-in from the welcome page to a started user session. Three paths lead there: a
 * verified phone code, a pulled QR result and a sign-up response. Each stores its login info
 * through populateAppConfig() and then calls doLogin(), and a sign-up with a picture uploads that
 * in between. Pages ask for one another through toPage(), which records the page at once and
 * leaves the swap to the end of the fade-out. Callbacks that may come after the widget's end hold
 * a token of m_lifetime and test it before touching members.
 */
#include "Tallik/Login/LoginWidget.h"

#include "TKD/Rest/TkdIdentityWriter.h"
#include "TKD/TkdAppConfig.h"
#include "TKD/TkdAppConfigIdentity.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Login/LoginWithPhoneWidget.h"
#include "Tallik/Login/LoginWithQRWidget.h"
#include "Tallik/Login/LoginWizardWidget.h"
#include "Tallik/Login/SignupWidget.h"
#include "Tallik/Pnv/PNVStateLogin.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/RestApi.h"
#include "TallikUtils/CommonUtils.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

namespace Tallik::Login {

using TKD::Rest::TkdRESTRequest;
using TKD::Rest::TkdRESTSignupRequest;
using Widgets::TallikProgressDialog;

LoginWidget::LoginWidget(TKD::UiContext& ctx, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_fade(ctx.scheduler(), kFadeMs, 1.0, [this] { onFadeTick(); }),
      m_pnv(std::make_unique<Pnv::PNVStateLogin>(ctx)),
      m_qr(ctx)
{
    setObjectName("signIn");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = contentFor(m_page);
    layout->addWidget(m_content);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    // The animation is built with the value 1, so it is set to 0 first to make the first page fade
    // in like later ones.
    m_fade.setValue(0);
    m_fade.animateTo(1);
    m_pnvListener = m_pnv->addListener([this] { onPNVStateChanged(); });
    m_qrListener = m_qr.addListener([this] { onQRStateChanged(); });
}

LoginWidget::~LoginWidget()
{
    // A tick after this point would work on a page and an effect that are being torn down.
    m_fade.stop();
    // Pages (the shown one and one still waiting for its deferred delete) hold listeners on the
    // states below: they go first.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    m_content = nullptr;
    m_qr.removeListener(m_qrListener);
    m_qr.dispose();
    m_pnv->removeListener(m_pnvListener);
    m_pnv->dispose();
    disposeSignup();
}

void LoginWidget::toPage(LoginPage page)
{
    // m_page is the page asked for, not always the one on screen. If the welcome page is fading
    // out for phone and QR is asked for, only the QR page is built. Going back to the welcome page
    // during that fade builds it anew.
    if (page == m_page) return;
    m_page = page;
    changePageAnimated(page);
}

void LoginWidget::changePageAnimated(LoginPage)
{
    m_fade.animateTo(0);
    // Already faded out (a change before the first frame of a fade-in): the fade-out ends at once.
    if (!m_fade.isAnimating()) onFadeTick();
}

void LoginWidget::onFadeTick()
{
    m_opacity->setOpacity(m_fade.value());
    // Fully shown, the content paints directly, not through the effect's layer.
    m_opacity->setEnabled(m_fade.value() < 1);
    // Faded out: the page asked for last takes the place, and fades in.
    if (!m_fade.isAnimating() && m_fade.value() <= 0 && m_fade.target() <= 0) {
        QWidget* next = contentFor(m_page);
        // replaceWidget() hands back the old layout item, which is the caller's to delete. The old
        // page itself is not deleted with it.
        delete layout()->replaceWidget(m_content, next);
        m_content->hide();
        // Deleted later, not here: changePageAnimated() can call this method directly, and then
        // the old page's own click handler may still be on the stack.
        m_content->deleteLater();
        m_content = next;
        m_content->show();
        m_fade.animateTo(1);
    }
}

QWidget* LoginWidget::contentFor(LoginPage page)
{
    // Builds a fresh page each time, so what must survive a page change lives in m_pnv and m_qr,
    // which the phone and QR pages get by reference.
    ++m_builds;
    const ToPage to = [this](LoginPage p) { toPage(p); };
    switch (page) {
    case LoginPage::phone: return new LoginWithPhoneWidget(m_ctx, to, *m_pnv, this);
    case LoginPage::signup:
        return new SignupWidget(
            m_ctx, [this](const SignupInfo& info) { doSignup(info); }, this);
    case LoginPage::qr: return new LoginWithQRWidget(m_ctx, to, m_qr, this);
    default: return new LoginWizardWidget(m_ctx, to, this);
    }
}

void LoginWidget::onPNVStateChanged()
{
    const auto& request = m_pnv->verifyCodeRequest();
    // The listener hears every change of the verification, so a missing, running or failed request
    // is normal here and changes nothing.
    if (!request || !request->finished() || request->error()) return;
    if (request->loginInfo()) {
        populateAppConfig(*request->loginInfo());
        doLogin();
    } else if (request->signupToken()) {
        // Hearing the same token again while the sign-up page is up has no effect, as toPage()
        // ignores the current page.
        toPage(LoginPage::signup);
    } else {
        m_ctx.log.panic("Strange response on code verification");
    }
}

void LoginWidget::onQRStateChanged()
{
    const auto& pull = m_qr.pullRequest();
    if (!pull || !pull->loginInfo()) return;
    populateAppConfig(*pull->loginInfo());
    doLogin();
}

void LoginWidget::disposeSignup()
{
    if (!m_signup) return;
    m_signup->dispose();
    m_signup.reset();
}

void LoginWidget::doSignup(const SignupInfo& info)
{
    // A failed request makes room for a new try. One that is running or has succeeded stays in
    // m_signup and blocks the press below.
    if (m_signup && m_signup->finished() && m_signup->error()) disposeSignup();
    // A press while a request is under way (or after it succeeded) sends nothing.
    if (m_signup) return;
    const auto& verify = m_pnv->verifyCodeRequest();
    // The sign-up is tied to the verified number by the token from the code check, so without a
    // token there is nothing to send.
    if (!verify || !verify->signupToken()) return;
    TallikProgressDialog::show(m_ctx);
    m_signup = TkdRESTSignupRequest::create(m_ctx, *verify->signupToken());
    // Kept in a member because the upload starts only after the response, when info is no longer
    // at hand.
    m_picture = info.picture;
    // Success and failure share one handler, which tells them apart by whether the request holds
    // login info.
    auto done = [this](TkdRESTRequest&) { onSignupResponse(); };
    m_signup->start(
        info.bio, info.name, [done](TkdRESTRequest& r, const TKD::Rest::TkdRESTError&) { done(r); }, done,
        m_pnv->fullNumber());
}

void LoginWidget::onSignupResponse()
{
    // Hidden first on every outcome, so that it doesn't stay up under a warning. uploadAvatar()
    // shows it again for its own work.
    TallikProgressDialog::hide(m_ctx);
    if (m_signup && m_signup->loginInfo()) {
        populateAppConfig(*m_signup->loginInfo());
        if (m_picture)
            uploadAvatar();
        else
            doLogin();
        return;
    }
    if (m_signup && m_signup->error() && Widgets::TallikWarningDialog::showStandardError(m_ctx, *m_signup->error()))
        return;
    // The dialog's button may be pressed after this widget has gone, so the handler tests the
    // token first.
    TKD::Lifetime::Token alive = m_lifetime.token();
    Widgets::TallikWarningDialog::show(m_ctx, "Sorry we unable create your account,\nplease try again.", "Error",
                                       {"Try again",
                                        [this, alive] {
                                            if (alive.expired()) return;
                                            // The order matters: toPage() may build the phone page
                                            // at once, and that page reads its step from the
                                            // verification when built. Dropping the old request
                                            // lets doSignup() send again.
                                            m_pnv->startOver();
                                            disposeSignup();
                                            toPage(LoginPage::phone);
                                        },
                                        {}});
}

// Uploads the picture, then writes its address to the profile, then signs in. The picture is
// optional to the sign-in: an error at either step is logged and still ends in finish(), so the
// new account is entered without it.
void LoginWidget::uploadAvatar()
{
    TallikProgressDialog::show(m_ctx);
    // Held apart from this, so that the callbacks can hide the progress dialog and log even when
    // the widget is gone.
    TKD::UiContext& ctx = m_ctx;
    TKD::Lifetime::Token alive = m_lifetime.token();
    const QString path = *m_picture;
    auto finish = [this, &ctx, alive] {
        TallikProgressDialog::hide(ctx);
        if (!alive.expired()) doLogin();
    };
    auto failed = [&ctx, finish](std::exception_ptr error) {
        QString what = "unknown error";
        try {
            // Rethrowing is the way to read the message out of an exception_ptr. A null pointer,
            // or something not derived from std::exception, leaves "unknown error".
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {}
        ctx.log.error("Fail upload avatar: " + what);
        finish();
    };
    // Covers an exception thrown while the call is being set up, before any callback exists.
    // Without it the progress dialog would stay and doLogin() would not be reached.
    try {
        auto& api = TallikRest::RestApi::get(ctx);
        api.storage
            .pushFile(TallikRest::AccessToken::fromAppConfig(ctx), path,
                      TallikUtils::CommonUtils::getNameForFilePath(path),
                      TallikRest::Storage::StorageFileType::typeProfileAvatar)
            ->then([&ctx, finish, failed](const std::optional<TallikRest::Storage::UploadedFile>* file,
                                          std::exception_ptr error) {
                if (error) return failed(error);
                // No error but no file either: there is no address to store, so the profile update
                // is skipped and the sign-in goes on.
                if (!file || !*file) return finish();
                try {
                    TallikRest::RestApi::get(ctx)
                        .account
                        .updateProfileInfo(TallikRest::AccessToken::fromAppConfig(ctx), (*file)->url,
                                           TKD::TkdAppConfig::of(ctx).identity.subscriptionId())
                        ->then([finish, failed](const auto*, std::exception_ptr e) {
                            if (e)
                                failed(e);
                            else
                                finish();
                        });
                } catch (...) {
                    failed(std::current_exception());
                }
            });
    } catch (...) {
        failed(std::current_exception());
    }
}

void LoginWidget::populateAppConfig(const TKD::Rest::TkdRESTLoginInfo& info)
{
    auto& identity = TKD::TkdAppConfigIdentity::of(m_ctx);
    // Tested before the identity is filled in below. A result for an identity that already has a
    // session is still stored, but not logged.
    if (!identity.hasUserSession()) m_ctx.log.info("Succesfull login as " + QString::number(info.subscriptionId));
    TKD::Rest::populateAppConfig(m_ctx, identity, info);
}

void LoginWidget::doLogin()
{
    // All three sign-in paths end here, so a second result may find the session started by the
    // first. It must not start another.
    if (TKD::TkdUserSession::current(m_ctx)) {
        m_ctx.log.panic("LoginWidget.doLogin - user session already exists");
        return;
    }
    TKD::TkdUserSession::startDefaultSession(m_ctx);
}

} // namespace Tallik::Login
