#include "ZAZ/ClientImpl.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "UCP/PKT/ClientStatus.h"
#include "UCP/PKT/KVPacket.h"
#include "Utils/Format.h"
#include "ZAZ/BaseChatImpl.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/RosterContactInfo.h"

#include <utility>

namespace ZAZ {

ClientImpl::ClientImpl(ASIO::EventLoop& loop, Client::Listener* listener, const std::string& version)
    : m_transport(this),
      m_loop(loop),
      m_listener(listener),
      m_chatManager(std::make_unique<ChatManagerImpl>(this)),
      m_myContact(makeRef<RosterContactInfo>()),
      m_myStatus(makeRef<ContactStatus>()),
      m_version(version)
{
    // The own status starts without arguments (priority 0) and then takes type 1.
    m_myStatus->setType(1);
    LOG_MA1("ZAZ::ClientImpl[%p]::ClientImpl()", static_cast<void*>(this));
}

ClientImpl::~ClientImpl()
{
    LOG_MA1("ZAZ::ClientImpl[%p]::~ClientImpl()", static_cast<void*>(this));
    m_chatManager.reset();
    // NOTE: normally no connection and no pending request is left here (the protocol of a
    // connection holds a reference); this only makes sure the listener hears the last ones.
    m_transport.reset();
    if (Client::Listener* l = std::exchange(m_listener, nullptr)) l->release();
}

std::string ClientImpl::loginVersionText() const
{
    if (!m_version.empty()) return m_version;
    return Utils::format("WIN_%u.%u.%u", kVersionMajor, kVersionMinor, kVersionPatch);
}

void ClientImpl::setState(ConnectionState state)
{
    if (state == m_state) return;
    LOG_DBG("ZAZ:: Set new client state %u", static_cast<unsigned>(state));
    m_state = state;
    m_listener->zazStateChanged(state);
    if (m_state != Disconnected) return;
    {
        std::lock_guard lock(m_lock);
        m_myContact = makeRef<RosterContactInfo>();
        m_channels.clear();
    }
    m_chatManager->closeAll();
}

void ClientImpl::sendRequest(UCP::PKT::BasePacket* packet, uint64_t user)
{
    if (!packet) return;
    RefObj::Ptr<ClientImpl> self(this);
    auto owned = UCP::PKT::Ptr<UCP::PKT::BasePacket>::adopt(packet);
    m_loop.post([self, owned, user]() mutable {
        if (self->m_state != Established) {
            LOG_WRN("ZAZ:: ClientImpl[%p] drop packet %p", static_cast<void*>(self.get()),
                    static_cast<void*>(owned.get()));
            return;
        }
        if (user != 0) owned->orChannel(self->channelOf(user));
        self->m_transport.send(owned.detach());
    });
}

uint64_t ClientImpl::uidForChannel(uint32_t channel) const
{
    std::lock_guard lock(m_lock);
    if (channel == 0) return m_myContact->userId;
    if (channel <= m_channels.size()) {
        uint64_t uid = m_channels[channel - 1];
        if (uid == 0) LOG_PNC("ZAZ:: request UID for channel %u, but UID for this channel is zero", channel);
        return uid;
    }
    LOG_PNC("ZAZ:: request UID for channel %u, channels count is %u", channel,
            static_cast<unsigned>(m_channels.size()));
    return 0;
}

uint32_t ClientImpl::channelOf(uint64_t user) const
{
    std::lock_guard lock(m_lock);
    if (user == m_myContact->userId) return 0;
    for (size_t i = 0; i < m_channels.size(); ++i)
        if (m_channels[i] == user) return static_cast<uint32_t>(i + 1);
    LOG_PNC("ZAZ:: channel for uid %llu not found", static_cast<unsigned long long>(user));
    return 0;
}

std::vector<uint64_t> ClientImpl::channels() const
{
    std::lock_guard lock(m_lock);
    return m_channels;
}

void ClientImpl::assignChannel(uint32_t channel, uint64_t user, const std::string& token)
{
    LOG_INF("ZAZ:: assign channel %u to uid %llu ...", channel, static_cast<unsigned long long>(user));
    if (channel < 1 || channel > 255) {
        LOG_PNC("ZAZ:: bad channel id %u for uid %llu", channel, static_cast<unsigned long long>(user));
        return;
    }
    {
        std::lock_guard lock(m_lock);
        if (m_channels.size() < channel) m_channels.resize(channel, 0);
        m_channels[channel - 1] = user;
    }
    m_listener->zazOnSubChannelReady(channel, user, token);
}

void ClientImpl::unassignChannel(uint32_t channel, uint64_t user)
{
    LOG_INF("ZAZ:: unassign channel %u from uid %llu ...", channel, static_cast<unsigned long long>(user));
    {
        std::lock_guard lock(m_lock);
        if (channel >= 1 && channel <= m_channels.size()) m_channels[channel - 1] = 0;
    }
    m_listener->zazOnSubChannelReady(0, user, std::string());
}

void ClientImpl::requestUserData(uint32_t key)
{
    m_userData[key] = 0;
    if (m_state == Established) LOG_PNC("ZAZ:: ClientImpl::requestUserData() - not implemented for established state");
}

void ClientImpl::setUserDataStamp(uint32_t key, uint64_t stamp)
{
    m_userData[key] = stamp;
}

void ClientImpl::addUserDataKeys(UCP::PKT::KVPacket* login) const
{
    for (const auto& [key, stamp] : m_userData) login->addPair(42, key, stamp);
}

RefObj::Ptr<RosterContactInfo> ClientImpl::myContact() const
{
    std::lock_guard lock(m_lock);
    return m_myContact;
}

uint64_t ClientImpl::myUID() const
{
    std::lock_guard lock(m_lock);
    return m_myContact->userId;
}

uint64_t ClientImpl::serverTime() const
{
    std::lock_guard lock(m_lock);
    return m_serverTime;
}

void ClientImpl::setMyContact(RosterContactInfo* contact)
{
    RefObj::Ptr<RosterContactInfo> next(contact);
    if (!next) next = makeRef<RosterContactInfo>();
    std::lock_guard lock(m_lock);
    std::swap(m_myContact, next);
}

void ClientImpl::setServerTime(uint64_t timeStamp)
{
    m_listener->zazServerTime(timeStamp);
    std::lock_guard lock(m_lock);
    m_serverTime = timeStamp;
}

void ClientImpl::clearServerTime()
{
    std::lock_guard lock(m_lock);
    m_serverTime = 0;
}

void ClientImpl::sendClientStatus()
{
    const ContactStatus& st = *m_myStatus;
    auto* p = new UCP::PKT::ClientStatus(static_cast<uint32_t>(st.typeName.size() + st.text.size() + 16));
    p->setPriority(st.priority);
    p->setStatusType(st.type);
    p->setExtraValue(st.extraValue);
    p->addString(3, st.typeName);
    p->addString(2, st.text);
    m_transport.send(p);
}

} // namespace ZAZ
