/*
 * Shows the verification dialog and carries the user's choice from its buttons to the caller. The
 * window's PopupState links the steps: show() records the popup and clears the proceed flag,
 * close() sets the flag and asks the overlay to close, and the dialog's onDispose reads the flag
 * to decide whether onProceed runs. "Continue" then starts the verification through the identity
 * store, whether or not a callback was given.
 */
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
#include "Tallik/Widgets/Text/KitFont.h"

#include <QAbstractButton>
#include <QFont>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace Tallik::Identity {

namespace KitColors = Widgets::KitColors;
using Widgets::PrivacyUi;

namespace {

// The window's popup and the proceed flag.
struct PopupState {
    explicit PopupState(TKD::UiContext&) {}
    // Becomes null by itself when the widget is destroyed, so isShown() and close() do not meet a
    // dangling pointer.
    QPointer<QWidget> shown;
    bool proceed = false;
};

PopupState& state(TKD::UiContext& ctx)
{
    return ctx.single<PopupState>();
}

// One paragraph of text with the verified mark inline after its first words: it wraps as one text.
class MarkParagraph : public QWidget {
public:
    MarkParagraph(TKD::UiContext& ctx, const QString& before, const QString& after)
    {
        setObjectName("identity.popup.badge");
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The mark is made without a parent, only to be rendered into an image, so it is kept off
        // the screen, sized by hand and deleted here once grabbed.
        QWidget* mark = Widgets::VerifiedInfo::mark(ctx);
        mark->setAttribute(Qt::WA_DontShowOnScreen);
        mark->resize(Widgets::VerifiedInfo::kDefaultSize, Widgets::VerifiedInfo::kDefaultSize);
        m_doc.addResource(QTextDocument::ImageResource, QUrl("tk:verified"), mark->grab().toImage());
        delete mark;
        QFont font = Widgets::KitFont::regular(16);
        m_doc.setDefaultFont(font);
        m_doc.setDocumentMargin(0);
        // Has to come before setHtml(), since a default style sheet does not affect content that
        // is already set.
        m_doc.setDefaultStyleSheet("body { color: " + KitColors::css(KitColors::darkText) + "; }");
        const int side = Widgets::VerifiedInfo::kDefaultSize;
        // The image address must match the resource added above. Both texts are escaped, so "<" or
        // "&" in them shows as written.
        m_doc.setHtml("<body>" + before.toHtmlEscaped() + " <img src=\"tk:verified\" width=\"" +
                      QString::number(side) + "\" height=\"" + QString::number(side) + "\"> " +
                      after.toHtmlEscaped() + "</body>");
        setProperty("text", plainText());
    }
    // The paragraph's text, the mark as U+FFFC.
    QString plainText() const { return m_doc.toPlainText(); }
    // Lets the layout ask for a height that fits the width it gives, as a narrower paragraph wraps
    // into more lines.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Measuring changes the document's text width, which is why m_doc is mutable. The height
        // is rounded up, 37.2 to 38, so the last line is not cut.
        m_doc.setTextWidth(width);
        return int(std::ceil(m_doc.size().height()));
    }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }
    QSize minimumSizeHint() const override { return {100, heightForWidth(100)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Set again before drawing, because a size query may have left another width behind, such
        // as the 100 of minimumSizeHint().
        m_doc.setTextWidth(width());
        m_doc.drawContents(&p);
    }

private:
    mutable QTextDocument m_doc;
};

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

// Replaces a popup that is already up, whose onProceed is then not run by the new one's
// "Continue". onProceed may be empty.
void StartIdentityVerificationPopup::show(TKD::UiContext& ctx, std::function<void()> onProceed)
{
    auto& s = state(ctx);
    if (s.shown) {
        QWidget* old = s.shown;
        // Cleared before closing, so the old popup no longer counts as the shown one while it goes
        // away.
        s.shown = nullptr;
        Widgets::OverlayLayer::closeDialog(ctx, old);
    }
    // close(ctx, true) sets the flag even with no popup up. Without this reset, dismissing the new
    // popup could then run its onProceed.
    s.proceed = false;
    auto* popup = new StartIdentityVerificationPopup(ctx);
    QPointer<QWidget> mine(popup);
    s.shown = popup;
    Widgets::OverlayDialogOptions options;
    TKD::UiContext* context = &ctx;
    // The popup is held by QPointer because it may already be destroyed here. In that case mine
    // and shown are both null if no other popup took its place, and the handler goes on; a newer
    // popup makes shown non-null and different, and it returns.
    options.onDispose = [context, mine, onProceed] {
        auto& st = state(*context);
        // A popup replaced by a newer one leaves the newer one's state alone.
        if (st.shown && st.shown != mine) return;
        st.shown = nullptr;
        if (!st.proceed) return;
        // Used up before the callback runs, so nothing that onProceed does to the flag is
        // overwritten afterwards.
        st.proceed = false;
        if (onProceed) onProceed();
    };
    // The window's dialog: one that is up goes first.
    Widgets::OverlayLayer::showDialog(ctx, popup, std::move(options));
}

void StartIdentityVerificationPopup::close(TKD::UiContext& ctx, bool proceed)
{
    auto& s = state(ctx);
    // Must be set before closeDialog(), since onDispose reads it. The default of false makes a
    // plain close count as a dismissal.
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
    // As wide as the close button on the other side, so the title is centred in the whole row.
    titleRow->addSpacing(Widgets::Button::kRoundSize);
    auto* title = PrivacyUi::text("Verification", KitColors::darkText, 20);
    QFont f = title->font();
    f.setWeight(QFont::Bold);
    title->setFont(f);
    titleRow->addWidget(title, 1, Qt::AlignCenter);
    TKD::UiContext* context = &ctx;
    titleRow->addWidget(Widgets::Button::roundClose(ctx, [context] { close(*context); }));
    v->addLayout(titleRow);
    // The equal stretches between the blocks share out whatever height the fixed 600 px box leaves
    // over.
    v->addStretch(1);
    v->addWidget(new MarkParagraph(ctx, "A verified badge",
                                   "increases trust when communicating with other Tallik users. They will be able to "
                                   "see that you have verified your account, but will not see any of your personal "
                                   "information unless you decide to share it."));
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
            // Closing with true lets onProceed run on disposal. The handler uses only the context,
            // not the popup it is closing.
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
