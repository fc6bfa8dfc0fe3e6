/*
 * Runs the group-member list and sort requests against the fixture's fake HTTP layer and checks
 * both what is sent and how an answer turns into a result or an error. Each test builds a request
 * and hands it to run(), which starts it, answers the newest exchange at once and returns the
 * failure, if one was reported. After a success the list test reads result(). The sent list grows
 * as requests start, so checks on its last entry must come before the next request.
 */
#include "TKL/Groups/TSRGetGroupMembersSorted.h"

#include "RestSupport/RestFixture.h"
#include "TKL/Groups/TSRSortGroupMembers.h"

#include <vector>

using namespace TKL;
using namespace TKL::Groups;

namespace {

class GroupMembersTest : public RestSupport::RestFixture {
protected:
    TallikWsServerRequest::TokenSource tokens()
    {
        return [] { return QString("tok"); };
    }
    // Answering right after start() works only because start() has already put the exchange into
    // sent. The failure callback writes to a local by reference, so it has to fire inside answer()
    // to be seen here.
    std::optional<TSRError> run(const std::shared_ptr<TallikServerRequest>& r, int status, const std::string& body)
    {
        std::optional<TSRError> failure;
        r->start(nullptr, [&](TallikServerRequest&, const TSRError& e) { failure = e; });
        http().sent.back()->answer(status, body);
        return failure;
    }
};

} // namespace

TEST_F(GroupMembersTest, MembersComeBackInSortOrder)
{
    auto r = std::make_shared<TSRGetGroupMembersSorted>(ctx(), tokens(), "https://api.test/v4/", 9, 77);
    EXPECT_FALSE(run(r, 200, R"({"retcode":0,"group_members":[
        {"id":1,"sort_index":3,"subscription_id":"30"},
        {"id":2,"sort_index":1,"subscription_id":"10","type":"third_party","role":"owner"},
        {"id":3,"sort_index":2}]})"));
    const auto& sent = *http().sent.back();
    EXPECT_EQ(sent.request.method, "GET");
    EXPECT_EQ(sent.request.url, "https://api.test/v4/tallik/groups/9/group_members");
    EXPECT_EQ(sent.header("X-Persona-Id"), "77");
    // The answer lists sort indexes 3, 1, 2 and the result runs 1, 2, 3. An entry without a type
    // reads as "subscription", and one without a subscription_id compares equal to 0.
    const auto members = std::any_cast<std::vector<GroupMember>>(r->result());
    EXPECT_EQ(members,
              (std::vector<GroupMember>{{"third_party", 1, 10}, {"subscription", 2, 0}, {"subscription", 3, 30}}));
}

TEST_F(GroupMembersTest, AnswerCases)
{
    // A missing list is an empty success, while a list of the wrong shape gives code 100. One
    // entry without sort_index fails the whole answer. A non-zero retcode is passed on as the
    // code, here 7.
    struct Case {
        std::string body;
        int type; // 0: success
        int64_t code;
        size_t members;
    } cases[] = {
        {R"({"retcode":0})", 0, 0, 0},
        {R"({"group_members":[{"id":1,"sort_index":0,"subscription_id":"x"}]})", 0, 0, 1},
        {R"({"retcode":7})", 4, 7, 0},
        {R"({"group_members":[{"id":1,"sort_index":0},{"id":2}]})", 4, 100, 0},
        {R"({"group_members":{}})", 4, 100, 0},
        {"[]", 4, 100, 0},
    };
    for (const Case& c : cases) {
        auto r = std::make_shared<TSRGetGroupMembersSorted>(ctx(), tokens(), "https://api.test/v4/", 9, std::nullopt);
        const auto failure = run(r, 200, c.body);
        EXPECT_TRUE(http().sent.back()->header("X-Persona-Id").isEmpty());
        if (c.type == 0) {
            ASSERT_FALSE(failure) << c.body;
            EXPECT_EQ(std::any_cast<std::vector<GroupMember>>(r->result()).size(), c.members);
            continue;
        }
        ASSERT_TRUE(failure) << c.body;
        EXPECT_EQ(failure->type, c.type) << c.body;
        EXPECT_EQ(failure->code, c.code) << c.body;
    }
    // The table only counts members, so this shows what became of the unreadable id: the member is
    // kept without one.
    EXPECT_FALSE(GroupMember::fromJson(TallikRest::Json::parse(R"({"id":1,"sort_index":0,"subscription_id":"x"})"))
                     .subscriptionId);
}

TEST_F(GroupMembersTest, SortSendsTheIdsAsIntegers)
{
    // The ids go out in the caller's order, 30 before 10. 1 << 56 does not fit 32 bits, so it
    // shows that large ids are written in full.
    auto r = std::make_shared<TSRSortGroupMembers>(ctx(), tokens(), "https://api.test/v4/", 9, 77,
                                                   std::vector<int64_t>{30, 10, int64_t(1) << 56});
    EXPECT_FALSE(run(r, 200, R"({"retcode":0})"));
    const auto& sent = *http().sent.back();
    EXPECT_EQ(sent.request.method, "PUT");
    EXPECT_EQ(sent.request.url, "https://api.test/v4/tallik/groups/9/group_members/sort");
    EXPECT_EQ(sent.request.body.toStdString(), "[30,10,72057594037927936]");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.header("X-Persona-Id"), "77");
    auto refused = std::make_shared<TSRSortGroupMembers>(ctx(), tokens(), "https://api.test/v4/", 9, std::nullopt,
                                                         std::vector<int64_t>{});
    // HTTP status 200 is not enough for success: the retcode in the body decides.
    const auto failure = run(refused, 200, R"({"retcode":6})");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 6);
}
