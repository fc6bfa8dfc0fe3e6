#pragma once
// ZAZ::UI::NetClientDbg: what the debug console sees of one network-side client; registered with
// the session's debug plug-in while the client is open. Counted; the client holds one reference
// and cuts the link when it closes. Thread: as ZAZ::DbgClient states for each operation.
#include "ZAZ/DbgClient.h"

#include <atomic>

namespace ZAZ::UI {

class NetClient;

class NetClientDbg : public ZAZ::DbgClient {
public:
    explicit NetClientDbg(NetClient* netClient) noexcept : m_netClient(netClient), m_address(netClient) {}

    void detach() noexcept { m_netClient.store(nullptr, std::memory_order_release); }

    uint32_t id() const override;
    const void* address() const override { return m_address; }
    uint64_t signedInUser() const override;
    void postToNetwork(std::function<void()> task) override;
    uint32_t cupEntryCount() override;
    void cupDump(std::string& text) override;
    void dump(std::string& text) override;
    bool hasUIClient() const override;
    std::vector<ZAZ::DbgResolver*> resolvers() override;
    ZAZ::DbgResolver* needResolver(uint64_t persona) override;
    void forceTokenRefresh() override;
    void postToUI(std::function<void()> task) override;
    bool dumpUIClient(std::string& text) override;
    bool dumpPersona(uint64_t persona, std::string& text) override;
    bool describeUIChat(const ZAZ::UserChatID& key, std::string& text) override;

private:
    NetClient* netClient() const noexcept { return m_netClient.load(std::memory_order_acquire); }

    std::atomic<NetClient*> m_netClient;
    const void* const m_address;
};

} // namespace ZAZ::UI
