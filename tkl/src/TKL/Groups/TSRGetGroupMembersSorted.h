#pragma once
// TKL::Groups::TSRGetGroupMembersSorted: reads a group's members in their order; result:
// std::vector<GroupMember>. Made with std::make_shared; its UI thread only.
#include "TKL/Groups/GroupMember.h"
#include "TKL/TallikWsServerRequest.h"

namespace TKL::Groups {

class TSRGetGroupMembersSorted : public TallikWsServerRequest {
public:
    TSRGetGroupMembersSorted(TKD::UiContext& ctx, TokenSource accessTokenSource, const QString& baseUrl,
                             int64_t groupId, std::optional<int64_t> personaId);
    QString className() const override { return "TSRGetGroupMembersSorted"; }

    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

} // namespace TKL::Groups
