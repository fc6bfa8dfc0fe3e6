/*
 * Requests the members of one group and sets the sorted list as the result; group 7 is read from
 * "tallik/groups/7/group_members".
 */
#include "TKL/Groups/TSRGetGroupMembersSorted.h"

#include "TKL/Utils/TSRJsonRequest.h"

namespace TKL::Groups {

TSRGetGroupMembersSorted::TSRGetGroupMembersSorted(TKD::UiContext& ctx, TokenSource accessTokenSource,
                                                   const QString& baseUrl, int64_t groupId,
                                                   std::optional<int64_t> personaId)
    : TallikWsServerRequest(ctx, std::move(accessTokenSource), baseUrl,
                            "tallik/groups/" + QString::number(groupId) + "/group_members", TSRType::get, std::nullopt,
                            Utils::TSRJsonRequest::personaHeaders(personaId, false))
{}

std::optional<TSRError> TSRGetGroupMembersSorted::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    // Reached only when the base class found no failure. Exceptions from GroupMember::parse are
    // not caught here and pass to the caller of parseResponse.
    setResult(GroupMember::parse(text));
    return std::nullopt;
}

} // namespace TKL::Groups
