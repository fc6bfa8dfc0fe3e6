#include "TallikRest/Group/GroupApi.h"
#include "TallikRest/Group/ServerRequestCreateTeam.h"
#include "TallikRest/Group/ServerRequestGroupInviteAction.h"
#include "TallikRest/Group/ServerRequestInviteMembers.h"
#include "TallikRest/Group/ServerRequestLeaveGroup.h"
#include "TallikRest/Group/ServerRequestPullInvites.h"
#include "TallikRest/Group/ServerRequestPullMyInvites.h"
#include "TallikRest/Group/ServerRequestRemoveMember.h"
#include "TallikRest/Group/ServerRequestSetInviteStatus.h"
#include "TallikRest/Group/ServerRequestToJoin.h"
#include "TallikRest/Group/ServerRequestsetGroupInfo.h"

#include "Families/FamilyFixture.h"

#include <algorithm>

using namespace TallikRest;
using namespace TallikRest::Group;
using Families::FamilyFixture;
using FamilySupport::watch;

namespace {

class GroupApiTest : public FamilyFixture {
protected:
    GroupApi& groups() { return api().group; }
    const AccessToken token{"tok"};
    const GroupApi::PersonaId persona = 77;

    long errorLines(const std::string& prefix) const
    {
        const auto errors = logs("error");
        return std::count_if(errors.begin(), errors.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

// An invite element: member subscription, originator subscription and group type.
std::string invite(int id, const char* member, const char* originator, const char* groupType = "public",
                   const char* memberExtra = R"("extension":"101",)")
{
    return std::string(R"({"id":)") + std::to_string(id) + R"(,"created_at":1,"confirmation_status":"pending",
        "group_member":{"id":5,)" +
           memberExtra + R"("sort_index":0,"type":"subscription","subscription_id":")" + member +
           R"("},"group":{"id":9,"name":"Team","type":")" + groupType +
           R"("},"originator":{"id":3,"subscription_id":")" + originator + R"("}})";
}

} // namespace

TEST_F(GroupApiTest, CreateSendsTheKeysInOrderAndReadsTheGroup)
{
    TKD::Zaz::ZazSocialIdInfo fb;
    fb.protocol = "facebook";
    fb.value = "team.page";
    struct Case {
        std::optional<QString> avatar;
        std::vector<TKD::Zaz::ZazSocialIdInfo> ids;
        std::string body;
    } cases[] = {
        {std::nullopt, {}, R"({"name":"Team","description":"Ours","deny_search_by_name":"off"})"},
        {QString("https://cdn/a.png"),
         {fb},
         R"({"name":"Team","avatar":{"url":"https://cdn/a.png"},"description":"Ours","deny_search_by_name":"off",)"
         R"("messengers":[{"protocol":"facebook","type":"home","label":"","identifier":"team.page"}]})"},
    };
    for (const Case& c : cases) {
        auto o = watch(groups().createGroup(token, c.avatar, "Ours", "Team", {}, persona, c.ids));
        EXPECT_EQ(last().request.method, "POST");
        EXPECT_EQ(last().request.url, QString(kBase) + "tallik/groups");
        EXPECT_EQ(last().request.body.toStdString(), c.body);
        EXPECT_EQ(last().header("X-Persona-Id"), "77");
        EXPECT_EQ(last().header("Content-Type"), "application/json");
        answer(R"({"retcode":0,"group":{"id":12,"name":"Team","type":"community","group_members_count":1,
            "invite_code":"x","group_member_role":7}})");
        ASSERT_TRUE(o->value && *o->value);
        EXPECT_EQ((*o->value)->id, "12");
        EXPECT_EQ((*o->value)->type, 2);
        EXPECT_EQ((*o->value)->groupMembersCount, 1);
    }

    std::vector<std::string> order;
    auto failed =
        watch(groups().createGroup(token, std::nullopt, "", "T",
                                   [&](std::exception_ptr) { order.push_back("onError"); }, std::nullopt, {}));
    EXPECT_TRUE(last().header("X-Persona-Id").isEmpty());
    answer(R"({"retcode":0})");
    EXPECT_EQ(order, (std::vector<std::string>{"onError"}));
    ASSERT_TRUE(failed->value);
    EXPECT_FALSE(*failed->value);
    EXPECT_EQ(errorLines("GroupApi::createGroup Request failed with error: "), 1);
}

