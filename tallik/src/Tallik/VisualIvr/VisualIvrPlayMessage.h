#pragma once
// Tallik::VisualIvr::VisualIvrPlayMessage: the page of a flow step of type "say": the audio waves,
// the written message centred in bold (36, or 20 for a text longer than 24 characters; nothing
// for a recorded prompt; the small size at a line height of 1.6) and the back button under it.
#include "Tallik/VisualIvr/IvrStepView.h"

class QLabel;

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class VisualIvrPlayMessage : public IvrStepView {
public:
    VisualIvrPlayMessage(TKD::UiContext& ctx, const TKL::Ivr::IvrResponse& response, QWidget* parent = nullptr);

    void setResponse(const TKL::Ivr::IvrResponse& response) override;
    static QString messageText(const TKL::Ivr::IvrResponse& response);
    static constexpr int kLargeSize = 36;
    static constexpr int kSmallSize = 20;
    static int textSize(const QString& text) { return text.size() > 24 ? kSmallSize : kLargeSize; }
    QLabel* label() const { return m_text; }

private:
    QLabel* m_text;
};

} // namespace Tallik::VisualIvr
