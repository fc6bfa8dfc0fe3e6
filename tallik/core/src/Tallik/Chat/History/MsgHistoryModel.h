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
#include "Tallik/Chat/History/HistoryItem.h"
#include "Tallik/Chat/History/HistoryLog.h"
#include "Tallik/Chat/History/MessageChain.h"
#include "Tallik/Chat/History/ScrollTarget.h"
#include "TKD/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
    bool messageMode() const { return m_messageMode; }
    bool layoutMessageMode() const { return m_layoutMessageMode; }
    bool topFixRequested() const { return m_topFixRequested; }
    bool topFixed() const { return m_topFixed; }
    bool bottomFixRequested() const { return m_bottomFixRequested; }
    bool bottomFixed() const { return m_bottomFixed; }
    bool reanchor() const { return m_reanchor; }
    int firstVisibleIdx() const { return m_firstVisibleIdx; }
    double firstVisibleOffset() const { return m_firstVisibleOffset; }
    std::optional<double> correctedOffset() const { return m_correctedOffset; }
    int lastVisibleIdx() const { return m_lastVisibleIdx; }
    double layoutWidth() const { return m_layoutWidth; }
    bool rotateScheduled() const { return m_rotateScheduled; }
    ScrollTarget* scrollController() const { return m_scroll; }
    MessageChain& chain() const { return m_chain; }

    // Loading.
    int reloadMessages(MsgHandle start, int count);
    void _reloadCurrentMessages();
    virtual MsgHandle currentFirstMessage();
    void initFirstLastMsg(int n);
    void initFirstLastMsg2(int n, int first);
    void setFirstLastMsg(int first, int last);
    void setFirstVisibleMessageInfo(int index, double offset);
    // Anchors by the item's top edge, offset above the viewport's bottom: its height, known once
    // message mode measured it, is taken off at the exit.
    void setFirstVisibleMessageTop(int index, double offset);
    void setMessageMode() { m_messageMode = true; }

    // Edits from the chat.
    void tryAddMessageToStart(MsgHandle handle);
    void tryAddMessageToEnd(MsgHandle handle);
    void tryInsertMessage(MsgHandle handle);
    void tryUpdateMessage(MsgHandle handle);
    void tryRemoveMessage(uint64_t ts);

    // Window moves.
    bool tryFillBottomEdge();
    bool _trimTop();
    void _tryRotateTop(int count);
    void _tryRotateBottom(int count);
    bool _testMsgPosition(int index) const;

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
    void _fixUpLayoutWithDelay();
    void _setupFixupTimer();
    void _tryExitFromMessageMode();
    bool isRenderCompleted() const { return m_topFixed && m_bottomFixed && !m_messageMode; }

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
    std::weak_ptr<int> aliveToken() const { return m_alive; }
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
    bool m_messageMode = false;
    bool m_layoutMessageMode = false;
    std::optional<TKD::Scheduler::Id> m_settleTimer;
    double m_settleOffset = 0;
    bool m_topFixRequested = false;
    bool m_topFixed = false;
    bool m_bottomFixRequested = false;
    bool m_bottomFixed = false;
    bool m_reanchor = true;
    bool m_updateScheduled = false;
    bool m_fixupTimerActive = false;
    int m_fixupCountdown = 0;
    int m_firstVisibleIdx = 0;
    std::optional<double> m_correctedOffset;
    double m_firstVisibleOffset = 0;
    bool m_rotateScheduled = false;
    int m_lastVisibleIdx = -1;
    double m_layoutWidth = 0;
    bool m_exitScheduled = false;
    bool m_anchorAtTop = false;

private:
    friend class MessageListLayout;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Tallik::Chat::History
