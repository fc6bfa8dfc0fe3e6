#pragma once
// Tallik::Chat::History::ZazFoundResult: the search-result history's view of a search result
// model (its found message and its use count). Thread: the result's UI thread.
#include "Tallik/Chat/HistoryCore/SRMsgHistoryModel.h"

#include <memory>

namespace TKD::Zaz {
class ZazSearchResult;
}

namespace Tallik::Chat::History {

class ZazFoundResult : public FoundResult {
public:
    explicit ZazFoundResult(std::shared_ptr<TKD::Zaz::ZazSearchResult> result) : m_result(std::move(result)) {}

    MsgHandle foundMessage() const override;
    void open() override;
    void close() override;

    const std::shared_ptr<TKD::Zaz::ZazSearchResult>& result() const { return m_result; }

private:
    std::shared_ptr<TKD::Zaz::ZazSearchResult> m_result;
};

} // namespace Tallik::Chat::History
