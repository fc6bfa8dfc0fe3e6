#pragma once
// ZAZ::UI::StartCallAction: sends the conference invite that starts the chat's call.
#include "RefObj.h"
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>

namespace ZAZ {
class ConfInvite;
struct ProgressStatus;
} // namespace ZAZ

namespace ZAZ::UI {

class MRXCallInfo;

class StartCallAction : public ChatAction {
public:
    StartCallAction(AChat* chat, MRXCallInfo* call);
    ~StartCallAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void detach() override;
    void onProgress(ZAZ::ProgressStatus& result);

    // A copy of the call's invite for the chat, without its call id for a new start.
    static RefObj::Ptr<ZAZ::ConfInvite> inviteCopy(const AChat& chat, const MRXCallInfo& call, bool withCallId);
    // The call id of an invite's reply.
    static uint64_t callIdOf(const ZAZ::ProgressStatus& result) noexcept;

    RefObj::Ptr<MRXCallInfo> call;
};

} // namespace ZAZ::UI
