#pragma once
// qv::DevKnobs: the switches that only a development build honours (TK_DEVELOPMENT_BUILD):
// ZN_IS_DEVELOP=YES (debug console, RT injection, P2P commands) and ZN_SECURE_MEDIA=NO
// (unencrypted media). A release build ignores both environment variables.
namespace qv::DevKnobs {

// True in a development build.
bool built() noexcept;
// ZN_IS_DEVELOP exactly "YES" in a development build.
bool develop();
// ZN_SECURE_MEDIA exactly "NO" in a development build.
bool insecureMedia();

} // namespace qv::DevKnobs
