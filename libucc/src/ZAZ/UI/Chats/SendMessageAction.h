#pragma once
// ZAZ::UI::SendMessageAction: sends one message (or its edit) and approves it with the server's
// reply or its history echo.
#include "RefObj.h"
#include "ZAZ/UI/Chats/ChatMessageAction.h"

#include <string>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class SendMessageAction : public ChatMessageAction {
public:
    SendMessageAction(AChat* chat, AMessage* message);
    ~SendMessageAction() override;

    void exec(ZAZ::BaseChat& chat) override;
    bool approveByHistory(const AMessage& received) override;
    void setText(const std::string& text) override;
    void setMeta(const std::string& meta) override;
    void setAppMeta(const std::string& appMeta) override;
    void setAltText(const std::string& altText) override;
    void setMentions(const MessageMentions& mentions) override;
    void onProgress(ZAZ::ProgressStatus& result);

    AMessage* message() const noexcept { return m_message.get(); }

protected:
    RefObj::Ptr<AMessage> m_message;
    std::string m_sentText;
    std::string m_sentMeta;
};

} // namespace ZAZ::UI
