#pragma once
// The scripted-transport window context with the service's address set, for the shared UI services.
#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"

#include <string>

namespace Services {

class ServiceFixture : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        static const std::string api = "https://api.test/v4/";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
    }
};

} // namespace Services
