#pragma once
// Tallik::Identity::StartIdentityVerificationPopup: the "Verification" dialog that explains the
// identity verification; "Continue" closes it, runs the caller's onProceed and starts the
// verification. At most one is shown per window; closed any other way it runs nothing.
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Identity {

class StartIdentityVerificationPopup : public QWidget {
public:
    static void show(TKD::UiContext& ctx, std::function<void()> onProceed = nullptr);
    static void close(TKD::UiContext& ctx, bool proceed = false);
    static bool isShown(TKD::UiContext& ctx);

    explicit StartIdentityVerificationPopup(TKD::UiContext& ctx);
};

} // namespace Tallik::Identity