TEST_F(GroupApiTest, GroupTypeWordsAndGuards)
{
    struct Case {
        const char* json;
        int type;
    } cases[] = {
        {R"({"id":"1","type":"public"})", 1},
        {R"({"id":1,"type":"community"})", 2},
        {R"({"id":1,"type":"private"})", 0},
        {R"({"id":1,"type":3})", 0},
        {R"({"id":1})", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Group::Group::fromJson(Json::parse(c.json)).type, c.type) << c.json;
    EXPECT_THROW(Group::Group::fromJson(Json::parse(R"({"name":"x"})")), JsonTypeError);
    EXPECT_THROW(Group::Group::fromJson(Json::parse(R"({"id":1,"name":5})")), JsonTypeError);
}

TEST_F(GroupApiTest, BulkInviteOfNobodySendsAnEmptyObject)
{
    auto none = watch(groups().inviteUsers(token, "9", persona, {}));
    EXPECT_EQ(last().request.url, QString(kBase) + "tallik/groups/9/invites/bulk");
    EXPECT_EQ(last().request.body.toStdString(), "{}");
    answer(R"({"retcode":0})");
    EXPECT_EQ(none->value, true);

    auto two = watch(groups().inviteUsers(token, "a/b", std::nullopt, {"5", "6"}));
    EXPECT_EQ(last().request.url, QString(kBase) + "tallik/groups/a%2Fb/invites/bulk");
    EXPECT_EQ(last().request.body.toStdString(), R"({"invites":[{"subscription_id":"5"},{"subscription_id":"6"}]})");
    last().answer(200, R"({"retcode":4,"error_description":"no"})");
    EXPECT_EQ(two->value, false);
    EXPECT_EQ(errorLines("GroupApi::inviteUsers Request failed with error: "), 1);
}

TEST_F(GroupApiTest, PendingInvitesKeepEveryValidEntryAndSkipBadOnes)
{
    auto o = watch(groups().pendingInvites(token, "9", persona));
    EXPECT_EQ(last().request.method, "GET");
    EXPECT_EQ(last().request.url,
              QString(kBase) + "tallik/groups/9/invites?offset=0&limit=10&confirmation_status=pending");
    std::string list;
    for (int i = 1; i <= 12; ++i) list += invite(i, "5", "3") + ",";
    list += invite(13, "5", "3", "public", "");
    answer(R"({"retcode":0,"meta":{"total":13},"invites":[)" + list + "]}");
    ASSERT_TRUE(o->value);
    EXPECT_EQ(o->value->size(), 12u);
    EXPECT_EQ(o->value->front().id, "1");
    EXPECT_EQ(o->value->back().id, "12");
    EXPECT_EQ(errorLines("Failed to parse group invite: "), 1);
    EXPECT_EQ(errorLines("GroupInvite::fromJson::readMember failed with error: "), 1);

    auto absent = watch(groups().pendingInvites(token, "9", persona));
    answer(R"({"retcode":0})");
    ASSERT_TRUE(absent->value);
    EXPECT_TRUE(absent->value->empty());
    auto wrong = watch(groups().pendingInvites(token, "9", persona));
    answer(R"({"retcode":0,"invites":{}})");
    ASSERT_TRUE(wrong->value);
    EXPECT_TRUE(wrong->value->empty());
    EXPECT_EQ(errorLines("GroupApi::pendingInvites Request failed with error: "), 1);
}

TEST_F(GroupApiTest, OwnPullsFilterByKind)
{
    const std::string answerText = R"({"retcode":0,"invites":[)" + invite(1, "5", "3") + "," + invite(2, "3", "5") +
                                   "," + invite(3, "5", "5", "community") + "," + invite(4, "5", "5") + "]}";
    auto invites = watch(groups().myInvites(token, persona, "5"));
    EXPECT_EQ(last().request.url,
              QString(kBase) + "tallik/invites?offset=0&limit=1000&type=invitation&confirmation_status=pending");
    answer(answerText);
    ASSERT_TRUE(invites->value);
    std::vector<QString> ids;
    for (const auto& i : *invites->value) ids.push_back(i.id);
    EXPECT_EQ(ids, (std::vector<QString>{"1"})) << "those the user sent (and own requests) are left out";

    auto requests = watch(groups().myRequests(token, persona, "5"));
    EXPECT_EQ(last().request.url,
              QString(kBase) + "tallik/invites?offset=0&limit=1000&type=request&confirmation_status=pending");
    answer(answerText);
    ASSERT_TRUE(requests->value);
    ids.clear();
    for (const auto& i : *requests->value) ids.push_back(i.id);
    EXPECT_EQ(ids, (std::vector<QString>{"1", "2", "4"})) << "requests to community groups are left out";
    EXPECT_TRUE(requests->value->back().isJoinRequest());
}

TEST_F(GroupApiTest, AnswersAndDeletionsShapesAndFallbacks)
{
    struct Case {
        std::function<std::shared_ptr<void>()> start;
        const char* method;
        const char* path;
        const char* body;
    } cases[] = {
        {[&] { return watch(groups().acceptMyInvite(token, "4", persona)); }, "PUT", "tallik/invites/4",
         "confirmation_status=confirmed"},
        {[&] { return watch(groups().declineMyInvite(token, "4", persona)); }, "PUT", "tallik/invites/4",
         "confirmation_status=rejected"},
        {[&] { return watch(groups().setInviteStatus(token, "4", persona, 5)); }, "PUT", "tallik/invites/4",
         "confirmation_status="},
        {[&] { return watch(groups().deleteInvite(token, "4", persona)); }, "DELETE", "tallik/invites/4", ""},
        {[&] { return watch(groups().deleteMember(token, "9", "5", persona)); }, "DELETE",
         "tallik/groups/9/subscriptions/5/group_member", ""},
        {[&] { return watch(groups().leaveGroup(token, "9", persona)); }, "DELETE", "tallik/groups/9/group_member", ""},
        {[&] { return watch(groups().removeGroup(token, persona, "..")); }, "DELETE",
         "tallik/subscriptions/%2E%2E/group", ""},
        {[&] { return watch(groups().request2join(token, "9", persona)); }, "POST", "tallik/groups/9/invites", ""},
    };
    for (const Case& c : cases) {
        auto keep = c.start();
        EXPECT_EQ(last().request.method, c.method) << c.path;
        EXPECT_EQ(last().request.url, QString(kBase) + c.path);
        EXPECT_EQ(last().request.body.toStdString(), c.body) << c.path;
        EXPECT_EQ(last().header("X-Persona-Id"), "77");
        last().refuse();
    }
    for (const char* op : {"acceptMyInvite", "declineMyInvite", "setInviteStatus", "deleteInvite", "deleteMember",
                           "leaveGroup", "removeGroup", "request2join"})
        EXPECT_EQ(errorLines(std::string("GroupApi::") + op + " Request failed with error: "), 1) << op;

    auto accepted = watch(groups().acceptMyInvite(token, "4", persona));
    answer("{}");
    EXPECT_EQ(accepted->value, true);
    auto status = watch(groups().setInviteStatus(token, "4", persona, 3));
    answer(R"({"retcode":0,"invite":)" + invite(4, "5", "3") + "}");
    ASSERT_TRUE(status->value && *status->value);
    EXPECT_EQ((*status->value)->group.name, "Team");
    auto noInvite = watch(groups().setInviteStatus(token, "4", persona, 3));
    answer(R"({"retcode":0})");
    ASSERT_TRUE(noInvite->value);
    EXPECT_FALSE(*noInvite->value);
    auto deleted = watch(groups().deleteInvite(token, "4", persona));
    last().answer(200, R"({"retcode":3})");
    ASSERT_TRUE(deleted->value);
    EXPECT_FALSE(*deleted->value) << "none after a failure";

    auto join = watch(groups().request2join(token, "9", persona));
    last().answer(200, R"({"retcode":6,"error_description":"already"})");
    EXPECT_FALSE(join->value);
    ASSERT_TRUE(join->as<ServerApiServerException>());
}

TEST_F(GroupApiTest, InviteMemberAndStatusReading)
{
    std::vector<std::string> lines;
    const auto log = [&](const QString& l) { lines.push_back(l.toStdString()); };
    const GroupInvite i = GroupInvite::fromJson(Json::parse(R"({"id":8,"created_at":1,"confirmation_status":4,
        "group_member":{"id":5,"extension":"101","sort_index":0,"type":"third_party","confirmation_status":"pending",
                        "subscription":{"id":7}},
        "group":{"id":9},"originator":{"id":3,"subscription_id":"3"}})"),
                                                log);
    EXPECT_EQ(i.id, "8");
    EXPECT_EQ(i.member.kind, 3);
    EXPECT_EQ(i.member.subscriptionId, "0");
    EXPECT_EQ(i.originatorSubscriptionId, "3");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("GroupInvite::fromJson::readStatus failed with error: ", 0), 0u);
    EXPECT_EQ(lines[1], "Group member: failed to decode response subscription");
    EXPECT_THROW(GroupInvite::fromJson(Json::parse(R"({"id":8,"created_at":1,"group_member":{"id":5,"extension":"1",
        "sort_index":0},"group":{"id":9},"originator":{"id":3}})")),
                 JsonTypeError);
    EXPECT_EQ(GroupInvite::statusWord(2), "requested");
    EXPECT_EQ(GroupInvite::statusWord(0), "");
}

