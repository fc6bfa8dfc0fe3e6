/*
 * Turns an answer into one call posted to the action: onReply if readReply accepts the packet,
 * onRefused after an error packet or a parsing exception.
 */
#include "ZAZ/UI/Contacts/CntActionRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <exception>

namespace ZAZ::UI {

CntActionRequest::CntActionRequest(const char* name, NetClient* client, UCP::PKT::KVPacket* packet,
                                   AContactAction* action)
    : ZAZRequest(name, client, packet), m_action(action)
{}

CntActionRequest::~CntActionRequest() = default;

void CntActionRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    try {
        m_action->readReply(*packet);
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI bad reply to %s: %s", m_action->name, e.what());
        post(true);
        return;
    }
    post(false);
}

void CntActionRequest::onErrorPacket(UCP::PKT::KVPacket*)
{
    post(true);
}

void CntActionRequest::post(bool refused)
{
    NetClient* client = netClient();
    const uint32_t channel = m_action->channel();
    // With no client on the channel nothing is posted, and the action gets neither call.
    if (!client || !client->hasClient(channel)) return;
    // The closure holds its own reference, so the action stays alive until it runs, even if this
    // request is gone.
    AContactAction::Ptr action = m_action;
    client->postToUI(channel, [action, refused] {
        if (refused)
            action->onRefused();
        else
            action->onReply();
    });
}

} // namespace ZAZ::UI
