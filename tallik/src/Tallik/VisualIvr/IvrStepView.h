#pragma once
// Tallik::VisualIvr::IvrStepView: one step page of the visual IVR panel (a menu, the directory,
// directions, a message, a payment). A new response of the same kind (and, for a menu, the same
// serial) updates the page in place.
#include "TKL/Ivr/IvrResponse.h"

#include <QWidget>

namespace Tallik::VisualIvr {

class IvrStepView : public QWidget {
public:
    using QWidget::QWidget;
    virtual void setResponse(const TKL::Ivr::IvrResponse& response) = 0;
};

} // namespace Tallik::VisualIvr
