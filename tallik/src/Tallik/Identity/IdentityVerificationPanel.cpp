/*
 * Reduces the identity store's state to one of three views: a spinner, a single status row, or a
 * row for each identity. Store notices go through refresh(), which compares a string made by
 * shownState() with m_shown and redraws only when they differ. Clicks and menu choices lead to the
 * store, to a dialog or to a page given to m_push, and store changes come back as notices.
 * Handlers that need the panel hold it by QPointer, and the others capture only the context.
 */
#include "Tallik/Identity/IdentityVerificationPanel.h"

#include "TKD/UiContext.h"
#include "Tallik/Identity/ApplyVerificationToEntity.h"
#include "Tallik/Identity/StartIdentityVerificationPopup.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Utils/ViewPage.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace Tallik::Identity {

namespace KitColors = Widgets::KitColors;
using Widgets::PrivacyUi;

// Folds the store's status strings into four display states. A string not listed here, such as the
// store's initial "not_verified", falls through to notVerified, so an unknown status offers a
// start.
IdentityVerificationPanel::Display IdentityVerificationPanel::displayFor(const QString& s)
{
    // With no identities listed, these three are drawn as processing by buildStatusItem(), and a
    // click on that row does nothing.
    if (s == "verified" || s == "redacted" || s == "name_mismatch") return Display::verified;
    if (s == "requires_input" || s == "canceled") return Display::needsInput;
    if (s == "created" || s == "processing") return Display::processing;
    return Display::notVerified;
}

IdentityVerificationPanel::IdentityVerificationPanel(TKD::UiContext& ctx,
                                                     std::function<void(std::shared_ptr<Utils::ViewPage>)> push)
    : RebuildingPanel(ctx), m_push(std::move(push))
{
    auto& store = IdentityController::shared(ctx);
    // Registered before the loop starts, so a notice sent during the start is not missed. m_shown
    // is taken before the draw, so the next refresh() compares with what was drawn.
    store.addObserver(this);
    store.startStripeStatusLoopFetch();
    m_shown = shownState();
    redraw();
}

IdentityVerificationPanel::~IdentityVerificationPanel()
{
    auto& store = IdentityController::shared(m_ctx);
    // The store keeps a raw pointer to this observer, so it has to be removed before the panel is
    // gone. Doing it before the loop stops also keeps notices from reaching a panel that is being
    // destroyed.
    store.removeObserver(this);
    store.stopStripeStatusLoopFetch();
}

// Builds the key that refresh() compares. Whatever buildIdentity() draws from the store must be
// part of it, or a change would not be redrawn. With an empty list, "created" and "processing"
// both give "status 3", so moving between them redraws nothing.
QString IdentityVerificationPanel::shownState() const
{
    const auto& store = IdentityController::shared(m_ctx);
    const auto& list = store.verifications();
    if (list.empty()) return store.isFetching() ? "wait" : "status " + QString::number(int(displayFor(store.status())));
    QStringList rows;
    // An identity with id 7, verified and not automatic, named Ann gives "7 10 Ann". The name is
    // filled in last, so a "%1" inside it is not taken for a placeholder.
    for (const auto& v : list)
        rows << QString("%1 %2%3 %4").arg(v.id).arg(int(v.isVerified)).arg(int(v.isAutomatic)).arg(v.fullName);
    return rows.join('\n');
}

void IdentityVerificationPanel::refresh()
{
    const QString shown = shownState();
    if (shown == m_shown) return;
    m_shown = shown;
    redraw();
}

QWidget* IdentityVerificationPanel::buildIdentity()
{
    auto& store = IdentityController::shared(m_ctx);
    const auto& list = store.verifications();
    // Must stay the same test as in shownState(). A fetch over a filled list keeps its rows; the
    // spinner appears only when there is nothing else to show.
    if (store.isFetching() && list.empty()) {
        auto* wait = new QWidget;
        wait->setObjectName("identity.waiting");
        auto* h = new QHBoxLayout(wait);
        h->addWidget(new Widgets::Spinner(m_ctx, 20, 2, QColor::fromRgba(KitColors::accent)), 0, Qt::AlignCenter);
        return wait;
    }
    auto* column = new QWidget;
    column->setObjectName("identity.panel");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (list.empty()) {
        v->addWidget(buildStatusItem());
        return column;
    }
    // The last row gets no divider: of three identities, i = 2 gives 2 + 1 == 3.
    for (size_t i = 0; i < list.size(); ++i) v->addWidget(buildIdentityItem(list[i], i + 1 == list.size()));
    return column;
}

