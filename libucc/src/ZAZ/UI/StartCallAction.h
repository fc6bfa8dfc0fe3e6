#pragma once
// ZAZ::UI::StartCallAction: sends the conference invite that starts the chat's call.
#include "RefObj.h"
#include "ZAZ/UI/ChatAction.h"

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class MRXCallInfo;

class StartCallAction : public ChatAction {
public:
    StartCallAction(AChat* chat, MRXCallInfo* call);
    ~StartCallAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void detach() override;
    void onProgress(ZAZ::ProgressStatus& result);

    RefObj::Ptr<MRXCallInfo> call;
};

} // namespace ZAZ::UI
