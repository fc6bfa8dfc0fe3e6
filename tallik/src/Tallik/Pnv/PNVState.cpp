#include "Tallik/Pnv/PNVState.h"

#include "TKL/TallikError.h"

namespace Tallik::Pnv {

PNVState::PNVState(TKD::UiContext& ctx) : m_ctx(ctx) {}
PNVState::~PNVState() = default;
PNVState::ListenerId PNVState::addListener(std::function<void()> listener)
{
    m_listeners.emplace_back(m_nextListenerId, std::move(listener));
    return m_nextListenerId++;
}
void PNVState::removeListener(ListenerId) {}
void PNVState::dispose() {}
void PNVState::setPhoneNumber(const QString&) {}
void PNVState::setCountryCode(const QString&) {}
void PNVState::setCallingCode(const TallikUtils::CallingCodesEntry&) {}
QString PNVState::fullNumber() const { return {}; }
bool PNVState::isAbleStart() const { return false; }
bool PNVState::isNumberInputStep() const { return true; }
int64_t PNVState::codeAgeMSec() const { return 0; }
void PNVState::refreshChannelsInfo() {}
void PNVState::requestCode(int32_t, bool) {}
void PNVState::disposeRequestVerificationCode() {}
void PNVState::startOver() {}
void PNVState::postUpdate() {}
bool PNVState::procesError(const TKL::TallikError&) { return false; }
uint64_t PNVState::now() const { return 0; }
std::function<void()> PNVState::guarded(std::function<void()> fn) { return fn; }
void PNVState::showWarning(const QString&, const QString&, const QString&, std::function<void()>) {}

} // namespace Tallik::Pnv
