#include "ZAZ/Client.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "UCP/PKT/LookupRequest.h"
#include "UCP/PKT/MessageReadStatus.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/SessionAttr.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/RosterContactInfo.h"
#include "UCP/Key.h"

namespace ZAZ {

namespace {

// An ObjectInfo command (kind, command, id at 24, data at 40).
UCP::PKT::ObjectInfo* objectInfo(uint16_t kind, uint16_t command, uint64_t id, uint64_t data)
{
    auto* p = new UCP::PKT::ObjectInfo(kind, command, 0);
    p->setObjectId(id);
    p->setSecondValue(data);
    return p;
}

} // namespace

Client::Client(ASIO::EventLoop& loop, Listener* listener, const std::string& version)
    : m_impl(new ClientImpl(loop, listener, version))
{}

Client::~Client()
{
    // The client core goes on the network loop, where everything else of it runs.
    ClientImpl* impl = m_impl;
    m_impl = nullptr;
    impl->loop().post([impl] { impl->release(); });
}

void Client::connect(const ClientConnectInfo& info)
{
    RefObj::Ptr<ClientImpl> impl(m_impl);
    m_impl->loop().post([impl, info] {
        impl->clearServerTime();
        impl->transport().connect(info);
    });
}

void Client::disconnect()
{
    RefObj::Ptr<ClientImpl> impl(m_impl);
    m_impl->loop().post([impl] { impl->transport().close(); });
}

void Client::requestUserData(uint32_t key)
{
    RefObj::Ptr<ClientImpl> impl(m_impl);
    m_impl->loop().post([impl, key] { impl->requestUserData(key); });
}

void Client::setStatus(uint32_t statusType, const std::string& text)
{
    RefObj::Ptr<ClientImpl> impl(m_impl);
    m_impl->loop().post([impl, statusType, text] {
        impl->myStatus().setType(statusType);
        impl->myStatus().text = text;
        if (impl->state() == Established) impl->sendClientStatus();
    });
}

void Client::setAllowPlainText(bool allow)
{
    m_impl->transport().allowPlainText = allow;
}

RefObj::Ptr<RosterContactInfo> Client::myContact() const
{
    return m_impl->myContact();
}

uint64_t Client::myUID() const
{
    return m_impl->myUID();
}

uint64_t Client::getLoginTime() const
{
    return m_impl->serverTime();
}

void Client::lookupPhoneNumber(const std::string& text)
{
    auto* p = new UCP::PKT::LookupRequest(1, static_cast<uint32_t>(text.size() + 8));
    p->addString(UCP::Key::PhoneNumber, text);
    m_impl->sendRequest(p, 0);
}

void Client::sendSessionAttr(const std::string& text)
{
    m_impl->sendRequest(new UCP::PKT::SessionAttr(text), 0);
}

void Client::sendReadStatus(uint32_t channel, const UCP::ChatID& chatId, uint64_t timeStamp)
{
    auto* p = new UCP::PKT::MessageReadStatus(chatId, 0xFFFFFFFFu, timeStamp);
    p->orChannel(channel);
    m_impl->sendRequest(p, 0);
}

void Client::requestObjectInfo(uint64_t id, uint64_t data, uint64_t user)
{
    m_impl->sendRequest(objectInfo(1, 2, id, data), user);
}

void Client::dropObjectInfo(uint64_t id, uint64_t user)
{
    m_impl->sendRequest(objectInfo(1, 4, id, 0), user);
}

void Client::requestSubscription(uint64_t id, uint64_t data)
{
    m_impl->sendRequest(objectInfo(7, 2, id, data), id);
}

void Client::answerPersonalInvite(const PersonalInviteInfo&)
{
    LOG_PNC("ZAZ:: personal invites not supported");
}

} // namespace ZAZ
