#pragma once
// Tallik::Chat::ChatRowTicker: the steps of the typing dots and wait indicators that chat rows
// paint: while a paint since the last step drew one of them, every 330 ms the dots count on
// ("..", "...", "", "."), the indicators' time moves and the owner repaints. GUI thread only.
#include "TKD/Lifetime.h"
#include "Tallik/Widgets/Text/WritingText.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class ChatRowTicker {
public:
    static constexpr int kStepMs = Widgets::WritingText::kStepMs;

    ChatRowTicker(TKD::UiContext& ctx, std::function<void()> repaint);
    ~ChatRowTicker();
    ChatRowTicker(const ChatRowTicker&) = delete;
    ChatRowTicker& operator=(const ChatRowTicker&) = delete;

    // A paint drew a typing text or a wait indicator: the next step comes.
    void painted();
    // A step in 330 ms unless one is on its way; it repaints only when a paint asked for it.
    void schedule();

    const QString& dots() const { return m_dots; }
    uint64_t ms() const { return m_ms; }

private:
    TKD::UiContext& m_ctx;
    std::function<void()> m_repaint;
    uint64_t m_tick = 0;
    bool m_animated = false;
    uint64_t m_ms = 0;
    QString m_dots = QStringLiteral("..");
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat
