/*
 * Builds the bodiless GET for one subscription, for id 42 at
 * tallik/subscriptions/42/access_controls; the base class runs it and parseAnswer in the header
 * turns the reply into an AccessControlConfig.
 */
#include "TKL/AccessControl/TSRGetAccessControl.h"

namespace TKL::AccessControl {

TSRGetAccessControl::TSRGetAccessControl(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                                         int64_t subscriptionId, std::optional<int64_t> personaId)
    : TSRJsonRequest(ctx, std::move(accessTokenSource), baseUrl,
                     QString("tallik/subscriptions/%1/access_controls").arg(subscriptionId), TSRType::get, std::nullopt,
                     personaHeaders(personaId, false))
{}

} // namespace TKL::AccessControl
