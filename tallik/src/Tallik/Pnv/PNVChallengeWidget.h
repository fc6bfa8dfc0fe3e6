#pragma once
// Tallik::Pnv::PNVChallengeWidget: the phone challenge step: the number being called and the
// digits to key in during the call, until the check fails; then the other channels and "Start
// over". Redrawn by its owner on each change of the state: the number line is updated in place and
// the part below it is made again only when what it shows changes, so a press on "Wrong number?",
// a resend button or "Start over" survives a redraw.
#include <QWidget>

class QLabel;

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
    // The prompt and the digits, or once the check failed the way on.
    QWidget* _buildLower(bool failed);

    TKD::UiContext& m_ctx;
    PNVState& m_state;
    QLabel* m_calling = nullptr;
    QWidget* m_lower = nullptr;
    QString m_shownCode;
};

} // namespace Tallik::Pnv
