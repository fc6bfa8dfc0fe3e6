#pragma once
// TKD::TkdCSListImpl: the call-session list model of a window over its native call list: learns of
// new and finished calls through the list's link, sorts every ready session into the phone, the
// other-device or the host-lobby collection by its phone-call flags, tells the collections' and
// the list's listeners, starts outgoing calls and finds the active call and the call of a bridge.
// The last list made is the context's current list, which its sessions tell of their changes.
// Thread: its UI thread.
#include "TKD/TkdCSList.h"
#include "TKD/TkdCSListListenerMixIn.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdHostLobby.h"
#include "TKD/TkdOrderedSet.h"
#include "TKD/TkdSimpleCSCollection.h"
#include "TKD/TkdUserSession.h"
#include "tkd_api.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {

using TkdCallSessionImplPtr = std::shared_ptr<TkdCallSessionImpl>;

// Listener on the whole list; an empty callback is skipped.
struct TkdCSListListener {
    virtual ~TkdCSListListener() = default;
    std::function<void(const TkdCallSessionPtr&)> onNewCall;
    std::function<void(const TkdCallSessionPtr&)> onCallChanged;
    std::function<void(const TkdCallSessionPtr&, int32_t reason)> onCallEnded;
    std::function<void(uint32_t objectId)> onCallFinished;
};

// A list listener that calls the methods of a mix-in object, which must outlive it in the list.
struct TkdCSListListenerMixInContainer : TkdCSListListener {
    explicit TkdCSListListenerMixInContainer(TkdCSListListenerMixIn* target) : target(target)
    {
        onNewCall = [target](const TkdCallSessionPtr& c) { target->onNewCall(c); };
        onCallChanged = [target](const TkdCallSessionPtr& c) { target->onCallChanged(c); };
        onCallEnded = [target](const TkdCallSessionPtr& c, int32_t reason) { target->onCallEnded(c, reason); };
        onCallFinished = [target](uint32_t objectId) { target->onCallFinished(objectId); };
    }
    TkdCSListListenerMixIn* target;
};

class TkdCSListImpl : public TkdCSList, public std::enable_shared_from_this<TkdCSListImpl> {
public:
    // A list over a new native list on queue, registered and made the current list. The main
    // window passes master = true.
    static std::shared_ptr<TkdCSListImpl> create(UiContext& ctx, tkd_queue* queue, bool master);
    // The user session's factory: the main window's list.
    static TkdUserSession::CSListFactory factory();
    // The context's current list, or null.
    static std::shared_ptr<TkdCSListImpl> current(UiContext& ctx);

    TkdCSListImpl(UiContext& ctx, tkd_csl* handle, bool master);

    // TkdCSList.
    tkd_csl* handle() const override { return m_handle; }
    std::vector<TkdCallSessionPtr> phoneSessions() const override;
    std::vector<TkdCallSessionPtr> otherDeviceSessions() const override;
    TkdCallSessionPtr findActiveCall(const TkdCallSessionPtr& preferred) override;
    TkdCallSessionPtr startOutCall(tkd_us* userSession, const TkdStartCallInfo& info) override;
    void addPhoneListener(std::shared_ptr<TkdCSCListener> listener) override
    {
        m_phone.addListener(std::move(listener));
    }

    bool isMaster() const { return m_master; }
    TkdSimpleCSCollection& phone() { return m_phone; }
    TkdSimpleCSCollection& otherDevice() { return m_otherDevice; }
    TkdHostLobby& hostLobby() { return m_hostLobby; }

    uint32_t callsCount() override;
    TkdCallSessionPtr session(uint32_t index) override { return call(index); }
    TkdCallSessionImplPtr call(uint32_t index);
    // The call of the native list whose conference bridge is bridgeId; none for 0.
    TkdCallSessionImplPtr findCallForBridge(uint64_t bridgeId);
    // The first phone call, else the first other-device call, of the meeting; none when neither.
    TkdCallSessionImplPtr findActiveCallForMeeting(uint64_t meetingId) const;

    std::shared_ptr<TkdCSListListener> createListener(std::function<void(const TkdCallSessionPtr&)> onCallChanged,
                                                      std::function<void(uint32_t)> onCallFinished,
                                                      std::function<void(const TkdCallSessionPtr&)> onNewCall);
    void addListener(std::shared_ptr<TkdCSListListener> l) { m_listeners.add(l); }
    void delListener(const std::shared_ptr<TkdCSListListener>& l) { m_listeners.remove(l); }
    // Wraps the object in a container; delListener removes every container that wraps it.
    void addListener(TkdCSListListenerMixIn* object);
    void delListener(TkdCSListListenerMixIn* object);

    // Told by the sessions.
    void onCallChanged(const TkdCallSessionImplPtr& call);
    void onCallEnded(const TkdCallSessionImplPtr& call, int32_t reason);

    static void _onNewCall(UiContext& ctx, int32_t index, uint32_t sessionNumber, tkd_csb* bridge);
    static void _onCallFinished(UiContext& ctx, int32_t index, uint32_t sessionNumber, tkd_csb* bridge);

private:
    static TkdCSCollectionType collectionFor(const TkdCallSessionImpl& call);
    static std::shared_ptr<TkdCSListImpl> byIndex(UiContext& ctx, const char* callback, int32_t index);
    void newCallSteps(const TkdCallSessionImplPtr& call);
    void addToCollection(const TkdCallSessionImplPtr& call);
    void removeFromCollection(const TkdCallSessionImplPtr& call);
    TkdSimpleCSCollection* simple(TkdCSCollectionType type);
    // The collection of that type; none for unknown.
    TkdCSCollection* collection(TkdCSCollectionType type);

    UiContext& m_ctx;
    tkd_csl* m_handle;
    bool m_master;
    TkdOrderedSet<std::shared_ptr<TkdCSListListener>> m_listeners;
    TkdSimpleCSCollection m_phone;
    TkdSimpleCSCollection m_otherDevice;
    TkdHostLobby m_hostLobby;
};

} // namespace TKD
