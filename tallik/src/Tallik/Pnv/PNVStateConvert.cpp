#include "Tallik/Pnv/PNVStateConvert.h"

namespace Tallik::Pnv {

PNVStateConvert::PNVStateConvert(TKD::UiContext& ctx) : PNVState(ctx) {}
PNVStateConvert::~PNVStateConvert() = default;
void PNVStateConvert::verifyCode(const QString&) {}
void PNVStateConvert::disposeVerifyCodeRequest() {}
QString PNVStateConvert::checkCode() const { return {}; }
void PNVStateConvert::onCodeRequested() {}

} // namespace Tallik::Pnv
