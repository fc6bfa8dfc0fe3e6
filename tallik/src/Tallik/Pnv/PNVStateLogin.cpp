#include "Tallik/Pnv/PNVStateLogin.h"

namespace Tallik::Pnv {

PNVStateLogin::PNVStateLogin(TKD::UiContext& ctx) : PNVState(ctx) {}
PNVStateLogin::~PNVStateLogin() = default;
void PNVStateLogin::verifyCode(const QString&) {}
void PNVStateLogin::disposeVerifyCodeRequest() {}
QString PNVStateLogin::checkCode() const { return {}; }
void PNVStateLogin::onCodeRequested() {}

} // namespace Tallik::Pnv
