#pragma once
// Tallik::Identity::IdentityController: the window's store of the user's identity verification:
// the verification status of the main subscription (followed through the subscription list, and
// refreshed every 5 s while a screen runs the status loop), the verified identities, and the
// actions: start (the verification page opens through ServicePageOpener), reset, delete, and the
// name check. Observers are told in order of registration, over a copy of their list, so one may
// leave while told. Made on first use; its timer runs on the window scheduler.
#include "TKD/Scheduler.h"
#include "TKD/TkdSubscriptionList.h"
#include "TallikRest/Account/IdentityVerificaiton.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Identity {

class IdentityControllerObserver {
public:
    virtual ~IdentityControllerObserver() = default;
    virtual void onIdentityDataUpdate() {}
    virtual void onVerificationStatusUpdate() {}
};

class IdentityController {
public:
    static constexpr int kStatusLoopMs = 5000;
    using Verification = TallikRest::Account::IdentityVerificaiton;

    explicit IdentityController(TKD::UiContext& ctx);
    ~IdentityController();
    static IdentityController& shared(TKD::UiContext& ctx);

    static bool isVerifiedStatus(const QString& status);

    void addObserver(IdentityControllerObserver* observer) { m_observers.push_back(observer); }
    void removeObserver(IdentityControllerObserver* observer);

    const QString& status() const { return m_status; }
    const std::vector<Verification>& verifications() const { return m_verifications; }
    bool isFetching() const { return m_fetching; }
    // Set by each name check and cleared by each answer: of two overlapping checks the first
    // answer clears it.
    bool isCheckingName() const { return m_checking; }
    bool loopRunning() const { return m_loop != 0; }

    void fetchVerifications();
    void checkNameVerified(const QString& name, std::function<void(bool)> done);
    bool hasVerifiedNameMatching(const QString& name) const;
    void startStripeStatusLoopFetch();
    void stopStripeStatusLoopFetch();
    void startVerification();
    void resetVerification();
    void deleteVerification(int64_t id);
    // The subscription list told that subscriptionId changed.
    void onSubscriptionChanged(uint64_t subscriptionId);

private:
    void dataUpdated();
    void statusUpdated();
    // Listens to the session's current subscription list: after a new sign-in, the new session's
    // status replaces the old one and the old account's identities are dropped.
    void follow();

    TKD::UiContext& m_ctx;
    QString m_status = "not_verified";
    std::vector<Verification> m_verifications;
    bool m_fetching = false;
    bool m_checking = false;
    std::vector<IdentityControllerObserver*> m_observers;
    std::shared_ptr<TKD::TkdSubscriptionListener> m_listener;
    std::weak_ptr<TKD::TkdSubscriptionList> m_list; // the one m_listener is registered with
    TKD::Scheduler::Id m_loop = 0;
};

} // namespace Tallik::Identity
