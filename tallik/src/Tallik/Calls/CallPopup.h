#pragma once
// Tallik::Calls::CallPopup: the participants of a conference under the in-call screen's title:
// one row each with avatar, name ("Joining..." before the participant has a call id), the label
// "you", "guest" or "no audio", a verified mark, the red microphone of a participant who muted
// themselves or else the speaking level, and a menu to mute or unmute, message or remove them.
// Every participant event of the session updates the list in place: a participant keeps its row
// (a held press, a hover or an open menu on it, its level's animation and the scroll position stay),
// new participants get rows, gone ones lose theirs. GUI thread only.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <QWidget>

#include <memory>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace Tallik::Widgets {
class AudioActivityState;
}

namespace Tallik::Calls {

class CallPopupRow;

class CallPopup : public QWidget, public TKD::TkdCallSessionListenerMixin {
public:
    static constexpr int kMaxWidth = 376;
    static constexpr int kMaxHeight = 300;

    CallPopup(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QWidget* parent = nullptr);
    ~CallPopup() override;

    // Opens the popup under anchor; returns its overlay id.
    static int64_t show(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QWidget* anchor);
    // The name a row shows: the first line of the participant's display info, "Joining..." without
    // a call id, and the label in parentheses.
    static QString rowName(const TKD::TkdParticipantInfo& p, uint32_t sessionCallId);

    std::vector<Widgets::CMItem> menuItems(const TKD::TkdParticipantInfo& p);
    int rowCount() const { return static_cast<int>(m_rowWidgets.size()); }
    void rebuild();

    void onParticipantAdded() override { rebuild(); }
    void onParticipantRemoved() override { rebuild(); }
    void onParticipantStateChanged(uint32_t, tkd_cp*) override { rebuild(); }
    void onParticipantInfoChanged(uint32_t, tkd_cp*) override { rebuild(); }

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    std::unique_ptr<Widgets::AudioActivityState> m_levels;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    std::vector<CallPopupRow*> m_rowWidgets; // in the participants' order
    Widgets::KeptRows<uint32_t> m_keptRows; // the same, by participant id
};

} // namespace Tallik::Calls
