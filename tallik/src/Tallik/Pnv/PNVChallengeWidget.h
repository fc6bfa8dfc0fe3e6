#pragma once
// Tallik::Pnv::PNVChallengeWidget: the phone challenge step: the number being called and the
// digits to key in during the call, until the check fails; then the other channels and "Start
// over". Redrawn by its owner on each change of the state.
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Pnv {

class PNVState;

class PNVChallengeWidget : public QWidget {
public:
    static constexpr int kCodeBoxMin = 130;

    PNVChallengeWidget(TKD::UiContext& ctx, PNVState& state, QWidget* parent = nullptr);

    void refresh();
    // The challenge digits on show; empty when the resend buttons replaced them.
    QString shownCode() const;

private:
    QWidget* _codeBox();

    TKD::UiContext& m_ctx;
    PNVState& m_state;
    QWidget* m_body = nullptr;
    QString m_shownCode;
};

} // namespace Tallik::Pnv
