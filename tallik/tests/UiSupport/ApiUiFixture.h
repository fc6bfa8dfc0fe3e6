#pragma once
// The scripted-transport window context of screens that call the web API: the service at
// https://api.test/v4/, the kit's fonts registered, and the requests by their path.
#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"
#include "Tallik/Style/AssetStore.h"

#include <string>

namespace UiSupport {

class ApiUiFixture : public RestSupport::RestFixture {
protected:
    static constexpr const char* kBase = "https://api.test/v4/";

    void SetUp() override
    {
        RestFixture::SetUp();
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{kBase, int32_t(std::char_traits<char>::length(kBase)), 0}; });
        EXPECT_TRUE(Tallik::Style::AssetStore::of(ctx()).fontsRegistered());
    }
    RestSupport::FakeTransport::Sent& last() { return *http().sent.back(); }
    // The path of request i below the service's base, with its query.
    std::string path(size_t i)
    {
        return http().sent.at(i)->request.url.mid(int(std::char_traits<char>::length(kBase))).toStdString();
    }
    // The first unanswered request to the path below the base, or null.
    RestSupport::FakeTransport::Sent* to(const std::string& tail)
    {
        for (auto& s : http().sent)
            if (s->request.url.toStdString() == std::string(kBase) + tail && !s->done->done()) return s.get();
        return nullptr;
    }
};

} // namespace UiSupport
