/*
 * Sends a group's new member order as a PUT whose body is a plain JSON array of ids; the answer is
 * left to the base class.
 */
#include "TKL/Groups/TSRSortGroupMembers.h"

#include "TKL/Utils/TSRJsonRequest.h"

namespace TKL::Groups {

namespace {

QByteArray orderBody(const std::vector<int64_t>& order)
{
    // Starts as an array, not a default null value, so an empty order gives "[]"; the ids 5, 3, 9
    // give "[5,3,9]".
    TallikRest::Json ids = TallikRest::Json::array();
    for (int64_t id : order) ids.push_back(id);
    return QByteArray::fromStdString(ids.dump());
}

} // namespace

TSRSortGroupMembers::TSRSortGroupMembers(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                                         int64_t groupId, std::optional<int64_t> personaId,
                                         const std::vector<int64_t>& order)
    : TallikWsServerRequest(ctx, std::move(accessTokenSource), baseUrl,
                            "tallik/groups/" + QString::number(groupId) + "/group_members/sort", TSRType::put,
                            orderBody(order), Utils::TSRJsonRequest::personaHeaders(personaId, true))
{}

} // namespace TKL::Groups
