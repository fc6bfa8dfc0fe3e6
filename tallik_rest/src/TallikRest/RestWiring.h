#pragma once
// TallikRest::wireRest: connects a context's web-API framework to its models: the access token
// read from the stored identity, the extra authorities from the executable's setting, and in the
// main window the token refresh through the client with the token requests' waits. Run once per
// context by the module entry after UiContext::start. Thread: its UI thread.

namespace TKD {
class UiContext;
}

namespace TallikRest {

void wireRest(TKD::UiContext& ctx);

} // namespace TallikRest