TEST_F(GroupApiTest, EachRequestClassSendsItsShapeForItsPersona)
{
    struct Case {
        std::function<std::shared_ptr<void>()> start;
        const char* method;
        const char* path; // after the API base
        const char* body;
        const char* contentType; // "" for none
    } cases[] = {
        {[&] {
             return watch(ServerRequestCreateTeam::createRequest(ctx(), token, persona)
                              ->create(QString("https://cdn/a.png"), "Ours", "Team", {}));
         },
         "POST", "tallik/groups",
         R"({"name":"Team","avatar":{"url":"https://cdn/a.png"},"description":"Ours",)"
         R"("deny_search_by_name":"off"})",
         "application/json"},
        {[&] { return watch(ServerRequestInviteMembers::createRequest(ctx(), token, "9", persona)->invite({"5"})); },
         "POST", "tallik/groups/9/invites/bulk", R"({"invites":[{"subscription_id":"5"}]})", "application/json"},
        {[&] {
             return watch(ServerRequestPullInvites::createRequest(ctx(), token, "9", persona)->pullPendingInvites());
         },
         "GET", "tallik/groups/9/invites?offset=0&limit=10&confirmation_status=pending", "", ""},
        {[&] {
             return watch(ServerRequestPullMyInvites::createRequest(ctx(), token, persona)
                              ->pull(ServerRequestPullMyInvites::kRequest, "5"));
         },
         "GET", "tallik/invites?offset=0&limit=1000&type=request&confirmation_status=pending", "", ""},
        {[&] { return watch(ServerRequestGroupInviteAction::createRequest(ctx(), token, "4", persona)->push(4)); },
         "PUT", "tallik/invites/4", "confirmation_status=rejected", "application/x-www-form-urlencoded; charset=utf-8"},
        {[&] { return watch(ServerRequestSetInviteStatus::createRequest(ctx(), token, "4", persona)->push(1)); }, "PUT",
         "tallik/invites/4", "confirmation_status=pending", "application/x-www-form-urlencoded; charset=utf-8"},
        {[&] { return watch(ServerRequestSetInviteStatus::createRequest(ctx(), token, "4", persona)->delete_()); },
         "DELETE", "tallik/invites/4", "", ""},
        {[&] { return watch(ServerRequestRemoveMember::createRequest(ctx(), token, "9", "a/b", persona)->delete_()); },
         "DELETE", "tallik/groups/9/subscriptions/a%2Fb/group_member", "", ""},
        {[&] { return watch(ServerRequestLeaveGroup::createRequest(ctx(), token, "9", persona)->leave()); }, "DELETE",
         "tallik/groups/9/group_member", "", ""},
        {[&] { return watch(ServerRequestsetGroupInfo::createRequest(ctx(), token, "31", persona)->remove()); },
         "DELETE", "tallik/subscriptions/31/group", "", ""},
        {[&] { return watch(ServerRequestToJoin::createRequest(ctx(), token, "9", persona)->send()); }, "POST",
         "tallik/groups/9/invites", "", "application/x-www-form-urlencoded; charset=utf-8"},
    };
    for (const Case& c : cases) {
        auto keep = c.start();
        EXPECT_EQ(last().request.method, c.method) << c.path;
        EXPECT_EQ(last().request.url, QString(kBase) + c.path);
        EXPECT_EQ(last().request.body.toStdString(), c.body) << c.path;
        EXPECT_EQ(last().header("Authorization"), "Bearer tok") << c.path;
        EXPECT_EQ(last().header("X-Persona-Id"), "77") << c.path;
        EXPECT_EQ(last().header("Content-Type"), c.contentType) << c.path;
    }
}

