#pragma once
// Tallik::VisualIvr::IvrOption: one option of a visual IVR menu: its key in an accent circle and
// its name; pressing it sends the option's key as the pressed digits (one command at a time).
// setOption shows another option in place; a command still running keeps the button inert.
#include "TKL/Ivr/IvrActionItem.h"
#include "Tallik/VisualIvr/IvrRequestSlot.h"

#include <QWidget>

class QLabel;

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class IvrCircle;

class IvrOption : public QWidget {
public:
    IvrOption(TKD::UiContext& ctx, TKL::Ivr::IvrActionItem option, QWidget* parent = nullptr);

    const TKL::Ivr::IvrActionItem& option() const { return m_option; }
    void setOption(TKL::Ivr::IvrActionItem option);
    void press();

private:
    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrActionItem m_option;
    IvrCircle* m_circle;
    QLabel* m_name;
    IvrRequestSlot m_slot;
};

} // namespace Tallik::VisualIvr
