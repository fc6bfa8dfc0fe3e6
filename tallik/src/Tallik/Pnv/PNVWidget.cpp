#include "Tallik/Pnv/PNVWidget.h"

#include "Tallik/Pnv/PNVState.h"

namespace Tallik::Pnv {

PNVWidget::PNVWidget(TKD::UiContext& ctx, PNVState& state, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_state(state) {}
PNVWidget::~PNVWidget() = default;
bool PNVWidget::isBusy() const { return false; }

} // namespace Tallik::Pnv
