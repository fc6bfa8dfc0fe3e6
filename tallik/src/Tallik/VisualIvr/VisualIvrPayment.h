#pragma once
// Tallik::VisualIvr::VisualIvrPayment: the page of a flow step of type "charge": the message, the
// amount (one fixed price, or a picker of prices from the minimum to the maximum in steps of
// $5), a comment of up to 128 characters (3 lines high, growing with its text to 10) and "$ Pay".
// The amount is whole cents from the start (rounded once). Pay sends the amount; after the
// service accepts it ("retcode" 0) the page waits until the flow's state carries the payment
// page's address and opens it, https only.
#include "TKD/Scheduler.h"
#include "Tallik/VisualIvr/IvrRequestSlot.h"
#include "Tallik/VisualIvr/IvrStepView.h"
#include "Tallik/Widgets/Lists/RowScrollController.h"

#include <cstdint>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class PriceChipRow;
}

namespace Tallik::VisualIvr {

class VisualIvrPayment : public IvrStepView {
public:
    static constexpr int kMaxComment = 128;
    static constexpr int kMinCommentLines = 3;
    static constexpr int kMaxCommentLines = 10;
    static constexpr int64_t kStep = 500;
    static constexpr int kItemWidth = 90;
    static constexpr int kWaitMs = 1000;
    static constexpr int kScrollMs = 300;

    VisualIvrPayment(TKD::UiContext& ctx, const TKL::Ivr::IvrResponse& response, QWidget* parent = nullptr);
    ~VisualIvrPayment() override;

    void setResponse(const TKL::Ivr::IvrResponse& response) override;
    // The starting amount in cents: the fixed amount × 100, else the proposed amount.
    static int64_t startingCents(const TKL::Ivr::IvrResponse& response);
    bool isFree() const;
    int64_t chosenAmount() const { return m_chosenAmount; }
    void choose(int64_t cents);
    void setComment(const QString& text);
    QString comment() const;
    void pay();
    bool isPaying() const { return m_paying; }
    bool isFailed() const { return m_failed; }
    // The service took the last payment.
    bool isAccepted() const { return m_accepted; }
    Widgets::PriceChipRow* picker() const { return m_picker; }
    // The picker's offset that puts the chosen amount fourth from the left.
    double scrollTarget(bool overscroll) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void rebuildAmount();
    void rebuildPay();
    void ensureCurrentDonationVisible(bool overscroll);
    void waitTick();
    void finish();

    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrResponse m_response;
    IvrRequestSlot m_slot;
    bool m_paying = false;
    bool m_failed = false;
    bool m_accepted = false;
    bool m_detailsReady = false;
    int64_t m_chosenAmount = 0;
    TKD::Scheduler::Id m_waitTimer = 0;
    bool m_firstShown = false;
    Widgets::RowScrollController m_scroll;
    QVBoxLayout* m_amountBox = nullptr;
    QVBoxLayout* m_payBox = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    Widgets::PriceChipRow* m_picker = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace Tallik::VisualIvr
