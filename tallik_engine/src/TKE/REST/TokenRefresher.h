#pragma once
// TKE::REST::TokenRefresher: the owner of the access token, asked to refresh it when a bearer
// request was refused with "invalid_token". Called on the main UI queue (on the engine thread
// when there is none). It answers later through Request::postRestartWaiting (new token stored in
// the identity section) or Request::postFailHeld (the refresh is revoked or failed for good).
namespace TKE::REST {

class TokenRefresher {
public:
    virtual ~TokenRefresher() = default;
    virtual void requestAccessTokenRefresh() = 0;
};

} // namespace TKE::REST
