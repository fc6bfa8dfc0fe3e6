#pragma once
// Tallik::ProfileCards::UserGeneratedContentPayMeEditScreen: the "Pay me" editor: the payment
// configurator (a fixed amount of 100 to 10000 cents, or a variable minimum, maximum and
// recommended amount), a label and a description shown at checkout, 128 characters each. Save
// closes at once with the new card; all amounts are kept whatever the kind.
#include "TKL/Payment/PaymentData.h"
#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

namespace Tallik::ProfileCards {

class UserGeneratedContentPayMeEditScreen : public UserGeneratedContentEditScreen {
public:
    static constexpr int kTextLength = 128;
    static constexpr int64_t kFixedMin = 100;
    static constexpr int64_t kFixedMax = 10000;

    UserGeneratedContentPayMeEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr payMe, bool isNew,
                                        std::function<void(Outcome)> onDone);

    // The card's values as payment data: fixed when it says so, else variable.
    static TKL::Payment::PaymentData paymentDataOf(const UserGeneratedContentPayMeValue& v);
    static bool valid(const TKL::Payment::PaymentData& d);

    QString title() const override { return QStringLiteral("Pay me"); }
    bool saveCondition() const override;
    void _onSaveAction() override;

    // What the configurator and the two fields report.
    void setPaymentData(const TKL::Payment::PaymentData& d);
    void setTexts(const QString& label, const QString& description);
    const TKL::Payment::PaymentData& paymentData() const { return m_paymentData; }

protected:
    QWidget* buildBody(QWidget* parent) override;

private:
    TKL::Payment::PaymentData m_initialPaymentData;
    TKL::Payment::PaymentData m_paymentData;
    QString m_initialLabel, m_initialDescription;
    QString m_label, m_description;
};

} // namespace Tallik::ProfileCards
