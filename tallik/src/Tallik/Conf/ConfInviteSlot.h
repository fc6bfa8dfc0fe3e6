#pragma once
// Tallik::Conf::ConfInviteSlot: the gallery's tile beside the user alone in a conference: the
// meeting link, a thin rule, then a check mark that fades in (750 ms) on "Copy" and out again 5 s
// after the last copy, and "Copy"; under it "Invite" attendees,
// which opens the invite page of the side panel; while the side panel shows that page, a hint to
// pick contacts there. A change that keeps what the tile is made for (copy, the mark's reset, the
// link or the side panel anew) updates it in place. The invite info is looked up again at each
// pass of the gallery, so a failed request is asked again. GUI thread.
#include "TKD/ListenerObjects.h"
#include "TKD/Scheduler.h"
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
namespace Zaz::Api {
class ZazAPICacheEntry;
}
} // namespace TKD

namespace Tallik::Conf {

class ConfInviteSlot : public QWidget, public ConfStateListenerMixin {
public:
    static constexpr int kCopiedMs = 5000;
    static constexpr int kCheckFadeMs = 750;

    ConfInviteSlot(TKD::UiContext& ctx, ConfState& state, QWidget* parent = nullptr);
    ~ConfInviteSlot() override;

    QString link() const;
    bool isCopied() const { return m_copied; }
    // The check mark's opacity, 0 (hidden) to 1.
    double checkOpacity() const { return m_check.value(); }
    void copy();
    void invite();
    // Looks the local persona's invite info up again, as each pass of the gallery does: the link of
    // another call's persona, or a new request for one that failed or grew stale; the tile follows
    // the entry it gets.
    void lookUp();

    void onShowAttendeeChanged() override { rebuild(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    enum class Shows { Hint, Waiting, Link };
    // What the body is made for: the side panel's hint, the wait for the link, or the link.
    Shows shows() const;
    // Makes the body again only when what it is made for changed.
    void rebuild();
    // Scales the link's text down until its box fits the tile's width.
    void fitLink();
    void applyCheckOpacity();

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    std::shared_ptr<TKD::Zaz::Api::ZazAPICacheEntry> m_entry;
    std::shared_ptr<TKD::ListenerObject<>> m_entryListener;
    bool m_copied = false;
    TKD::Scheduler::Id m_copiedTimer = 0;
    QWidget* m_body = nullptr;
    Shows m_shows = Shows::Waiting;
    QLabel* m_link = nullptr;
    QWidget* m_linkBox = nullptr;
    QPointer<QWidget> m_checkMark;
    Widgets::KitAnimation m_check;
};

} // namespace Tallik::Conf
