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
struct TallikError;
}

namespace Tallik::Pnv {

class PNVState;
class PNVEditField;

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

    // What is on show: the number entry (with its edit field), the code entry or the challenge.
    QWidget* content() const { return m_content; }
    PNVEditField* editField() const { return m_editField; }
    QWidget* veil() const { return m_veil; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    enum class Content { Number, Code, Challenge };
    // The information line's rule ("empty", "wait", "error", "none", "sms" or "call") and its error.
    struct Info {
        QString kind;
        const TKD::TallikError* error = nullptr;
    };

    void _onStateChanged();
    void rebuild();
    void _onContinueAction();
    void _onTryAgain();
    QWidget* buildNumberInput();
    void refreshNumberInput();
    Info info() const;
    QWidget* buildInfo(const Info& rule);
    QWidget* buildErrorInfo(const TKD::TallikError& error);

    TKD::UiContext& m_ctx;
    PNVState& m_state;
    uint64_t m_listener = 0;
    bool m_isAbleStart = false;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_veil;
    Content m_kind = Content::Number;
    QWidget* m_infoBox = nullptr;
    QWidget* m_buttonBox = nullptr;
    PNVEditField* m_editField = nullptr;
};

} // namespace Tallik::Pnv
