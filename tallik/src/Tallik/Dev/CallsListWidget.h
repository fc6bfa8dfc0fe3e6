#pragma once
// Tallik::Dev::CallsListWidget: a developer's view of the window's calls: the meetings of the
// selected persona, the call sessions of the user session's call list (one clickable line each)
// and, for the selected call, its ids, state, peer, local side and participants, with a button
// that sends the call the next unread-message count (1, 2, 3 ...). Without a user session (or
// without a call list) it shows the meetings only. It redraws when one of the listed calls reports
// a participant change, when a line or the button is clicked, and on refresh(). A redraw keeps the
// lines it shows and sets their texts, adding or removing lines only as counts change, so a press
// on a line or the button and a selection in the peer's text outlive it. Thread: its UI thread.
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdCSListImpl.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace TKD {
class TkdCSListImpl;
class UiContext;
} // namespace TKD

namespace Tallik::Dev {

// A listener of its call list while it lives; the list's own events leave the view as it is.
class CallsListWidget : public QWidget, private TKD::TkdCallSessionListenerMixin, private TKD::TkdCSListListenerMixIn {
public:
    // The call list of the context's user session, or none.
    static std::shared_ptr<TKD::TkdCSListImpl> sessionList(TKD::UiContext& ctx);
    // Over list (none: meetings only); the debug page passes sessionList(ctx).
    CallsListWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCSListImpl> list, QWidget* parent = nullptr);
    ~CallsListWidget() override;

    // Draws the view anew.
    void refresh();
    // The texts of the view's lines, labels and buttons, top to bottom.
    QStringList lines() const;
    // Selects a call, as clicking its line does.
    void select(const std::shared_ptr<TKD::TkdCallSessionImpl>& call);
    const std::shared_ptr<TKD::TkdCallSessionImpl>& selected() const { return m_selected; }
    // The button's action: the next unread count to the selected call.
    void setUnreadCounter();

private:
    void onParticipantStateChanged(uint32_t, tkd_cp*) override { refresh(); }
    void buildMeetings();
    void buildCalls();
    void callInfo();
    void watch(const std::shared_ptr<TKD::TkdCallSessionImpl>& call);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCSListImpl> m_list;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_selected;
    std::vector<std::weak_ptr<TKD::TkdCallSessionImpl>> m_watched;
    int m_unread = 0;
    // The view's parts, top to bottom: meeting lines, call lines, then the selected call's details.
    QVBoxLayout* m_meetingsBox = nullptr;
    QVBoxLayout* m_callsBox = nullptr;
    QWidget* m_details = nullptr;
    QVBoxLayout* m_participantsBox = nullptr;
    std::vector<QLabel*> m_meetingLines;
    std::vector<QPushButton*> m_callLines;
    std::vector<std::shared_ptr<TKD::TkdCallSessionImpl>> m_calls; // the call of each call line
    QLabel* m_callState = nullptr;
    QLabel* m_callIds = nullptr;
    QLabel* m_peer = nullptr;
    QLabel* m_local = nullptr;
    std::vector<QLabel*> m_participantLines;
    QPushButton* m_unreadButton = nullptr;
};

} // namespace Tallik::Dev
