#pragma once
// Tallik::Privacy::ACLLoaderForPreviewPage: loads a subscription's access rules under a wait
// indicator and then gives its place to the contact preview; a failed load shows "Error" and the
// page goes once the dialog closes. The request is disposed when the page goes.
#include "TKD/Scheduler.h"
#include "Tallik/Utils/ViewPage.h"

#include <cstdint>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKL {
class TallikServerRequest;
}

namespace Tallik::Privacy {

class ACLLoaderForPreviewPage : public Utils::ViewPage {
public:
    ACLLoaderForPreviewPage(TKD::UiContext& ctx, int64_t subscriptionId);
    ~ACLLoaderForPreviewPage() override;

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageDispose() override;

private:
    void start();
    void stop();

    TKD::UiContext& m_ctx;
    int64_t m_subscriptionId;
    TKD::Scheduler::Id m_start = 0;
    std::shared_ptr<TKL::TallikServerRequest> m_request;
};

} // namespace Tallik::Privacy
