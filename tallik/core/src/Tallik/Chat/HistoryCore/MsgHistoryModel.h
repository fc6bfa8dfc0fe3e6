#pragma once
// Tallik::Chat::History::MsgHistoryModel: the part of a chat's messages the history list can
// show. Items are newest first (index 0 the newest); a window of at most maxSize items
// [firstMsgIdx, lastMsgIdx] takes scroll extent, with up to 10 more items on each side. The list
// reports the first and last item it draws; near an edge the window rotates on the next turn and
// the offset is corrected by the heights that left or entered. After edits without a known offset
// the model enters message mode: the list is placed by the anchor (firstVisibleIdx and its
// offset) while it measures every item, then the exact offset is computed and jumped to.
// Subclasses supply the item making and the counts of the chat or the search result.
// Timers run on the given scheduler; late callbacks after destruction do nothing.
// Thread: the UI thread.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/HistoryCore/HistoryItem.h"
#include "Tallik/Chat/HistoryCore/HistoryLog.h"
#include "Tallik/Chat/HistoryCore/MessageChain.h"
#include "Tallik/Chat/HistoryCore/ScrollTarget.h"
#include "TKD/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace HistoryTest {
class OpenModel;
}

namespace Tallik::Chat::History {

class MessageListLayout;

// Makes the item of a message (never null); for the nil handle a scratch item of the empty
// message. The model initialises the items it makes itself.
using ItemFactory = std::function<std::shared_ptr<HistoryItem>(MsgHandle)>;

class MsgHistoryModel {
public:
    static constexpr int maxSize = 120;
    static constexpr int kMargin = 10;

    // What the model runs over; chain, scroll controller and scheduler outlive the model.
    struct Deps {
        MessageChain& chain;
        ScrollTarget* scrollController;
        std::function<void()> onUpdate; // asks the owner to rebuild (and so lay out) the list
        TKD::Scheduler& scheduler;
        ItemFactory factory;
        HistoryLog log;
    };

    explicit MsgHistoryModel(Deps deps);
    virtual ~MsgHistoryModel();
    MsgHistoryModel(const MsgHistoryModel&) = delete;
    MsgHistoryModel& operator=(const MsgHistoryModel&) = delete;

    bool isEmpty() const { return m_items.empty(); }
    const std::vector<std::shared_ptr<HistoryItem>>& items() const { return m_items; }
    int firstMsgIdx() const { return m_firstMsgIdx; }
    int lastMsgIdx() const { return m_lastMsgIdx; }
    double extent() const { return m_extent; }
    // Message mode: placed by the anchor while every item is measured (its exit may be scheduled).
    bool messageMode() const { return m_state.mode != Mode::Scroll; }
    // The mode the list's last layout ran in.
    bool layoutMessageMode() const { return m_state.layoutInMessageMode; }
    bool topFixRequested() const { return requested(m_state.top); }
    bool topFixed() const { return measured(m_state.top); }
    bool bottomFixRequested() const { return requested(m_state.bottom); }
    bool bottomFixed() const { return measured(m_state.bottom); }
    bool reanchor() const { return m_state.reanchor; }
    int firstVisibleIdx() const { return m_firstVisibleIdx; }
    double firstVisibleOffset() const { return m_firstVisibleOffset; }
    std::optional<double> correctedOffset() const { return m_correctedOffset; }
    int lastVisibleIdx() const { return m_lastVisibleIdx; }
    double layoutWidth() const { return m_layoutWidth; }
    bool rotateScheduled() const { return (m_state.timers & RotateTimer) != 0; }
    ScrollTarget* scrollController() const { return m_scroll; }
    MessageChain& chain() const { return m_chain; }

    // Loading.
    int reloadMessages(MsgHandle start, int count);
    virtual MsgHandle currentFirstMessage();
    void initFirstLastMsg(int n);
    void initFirstLastMsg2(int n, int first);
    void setFirstLastMsg(int first, int last);
    void setFirstVisibleMessageInfo(int index, double offset);
    // Anchors by the item's top edge, offset above the viewport's bottom: its height, known once
    // message mode measured it, is taken off at the exit.
    void setFirstVisibleMessageTop(int index, double offset);
    void setMessageMode() { transit(Event::EnterMessageMode); }

    // Edits from the chat.
    void tryAddMessageToStart(MsgHandle handle);
    void tryAddMessageToEnd(MsgHandle handle);
    void tryInsertMessage(MsgHandle handle);
    void tryUpdateMessage(MsgHandle handle);
    void tryRemoveMessage(uint64_t ts);

    // Window moves.
    bool tryFillBottomEdge();

    // Reports from the list's layout.
    void setMsgInfo(int index, double width, double height);
    void onDrawFirstMessage(int index, double offset);
    void onDrawLastMessage(int index);
    void onFirstMessagePositionFixed();
    void onRenderDone(double width, bool topRequested, bool bottomRequested);

    // Layout fix-up and message mode.
    void requestLayoutFixUp();
    void fixupLayout(bool immediate = false, bool forceAll = false);
    void fixupLayoutWhenScrollFinished();
    void setupUpdate();
    bool isRenderCompleted() const { return topFixed() && bottomFixed() && !messageMode(); }

