/*
 * Builds the PUT to the same path that TSRGetAccessControl reads. The body is dumped from config
 * inside the constructor, so config need not outlive the call and later changes to it are not
 * sent.
 */
#include "TKL/AccessControl/TSRSetAccessControl.h"

namespace TKL::AccessControl {

TSRSetAccessControl::TSRSetAccessControl(TKD::UiContext& ctx, TokenSource accessTokenSource,
                                         const AccessControlConfig& config, const QString& baseUrl,
                                         int64_t subscriptionId, std::optional<int64_t> personaId)
    : TSRJsonRequest(ctx, std::move(accessTokenSource), baseUrl,
                     QString("tallik/subscriptions/%1/access_controls").arg(subscriptionId), TSRType::put,
                     QByteArray::fromStdString(config.toJson().dump()), personaHeaders(personaId, true))
{}

} // namespace TKL::AccessControl
