#pragma once
// Tallik::CallFlow::IvrCustomCallFlowSelector: the "Choose call flow" dialog (600 x 600) of the
// "custom" preset: the account's call-flow subscriptions as rows, the one shown as selected marked;
// a click hands its subscription id to the handler, back hands none. The list is read when the
// dialog is made.
#include "TKD/TkdSubscription.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class IvrCustomCallFlowSelector : public QWidget {
public:
    using Handler = std::function<void(std::optional<int64_t> flowId)>;

    IvrCustomCallFlowSelector(TKD::UiContext& ctx, std::optional<int64_t> selected, Handler handler);
    static IvrCustomCallFlowSelector* show(TKD::UiContext& ctx, std::optional<int64_t> selected, Handler handler);

    const std::vector<TKD::TkdSubscription>& flows() const { return m_flows; }
    void pick(int64_t flowId);
    void back();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void tell(std::optional<int64_t> flowId);

    TKD::UiContext& m_ctx;
    std::optional<int64_t> m_selected;
    Handler m_handler;
    std::vector<TKD::TkdSubscription> m_flows;
    bool m_told = false;
};

} // namespace Tallik::CallFlow
