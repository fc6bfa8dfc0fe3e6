/*
 * Opens the call-failure dialog and keeps one record per context of whether it is open. A call's
 * end comes in through onCallEnded, which drops ends that need no message and passes the rest to
 * show; contentFor turns the reason into text and a button label, and show picks that button's
 * action by the same code. Both hide and the dialog's dispose callback clear the record, and show
 * refuses to open while it is set, so a close that left it set would silence later failures.
 */
#include "Tallik/Calls/CallErrorPopup.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Mw/StripePaymentManager.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

// shown decides whether show and hide do anything. box is a guarded pointer: it reads null once Qt
// has deleted the widget, so a late reader never gets a dangling box.
struct ErrorPopupState {
    explicit ErrorPopupState(TKD::UiContext&) {}
    bool shown = false;
    QPointer<QWidget> box;
};

ErrorPopupState& stateOf(TKD::UiContext& ctx)
{
    return ctx.single<ErrorPopupState>();
}

// Plain text keeps markup characters literal. Word wrap makes a long message grow downwards, since
// the box is fixed at 360 wide and its margins leave 312 for the text.
QLabel* centred(const QString& text, const QFont& font, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(font);
    return l;
}

} // namespace

// The labels belong with the actions show chooses by the same code: 2 calls the number again, 4
// starts the refill, 3 just closes. Any other code, 5 for example, returns two empty strings, and
// show then stops after the title.
CallErrorPopup::Content CallErrorPopup::contentFor(int64_t code)
{
    switch (code) {
    case 2: return {"Please check the number you are calling and try again.", "Try again"};
    case 3: return {"The number is not recognized. Please check the number you are calling and try again.", "OK"};
    case 4: return {"You do not have enough balance to call this number", "Add more funds"};
    default: return {};
    }
}

void CallErrorPopup::show(TKD::UiContext& ctx, int64_t code, const QString& number)
{
    ErrorPopupState& state = stateOf(ctx);
    if (state.shown) return;
    // The callbacks below run after show has returned, so they hold the context's address; the
    // context has to outlive the dialog.
    TKD::UiContext* c = &ctx;
    auto* box = new QWidget;
    box->setObjectName("callErrorPopup");
    box->setFixedWidth(360);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet("#callErrorPopup { background: white; border-radius: 16px; }");
    auto* shadow = new QGraphicsDropShadowEffect(box);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 60));
    box->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 16, 24, 24);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(Widgets::Button::roundClose(
        ctx, [c] { hide(*c); }, box));
    column->addLayout(top);
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch(1);
    titleRow->addWidget(new Widgets::AssetIcon(ctx, "assets/img/alert-circle.svg", {24, 24}, QColor(0xE5, 0x48, 0x4D)));
    QLabel* title = centred("Call failed", Widgets::KitFont::semibold(20), box);
    title->setObjectName("callErrorTitle");
    // Caps the title at two lines of its own font.
    title->setMaximumHeight(2 * QFontMetrics(title->font()).lineSpacing());
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    const Content content = contentFor(code);
    if (!content.text.isEmpty()) {
        column->addSpacing(8);
        QLabel* text = centred(content.text, Widgets::KitFont::regular(15), box);
        text->setObjectName("callErrorText");
        column->addWidget(text);
        column->addSpacing(16);
        // Closing is the default, replaced for codes 2 and 4. hide comes last in those actions, so
        // nothing they captured is needed once the box that holds the button may be gone.
        std::function<void()> action = [c] { hide(*c); };
        if (code == 2)
            action = [c, number] {
                if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(*c))
                    session->startOutCall2(0, number, number, {});
                hide(*c);
            };
        else if (code == 4)
            action = [c] {
                Mw::StripePaymentManager::of(*c).stripeRefill();
                hide(*c);
            };
        QWidget* button = Widgets::Button::solidWithText(std::move(action), content.button);
        button->setObjectName("callErrorButton");
        button->setFixedWidth(200);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    // Recorded before the dialog opens, so a dispose callback, whenever it runs, has the last
    // word.
    state.shown = true;
    state.box = box;
    Widgets::OverlayLayer::DialogOptions options;
    // However the dialog goes, the next failure may show again.
    options.onDispose = [c] {
        ErrorPopupState& s = stateOf(*c);
        s.shown = false;
        s.box = nullptr;
    };
    Widgets::OverlayLayer::showDialog(ctx, box, std::move(options));
}

void CallErrorPopup::onCallEnded(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSession>& call, int32_t reason)
{
    // Reasons 0 and 1 end quietly, and so does a negative one; 2 is the first that can open the
    // popup.
    if (reason <= 1) return;
    const auto impl = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(call);
    // The cast gives null for a null call or another kind of session, and both are ignored.
    if (!impl || !(impl->sessionFlags() & TKD::TkdCallSessionImpl::kActiveOnDevice)) return;
    const TKD::TkdCallPeerInfo peer = impl->peerInfo();
    show(ctx, reason, peer.isChatCall ? QString() : peer.numberDisplay);
}

void CallErrorPopup::hide(TKD::UiContext& ctx)
{
    ErrorPopupState& state = stateOf(ctx);
    if (!state.shown) return;
    // Copied out before the record is cleared below. A box that Qt has already deleted reads null
    // here, and then no close is requested.
    QWidget* box = state.box;
    state.shown = false;
    state.box = nullptr;
    if (box) Widgets::OverlayLayer::closeDialog(ctx, box);
}

bool CallErrorPopup::isShown(TKD::UiContext& ctx)
{
    return stateOf(ctx).shown;
}

QWidget* CallErrorPopup::shownWidget(TKD::UiContext& ctx)
{
    return stateOf(ctx).box;
}

} // namespace Tallik::Calls
