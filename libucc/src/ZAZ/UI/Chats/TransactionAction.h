#pragma once
// ZAZ::UI::TransactionAction: sends a message with attachments: a fallback record while the uploads
// run, then the committing transaction with the final meta.
#include "RefObj.h"
#include "ZAZ/UI/Chats/ChatMessageAction.h"

#include <string>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class TransactionAction : public ChatMessageAction {
public:
    TransactionAction(AChat* chat, AMessage* message, bool notifyUploads);
    ~TransactionAction() override;

    void exec(ZAZ::BaseChat& chat) override;
    bool approveByHistory(const AMessage& received) override;
    void setText(const std::string& text) override;
    void setMeta(const std::string& meta) override;
    void setAppMeta(const std::string& appMeta) override;
    void setAltText(const std::string& altText) override;
    void setMentions(const MessageMentions& mentions) override;
    void onProgress(ZAZ::ProgressStatus& result);

    // Called by the attachment uploader when the uploads start, and when they ended.
    void setUploadMeta(const std::string& altText, const std::string& meta, const std::string& fallbackMeta);
    void commit(const std::string& finalMeta, bool allUploaded);

    AMessage* message() const noexcept { return m_message.get(); }
    const std::string& uuid() const noexcept { return m_uuid; }
    bool committed() const noexcept { return m_committed; }
    bool notifyUploads() const noexcept { return m_notifyUploads; }

protected:
    RefObj::Ptr<AMessage> m_message;
    std::string m_sentMeta;
    std::string m_sentPendingMeta;
    std::string m_pendingMeta;
    std::string m_sentText;     // the text of the send under way
    std::string m_approvedText; // the text the service approved the message with
    bool m_notifyUploads;
    bool m_committed = false;
    std::string m_uuid;
};

} // namespace ZAZ::UI
