#pragma once
// Tallik::Pnv::PNVVerificationField: the code step of a verification by text message or voice
// call: where the code went, the six-digit field (checked as soon as the sixth digit is typed), a
// 60-second countdown before the resend buttons, a failed check shown for 2 seconds (the field red
// and closed, the countdown or resend buttons and "Start over" still there), and "Report a problem"
// after three retries. Redrawn by its owner on each change of the state and every
// 900 ms by its own timer.
#include "TKD/Scheduler.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Pnv {

class PNVState;
class PinCodeField;

class PNVVerificationField : public QWidget {
public:
    static constexpr int kRedrawMs = 900;
    static constexpr int kErrorMs = 2000;
    static constexpr int64_t kResendAfterMs = 60000;
    static constexpr int kReportAfterRetries = 3;
    static constexpr int kQaCodeTop = 92;

    PNVVerificationField(TKD::UiContext& ctx, PNVState& state, QWidget* parent = nullptr);
    ~PNVVerificationField() override;

    // The resend buttons of the state's channels; beforeResend runs before each resend.
    static QWidget* buildTryAgain(TKD::UiContext& ctx, PNVState& state, std::function<void()> beforeResend = {});
    // What buildTryAgain shows (the current channel and the offered ones): a redraw with the same
    // key keeps the buttons.
    static QString tryAgainKey(const PNVState& state);

    // Takes the state's news and redraws.
    void refresh();

    PinCodeField* codeField() const { return m_code; }
    bool isShowingError() const { return m_showError; }
    const QString& errorText() const { return m_errorText; }
    int retryCount() const { return m_retryCount; }
    int64_t codeAge() const { return m_codeAgeMSec; }

private:
    void _onVerifyCodeAction();
    void _onStartOverAction();
    void _onReportProblemAction();
    PinCodeField* _buildCodeInput();
    void _fixUpErrorInfo();
    QWidget* _infoText();
    QWidget* _buildMessage();
    QWidget* _buildTimer();
    QWidget* _buildResend();
    QWidget* _buildStartOver();
    QWidget* _buildReport();
    void placeQaCode();

    TKD::UiContext& m_ctx;
    PNVState& m_state;
    PinCodeField* m_code = nullptr;
    QWidget* m_info = nullptr;
    QWidget* m_message = nullptr;
    QWidget* m_resend = nullptr;
    QWidget* m_startOver = nullptr;
    QWidget* m_report = nullptr;
    QPointer<QWidget> m_qaCode;
    std::optional<TKD::Scheduler::Id> m_redrawTimer;
    std::optional<TKD::Scheduler::Id> m_errorTimer;
    int64_t m_codeAgeMSec = 0;
    bool m_showError = false;
    int m_retryCount = 0;
    QString m_errorText;
    bool m_focused = false;

protected:
    void resizeEvent(QResizeEvent*) override;
    // First shown: the code field takes the keyboard focus.
    void showEvent(QShowEvent* e) override;
};

} // namespace Tallik::Pnv
