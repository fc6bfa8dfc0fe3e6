#pragma once
// TKL::Groups::TSRSortGroupMembers: stores a new order of a group's members (their subscription
// ids, first to last). Made with std::make_shared; its UI thread only.
#include "TKL/TallikWsServerRequest.h"

#include <vector>

namespace TKL::Groups {

class TSRSortGroupMembers : public TallikWsServerRequest {
public:
    TSRSortGroupMembers(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl, int64_t groupId,
                        std::optional<int64_t> personaId, const std::vector<int64_t>& order);
    QString className() const override { return "TSRSortGroupMembers"; }
};

} // namespace TKL::Groups
