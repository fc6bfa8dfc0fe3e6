#pragma once
// Tallik::CallFlow::PromptPlayerKeep: one per window. A page redraw makes its prompt previews anew;
// the keep hands the opened player of a preview that goes to the preview made for the same address
// at the same place (the object names up to the window) that has not played yet, so playback, its
// download and its refresh go on across the redraw. A player that finds no such preview by the next
// turn of the event loop is closed. UI thread only.
#include "TKD/Scheduler.h"
#include "TKD/TkdAudioPlayer.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowAudioPromptPreview;

class PromptPlayerKeep {
public:
    // A player on its way from one preview to the next, and whether its refresh was running.
    struct HandOff {
        std::unique_ptr<TKD::TkdAudioPlayer> player;
        bool updating = false;
    };

    explicit PromptPlayerKeep(TKD::UiContext& ctx) : m_ctx(ctx) {}
    ~PromptPlayerKeep();
    PromptPlayerKeep(const PromptPlayerKeep&) = delete;
    PromptPlayerKeep& operator=(const PromptPlayerKeep&) = delete;

    static PromptPlayerKeep& of(TKD::UiContext& ctx);
    // The object names from w up to its window, innermost first.
    static QString placeOf(const QWidget& w);

    // A preview made: it may take a player until it plays.
    void arrived(FlowAudioPromptPreview& preview);
    // A preview played: from now on it keeps its own player.
    void played(FlowAudioPromptPreview& preview);
    // A preview going, at place: its opened player goes to a waiting preview of its address and
    // place, or waits for one until the next turn; an unopened one is closed at once.
    void left(FlowAudioPromptPreview& preview, const QString& place, HandOff handOff);

    // Players waiting for their preview.
    size_t waiting() const { return m_parked.size(); }

private:
    struct Parked {
        QString url;
        QString place;
        HandOff handOff;
    };

    // The waiting preview that takes a player of url left at place, or null.
    FlowAudioPromptPreview* taker(const QString& url, const QString& place) const;
    void sweep();

    TKD::UiContext& m_ctx;
    std::vector<FlowAudioPromptPreview*> m_waiting;
    std::vector<Parked> m_parked;
    TKD::Scheduler::Id m_sweep = 0;
};

} // namespace Tallik::CallFlow