TEST_F(GroupApiTest, RequestClassesGiveTheirAnswersAndTheOwnPullKeepsOnlyItsKind)
{
    auto created = watch(ServerRequestCreateTeam::createRequest(ctx(), token, std::nullopt)->create({}, "", "T", {}));
    EXPECT_TRUE(last().header("X-Persona-Id").isEmpty());
    answer(R"({"retcode":0,"group":{"id":12,"name":"T"}})");
    ASSERT_TRUE(created->value);
    EXPECT_EQ(created->value->id, "12");
    auto noGroup = watch(ServerRequestCreateTeam::createRequest(ctx(), token, std::nullopt)->create({}, "", "T", {}));
    answer(R"({"retcode":0})");
    EXPECT_FALSE(noGroup->value);
    EXPECT_TRUE(noGroup->as<ServerApiParseResponseException>());

    auto status = watch(ServerRequestSetInviteStatus::createRequest(ctx(), token, "4", persona)->push(3));
    answer(R"({"retcode":0,"invite":)" + invite(4, "5", "3") + "}");
    ASSERT_TRUE(status->value);
    EXPECT_EQ(status->value->originatorSubscriptionId, "3");

    // Invitations 1 (sent to 5 by 3), 2 (sent by 5) and 3 (5 asks to join a community group).
    const std::string mine = R"({"retcode":0,"invites":[)" + invite(1, "5", "3") + "," + invite(2, "3", "5") + "," +
                             invite(3, "5", "5", "community") + "]}";
    struct Kind {
        QString kind;
        std::vector<QString> ids;
    } kinds[] = {
        {ServerRequestPullMyInvites::kInvitation, {"1"}},
        {ServerRequestPullMyInvites::kRequest, {"1", "2"}},
        {"other", {}},
    };
    for (const Kind& k : kinds) {
        auto o = watch(ServerRequestPullMyInvites::createRequest(ctx(), token, persona)->pull(k.kind, "5"));
        answer(mine);
        ASSERT_TRUE(o->value) << k.kind.toStdString();
        std::vector<QString> ids;
        for (const GroupInvite& i : o->value->items()) ids.push_back(i.id);
        EXPECT_EQ(ids, k.ids) << k.kind.toStdString();
    }
}
