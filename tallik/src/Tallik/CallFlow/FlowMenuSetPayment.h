#pragma once
// Tallik::CallFlow::FlowMenuSetPayment: the "Charge amount" page: a fixed amount or a variable
// range (the payment configurator) and the description the payer sees. Next hands the edited data
// back while it differs from what the page was given (the fixed amount counts only for a fixed
// payment) and is valid: a fixed amount of 100 to 10000 cents, or 0 < minimum <= recommended <=
// maximum <= 10000. The caller pops the page.
#include "TKL/Ivr/IvrPaymentData.h"
#include "Tallik/Utils/ViewPage.h"

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuSetPayment : public Utils::ViewPage {
public:
    static constexpr int64_t kMinFixed = 100;
    static constexpr int64_t kMaxAmount = 10000;
    static constexpr int kMaxDescription = 128;
    using Done = std::function<void(const TKL::Ivr::IvrPaymentData&)>;

    FlowMenuSetPayment(TKD::UiContext& ctx, TKL::Ivr::IvrPaymentData data, Done done);

    QString title() const override { return "Charge amount"; }
    Utils::ViewPageTitleType fixPageTitleType(Utils::ViewPageTitleType) const override
    {
        return Utils::ViewPageTitleType::full;
    }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;

    static bool isValid(const TKL::Payment::PaymentData& data);
    bool canConfirm() const;
    void setPaymentData(const TKL::Payment::PaymentData& data);
    void setDescription(const QString& text);
    void confirm();

private:
    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrPaymentData m_given;
    TKL::Payment::PaymentData m_data;
    QString m_description;
    Done m_done;
};

} // namespace Tallik::CallFlow
