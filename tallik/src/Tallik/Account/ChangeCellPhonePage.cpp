#include "Tallik/Account/ChangeCellPhonePage.h"

#include "TKD/Rest/TkdRESTSubscriptionPhoneNumberUpdate.h"
#include "TKD/TkdAppConfig.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Pnv/PNVWidget.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Dialogs/ProgressHold.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Account {

ChangeCellPhonePage::ChangeCellPhonePage(TKD::UiContext& ctx)
    : ViewPage(true), m_ctx(ctx), m_state(std::make_shared<Pnv::PNVStateLogin>(ctx))
{
    m_listener = m_state->addListener([this] { onStateChanged(); });
}

ChangeCellPhonePage::~ChangeCellPhonePage()
{
    release();
}

void ChangeCellPhonePage::release()
{
    if (m_later) m_ctx.scheduler().cancel(m_later);
    m_later = 0;
    if (m_state && m_listener) m_state->removeListener(m_listener);
    m_listener = 0;
    if (m_state) m_state->dispose();
}

void ChangeCellPhonePage::onPageDispose()
{
    release();
    ViewPage::onPageDispose();
}

void ChangeCellPhonePage::later(std::function<void()> fn)
{
    if (m_later) m_ctx.scheduler().cancel(m_later);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    m_later = m_ctx.scheduler().after(0, [this, weak, fn] {
        if (!weak.lock()) return;
        m_later = 0;
        fn();
    });
}

QWidget* ChangeCellPhonePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    auto* heading = Widgets::PrivacyUi::text("Enter your mobile number", Widgets::KitColors::darkText, 18);
    QFont f = heading->font();
    f.setWeight(QFont::Bold);
    heading->setFont(f);
    v->addWidget(heading);
    auto* pnv = new Pnv::PNVWidget(m_ctx, *m_state);
    // The widget's deletion is deferred past this page's end, and it leaves the state's listeners
    // as it goes: it keeps the state until then.
    QObject::connect(pnv, &QObject::destroyed, [keep = m_state] {});
    v->addWidget(pnv);
    v->addStretch(1);
    return w;
}

void ChangeCellPhonePage::onStateChanged()
{
    const auto& request = m_state->verifyCodeRequest();
    if (!request || !request->finished() || request->error()) return;
    onVerified(request->loginInfo(), request->signupToken());
}

void ChangeCellPhonePage::onVerified(const std::optional<TKD::Rest::TkdRESTLoginInfo>& login,
                                     const std::optional<TKD::Rest::TkdRESTSignupToken>& signup)
{
    if (login) {
        if (QString::number(login->subscriptionId) == TKD::TkdAppConfig::of(m_ctx).identity.subscriptionId()) {
            storeLogin(m_ctx, *login);
            later([this] { popPage(); });
            return;
        }
        Widgets::TallikWarningDialog::Options options;
        options.action = "Enter new number";
        auto weak = std::weak_ptr<ViewPage>(shared_from_this());
        options.onClosed = [this, weak] {
            if (weak.lock()) later([this] { m_state->startOver(); });
        };
        Widgets::TallikWarningDialog::show(m_ctx,
                                           "The number you entered is already used in Tallik. Please enter a new one.",
                                           "Wrong number", options);
        return;
    }
    if (signup) {
        const QString number = m_state->fullNumber();
        const TKD::Rest::TkdRESTSignupToken token = *signup;
        later([this, number, token] { updateNumber(number, token); });
        return;
    }
    m_ctx.log.panic("ChangeCellPhonePage - strange response on code verification");
}

void ChangeCellPhonePage::updateNumber(const QString& number, const TKD::Rest::TkdRESTSignupToken& token)
{
    auto progress = Widgets::ProgressHold::show(m_ctx);
    auto request = TKD::Rest::TkdRESTSubscriptionPhoneNumberUpdate::create(m_ctx, number, token.token, token.timestamp);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    TKD::UiContext& ctx = m_ctx;
    std::weak_ptr<TKD::Rest::TkdRESTSubscriptionPhoneNumberUpdate> weakRequest = request;
    request->start([&ctx, weak, weakRequest, progress](const std::optional<TKD::Rest::TkdRESTError>& error) {
        progress->hide();
        if (!error) {
            // The sign-in is read inside the callback, while the native request exists.
            if (auto r = weakRequest.lock()) storeLogin(ctx, r->loginInfo());
            if (auto s = weak.lock()) s->popPage();
            return;
        }
        Widgets::TallikWarningDialog::showError(ctx, "Failed to update phone number", *error, [weak] {
            if (auto s = std::static_pointer_cast<ChangeCellPhonePage>(weak.lock()))
                s->later([raw = s.get()] { raw->m_state->startOver(); });
        });
    });
}

void ChangeCellPhonePage::storeLogin(TKD::UiContext& ctx, const TKD::Rest::TkdRESTLoginInfo& login)
{
    auto& identity = TKD::TkdAppConfig::of(ctx).identity;
    identity.setSubscriptionId(QString::number(login.subscriptionId));
    // An answer without a chat token keeps the stored one: an empty one would leave the next start
    // without a chat connection.
    if (!login.wsToken.isEmpty()) identity.setWSToken(login.wsToken);
    identity.accessToken.setAccessToken(login.accessToken);
    identity.accessToken.setRefreshToken(login.refreshToken);
    identity.accessToken.setTokenType(login.tokenType);
    // The reply gives the token's lifetime; the identity keeps when it expires (0: none given).
    identity.accessToken.setExpiresAt(login.expiresIn == 0
                                          ? 0
                                          : uint64_t(QDateTime::currentSecsSinceEpoch()) + login.expiresIn);
    identity.flush();
    // The running session's token manager refreshes with the new pair; the old refresh token is
    // spent, and the service ends a session that presents it again.
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    if (session && session->impl() && !login.accessToken.isEmpty() && !login.refreshToken.isEmpty()) {
        ctx.us.replaceTokens(session->impl(), ctx.tkd.tmpStr1(login.accessToken), ctx.tkd.tmpStr2(login.refreshToken),
                             login.expiresIn);
        ctx.tkd.tmpStr1(QString());
        ctx.tkd.tmpStr2(QString());
    }
}

} // namespace Tallik::Account
