#include "Tallik/Identity/StartIdentityVerificationPopup.h"

#include "TKD/UiContext.h"
#include "Tallik/Identity/IdentityController.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Identity {

namespace KitColors = Widgets::KitColors;
using Widgets::PrivacyUi;

namespace {

// The window's popup and the proceed flag.
struct PopupState {
    explicit PopupState(TKD::UiContext&) {}
    QPointer<QWidget> shown;
    bool proceed = false;
};

PopupState& state(TKD::UiContext& ctx)
{
    return ctx.single<PopupState>();
}

QLabel* paragraph(const QString& text, QRgb color = KitColors::darkText, int px = 16)
{
    auto* l = PrivacyUi::text(text, color, px);
    l->setWordWrap(true);
    return l;
}

} // namespace

bool StartIdentityVerificationPopup::isShown(TKD::UiContext& ctx)
{
    return !state(ctx).shown.isNull();
}

void StartIdentityVerificationPopup::show(TKD::UiContext& ctx, std::function<void()> onProceed)
{
    auto& s = state(ctx);
    if (s.shown) {
        QWidget* old = s.shown;
        s.shown = nullptr;
        Widgets::OverlayLayer::closeDialog(ctx, old);
    }
    s.proceed = false;
    auto* popup = new StartIdentityVerificationPopup(ctx);
    QPointer<QWidget> mine(popup);
    s.shown = popup;
    Widgets::OverlayDialogOptions options;
    TKD::UiContext* context = &ctx;
    options.onDispose = [context, mine, onProceed] {
        auto& st = state(*context);
        // A popup replaced by a newer one leaves the newer one's state alone.
        if (st.shown && st.shown != mine) return;
        st.shown = nullptr;
        if (!st.proceed) return;
        st.proceed = false;
        if (onProceed) onProceed();
    };
    Widgets::OverlayLayer::pushDialog(ctx, popup, std::move(options));
}

void StartIdentityVerificationPopup::close(TKD::UiContext& ctx, bool proceed)
{
    auto& s = state(ctx);
    s.proceed = proceed;
    if (s.shown) Widgets::OverlayLayer::closeDialog(ctx, s.shown);
}

StartIdentityVerificationPopup::StartIdentityVerificationPopup(TKD::UiContext& ctx)
{
    setObjectName("identity.popup");
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(24, 16, 24, 24);
    auto* titleRow = new QHBoxLayout;
    titleRow->addSpacing(Widgets::Button::kRoundSize);
    auto* title = PrivacyUi::text("Verification", KitColors::darkText, 20);
    QFont f = title->font();
    f.setWeight(QFont::Bold);
    title->setFont(f);
    titleRow->addWidget(title, 1, Qt::AlignCenter);
    TKD::UiContext* context = &ctx;
    titleRow->addWidget(Widgets::Button::roundClose(ctx, [context] { close(*context); }));
    v->addLayout(titleRow);
    v->addStretch(1);
    auto* badgeRow = new QHBoxLayout;
    badgeRow->addWidget(PrivacyUi::text("A verified badge", KitColors::darkText));
    badgeRow->addWidget(Widgets::VerifiedInfo::mark(ctx));
    badgeRow->addStretch(1);
    v->addLayout(badgeRow);
    v->addWidget(paragraph("increases trust when communicating with other Tallik users. They will be able to see that "
                           "you have verified your account, but will not see any of your personal information unless "
                           "you decide to share it."));
    v->addStretch(1);
    v->addWidget(new Widgets::AssetIcon(ctx, "assets/img/stripe_verification_icon.svg", {120, 60}), 0,
                 Qt::AlignHCenter);
    v->addStretch(1);
    v->addWidget(paragraph("Tallik has partnered with Stripe to perform identity verification. \n\nTallik and Stripe "
                           "will have access to the data you provide for verification, which will be used to confirm "
                           "information on your account and to improve our verification accuracy. It will not be "
                           "resold or distributed to anyone else.",
                           KitColors::grey, 14));
    v->addStretch(1);
    auto* need = PrivacyUi::text("What you will need:", KitColors::darkText);
    QFont nf = need->font();
    nf.setWeight(QFont::DemiBold);
    need->setFont(nf);
    v->addWidget(need);
    v->addWidget(paragraph("• Prepare your driver’s license or other government-issued photo ID.\n• Ability to take a "
                           "photo of yourself using your phone camera.",
                           KitColors::grey, 14));
    v->addStretch(1);
    auto* go = Widgets::Button::withText(
        [context] {
            close(*context, true);
            IdentityController::shared(*context).startVerification();
        },
        "Continue");
    go->setObjectName("identity.popup.continue");
    v->addWidget(go, 0, Qt::AlignHCenter);
    auto* box = new Widgets::RoundBox(content, QMargins(), 16, Qt::white, Widgets::RoundBox::dialogShadow(), this);
    box->setFixedSize(600, 600);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    setFixedSize(600, 600);
}

} // namespace Tallik::Identity
