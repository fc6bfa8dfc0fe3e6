#pragma once
// Tallik::Chat::History::SRMsgHistoryModel: the history around the message a search found. Opens
// with the found message in the middle of the view, marks its item foundMessage and tells whether
// the user scrolled away from it. Takes one use of the result when made, gives it back in dispose.
// Receives no chat events and never loads history. Thread: the UI thread.
#include "Tallik/Chat/HistoryCore/MsgHistoryModel.h"

namespace Tallik::Chat::History {

// The search result a search-result history shows.
class FoundResult {
public:
    virtual ~FoundResult() = default;
    virtual MsgHandle foundMessage() const = 0;
    virtual void open() = 0;
    virtual void close() = 0;
};

class SRMsgHistoryModel : public MsgHistoryModel {
public:
    static constexpr int kWalk = 70;
    static constexpr int kLoadCount = 140;
    static constexpr double kAwayDistance = 300;

    SRMsgHistoryModel(FoundResult& result, Deps deps);
    // Gives the result's use back when dispose did not.
    ~SRMsgHistoryModel() override;

    MsgHandle foundMsg() const { return m_foundMsg; }
    // Written by the search page; nothing else writes it.
    double headerHeight = 0;
    std::optional<double> foundOffset() const { return m_foundOffset; }

    // contentHeight: the height the page's media query reports.
    void initialLoad(double contentHeight, std::optional<double> anchorOffset = std::nullopt);
    void jumpToFoundMessage(double contentHeight);
    bool isFoundMessageVisible();

    void dispose() override;

protected:
    std::shared_ptr<HistoryItem> createMessage(MsgHandle message, HistoryItem* newer, bool init) override;
    void initMessage(HistoryItem& item, HistoryItem* newer) override;
    void onMessageModeExited(double offset) override;

private:
    FoundResult& m_result;
    MsgHandle m_foundMsg;
    bool m_foundVisible = true;
    std::optional<double> m_foundOffset;
    bool m_closed = false;
};

} // namespace Tallik::Chat::History
