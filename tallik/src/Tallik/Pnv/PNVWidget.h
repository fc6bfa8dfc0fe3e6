#pragma once
// Tallik::Pnv::PNVWidget: the control that verifies a phone number with a PNVState: the number
// entry while the state is in its number step, then the code entry or the phone challenge, under
// a wait veil while a request is under way. At most 400 px wide. It does not own the state; the
// state must outlive it.
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Pnv {

class PNVState;

class PNVWidget : public QWidget {
public:
    static constexpr int kMaxWidth = 400;
    static constexpr int kVeilIndicatorSize = 120;

    PNVWidget(TKD::UiContext& ctx, PNVState& state, QWidget* parent = nullptr);
    ~PNVWidget() override;

    PNVState& state() const { return m_state; }
    // The continue button's last enabled answer (PNVState::isAbleStart).
    bool isAbleStart() const { return m_isAbleStart; }
    // A request is under way and the veil covers the content.
    bool isBusy() const;

private:
    void _onStateChanged();
    void rebuild();
    void _onContinueAction();
    void _onTryAgain();

    TKD::UiContext& m_ctx;
    PNVState& m_state;
    uint64_t m_listener = 0;
    bool m_isAbleStart = false;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_veil;
};

} // namespace Tallik::Pnv
