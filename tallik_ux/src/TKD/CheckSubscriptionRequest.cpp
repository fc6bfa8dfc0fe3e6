/*
 * Asks the web API for the subscription and passes a restriction status on to window 1. The
 * request holds a reference to itself from start until onResponse or onFailed takes it over.
 */
#include "TKD/CheckSubscriptionRequest.h"

#include "JSON/Object.h"
#include "Log/Log.h"
#include "TKD/UxWindow.h"
#include "TKE/REST/RestUtil.h"

#include <string>

namespace TKD {

CheckSubscriptionRequest::CheckSubscriptionRequest() : ApiRequest("CheckSubscription") {}

CheckSubscriptionRequest::~CheckSubscriptionRequest() = default;

void CheckSubscriptionRequest::start()
{
    // Set before the request starts, because the outcome may arrive on another thread before start
    // returns; a throw clears it again.
    m_self = Ptr(this);
    try {
        ApiRequest::start("subscription");
    } catch (...) {
        m_self = nullptr;
        throw;
    }
}

bool CheckSubscriptionRequest::isRestriction(std::string_view status) noexcept
{
    return status == "warning" || status == "restricted" || status == "limit" || status == "business_unregistered";
}

void CheckSubscriptionRequest::onResponse(Utils::StrSlice body)
{
    // Empties the member but keeps the object alive to the end of the method, even when parsing
    // throws.
    Ptr keep = std::move(m_self);
    JSON::Object root;
    TKE::REST::parseBody(root, body);
    std::string status;
    TKE::REST::readString(root, "subscription:customizations:softphone_fraud_detected", status);
    if (!isRestriction(status)) return;
    LOG_WRN("Fraud detected is [%s] for current subscription", status.c_str());
    if (UxWindow::Ptr main = UxWindow::find(1)) main->sendRequest(0, UxWindow::kRestriction, 0, status);
}

void CheckSubscriptionRequest::onFailed()
{
    Ptr keep = std::move(m_self);
    LOG_FLT("CheckSubscriptionRequest failed");
}

} // namespace TKD
