/*
 * Runs the payment choice from opening to answer: request() shows the dialog and loads the linked
 * account, taps set m_payment, and continueAction() either answers at once or starts a refill and
 * polls the wallet. Account notices, subscription notices and the user's choices lead to
 * refresh(), which derives the state of the controls from m_payment, m_wait and DropBoxUtil. The
 * answer leaves through returnSelected(), which closes the dialog before it calls back. Callbacks
 * that can outlive the dialog hold a QPointer to it or only the context.
 */
#include "Tallik/ESign/DropBoxSignPaymentScreen.h"

#include "TKD/TkdWallet.h"
#include "TKD/UiContext.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/ESign/CloudFilesScreens.h"
#include "Tallik/ESign/ElevatedContainer.h"
#include "Tallik/ESign/SignDialog.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Mw/StripePaymentManager.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/AccessToken.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::ESign {

using namespace Widgets;
using TKL::Dropbox::DropBoxUtil;

namespace {

// The token is read from the app configuration each time the source is called, not when the source
// is made. The context is held by reference and must outlive the source.
DropBoxUtil::TokenSource tokenOf(TKD::UiContext& ctx)
{
    return [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; };
}

QLabel* label(const QString& text, const QFont& font, QRgb color)
{
    return KitLabel::make(text, font, QColor::fromRgba(color));
}

} // namespace

void DropBoxSignPaymentScreen::request(TKD::UiContext& ctx, Callback callback)
{
    if (current(ctx)) return;
    auto* screen = new DropBoxSignPaymentScreen(ctx, std::move(callback));
    DialogWidgetOptions o;
    o.doClose = [&ctx] {
        close(ctx);
        return true;
    };
    SignDialog::show(ctx, screen, "Dropbox Sign", o);
    // The constructor has already drawn the account state at hand; this load brings it up to date.
    screen->loadAccount();
    if (auto list = TKD::TkdSubscriptionList::current(ctx)) list->refreshSubscription(list->mainSubscriptionId());
}

DropBoxSignPaymentScreen* DropBoxSignPaymentScreen::current(TKD::UiContext& ctx)
{
    return SignDialog::current<DropBoxSignPaymentScreen>(ctx);
}

void DropBoxSignPaymentScreen::close(TKD::UiContext& ctx)
{
    SignDialog::close<DropBoxSignPaymentScreen>(ctx);
}

// Signs up for account and subscription notices, then builds the controls. refresh() uses the
// controls without null checks, so build() has to be done before a notice is handled.
DropBoxSignPaymentScreen::DropBoxSignPaymentScreen(TKD::UiContext& ctx, Callback callback)
    : m_ctx(ctx), m_callback(std::move(callback))
{
    setObjectName("dbsPayment");
    DropBoxUtil::of(ctx).addObserver(this);
    m_observing = true;
    // The subscription list can be absent. The screen then works without a listener, and stop()
    // tests m_listener before removing it.
    if (auto list = TKD::TkdSubscriptionList::current(ctx)) {
        QPointer<DropBoxSignPaymentScreen> self(this);
        m_listener = list->createListener([self](uint64_t) {
            if (self) self->refresh();
        });
    }
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(24, 0, 24, 16);
    m_column->setSpacing(10);
    build();
}

DropBoxSignPaymentScreen::~DropBoxSignPaymentScreen()
{
    stop();
}

// Can run more than once, since returnSelected(), the overlay's removal and the destructor all
// lead here. Each part is undone only while its mark is set, and the mark is cleared afterwards.
void DropBoxSignPaymentScreen::stop()
{
    if (m_wait) m_ctx.scheduler().cancel(*m_wait);
    m_wait.reset();
    if (m_observing)
        if (auto* util = m_ctx.findSingle<DropBoxUtil>()) util->removeObserver(this);
    m_observing = false;
    if (m_listener)
        if (auto list = TKD::TkdSubscriptionList::current(m_ctx)) list->removeListener(m_listener);
    m_listener.reset();
}