// Runs only while the identity list is empty. The display state is read once, for both the look
// and the click handler; a change of state changes the key in shownState(), which draws a new row
// with a new handler.
QWidget* IdentityVerificationPanel::buildStatusItem()
{
    const Display d = displayFor(IdentityController::shared(m_ctx).status());
    auto* body = new QWidget;
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(16, 14, 16, 14);
    h->setSpacing(8);
    h->addWidget(Widgets::VerifiedInfo::mark(m_ctx));
    h->addWidget(PrivacyUi::text("Verify your identity", KitColors::darkText));
    h->addStretch(1);
    QString state = "notVerified";
    switch (d) {
    case Display::notVerified:
        h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/chevron-right.svg", {12, 12}));
        break;
    case Display::processing:
    // A verified status without a listed identity still looks like processing, until the list is
    // filled.
    case Display::verified:
        state = "processing";
        h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/clock.svg", {16, 16},
                                            QColor::fromRgba(KitColors::accent)));
        h->addWidget(PrivacyUi::text("Processing...", KitColors::accent, 14));
        break;
    case Display::needsInput:
        state = "failed";
        h->addWidget(PrivacyUi::text("Failed", KitColors::red, 14));
        h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/rotate.svg", {16, 16},
                                            QColor::fromRgba(KitColors::red)));
        break;
    }
    TKD::UiContext& ctx = m_ctx;
    QPointer<IdentityVerificationPanel> self(this);
    auto* row = Widgets::Button::withChild(body, [&ctx, self, d] {
        // Starting and retrying need only the context, while cancelling goes through the panel and
        // so checks that it still exists. Display::verified matches neither branch.
        if (d == Display::notVerified || d == Display::needsInput) {
            StartIdentityVerificationPopup::show(ctx);
        } else if (d == Display::processing && self) {
            self->cancelVerification();
        }
    });
    row->setObjectName("identity.status");
    row->setProperty("state", state);
    return row;
}

QWidget* IdentityVerificationPanel::buildIdentityItem(const IdentityController::Verification& id, bool last)
{
    auto* item = new QWidget;
    item->setObjectName("identity.item");
    auto* v = new QVBoxLayout(item);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(16, 12, 16, 12);
    h->setSpacing(8);
    // At most two lines, cut with an ellipsis.
    auto* name = new Widgets::LinesLabel(id.fullName, Widgets::KitFont::regular(16),
                                         QColor::fromRgba(KitColors::darkText), 2, Qt::AlignLeft | Qt::AlignVCenter);
    name->setObjectName("identity.item.name");
    name->setWrapToWidth(true);
    h->addWidget(name, 1);
    h->addWidget(Widgets::VerifiedInfo::mark(m_ctx));
    if (id.isVerified) {
        QPointer<IdentityVerificationPanel> self(this);
        // The name is copied because id refers into the store's list, which can change before the
        // button is pressed.
        const QString verified = id.fullName;
        Widgets::ButtonTextOptions look;
        look.style = 3;
        look.fgColor = QColor::fromRgba(KitColors::accent);
        look.height = 24;
        look.width = std::nullopt;
        auto* apply = Widgets::Button::withText(
            [self, verified] {
                if (self) self->applyIdentityToPersona(verified);
            },
            "Apply", look);
        apply->setObjectName("identity.apply");
        h->addWidget(apply);
    } else {
        h->addWidget(PrivacyUi::text("Not verified", KitColors::amber, 14));
        h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/alert-circle.svg", {16, 16},
                                            QColor::fromRgba(KitColors::amber)));
    }
    v->addWidget(row);
    if (!last) {
        auto* divider = PrivacyUi::divider();
        divider->setObjectName("identity.divider");
        v->addWidget(divider);
    }
    TKD::UiContext& ctx = m_ctx;
    QPointer<IdentityVerificationPanel> guard(this);
    // The menu can stay open while the store's list changes, so it works on its own copy of the
    // identity. The region covers the row without its divider.
    const IdentityController::Verification copy = id;
    Widgets::ContextMenu::region(ctx, row, [&ctx, guard, copy](QPointF at) {
        Widgets::ContextMenu::showAt(ctx,
                                     {Widgets::CMItem("Delete",
                                                      [guard, copy] {
                                                          if (guard) guard->deleteIdentity(copy);
                                                      })},
                                     at);
    });
    return item;
}

// The dialog's "Yes" captures only the context, so it still resets the verification if the panel
// has gone by then.
void IdentityVerificationPanel::cancelVerification()
{
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikConfirmDialog::push(
        ctx, {"Cancel verification", "Your identity verification is still not finished. Do you want to cancel it?", "No",
              "Yes", [&ctx] { IdentityController::shared(ctx).resetVerification(); }});
}

// Does nothing when the panel was made with an empty push function.
void IdentityVerificationPanel::applyIdentityToPersona(const QString& verifiedName)
{
    if (m_push) m_push(std::make_shared<ApplyVerificationToEntity>(m_ctx, verifiedName));
}

// Only an automatic identity can be deleted from here, after a confirmation. For others the user
// is told to contact support, and the store is not called.
void IdentityVerificationPanel::deleteIdentity(const IdentityController::Verification& v)
{
    TKD::UiContext& ctx = m_ctx;
    if (v.isAutomatic) {
        // Only the id goes into the handler, as v may not live until the user answers.
        const int64_t id = v.id;
        Widgets::TallikConfirmDialog::push(ctx,
                                           {"Delete identity", "Delete '" + v.fullName + "' identity ?", "No", "Yes",
                                            [&ctx, id] { IdentityController::shared(ctx).deleteVerification(id); }});
        return;
    }
    Widgets::TallikWarningDialog::Options options;
    options.action = "Ok";
    Widgets::TallikWarningDialog::show(ctx,
                                       QString("You need to contact ") + kSupportEmail +
                                           " to remove your verified identity",
                                       "Delete identity", options);
}

} // namespace Tallik::Identity
