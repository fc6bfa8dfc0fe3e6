#pragma once
// TKDFake::Nic::ImageCache: the native image cache scripted over the fake core: one object per
// created bridge, serving the bytes the test set for its address; fail(url) ends the loads of an
// address the way the cache does (tkd_nic_failed answers 1, the link hears an empty record). Each
// bridge keeps the kind it was made for.
// Header only; one test thread.
#include "TKDFake/Core.h"
#include "TKDFake/MeetingsFake.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TKDFake::Nic {

class ImageCache {
public:
    struct Bridge {
        std::string url;
        int32_t kind = TKD_URL_PEER;
        tkd_nic_Link link{};
        bool failed = false;
        int unlocks = 0;
    };

    // bytes: the picture bytes by address, read when a bridge asks for its data.
    explicit ImageCache(std::map<std::string, std::string>& bytes) : m_bytes(bytes)
    {
        m_refIds.script<decltype(&::tkd_nic_setRefId), decltype(&::tkd_nic_getRefId)>("tkd_nic_setRefId",
                                                                                      "tkd_nic_getRefId");
        TKD_FAKE_ON(tkd_nic_create, [this](void* url, void*) -> void* { return add(url, TKD_URL_PEER); });
        TKD_FAKE_ON(tkd_nic_createOfKind, [this](void* url, int32_t kind, void*) -> void* { return add(url, kind); });
        TKD_FAKE_ON(tkd_nic_setLink, [this](void* h, const tkd_nic_Link* l) {
            static_cast<Bridge*>(h)->link = *l;
            m_refIds.set(h, int32_t(l->index));
        });
        TKD_FAKE_ON(tkd_nic_data, [this](void* h) {
            auto* b = static_cast<Bridge*>(h);
            tkd_nic_Data d{};
            if (b->failed) return d;
            const std::string& bytes = m_bytes[b->url];
            if (!bytes.empty()) {
                d.data = reinterpret_cast<const uint8_t*>(bytes.data());
                d.size = uint32_t(bytes.size());
            }
            return d;
        });
        TKD_FAKE_ON(tkd_nic_failed, [](void* h) -> int32_t { return static_cast<Bridge*>(h)->failed ? 1 : 0; });
        TKD_FAKE_ON(tkd_nic_unlockData, [](void* h) {
            auto* b = static_cast<Bridge*>(h);
            ++b->unlocks;
            // The next request loads again.
            b->failed = false;
        });
    }

    // Ends every bridge's load of url without bytes; answers how many bridges heard of it.
    int fail(const std::string& url)
    {
        int told = 0;
        for (auto& b : m_bridges) {
            if (b->url != url) continue;
            b->failed = true;
            if (b->link.onData) {
                b->link.onData(int32_t(b->link.index), tkd_nic_Data{});
                ++told;
            }
        }
        return told;
    }
    // The bridges made for url, oldest first.
    std::vector<Bridge*> bridgesOf(const std::string& url) const
    {
        std::vector<Bridge*> out;
        for (const auto& b : m_bridges)
            if (b->url == url) out.push_back(b.get());
        return out;
    }

private:
    Bridge* add(void* url, int32_t kind)
    {
        auto b = std::make_unique<Bridge>();
        const std::string* text = Core::instance().text(url);
        b->url = text ? *text : std::string();
        b->kind = kind;
        Bridge* raw = b.get();
        m_bridges.push_back(std::move(b));
        return raw;
    }

    std::map<std::string, std::string>& m_bytes;
    std::vector<std::unique_ptr<Bridge>> m_bridges;
    Meetings::RefIds m_refIds;
};

} // namespace TKDFake::Nic
