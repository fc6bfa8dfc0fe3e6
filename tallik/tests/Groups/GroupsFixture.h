#pragma once
// The scripted-transport window context for the group screens: the service at
// https://api.test/v4/, the user 5 as the main persona, and answers in the invites' wire form.
#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Style/AssetStore.h"

#include <string>

namespace Groups {

class GroupsFixture : public RestSupport::RestFixture {
protected:
    static constexpr const char* kBase = "https://api.test/v4/";

    void SetUp() override
    {
        RestFixture::SetUp();
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{kBase, int32_t(std::char_traits<char>::length(kBase)), 0}; });
        EXPECT_TRUE(Tallik::Style::AssetStore::of(ctx()).fontsRegistered());
        controller().setIdentitySource([this] { return identity; });
    }

    Tallik::Groups::GroupInviteController& controller() { return Tallik::Groups::GroupInviteController::of(ctx()); }
    RestSupport::FakeTransport::Sent& last() { return *http().sent.back(); }
    // The path of request i below the service's base, with its query.
    std::string path(size_t i)
    {
        return http().sent.at(i)->request.url.mid(int(std::char_traits<char>::length(kBase))).toStdString();
    }
    size_t sentTo(const std::string& prefix)
    {
        size_t n = 0;
        for (size_t i = 0; i < http().sent.size(); ++i)
            if (path(i).rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // An invite of group gid (named name) for member, created by originator.
    static std::string invite(int id, int gid, const char* member, const char* originator, const char* name = "Team")
    {
        return std::string(R"({"id":)") + std::to_string(id) +
               R"(,"created_at":1,"confirmation_status":"pending","group_member":{"id":5,"extension":"101",)"
               R"("sort_index":0,"type":"subscription","subscription_id":")" +
               member + R"("},"group":{"id":)" + std::to_string(gid) + R"(,"name":")" + name +
               R"(","type":"public"},"originator":{"id":3,"subscription_id":")" + originator + R"("}})";
    }
    static std::string invites(const std::vector<std::string>& items)
    {
        std::string body = R"({"retcode":0,"invites":[)";
        for (size_t i = 0; i < items.size(); ++i) body += (i ? "," : "") + items[i];
        return body + "]}";
    }
    static constexpr const char* kOk = R"({"retcode":0})";

    Tallik::Groups::GroupInviteController::Identity identity{"5", std::nullopt};
};

} // namespace Groups