// Starts the load and redraws at once, without waiting for a notice. The completion captures the
// context alone, because the screen may be closed before the answer comes. An object-not-found
// error brings no warning.
void DropBoxSignPaymentScreen::loadAccount()
{
    TKD::UiContext& ctx = m_ctx;
    DropBoxUtil::of(ctx).loadDropBoxSignAccount(tokenOf(ctx), ctx.tkd.apiURL(), false,
                                                [&ctx](const std::optional<TKL::TSRError>& e) {
                                                    if (e && !e->isObjectNotFound())
                                                        TallikWarningDialog::showError(ctx,
                                                                                       "Dropbox Sign access denied",
                                                                                       *e);
                                                });
    refresh();
}

void DropBoxSignPaymentScreen::onDropBoxSignState()
{
    refresh();
}

void DropBoxSignPaymentScreen::onDropBoxSignAccountError(const TKL::TSRError& e)
{
    refresh();
    if (!e.isObjectNotFound()) TallikWarningDialog::showError(m_ctx, "Access denied to Dropbox Sign account", e);
}

// A running balance wait turns Continue off as well as a missing choice, so no second refill can
// be started during the wait.
bool DropBoxSignPaymentScreen::canContinue() const
{
    return !waiting() && (m_payment == Payment::account || m_payment == Payment::asYouGo);
}

void DropBoxSignPaymentScreen::choosePayAsYouGo()
{
    if (waiting()) return;
    m_payment = Payment::asYouGo;
    refresh();
}

void DropBoxSignPaymentScreen::tapAccount()
{
    if (waiting()) return;
    auto& util = DropBoxUtil::of(m_ctx);
    if (util.signLoading()) return;
    if (!util.signLoggedIn()) {
        // Context and callback go into locals because close() takes this screen down, after which
        // its members must not be used. The callback travels through the sign-in into a new
        // request(), so the answer still reaches the original caller.
        TKD::UiContext& ctx = m_ctx;
        Callback callback = m_callback;
        close(ctx);
        CloudFilesScreens::signLogin(ctx, [&ctx, callback] {
            // The zero delay leaves the new dialog to the scheduler instead of opening it inside
            // the sign-in's own callback.
            ctx.scheduler().after(0, [&ctx, callback] { request(ctx, callback); });
        });
        return;
    }
    m_payment = Payment::account;
    refresh();
}

// The choice is reset before the server is asked, so Continue cannot return an account that is
// being unlinked, and it stays reset if the unlinking fails. The steps after the confirmation work
// through the context and test self, because the dialog may be gone while the unlinking still goes
// on.
void DropBoxSignPaymentScreen::unlinkAccount()
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxSignPaymentScreen> self(this);
    TallikConfirmDialog::Options o;
    TallikConfirmDialog::push(
        ctx,
        [&ctx, self] {
            if (self) {
                self->m_payment = Payment::none;
                self->refresh();
            }
            TallikProgressDialog::show(ctx);
            DropBoxUtil::of(ctx).unlinkDropBoxSignAccount(
                tokenOf(ctx), ctx.tkd.apiURL(), [&ctx, self](const std::optional<TKL::TSRError>& e) {
                    // Hidden ahead of the error test, so that both outcomes take the progress
                    // dialog away.
                    TallikProgressDialog::hide(ctx);
                    if (e) return TallikWarningDialog::showError(ctx, "Unlinking failed", *e);
                    if (self) self->loadAccount();
                });
        },
        "Your Dropbox Sign account will be unlinked. Do you want to continue?", "Unlink account", o);
}

// A linked account is answered at once. For pay as you go the balance decides: 120'000 covers the
// price of 99'000 and is answered at once, while 50'000 asks for a refill link and leaves the
// answer to checkBalance().
void DropBoxSignPaymentScreen::continueAction()
{
    if (!canContinue()) return;
    if (m_payment == Payment::account) return returnSelected(Payment::account);
    if (TKD::TkdWallet::instance(m_ctx).balance() >= kPrice) return returnSelected(Payment::asYouGo);
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxSignPaymentScreen> self(this);
    TallikProgressDialog::show(ctx);
    Mw::StripePaymentManager::of(ctx).stripeRefill(
        nullptr,
        [&ctx, self] {
            TallikProgressDialog::hide(ctx);
            // A wait that already runs is kept: overwriting m_wait would lose the id that stop()
            // needs to cancel its timer.
            if (!self || self->m_wait) return;
            self->m_wait = ctx.scheduler().every(kBalanceWaitMs, [self] {
                if (self) self->checkBalance();
            });
            // With m_wait set, waiting() is true, so this shows the wait row and turns Continue
            // off.
            self->refresh();
        },
        [&ctx, self] {
            TallikProgressDialog::hide(ctx);
            TallikWarningDialog::Options o;
            o.action = "Continue";
            TallikWarningDialog::show(ctx, "Error generating refill link, please try again later.",
                                      "Adding funds failed", o);
            // No wait starts on failure and m_payment is kept, so the user can press Continue
            // again.
            if (self) self->refresh();
        });
}

