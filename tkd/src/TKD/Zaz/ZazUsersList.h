#pragma once
// TKD::Zaz::ZazUsersList: the model over one persona's native users list: finds and creates
// users, reads roster groups, watches contacts' presence. The listener sets belong to the window's
// UI, not to one list: events of every list reach them. Lists stay registered for the life of the
// window's UI. Thread: its UI thread only.
#include "TKD/FFIInstances.h"
#include "TKD/Zaz/ZazGroupInfo.h"
#include "TKD/Zaz/ZazListenerSet.h"
#include "tkd_api.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazUser;

// The participant side of users-list events.
class ZazUsersListListenerMixin {
public:
    virtual ~ZazUsersListListenerMixin() = default;
    virtual void onUserChanged(tkd_zaz_user* /*user*/) {}
    virtual void onGroupInfoChanged(uint64_t /*groupId*/) {}
};

struct ZazUsersListListener {
    std::function<void(tkd_zaz_user* user)> onUserChanged; // always set
    std::function<void(uint64_t groupId)> onGroupInfoChanged;
};

class ZazUsersList {
public:
    using Listener = std::shared_ptr<ZazUsersListListener>;

    ZazUsersList(UiContext& ctx, tkd_zaz_ul* handle) : m_ctx(ctx), m_handle(handle) {}
    ZazUsersList(const ZazUsersList&) = delete;
    ZazUsersList& operator=(const ZazUsersList&) = delete;
    // A new model over handle, registered with its native list unless handle is null.
    static std::shared_ptr<ZazUsersList> create(UiContext& ctx, tkd_zaz_ul* handle);
    // The registered model of the native list, else a new one.
    static std::shared_ptr<ZazUsersList> fromImpl(UiContext& ctx, tkd_zaz_ul* handle);

    tkd_zaz_ul* handle() const { return m_handle; }

    // Id 0 is the assistant. A known or pending user, else one over the null handle.
    std::shared_ptr<ZazUser> findUser(uint64_t userId);
    // The same, with the native user made (and asked of the service) when missing.
    std::shared_ptr<ZazUser> needUser(uint64_t userId);
    ZazGroupInfo groupInfo(uint64_t groupId);
    uint64_t groupOwner(uint64_t groupId);
    uint32_t groupMembersCount(uint64_t groupId);
    // Screens pair every watch with an unwatch.
    void watchContact(tkd_zaz_cnt* contact);
    void unWatchContact(tkd_zaz_cnt* contact);

    int32_t getRefId() const;

    static Listener createListener(UiContext& ctx, std::function<void(tkd_zaz_user* user)> onUserChanged,
                                   std::function<void(uint64_t groupId)> onGroupInfoChanged = nullptr);
    static void removeListener(UiContext& ctx, const Listener& listener);
    static void addListener(UiContext& ctx, ZazUsersListListenerMixin* participant);
    static void delListener(UiContext& ctx, ZazUsersListListenerMixin* participant);
    // The assistant, made once per window's UI.
    static std::shared_ptr<ZazUser> tallikAssistant(UiContext& ctx);

private:
    static void _onUserChanged(UiContext& ctx, int32_t index, tkd_zaz_user* user);
    static void _onGroupInfoChanged(UiContext& ctx, int32_t index, uint64_t groupId);
    template <class Lookup>
    std::shared_ptr<ZazUser> user(uint64_t userId, Lookup lookup);

    UiContext& m_ctx;
    tkd_zaz_ul* m_handle;
};

// The window's users lists with the listener sets they share.
struct ZazUsersListState {
    explicit ZazUsersListState(UiContext&) {}
    FFIInstances<ZazUsersList> instances;
    ZazListenerSet<ZazUsersList::Listener> listeners1;
    ZazListenerSet<ZazUsersListListenerMixin*> listeners2;
    std::shared_ptr<ZazUser> assistant;
};

} // namespace TKD::Zaz
