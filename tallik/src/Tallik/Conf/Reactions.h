#pragma once
// Tallik::Conf::Reactions: the reactions menu of the local participant (raise hand, like,
// dislike, laugh, encourage, agree), with "Remove" on the one set; a click sets or removes it and
// closes the menu. It follows the participant's record through the call's notices, moving the
// "Remove" mark on rows that stay (a hover or a press on them goes on). The static helpers give a
// reaction code's text and picture (also used by the tiles). GUI thread.
#include "TKD/TkdCallSessionImpl.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class Reactions : public QWidget, public TKD::TkdCallSessionListenerMixin {
public:
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;

    Reactions(TKD::UiContext& ctx, const TKD::TkdParticipantInfo& participant, CallPtr call,
              QWidget* parent = nullptr);
    ~Reactions() override;

    // "" for 0 and for an unknown code (which logs a warning).
    static QString getTextFromReaction(TKD::UiContext& ctx, uint32_t code);
    static QString getImageFromReaction(TKD::UiContext& ctx, uint32_t code);
    // The picture of code at size x size, or null when it has none.
    static QWidget* reactionImageWidget(TKD::UiContext& ctx, uint32_t code, double size);

    const TKD::TkdParticipantInfo& participantInfo() const { return m_participant; }
    void onParticipantStateChanged(uint32_t participantId, tkd_cp* participant) override;

private:
    QWidget* buildReaction(uint32_t code);
    // Shows "Remove" on the row of the participant's reaction only.
    void markSelected();
    void onReactionClicked(uint32_t code);

    TKD::UiContext& m_ctx;
    TKD::TkdParticipantInfo m_participant;
    CallPtr m_call;
    std::array<QWidget*, 7> m_remove{}; // each code's "Remove" label
};

} // namespace Tallik::Conf
