#pragma once
// TKD::Zaz::ZazMeetingsManager: the model of one persona's native meetings manager: its meetings
// in display order, following the native added, updated and removed events; creation; models for
// meetings outside the list (needMeeting), kept natively while a screen holds them plus up to one
// drain period. Made by the persona through create(); a manager stays registered for the life of
// its context. Listeners are shared by all managers of a context. Thread: its UI thread only.
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazMeetinsListener.h"
#include "tkd_api.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazMeetingsManager : public std::enable_shared_from_this<ZazMeetingsManager> {
public:
    static constexpr int kDrainPeriodMs = 30000;

    // Registers with the native manager unless handle is null.
    static std::shared_ptr<ZazMeetingsManager> create(UiContext& ctx, tkd_zaz_mm* handle, uint64_t personaId);
    ZazMeetingsManager(UiContext& ctx, tkd_zaz_mm* handle, uint64_t personaId);
    ~ZazMeetingsManager();

    tkd_zaz_mm* handle() const { return m_handle; }
    uint64_t personaId() const { return m_personaId; }
    const std::vector<std::shared_ptr<ZazMeeting>>& meetings() const { return m_meetings; }
    size_t tmpCount() const { return m_tmp.size(); }
    bool isDrainRunning() const { return m_drainTimer != 0; }

    std::shared_ptr<ZazMeeting> needMeeting(uint64_t meetingId);
    std::shared_ptr<ZazMeeting> createNew(const ZazCreateMeetingInfo& info);
    void removeTmpMeeting(ZazMeeting& meeting);
    std::shared_ptr<ZazMeeting> findById(uint64_t meetingId) const;
    std::shared_ptr<ZazMeeting> findByCallBridge(uint64_t bridgeId) const;
    std::shared_ptr<ZazMeeting> findReadyForOwner(uint64_t ownerId) const;

    static std::shared_ptr<ZazMeetinsListener> addListener(UiContext& ctx,
                                                           ZazMeetinsListener::Callback onMeetingsUpdated,
                                                           ZazMeetinsListener::Callback onMeetingAdded = {},
                                                           ZazMeetinsListener::Callback onMeetingRemoved = {});
    static void removeListener(UiContext& ctx, const std::shared_ptr<ZazMeetinsListener>& listener);
    // Tells every listener of the context that meeting changed.
    static void tellUpdated(UiContext& ctx, const std::shared_ptr<ZazMeeting>& meeting);

    // True when a comes before b in the list.
    static bool isBefore(const ZazMeeting& a, const ZazMeeting& b);

    static void __onMeetingAdded(UiContext& ctx, int32_t index, tkd_zaz_mo* meeting);
    static void __onMeetingUpdated(UiContext& ctx, int32_t index, tkd_zaz_mo* meeting);
    static void __onMeetingRemoved(UiContext& ctx, int32_t index, tkd_zaz_mo* meeting);

private:
    static std::shared_ptr<ZazMeetingsManager> byIndex(UiContext& ctx, int32_t index);
    std::shared_ptr<ZazMeeting> findByHandle(tkd_zaz_mo* meeting) const;
    void sort();
    void drain();

    UiContext& m_ctx;
    tkd_zaz_mm* m_handle;
    uint64_t m_personaId;
    std::vector<std::shared_ptr<ZazMeeting>> m_meetings;
    std::map<tkd_zaz_mo*, std::weak_ptr<ZazMeeting>> m_tmp;
    uint64_t m_drainTimer = 0;
};

} // namespace TKD::Zaz