// Runs at each tick of the wait. There is no time limit: the ticks go on until the balance is
// above the price or the dialog closes, and both end in stop().
void DropBoxSignPaymentScreen::checkBalance()
{
    if (TKD::TkdWallet::instance(m_ctx).balance() <= kPrice) return;
    returnSelected(Payment::asYouGo);
}

// The callback is copied first, because closing can destroy the screen and m_callback with it.
// stop() precedes the close so that no tick or notice reaches a closing screen. The callback runs
// last, so it may open another dialog, even this one, which request() refuses while one is shown.
void DropBoxSignPaymentScreen::returnSelected(Payment payment)
{
    TKD::UiContext& ctx = m_ctx;
    Callback callback = m_callback;
    stop();
    SignDialog::close(ctx, this);
    if (callback) callback(payment);
}

void DropBoxSignPaymentScreen::build()
{
    auto* picture = new AssetIcon(m_ctx, "assets/img/signature-payment.svg", {160, 100});
    m_column->addWidget(picture, 0, Qt::AlignHCenter);
    auto* intro = label("Sign the contract, sign your next client, or sign up a new hire the simple way. With "
                        "legally-binding eSignatures, you can execute business critical documents in a few quick "
                        "clicks.",
                        KitFont::regular(14), KitColors::darkText);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignCenter);
    m_column->addWidget(intro);
    m_column->addWidget(label("Choose payment method", KitFont::semibold(15), KitColors::darkText));
    m_column->addWidget(payAsYouGoElement());
    m_column->addWidget(accountElement());
    m_column->addStretch(1);
    // Made once and hidden; refresh() only switches its visibility. Like the Continue slot it
    // follows the stretch, which keeps both at the bottom of the dialog.
    m_waitRow = new QWidget;
    m_waitRow->setObjectName("dbsBalanceWait");
    auto* h = new QHBoxLayout(m_waitRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch();
    h->addWidget(new Spinner(m_ctx, 16, 2, QColor::fromRgba(KitColors::red)));
    h->addWidget(label("Waiting for your balance to refill", KitFont::regular(13), KitColors::red));
    h->addStretch();
    m_waitRow->setVisible(false);
    m_column->addWidget(m_waitRow);
    m_continueSlot = new QVBoxLayout;
    m_continueSlot->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_continueSlot);
    // Has to stay last: it reads both radios, m_accountBody, m_waitRow and m_continueSlot, so a
    // control that refresh() uses must be made above this line.
    refresh();
}

// Both marks are derived from m_payment, so at most one radio is checked, and Payment::none clears
// both.
void DropBoxSignPaymentScreen::refresh()
{
    m_payRadio->setChecked(m_payment == Payment::asYouGo);
    m_accountRadio->setChecked(m_payment == Payment::account);
    refreshAccountState();
    m_waitRow->setVisible(waiting());
    refreshContinue();
}

// The key describes what the state line should show. An equal key keeps the present widget; a
// different mail address changes the key, so switching accounts redraws the line.
void DropBoxSignPaymentScreen::refreshAccountState()
{
    auto& util = DropBoxUtil::of(m_ctx);
    QString key;
    if (util.signLoading())
        key = "loading";
    else if (!util.signLoggedIn())
        key = "connect";
    else
        key = "account:" + (util.dbsAccount ? util.dbsAccount->emailAddress : QString());
    if (m_accountState && key == m_accountStateKey) return;
    QWidget* state = nullptr;
    if (key == "loading") {
        state = new Spinner(m_ctx, 16, 2, QColor::fromRgba(KitColors::accent));
    } else if (key == "connect") {
        state = label("Connect account", KitFont::semibold(13), KitColors::accent);
    } else {
        // "account:" has eight characters, so mid(8) leaves the mail address. Without a loaded
        // dbsAccount nothing is left, and the general text is used.
        const QString mail = key.mid(8);
        state = label(mail.isEmpty() ? QString("Your account") : mail, KitFont::regular(13), KitColors::darkText);
    }
    state->setObjectName("dbsAccountState");
    if (m_accountState) {
        // Hidden at once, because deleteLater() removes the old line only when control is back in
        // the event loop and both lines would show until then.
        m_accountState->hide();
        m_accountState->deleteLater();
    }
    m_accountState = state;
    m_accountStateKey = key;
    m_accountBody->addWidget(state);
}

