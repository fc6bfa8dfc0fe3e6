#pragma once
// UiSupport::FakeInviteInfo: the native side of the meeting invite-info requests over the fakes:
// each request made gets a handle, and answer() completes the newest one with the URL and access
// code held here (no dial-in numbers). Installed while it lives.
#include "TKDFake/Core.h"

#include <deque>
#include <map>
#include <string>

namespace UiSupport {

struct FakeInviteInfo {
    explicit FakeInviteInfo(std::string meetingUrl, std::string accessCode = "123456")
        : url(std::move(meetingUrl)), code(std::move(accessCode))
    {
        TKD_FAKE_ON(tkd_zaz_api_gii_create, [this](auto...) -> void* { return &handles.emplace_back(0); });
        TKD_FAKE_ON(tkd_zaz_api_setLink, [this](void* h, const tkd_zaz_api_Link* link) { links[h] = *link; });
        TKD_FAKE_ON(tkd_zaz_api_getRefId, [this](void* h) { return int32_t(links[h].index); });
        TKD_FAKE_ON(tkd_zaz_api_gii_url, [this](void*) { return view(url); });
        TKD_FAKE_ON(tkd_zaz_api_gii_ac, [this](void*) { return view(code); });
        TKD_FAKE_ON(tkd_zaz_api_gii_numbersCount, [](void*) { return uint32_t(0); });
    }
    bool asked() const { return !handles.empty(); }
    size_t requests() const { return handles.size(); }
    void answer() { links.at(&handles.back()).onCompleted(int32_t(links.at(&handles.back()).index)); }

    std::string url, code;

private:
    static tkd_EString view(const std::string& s) { return tkd_EString{s.data(), int32_t(s.size()), 0}; }

    std::deque<int> handles;
    std::map<void*, tkd_zaz_api_Link> links;
};

} // namespace UiSupport
