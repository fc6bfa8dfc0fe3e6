#pragma once
// ZAZ::UI::APersona: a persona of the main client: adds the chats list, the channel token and the
// synchronisation of missed events before it becomes ready. UI thread of the main client.
#include "ZAZ/UI/Session/BasePersona.h"

namespace ZAZ::UI {

class AChatsList;

class APersona : public BasePersona {
public:
    using Ptr = RefObj::Ptr<APersona>;

    APersona(NetClient* netClient, uint64_t uid);
    ~APersona() override;

    virtual AChatsList* createChatsList() = 0;
    virtual void onReady();

    void start() override;
    void dump(std::string& out) const;
    void onClientConnected();
    void onClientDisconnected() override;
    void onChannelReady(int32_t channel, const std::string& token);
    void becomeReady();

    AChatsList* chatsList() const noexcept { return m_chatsList.get(); }
    const std::string& channelToken() const noexcept { return m_token; }

protected:
    RefObj::Ptr<AChatsList> m_chatsList;
    std::string m_token;
};

} // namespace ZAZ::UI