void DropBoxSignPaymentScreen::refreshContinue()
{
    const bool enabled = canContinue();
    // m_continueShown is empty before the first call and so equals neither true nor false, which
    // makes the first button get built even when it is the disabled one.
    if (m_continueShown == enabled) return;
    m_continueShown = enabled;
    clearLayout(m_continueSlot);
    QPointer<DropBoxSignPaymentScreen> self(this);
    std::function<void()> onContinue;
    if (enabled)
        onContinue = [self] {
            if (self) self->continueAction();
        };
    auto* go = Widgets::TapBox::primary("Continue", true, std::move(onContinue));
    go->setObjectName("dbsContinue");
    go->setFixedSize(300, 44);
    if (!enabled) {
        // Disabled, the button is the enabled one at half opacity over the dialog's white: its
        // fill at half alpha, the white text as it is. Not a graphics effect: the dialog's frame
        // has its shadow effect already, and an effect inside another draws what lies behind the
        // dialog.
        if (auto* face = go->findChild<QLabel*>()) {
            QPalette pal = face->palette();
            // 0x80 is 128 of 255, about half the full alpha.
            pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::withAlpha(KitColors::accent, 0x80)));
            face->setPalette(pal);
        }
    }
    m_continueSlot->addWidget(go, 0, Qt::AlignHCenter);
}

QWidget* DropBoxSignPaymentScreen::payAsYouGoElement()
{
    QPointer<DropBoxSignPaymentScreen> self(this);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    m_payRadio = RadioBox::build(false);
    top->addWidget(m_payRadio);
    top->addWidget(new AssetIcon(m_ctx, "assets/img/wallet.svg", {24, 24}));
    top->addWidget(label("Pay as you go", KitFont::semibold(15), KitColors::darkText), 1);
    // The price is fixed text here, so a change of kPrice needs a change of this label too.
    top->addWidget(label("99¢", KitFont::semibold(15), KitColors::darkText));
    v->addLayout(top);
    auto* note =
        label("Enjoy seamless signing with flexibility and no commitments.", KitFont::regular(13), KitColors::grey);
    note->setWordWrap(true);
    v->addWidget(note);
    auto* tap = new Widgets::TapBox(ElevatedContainer::build(body), [self] {
        if (self) self->choosePayAsYouGo();
    });
    tap->setObjectName("dbsPayAsYouGo");
    return tap;
}

QWidget* DropBoxSignPaymentScreen::accountElement()
{
    QPointer<DropBoxSignPaymentScreen> self(this);
    auto* body = new QWidget;
    // Kept as a member because refreshAccountState() later adds the state line to it, below the
    // row with the radio and the logo.
    m_accountBody = new QVBoxLayout(body);
    m_accountBody->setContentsMargins(0, 0, 0, 0);
    m_accountBody->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    m_accountRadio = RadioBox::build(false);
    top->addWidget(m_accountRadio);
    top->addWidget(CloudFilesScreens::signLogo(m_ctx));
    top->addStretch();
    m_accountBody->addLayout(top);
    auto* tap = new Widgets::TapBox(ElevatedContainer::build(body), [self] {
        if (self) self->tapAccount();
    });
    tap->setObjectName("dbsAccount");
    // Offered only for a linked account, as it stands when the secondary tap comes.
    TKD::UiContext& ctx = m_ctx;
    ContextMenu::region(ctx, tap, [&ctx, self](QPointF at) {
        if (!self) return;
        const auto& util = DropBoxUtil::of(ctx);
        if (util.signLoading() || !util.signLoggedIn()) return;
        ContextMenu::showAt(ctx,
                            {CMItem("Unlink account",
                                    [self] {
                                        if (self) self->unlinkAccount();
                                    })},
                            at);
    });
    return tap;
}

} // namespace Tallik::ESign
