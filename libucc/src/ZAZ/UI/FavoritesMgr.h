#pragma once
// ZAZ::UI::FavoritesMgr: the favourite chats of the account, kept by the network-side client and
// stored as the account's user data key 1; changes made here are merged with the server's list and
// saved under its version. Not counted: the client deletes it. The network loop, except setFavorite.
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <set>
#include <vector>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class NetClient;

class FavoritesMgr {
public:
    explicit FavoritesMgr(NetClient* client);
    FavoritesMgr(const FavoritesMgr&) = delete;
    FavoritesMgr& operator=(const FavoritesMgr&) = delete;
    virtual ~FavoritesMgr();

    // UI thread: posts the change to the network side.
    static void setFavorite(NetClient* client, const ZAZ::ChatID& chat, bool flag);
    void doAddChat(const ZAZ::ChatID& chat);
    void doDelChat(const ZAZ::ChatID& chat);
    void flush();
    void onUserData(uint64_t version, const std::vector<ZAZ::ChatID>& chats, uint32_t size);
    void onUserDataProgress(uint32_t cookie, ZAZ::ProgressStatus& result);
    // The session is established: the favourites list is loaded again.
    virtual void resync();
    // The session is lost: the held version is forgotten.
    virtual void reset();

    const std::set<ZAZ::ChatID>& favorites() const noexcept { return m_favorites; }
    uint64_t version() const noexcept { return m_version; }

protected:
    NetClient* m_client;
    std::set<ZAZ::ChatID> m_favorites;
    uint64_t m_version = 0;
    std::set<ZAZ::ChatID> m_added;
    std::set<ZAZ::ChatID> m_deleted;
    std::vector<ZAZ::ChatID> m_sent;
    uint32_t m_pendingCookie = 0;
};

} // namespace ZAZ::UI
