#pragma once
// The scripted-transport fixture with the window's API base set: requests go to
// https://api.test/v4/.
#include "FamilySupport/Watch.h"
#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/ServerApiException.h"

#include <string>

namespace Families {

class FamilyFixture : public RestSupport::RestFixture {
protected:
    static constexpr const char* kBase = "https://api.test/v4/";

    void SetUp() override
    {
        RestFixture::SetUp();
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{kBase, int32_t(std::char_traits<char>::length(kBase)), 0}; });
    }

    TallikRest::RestApi& api() { return TallikRest::RestApi::get(ctx()); }
    RestSupport::FakeTransport::Sent& last() { return *http().sent.back(); }
    // Answers the last request with status 200 and body.
    void answer(const std::string& body) { last().answer(200, body); }
    bool logged(const std::string& text) const { return allLogs().find(text) != std::string::npos; }
};

} // namespace Families