    // Lets the controller and the update callback go, cancels the settle timer, drops every
    // item's drawing.
    virtual void dispose();

protected:
    // Hooks of the subclasses.
    // Makes the item of message; when init, initialises it against newer.
    virtual std::shared_ptr<HistoryItem> createMessage(MsgHandle message, HistoryItem* newer, bool init) = 0;
    virtual void initMessage(HistoryItem& item, HistoryItem* newer) = 0;
    // A new message could not be added: 10 items wait below the window.
    virtual void onRotateTop() {}
    // The count of newer messages not loaded: one dropped from index 0, one inserted there, the
    // chat's newest reached.
    virtual void onNewerDropped() {}
    virtual void onNewerInserted() {}
    virtual void onNewestReached() {}
    virtual void loadMoreMessagesIfNeed() {}
    // Message mode ended at offset.
    virtual void onMessageModeExited(double /*offset*/) {}

    void update();
    double scrollOffset() const { return m_scroll ? m_scroll->offset() : 0.0; }
    void jumpTo(double offset);
    // Alive while this model exists: callbacks handed out hold it weakly.
    TKD::Lifetime::Token aliveToken() const { return m_lifetime.token(); }
    // Runs fn after delayMs unless this model is gone by then.
    TKD::Scheduler::Id later(int delayMs, std::function<void()> fn);
    // The summed heights from firstMsgIdx up to (not including) firstVisibleIdx minus the anchor
    // offset: the exact scroll offset of the anchor.
    double anchorScrollOffset() const;
    // Walks from message toward newer messages, at most maxSteps, stopping at the newest: the
    // message reached; steps taken in steps.
    MsgHandle walkNewer(MsgHandle message, int maxSteps, int& steps) const;
    // Makes a scratch item for the message before the oldest item and initialises it against it.
    void finishTop(MsgHandle before);
    void dropItem(const std::shared_ptr<HistoryItem>& item) { item->dropCache(); }

    MessageChain& m_chain;
    ScrollTarget* m_scroll;
    std::function<void()> m_onUpdate;
    TKD::Scheduler& m_scheduler;
    ItemFactory m_factory;
    HistoryLog m_log;

    std::vector<std::shared_ptr<HistoryItem>> m_items;
    int m_firstMsgIdx = 0;
    int m_lastMsgIdx = 0;
    double m_extent = 0;
    std::optional<TKD::Scheduler::Id> m_settleTimer;
    double m_settleOffset = 0;
    int m_fixupCountdown = 0;
    int m_firstVisibleIdx = 0;
    std::optional<double> m_correctedOffset;
    double m_firstVisibleOffset = 0;
    int m_lastVisibleIdx = -1;
    double m_layoutWidth = 0;
    // The scroll offset of the list's last layout.
    std::optional<double> m_laidOutOffset;

private:
    friend class MessageListLayout;
    TKD::Lifetime m_lifetime;
    friend class ::HistoryTest::OpenModel;

    // The window's state machine: the mode, each edge's measuring, the anchor and the pending
    // timers. Only transit() changes it.
    enum class Mode : uint8_t {
        Scroll,  // placed by the scroll offset
        Measure, // message mode: placed by the anchor while every item is measured
        Exit,    // message mode, measured: the exit to the exact offset is scheduled
    };
    // An edge's measuring: the layout is asked to measure it (requested) and it is measured (fixed).
    enum class Edge : uint8_t {
        Stale,     // neither
        Requested, // asked for, not measured
        Fixed,     // measured, nothing asked
        Refix,     // measured and asked for again
    };
    enum Timer : uint8_t {
        UpdateTimer = 1, // the delayed rebuild
        FixupTimer = 2,  // the delayed fix-up after a width change
        RotateTimer = 4, // the next turn's rotation
    };
    enum class Event : uint8_t {
        Reload,           // every item was made again: both edges stale, the anchor to be placed
        TopStale,         // the window's oldest side changed
        BottomStale,      // the window's newest side changed
        WidthChanged,     // both edges stale
        Reanchor,         // the layout places the first child by the anchor again
        RequestFixUp,     // the stale edges are asked for
        ForceFixUp,       // both edges are asked for, measured or not
        TopMeasured,      // the layout measured what was asked of the top edge
        BottomMeasured,   // the same of the bottom edge
        LayoutDone,       // the layout ran; its re-anchoring is done
        EnterMessageMode, // Scroll -> Measure
        ScheduleExit,     // Measure -> Exit; false when not in Measure
        ExitFired,        // Exit -> Measure: the scheduled exit runs its checks
        LeaveMessageMode, // -> Scroll
        LaidOutInMode,    // the layout ran in the current mode
        AnchorByBottom,   // the anchor's offset is its bottom edge's
        AnchorByTop,      // the anchor's offset is its top edge's until the exit
    };
    struct State {
        Mode mode = Mode::Scroll;
        Edge top = Edge::Stale;
        Edge bottom = Edge::Stale;
        bool reanchor = true;
        bool anchorAtTop = false;
        bool layoutInMessageMode = false;
        uint8_t timers = 0;
    };

    static bool requested(Edge e) { return e == Edge::Requested || e == Edge::Refix; }
    static bool measured(Edge e) { return e == Edge::Fixed || e == Edge::Refix; }
    // Every change of the state; false when the event does not apply in the current state.
    bool transit(Event event);
    // Claims a timer; false when it is already pending.
    bool startTimer(Timer timer);
    void endTimer(Timer timer) { m_state.timers = static_cast<uint8_t>(m_state.timers & ~timer); }

    void _reloadCurrentMessages();
    bool _trimTop();
    void _tryRotateTop(int count);
    void _tryRotateBottom(int count);
    bool _testMsgPosition(int index) const;
    void _fixUpLayoutWithDelay();
    void _setupFixupTimer();
    void _tryExitFromMessageMode();

    State m_state;
};

} // namespace Tallik::Chat::History
