#pragma once
// ZAZ::UI::MUDTask: new user data (JSON text) of a message of the chat.
#include "ZAZ/MessageUserData.h"
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class MUDTask : public AChatTask {
public:
    explicit MUDTask(ZAZ::MessageUserData* data) : AChatTask("MUD"), m_data(data)
    {
        if (data) m_chat = data->key;
    }

    ZAZ::MessageUserData* data() const noexcept { return m_data.get(); }

    void ui_exec4Chat(NetClient& netClient, AChat& chat) override;

private:
    RefObj::Ptr<ZAZ::MessageUserData> m_data;
};

} // namespace ZAZ::UI
