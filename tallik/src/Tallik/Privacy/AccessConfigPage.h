#pragma once
// Tallik::Privacy::AccessConfigPage: what the pages over a subscription's access-control
// configuration share: the load right after opening (a zero-delay timer, cancelled when the page
// goes) and the store, each under the progress dialog; the edited configuration beside the loaded
// copy; Back that asks (exitQuestion) unless they are equal; and the requests disposed with the
// page. A store closes the page with the service's answer; a refusal keeps the edits.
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
class QVBoxLayout;

namespace Tallik::Privacy {

class AccessConfigPage : public Utils::ViewPage {
public:
    AccessConfigPage(TKD::UiContext& ctx, int64_t subscriptionId, std::optional<int64_t> personaId);
    ~AccessConfigPage() override;

    void onBack() override;
    void onPageDispose() override;

    const std::optional<TKL::AccessControl::AccessControlConfig>& config() const { return m_config; }
    bool changed() const;
    void load();
    void apply();

protected:
    virtual QString exitQuestion() const = 0;
    // A new column for the page's body named name; without a configuration it holds only the
    // waiting text, and waiting is set.
    QVBoxLayout* bodyColumn(const QString& name, QWidget*& body, bool& waiting);
    // The page's right buttons: the round apply button while changed, else none.
    QWidget* applyButton(QWidget* parent);

    TKD::UiContext& m_ctx;
    int64_t m_subscriptionId;
    std::optional<int64_t> m_personaId;
    std::optional<TKL::AccessControl::AccessControlConfig> m_config;

private:
    void loaded(std::optional<TKL::AccessControl::AccessControlConfig> config);
    void run(std::shared_ptr<TKL::TallikServerRequest> request, bool store);
    void stop();

    std::optional<TKL::AccessControl::AccessControlConfig> m_loaded;
    std::shared_ptr<TKL::TallikServerRequest> m_get, m_set;
    TKD::Scheduler::Id m_start = 0;
};

} // namespace Tallik::Privacy
