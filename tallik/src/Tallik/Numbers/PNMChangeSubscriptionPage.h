#pragma once
// Tallik::Numbers::PNMChangeSubscriptionPage: "Change subscription": when no more numbers may be
// bought here, the account is managed with the mobile app: the hint, the app's QR code (loaded from
// the service's web address, a spinner until it arrives, a failure text with a retry when it does
// not) and the two steps. No action of its own.
#include "Tallik/Numbers/PNMDialog.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Numbers {

class PNMChangeSubscriptionPage : public PNMDialogPage {
public:
    static constexpr int kQrSize = 250;
    static constexpr int kStepWidth = 350;
    // The QR code's path below the service's web address.
    static constexpr const char* kQrPath = "/static/mobile-app-qr.png";

    explicit PNMChangeSubscriptionPage(TKD::UiContext& ctx) : m_ctx(ctx) {}
    static PNMDialog* showDialog(TKD::UiContext& ctx);

    QString title() const override { return QStringLiteral("Change subscription"); }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Numbers
