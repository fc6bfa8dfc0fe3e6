#pragma once
// TKD::TkdHostLobby: the host-lobby collection of a window's call list: calls into meetings the
// user hosts, grouped by meeting, waiting for the host. Groups of meetings that can be called now
// stay while empty (locked). The main window's lobby is the master: it merges calls of the
// auto-accept meeting at once, picks the call a meeting's calls merge into, and tells the
// conference window through the two senders; the conference window's lobby keeps new calls
// aside until the main window approves them into a group. Thread: its UI thread.
#include "TKD/TkdCSCollection.h"
#include "TKD/TkdCSList.h"
#include "TKD/TkdCallSessionImpl.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {

class TkdCSListImpl;
class UiContext;

struct TkdHostLobbyGroup {
    // 0 is the user's personal meeting room.
    uint64_t meetingId = 0;
    std::optional<QString> title;
    std::vector<std::shared_ptr<TkdCallSessionImpl>> calls;
    bool locked = false;

    bool isIdle() const { return calls.empty() && !locked; }
};

class TkdHostLobby : public TkdCSCollection {
public:
    // Codes sent to the conference window in place of a call id.
    static constexpr int64_t kUnlocked = 0;
    static constexpr int64_t kLocked = -1;

    TkdHostLobby(UiContext& ctx, TkdCSListImpl& list, bool master);

    bool isMaster() const { return m_master; }
    const std::vector<TkdHostLobbyGroup>& groups() const { return m_groups; }
    const std::vector<std::shared_ptr<TkdCallSessionImpl>>& awaitingApproval() const { return m_awaiting; }
    std::optional<uint64_t> autoAcceptGroupId() const { return m_autoAccept; }
    const TkdHostLobbyGroup* findGroup(uint64_t meetingId) const;

    size_t size() const;
    bool isNotEmpty() const { return size() != 0; }
    bool isEmpty() const { return size() == 0; }
    // The call at index counting through the groups; a dummy past the end.
    std::shared_ptr<TkdCallSessionImpl> call(size_t index) const;

    // The call list's entry for a new host-lobby call: the master rule, or aside until approved.
    void addCall(const std::shared_ptr<TkdCallSessionImpl>& call);
    void delCall(const std::shared_ptr<TkdCallSessionImpl>& call) override;

    void setGroupLock(uint64_t meetingId, const std::optional<QString>& title, bool lock);
    void acceptCall(const std::shared_ptr<TkdCallSessionImpl>& call, uint64_t meetingId);
    void acceptCallById(uint32_t sessionId, uint64_t meetingId);
    void acceptGroup(uint64_t meetingId, uint32_t masterCallId);
    void setAutoAcceptGroupId(std::optional<uint64_t> id);
    // After a call of the auto-accept meeting finished: clears the id when no call is left.
    void fixupAutoAcceptGroupId();
    // From the main window: id 0 unlocks, -1 locks, else the session id of an approved call. An
    // approval may come before this window's list has the call: it is kept and applied when the
    // call arrives.
    void onCallApproved(int64_t id, uint64_t meetingId, const std::optional<QString>& title);

    // Master lobby of the main window: what the conference window is told.
    std::function<void(int64_t idOrCode, uint64_t meetingId, const QString& title)> sendCallApproved;
    std::function<void(std::optional<uint64_t> groupId)> sendAutoAcceptGroupId;

private:
    // The index of the group of meetingId, made when missing.
    size_t needGroup(uint64_t meetingId, std::optional<QString> title);
    size_t addCall2Group(const std::shared_ptr<TkdCallSessionImpl>& call, uint64_t meetingId,
                         const std::optional<QString>& title);
    void addCallForMaster(const std::shared_ptr<TkdCallSessionImpl>& call);
    uint32_t getMasterCallIdFor(const std::shared_ptr<TkdCallSessionImpl>& call, uint64_t meetingId);
    void storeAutoAccept(std::optional<uint64_t> id);
    bool inMainWindow() const;

    UiContext& m_ctx;
    TkdCSListImpl& m_list;
    bool m_master;
    std::vector<TkdHostLobbyGroup> m_groups;
    std::vector<std::shared_ptr<TkdCallSessionImpl>> m_awaiting;
    std::map<uint64_t, std::shared_ptr<TkdCallSessionImpl>> m_pendingMaster;
    // Approvals of calls not yet in this list: session id → meeting id and title.
    std::map<int64_t, std::pair<uint64_t, std::optional<QString>>> m_earlyApprovals;
    std::optional<uint64_t> m_autoAccept;
};

} // namespace TKD
