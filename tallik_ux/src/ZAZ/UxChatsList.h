#pragma once
// ZAZ::UxChatsList: the chats list of one persona for the C interface. Makes ZAZ::UxChat objects,
// places chats in order and reports every placement to the UI through its link, whose context is
// also the list's reference id (-1 until a link is set). The chats reach the same link for their
// own callbacks. Thread: the main window's UI thread.
#include "TKD/RefOps.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "tkd_api.h"

namespace ZAZ {

class UxChatsList : public UI::AChatsList {
public:
    using Callbacks = tkd_zaz_ChatsListCallbacks;
    using Link = TKD::Link<Callbacks>;

    UxChatsList(UI::NetClient* client, uint64_t ownerUid);
    ~UxChatsList() override;

    void setLink(const tkd_zaz_ChatsListLink& link) noexcept;
    const Link& link() const noexcept { return m_link; }
    int32_t refId() const noexcept { return m_link.refId(); }
    void setRefId(int32_t id) noexcept { m_link.setRefId(id); }

    // The reference id of the chat with that 32-digit id text (found or created; the zero id is
    // the self chat), -1 when the UI has stored none.
    int32_t chatWithIdText(const std::string& text);

    UI::AChat* createChat(UI::AChatInfo* info) override;
    void onChatMoved(UI::AChat* chat, int32_t oldPosition) override;

private:
    Link m_link{};
};

} // namespace ZAZ
