// A group invitation the owner sends through the web API reaches the invitee's bell: the
// assistant's message in the invitee's assistant chat names the invite, the group and its sender.
#include "DevService/Chat/Control.h"
#include "WebApiIntegration/WebApiWithChat.h"

namespace WebApiTest {
namespace {

using GroupInviteNotice = WebApiWithChat;

TEST_F(GroupInviteNotice, AnInvitedAccountHearsOfItInItsAssistantChat)
{
    const int64_t owner = api->demoSubscriptionId();
    ASSERT_NE(chatUser(owner), 0u);
    const std::string token = api->issueTokens(owner).accessToken;
    Json made = send(http::verb::post, "/api/v4/tallik/groups", {{"name", "Ops"}}, token).json();
    ASSERT_EQ(made["retcode"], 0) << made.dump();
    const int64_t gid = made["group"]["id"].get<int64_t>();
    const Json invitee = signUp("+15551230081");
    const int64_t member = invitee["subscription"]["id"].get<int64_t>();
    const uint64_t memberUser = chatUser(member);
    ASSERT_NE(memberUser, 0u);

    Json sent = send(http::verb::post, "/api/v4/tallik/groups/" + std::to_string(gid) + "/invites/bulk",
                     {{"invites", Json::array({{{"subscription_id", std::to_string(member)}}})}}, token)
                    .json();
    ASSERT_EQ(sent["retcode"], 0) << sent.dump();
    const auto notices =
        server->call([&] { return chat->control().history(DevService::Chat::Module::privateChatId(0, memberUser)); });
    ASSERT_FALSE(notices.empty()) << "the invitee's assistant chat";
    const std::string entries = notices.back().entries;
    for (const std::string part : {std::string("HubInviteInvitationPending"), std::string("\"group_name\":\"Ops\""),
                                   "\"group_id\":" + std::to_string(gid), "\"user_subscription_id\":" + std::to_string(owner)})
        EXPECT_NE(entries.find(part), std::string::npos) << part;
    // The owner, who sent it, hears nothing.
    const uint64_t ownerUser = chatUser(owner);
    EXPECT_TRUE(
        server->call([&] { return chat->control().history(DevService::Chat::Module::privateChatId(0, ownerUser)); })
            .empty());
}

} // namespace
} // namespace WebApiTest
