#pragma once
// Tallik::Chat::History::CopySelectionHistoryAction: the history's copy action around the message
// editor's field (ChatHistoryWidget::actions). The field's own copy is the calling action: it runs
// when the field has a selection; otherwise the live selection region's content is copied.
// Enabled when the calling action is or the region has selected content. Thread: the UI thread.
#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::History {

class CopySelectionHistoryAction {
public:
    explicit CopySelectionHistoryAction(TKD::UiContext& ctx) : m_ctx(&ctx) {}

    bool isEnabled(bool callingEnabled) const;
    void invoke(bool callingEnabled, const std::function<void()>& calling) const;
    // For MessageEditor::setCopyFallback, which copies the field's own selection itself and
    // calls this only without one.
    std::function<void()> fallback() const;

private:
    TKD::UiContext* m_ctx;
};

} // namespace Tallik::Chat::History
