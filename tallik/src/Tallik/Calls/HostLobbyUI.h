#pragma once
// Tallik::Calls::HostLobbyUI: the host lobby as a list of sections, one per meeting: a header
// (status, title, Merge all / Host with all with its drop-down, auto-accept check box) and one row
// per waiting caller with its call menu. The sections of the active and the held call's meetings
// come first. Callers of the personal room, while neither call is in it and a scheduled meeting
// waits too, are listed (marked) at the end of every other section instead of in a section of their
// own. A Variant says where the lobby and the calls come from and how choices are carried out, so
// the main window acts on its lobby and the conference window can send the same choices to the
// main window. Every lobby event runs the update callback, which rebuilds; a list can be brought
// up to date in place, keeping the parts that still show the same. GUI thread only.
#include "TKD/TkdCSList.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QWidget;

namespace TKD {
class TkdHostLobby;
struct TkdHostLobbyGroup;
class UiContext;
}

namespace Tallik::Calls {

class HostLobbyUI {
public:
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;
    struct Variant {
        std::function<TKD::TkdHostLobby*()> lobby;
        std::function<CallPtr()> activeCall;
        std::function<CallPtr()> holdCall;
        std::function<void(const CallPtr&, uint64_t meetingId)> acceptCall;
        std::function<void(uint64_t meetingId, uint32_t masterCallId)> acceptGroup;
        std::function<void(std::optional<uint64_t>)> setAutoAccept;
        // The title of a group that has none.
        std::function<QString(uint64_t meetingId)> untitled;
    };
    struct Section {
        uint64_t meetingId = 0;
        QString title;
    };

    static constexpr QRgb kOngoing = 0xFFEDF9F3;
    static constexpr QRgb kWaiting = 0xFFF3F4F6;
    static constexpr double kEmptyGroundOpacity = 0.75;

    // The main window's variant over its call list's lobby; accepting a whole group closes the
    // panel through closePanel.
    static Variant mainVariant(TKD::UiContext& ctx, std::function<void()> closePanel);
    // A window beside the main one (the conference window): its own lobby and calls, and every
    // choice sent to the main window (requests 22, 21 and 20). Groups without a title read
    // "Personal meeting" for meeting 0, else what titleOf gives.
    static Variant remoteVariant(TKD::UiContext& ctx, std::function<TKD::TkdHostLobby*()> lobby,
                                 std::function<CallPtr()> activeCall, std::function<CallPtr()> holdCall,
                                 std::function<QString(uint64_t meetingId)> titleOf);
    // none for no call or a call that is not a group call, else its meeting id.
    static std::optional<uint64_t> groupId4Call(const CallPtr& call);
    // Whether the active call, a group call or not, has that meeting id.
    bool isOngoing(uint64_t meetingId) const;

    HostLobbyUI(TKD::UiContext& ctx, Variant variant);
    virtual ~HostLobbyUI();

    void init(std::function<void()> update);
    void dispose();
    // Where the groups' auto-accept check box rows sit (centred unless set).
    void setAutoAcceptAlignment(Qt::Alignment a) { m_autoAcceptAlignment = a; }
    // The list content, made anew; rebuilds the section list.
    QWidget* createSlivers();
    // Brings a list that createSlivers made up to date in place: its gaps, headers, rows and
    // "Nobody in the lobby" lines that still show the same are the same widgets (a press or hover
    // on one goes on), the others are made anew; a header's check box takes its value in place.
    void updateSlivers(QWidget* list);
    const std::vector<Section>& sections() const { return m_sections; }
    // Whether the personal room's callers are listed inside the other sections.
    bool isPersonalShownInSections() const { return m_personalShown; }
    bool hasWaitingCall() const;

    std::vector<Widgets::CMItem> callMenuItems(const CallPtr& call);
    std::vector<Widgets::CMItem> sectionMenuItems(uint64_t meetingId, bool personalOngoing, bool full);
    // Merge all / Host with all of a section.
    void acceptSection(uint64_t meetingId);
    void showPrivateCallInfo(const CallPtr& call, uint64_t sectionMeetingId);

protected:
    // What a group's header holds; layoutGroupHeader arranges it in the header's box, and a
    // window's own variant of the list may arrange it its own way.
    struct HeaderParts {
        bool ongoing = false;
        QString status;
        QRgb statusColor = 0;
        QString title;
        QString actionText;
        // None while the group has nobody to take.
        std::function<void()> onAction;
        // The group's other choices under anchor; none without them.
        std::function<void(QWidget* anchor)> onDropDown;
        QWidget* autoAccept = nullptr;
        // The group's context menu at a window position.
        std::function<void(QPointF)> onMenu;
    };
    virtual void layoutGroupHeader(QWidget* header, const HeaderParts& parts);

    TKD::UiContext& m_ctx;

private:
    // One part of the list: what it shows, and the call of a row.
    struct PartKey {
        const void* call = nullptr;
        QStringList look;
        bool operator==(const PartKey&) const = default;
    };
    using Parts = std::vector<Widgets::KeptRows<PartKey>::Wanted>;
    // What a group's header shows, worked out before it is made.
    struct HeaderState {
        bool ongoing = false;
        bool personalOngoing = false;
        bool empty = false;
        bool dropDown = false;
        bool checked = false;
        QString title;
        QString status;
    };

    std::vector<CallPtr> callsOf(uint64_t meetingId) const;
    void addSection(Parts& parts, uint64_t meetingId, const TKD::TkdHostLobbyGroup* group, bool first);
    HeaderState headerState(uint64_t meetingId, const TKD::TkdHostLobbyGroup* group, bool first) const;
    QWidget* buildGroupHeader(uint64_t meetingId, const HeaderState& state);
    QWidget* buildRow(const CallPtr& call, bool marked, uint64_t sectionMeetingId, bool first);
    QString titleOf(uint64_t meetingId, const TKD::TkdHostLobbyGroup* group) const;

    Variant m_variant;
    Qt::Alignment m_autoAcceptAlignment = Qt::AlignCenter;
    std::shared_ptr<TKD::TkdCSCListener> m_listener;
    TKD::TkdHostLobby* m_listened = nullptr;
    std::vector<Section> m_sections;
    std::function<void()> m_update;
    std::set<uint64_t> m_done;
    bool m_personalShown = false;
    Widgets::KeptRows<PartKey> m_parts;
};

} // namespace Tallik::Calls
