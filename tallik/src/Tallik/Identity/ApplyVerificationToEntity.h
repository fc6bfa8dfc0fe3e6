#pragma once
// Tallik::Identity::ApplyVerificationToEntity: "Apply to": the verified name over the account's
// subscriptions as they were when the page opened; a tap on one replaces the page by its profile
// editor with the verified name filled in.
#include "TKD/TkdSubscription.h"
#include "Tallik/Utils/ViewPage.h"

#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Identity {

class ApplyVerificationToEntity : public Utils::ViewPage {
public:
    ApplyVerificationToEntity(TKD::UiContext& ctx, QString verifiedName);

    QString title() const override { return "Apply to"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    const std::vector<TKD::TkdSubscription>& subscriptions() const { return m_subscriptions; }

private:
    // The card of one subscription: its avatar and name, the check mark when the name is the
    // verified one; a tap hands over to its profile editor.
    QWidget* entity(const TKD::TkdSubscription& subscription);

    TKD::UiContext& m_ctx;
    QString m_name;
    std::vector<TKD::TkdSubscription> m_subscriptions;
};

} // namespace Tallik::Identity
