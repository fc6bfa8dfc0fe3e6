// Groups against the local service over verified TLS: a group made, invitations and join requests
// answered, members ordered and listed in the company directory, left, removed and deleted; both
// request frameworks (the group family and the member-order requests).
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/UiRoutes.h"
#include "FamilySupport/Watch.h"
#include "RestSupport/DevServiceRuns.h"
#include "TKL/Groups/TSRGetGroupMembersSorted.h"
#include "TKL/Groups/TSRSortGroupMembers.h"
#include "TKL/Ivr/TSRGetCompanyTeam.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/ServerApiException.h"

#include <gtest/gtest.h>

using namespace TallikRest;
using namespace TallikRest::Group;
using FamilySupport::watch;

namespace {

class GroupsIntegration : public RestSupport::DevServiceRuns {
protected:
    struct User {
        int64_t id = 0;
        AccessToken token;
        QString sid() const { return QString::number(id); }
    };

    void SetUp() override
    {
        DevServiceRest::SetUp();
        owner = user("+15550111", "Ann");
        member = user("+15550122", "Bob");
        joiner = user("+15550133", "Cid");
    }
    User user(const std::string& phone, const std::string& name)
    {
        const int64_t id = module->createAccount(phone, name);
        return {id, AccessToken{QString::fromStdString(module->issueTokens(id).accessToken)}};
    }
    TKL::TallikWsServerRequest::TokenSource tokenOf(const User& u)
    {
        return [t = u.token.token] { return t; };
    }
    std::vector<int64_t> order(const User& as, int64_t group, std::optional<int64_t> persona = std::nullopt)
    {
        auto r = std::make_shared<TKL::Groups::TSRGetGroupMembersSorted>(*ctx, tokenOf(as), base, group, persona);
        EXPECT_FALSE(run(r));
        std::vector<int64_t> ids;
        if (r->result().has_value())
            for (const auto& m : std::any_cast<std::vector<TKL::Groups::GroupMember>>(r->result()))
                ids.push_back(m.subscriptionId.value_or(-1));
        return ids;
    }
    GroupApi& groups() { return RestApi::get(*ctx).group; }

    User owner, member, joiner;
};

} // namespace

TEST_F(GroupsIntegration, InviteAcceptOrderJoinLeaveAndRemove)
{
    const std::optional<Group::Group> made =
        result(groups().createGroup(owner.token, std::nullopt, "Our team", "Team", {}, std::nullopt, {}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "Team");
    EXPECT_EQ(made->type, Group::Group::Public);
    EXPECT_EQ(made->groupMembersCount, 1);
    const int64_t g = made->id.toLongLong();

    EXPECT_TRUE(result(groups().inviteUsers(owner.token, made->id, std::nullopt, {member.sid()})));
    EXPECT_TRUE(result(groups().inviteUsers(owner.token, made->id, std::nullopt, {})));
    const auto pending = result(groups().pendingInvites(owner.token, made->id, std::nullopt));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].member.subscriptionId, member.sid());
    EXPECT_TRUE(result(groups().myInvites(owner.token, std::nullopt, owner.sid())).empty())
        << "the invitations the user sent are left out";
    const auto mine = result(groups().myInvites(member.token, std::nullopt, member.sid()));
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_FALSE(result(groups().acceptMyInvite(joiner.token, mine[0].id, std::nullopt))) << "not Cid's invitation";
    EXPECT_TRUE(result(groups().acceptMyInvite(member.token, mine[0].id, std::nullopt)));
    EXPECT_TRUE(result(groups().myInvites(member.token, std::nullopt, member.sid())).empty());

    EXPECT_EQ(order(owner, g), (std::vector<int64_t>{owner.id, member.id}));
    EXPECT_FALSE(run(std::make_shared<TKL::Groups::TSRSortGroupMembers>(*ctx, tokenOf(owner), base, g, std::nullopt,
                                                                        std::vector<int64_t>{member.id, owner.id})));
    EXPECT_EQ(order(member, g), (std::vector<int64_t>{member.id, owner.id}));
    auto partial = run(std::make_shared<TKL::Groups::TSRSortGroupMembers>(*ctx, tokenOf(owner), base, g, std::nullopt,
                                                                          std::vector<int64_t>{member.id}));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->code, 6);
    // The company directory is read by the group's members only.
    EXPECT_TRUE(run(std::make_shared<TKL::Ivr::TSRGetCompanyTeam>(*ctx, tokenOf(joiner), base, made->id)));
    auto directory = std::make_shared<TKL::Ivr::TSRGetCompanyTeam>(*ctx, tokenOf(member), base, made->id);
    EXPECT_FALSE(run(directory));
    const auto team = std::any_cast<TKL::Ivr::IvrDiscoverTeam>(directory->result());
    ASSERT_EQ(team.attendees.size(), 2u);
    EXPECT_EQ(team.attendees[0].fullName.trimmed(), "Ann");

    // A join request, seen by its sender and answered by the owner.
    EXPECT_TRUE(result(groups().request2join(joiner.token, made->id, std::nullopt)));
    const auto requests = result(groups().myRequests(joiner.token, std::nullopt, joiner.sid()));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].isJoinRequest());
    const auto answered =
        result(groups().setInviteStatus(owner.token, requests[0].id, std::nullopt, GroupInvite::Confirmed));
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->group.groupMembersCount, 3);
    EXPECT_FALSE(result(groups().setInviteStatus(owner.token, requests[0].id, std::nullopt, 5)))
        << "an empty status word is refused";

    EXPECT_TRUE(result(groups().leaveGroup(member.token, made->id, std::nullopt)));
    EXPECT_FALSE(result(groups().deleteMember(member.token, made->id, joiner.sid(), std::nullopt)));
    EXPECT_TRUE(result(groups().deleteMember(owner.token, made->id, joiner.sid(), std::nullopt)));
    EXPECT_EQ(order(owner, g), (std::vector<int64_t>{owner.id}));

    EXPECT_FALSE(result(groups().removeGroup(member.token, std::nullopt, made->id)));
    EXPECT_TRUE(result(groups().removeGroup(owner.token, std::nullopt, made->id)));
    auto gone = watch(groups().request2join(joiner.token, made->id, std::nullopt));
    ASSERT_TRUE(waitFor([&] { return gone->done(); }));
    EXPECT_TRUE(gone->as<ServerApiServerException>()) << "the join request's failure reaches the caller";
}

TEST_F(GroupsIntegration, ActsForAPersonaOfTheAccountOnly)
{
    const int64_t persona = module->ui().createPersona(owner.id, "Shop");
    const auto made =
        result(groups().createGroup(owner.token, QString("https://cdn.test/g.png"), "", "Shop team", {}, persona, {}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->avatarUrl, "https://cdn.test/g.png");
    const auto all = module->ui().requests();
    auto it = std::find_if(all.rbegin(), all.rend(), [](const auto& r) { return r.method == "POST"; });
    ASSERT_NE(it, all.rend());
    EXPECT_EQ(it->headers.at("x-persona-id"), std::to_string(persona));
    EXPECT_EQ(order(owner, made->id.toLongLong(), persona), std::vector<int64_t>{persona}) << "the persona owns it";

    int errors = 0;
    EXPECT_FALSE(result(groups().createGroup(member.token, std::nullopt, "", "Stolen",
                                             [&](std::exception_ptr) { ++errors; }, persona, {})));
    EXPECT_EQ(errors, 1);
}
