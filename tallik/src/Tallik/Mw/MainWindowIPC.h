#pragma once
// Tallik::Mw::MainWindowIPC: requests to the main window (window 1) through the window channel.
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Mw {

class MainWindowIPC {
public:
    static constexpr int32_t kMainWindow = 1;
    static constexpr int32_t kFraudDetectedStatus = 5;

    // Request 5: the service refused a payment for fraud with this status.
    static void setFraudDetectedStatus(TKD::UiContext& ctx, const QString& status);
};

} // namespace Tallik::Mw
