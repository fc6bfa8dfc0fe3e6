#pragma once
// ZAZ::UI::FavoritesMgr: the favourite chats of the account, kept by the network-side client and
// stored as the account's user data key 1; changes made here are merged with the server's list and
// saved under its version. A refused save does not go out again at once with the same version: it
// waits for the server's list (another session's save, or the next login's record) and is merged
// first; further refusals, and a list that does not come, wait a growing delay. Not counted: the
// client deletes it. The network loop, except setFavorite.
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Session/LoopClock.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class NetClient;

class FavoritesMgr {
public:
    // User data key of the favourites record; bytes per stored chat id.
    static constexpr uint32_t kUserDataKey = 1;
    static constexpr uint32_t kEntrySize = 16;
    // Delay before a save after a refused one: doubling from the first to the last.
    static constexpr uint32_t kRetryFirstMs = 5000;
    static constexpr uint32_t kRetryMaxMs = 300000;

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
    // The session is established: pending changes are saved, every favourite's chat info marked.
    virtual void resync();
    // The session is lost: a save in flight is not waited for.
    virtual void reset();

    // The stored record: 16 bytes per chat id (first word, then second, little-endian); a trailing
    // partial entry is ignored.
    static std::string encode(const std::vector<ZAZ::ChatID>& chats);
    static std::vector<ZAZ::ChatID> decode(const uint8_t* bytes, uint32_t count);

    const std::set<ZAZ::ChatID>& favorites() const noexcept { return m_favorites; }
    const std::set<ZAZ::ChatID>& added() const noexcept { return m_added; }
    const std::set<ZAZ::ChatID>& deleted() const noexcept { return m_deleted; }
    uint64_t version() const noexcept { return m_version; }
    uint32_t pendingCookie() const noexcept { return m_pendingCookie; }
    // The delay the next refused save waits (0 before the first refusal).
    uint32_t retryDelayMs() const noexcept { return m_retryMs; }
    bool waitingForList() const noexcept { return m_waitList; }

    // Delay parameters (tests and settings).
    void setRetryDelays(uint32_t firstMs, uint32_t maxMs) noexcept
    {
        m_retryFirstMs = firstMs;
        m_retryMaxMs = maxMs;
    }

protected:
    // The session side; overridden by tests.
    virtual bool isConnected() const;
    virtual uint32_t sendList(uint64_t version, const std::vector<ZAZ::ChatID>& chats);
    // Sets or clears the favourite flag of the chat's info (through the main resolver).
    virtual void markChat(const ZAZ::ChatID& chat, bool flag);
    virtual LoopClock* clock() const;

    // A refused or failed save: save after the next merge or the delay.
    void onSaveFailed();
    void onRetryDue();

    NetClient* m_client;
    std::set<ZAZ::ChatID> m_favorites;
    uint64_t m_version = 0;
    std::set<ZAZ::ChatID> m_added;
    std::set<ZAZ::ChatID> m_deleted;
    std::vector<ZAZ::ChatID> m_sent;
    uint32_t m_pendingCookie = 0;
    uint64_t m_sentVersion = 0;
    // Saves wait for the server's list (after a refusal) or for the retry delay.
    bool m_waitList = false;
    bool m_waitDelay = false;
    uint32_t m_failures = 0;
    uint32_t m_retryMs = 0;
    uint32_t m_retryFirstMs = kRetryFirstMs;
    uint32_t m_retryMaxMs = kRetryMaxMs;
    LoopClock::Wait::Ptr m_retryWait;
};

} // namespace ZAZ::UI
