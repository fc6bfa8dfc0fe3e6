#pragma once
// Tallik::Chat::History::ChatMsgHistoryModel: the history of the shown chat. Opens at the newest
// message, at the first unread one or at the position saved when the chat was last shown; jumps
// to a message on request, rewinds to the newest, scrolls to a quoted message, saves the position
// when the chat is left and asks the chat to load more history. The factory in Deps makes items
// in the chat's message context; items are made only by loads, so the UI can build that context
// after the model, with scrollToMsgCallback() as its scroll-to-message callback.
// Thread: the UI thread.
#include "Tallik/Chat/HistoryCore/MsgHistoryModel.h"

namespace Tallik::Chat::History {

class ChatMsgHistoryModel : public MsgHistoryModel {
public:
    static constexpr int kLoadCount = 130;
    static constexpr int kJumpWalk = 60;
    static constexpr int kQuoteJumpIndex = 80;
    static constexpr int kAnimateMs = 250;
    static constexpr double kOnStartSlack = 30;

    struct ChatDeps {
        // The height of the app's content area (the jump places its target from it).
        std::function<double()> contentHeight;
        // The "Message not found" warning of a quote without target.
        std::function<void()> onMessageNotFound;
    };

    ChatMsgHistoryModel(Deps deps, ChatDeps chatDeps);

    MsgHandle unreadMarkMsg() const { return m_unreadMarkMsg; }
    int newerNotLoaded() const { return m_newerNotLoaded; }

    // First load.
    void loadStartHistoryWithUnreadMark();
    void loadStartHistory();
    void loadAtPosition(SavedPosition info);
    // Jumps.
    void _jumpToMessage(MsgHandle target);
    void onMsgJumpRequested();
    void _scrollToMsg(uint64_t ts, uint64_t fromTs);
    // _scrollToMsg for the items' message context; does nothing once this model is gone.
    std::function<void(uint64_t ts, uint64_t fromTs)> scrollToMsgCallback();

    void rewindToStart();
    bool isScrollOnStart() const;
    void saveScrollPosition();
    void loadMoreMessagesIfNeed() override;

    MsgHandle currentFirstMessage() override;

protected:
    std::shared_ptr<HistoryItem> createMessage(MsgHandle message, HistoryItem* newer, bool init) override;
    void initMessage(HistoryItem& item, HistoryItem* newer) override;
    void onRotateTop() override { ++m_newerNotLoaded; }
    void onNewerDropped() override { ++m_newerNotLoaded; }
    void onNewerInserted() override { --m_newerNotLoaded; }
    void onNewestReached() override { m_newerNotLoaded = 0; }

private:
    // The number of messages newer than message.
    int countNewer(MsgHandle message) const;

    ChatDeps m_chatDeps;
    MsgHandle m_unreadMarkMsg = nullptr;
    int m_newerNotLoaded = 0;
};

} // namespace Tallik::Chat::History
