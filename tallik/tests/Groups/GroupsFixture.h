#pragma once
// The API window context for the group screens: the user 5 as the main persona, and answers in
// the invites' wire form.
#include "Tallik/Groups/GroupInviteController.h"
#include "UiSupport/ApiUiFixture.h"

#include <string>

namespace Groups {

class GroupsFixture : public UiSupport::ApiUiFixture {
protected:
    void SetUp() override
    {
        ApiUiFixture::SetUp();
        controller().setIdentitySource([this] { return identity; });
    }

    Tallik::Groups::GroupInviteController& controller() { return Tallik::Groups::GroupInviteController::of(ctx()); }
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
