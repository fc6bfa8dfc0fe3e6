/*
 * Supplies the fallbacks for one stream's reliable data plus two helpers for the derived managers:
 * one sends acknowledgements, the other keeps the destination connection current. Operations a
 * derived manager does not override are logged or do nothing.
 */
#include "DP/RDataManager.h"

#include "ASIO/IOStream.h"
#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"

namespace DP {

RDataManager::~RDataManager() = default;

void RDataManager::release()
{
    // The object must come from new and must not be touched after this call.
    delete this;
}

void RDataManager::onDstConnectionChanged(ASIO::IOStream*, ASIO::IOStream*) {}

void RDataManager::sendNewData(Packets::P2PStrmRData* packet, bool)
{
    LOG_PNC("DP::%s::sendNewData - not supported", m_name);
    // The caller has handed over its reference, so it is dropped here even though nothing is sent.
    if (packet) packet->release();
}

void RDataManager::onNewDataReceived(Packets::P2PStrmRData*, ASIO::IOStream*)
{
    LOG_PNC("DP::%s::onNewDataReceived - not supported", m_name);
}

void RDataManager::onDataAckReceived(Packets::P2PStrmRDataAck*)
{
    LOG_PNC("DP::%s::onDataAckReceived - not supported", m_name);
}

void RDataManager::dump(std::string&) {}

void RDataManager::sendRDataAck(const Packets::P2PStrmRData& p, uint32_t index, ASIO::IOStream* connection)
{
    // Indexes start at 1, so 0 means nothing has been taken yet and there is nothing to
    // acknowledge.
    if (!connection || index == 0) return;
    connection->sendBuffer(new Packets::P2PStrmRDataAck(p.conferenceId(), p.streamId(), p.sender(), index));
}

bool RDataManager::updateDstConnection(std::shared_ptr<ASIO::IOStream>& destination, ASIO::IOStream* lost,
                                       ASIO::IOStream* newConnection)
{
    if (newConnection) {
        LOG_DBG("DP::%s[%p] replace dst connection %p to N0 connection %p", m_name, static_cast<void*>(this),
                static_cast<void*>(destination.get()), static_cast<void*>(newConnection));
        destination = newConnection->shared_from_this();
        return true;
    }
    // A late loss report for a connection that was already replaced must not clear its successor.
    if (lost != destination.get()) {
        LOG_DBG("DP::%s[%p] ignore lost N0 dst connection %p, we use %p", m_name, static_cast<void*>(this),
                static_cast<void*>(lost), static_cast<void*>(destination.get()));
        return false;
    }
    LOG_DBG("DP::%s[%p] lost N0 dst connection %p", m_name, static_cast<void*>(this), static_cast<void*>(lost));
    destination.reset();
    return true;
}

} // namespace DP
