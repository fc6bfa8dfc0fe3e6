#pragma once
// ZAZ::UI::SyncCallAction: brings the server's view of the own call state (joined or not) in line.
#include "RefObj.h"
#include "ZAZ/UI/Chats/ChatAction.h"

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class MRXCallInfo;

class SyncCallAction : public ChatAction {
public:
    SyncCallAction(AChat* chat, MRXCallInfo* call);
    ~SyncCallAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void detach() override;
    bool rearm() override;
    // A new own state while queued: only written into the call info.
    void setCallState(uint32_t state);
    void onSynced();
    void onStartProgress(ZAZ::ProgressStatus& result);

    RefObj::Ptr<MRXCallInfo> call;
    uint32_t syncedState = 0;

private:
    // Executes again when the chat is open; else the next open runs it.
    void runAgain();
};

} // namespace ZAZ::UI
