#pragma once
// Tallik::Privacy::PremiumTollPage: the "Premium toll" page of a subscription: paid incoming calls
// on or off, and the price per minute for contacts, followers and everyone else, as rules of the
// subscription's access-control configuration. It loads the configuration right after it opens
// and edits a copy: apply stores it and closes; a failed store keeps the edits. Back with unsaved
// changes (or nothing loaded) asks first. Requests still running when the page goes are disposed.
#include "TKD/Scheduler.h"
#include "TKL/AccessControl/AccessControlConfig.h"
#include "Tallik/Utils/ViewPage.h"

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKL {
class TallikServerRequest;
}

namespace Tallik::Privacy {

class PremiumTollPage : public Utils::ViewPage {
public:
    PremiumTollPage(TKD::UiContext& ctx, int64_t subscriptionId);
    ~PremiumTollPage() override;

    QString title() const override { return "Premium toll"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onBack() override;
    void onPageDispose() override;

    const std::optional<TKL::AccessControl::AccessControlConfig>& config() const { return m_config; }
    bool changed() const;
    void setPremiumRate(bool on);
    // category: "contacts", "followers" or "other".
    void setPrice(const QString& category, double price);
    void load();
    void apply();
    void preview();

private:
    void loaded(std::optional<TKL::AccessControl::AccessControlConfig> config);
    // Runs a load or a store under the progress dialog; both answer the configuration.
    void run(std::shared_ptr<TKL::TallikServerRequest> request, bool store);

    TKD::UiContext& m_ctx;
    int64_t m_subscriptionId;
    std::optional<TKL::AccessControl::AccessControlConfig> m_config;
    std::optional<TKL::AccessControl::AccessControlConfig> m_loaded;
    std::shared_ptr<TKL::TallikServerRequest> m_get, m_set;
    TKD::Scheduler::Id m_start = 0;
    QString m_focus;
};

} // namespace Tallik::Privacy
