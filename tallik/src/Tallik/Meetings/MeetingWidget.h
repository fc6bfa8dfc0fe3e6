#pragma once
// Tallik::Meetings::MeetingWidget: one meeting as a 380 x 88 tile: the host's avatar, the title
// ("Live meeting" for a meeting made for a running call) and the countdown or start, the button
// that fits (Decline and Accept for a pending invitation, else Open, Host or Join while the meeting
// can be called) and the "more" icon. A click opens the invitation or the info dialog; the "more"
// icon and a right click offer "Forward" (the host's scheduled meetings), "Copy to clipboard" and
// "Delete" (MeetingDelete). While an answer from any tile of the window runs for the meeting, or
// the meeting is being cancelled, a busy cover takes the clicks. The countdown is refreshed every
// second within the hour before the start, else every minute.
#include "TKD/Zaz/Api/ZazError.h"
#include "TKD/Zaz/ZazMeeting.h"

#include "Tallik/Widgets/Controls/TapState.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <QDateTime>
#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace TKD {
class UiContext;
struct TallikError;
}
namespace TKD::Zaz {
struct ZazMeetinsListener;
}
namespace Tallik::Widgets {
class FadeText;
}
namespace TKD::Zaz::Api {
class ZazAPICacheEntry;
}

namespace Tallik::Meetings {

class MeetingWidget : public QWidget {
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 88;
    static constexpr uint32_t kFlagCancelling = 0x200, kFlagCancelFailed = 0x400;
    // What the tile shows of its meeting.
    struct Values {
        QString title;
        bool dynamic = false;
        bool live = false;
        bool alert = false;
        bool invitePending = false;
        bool canCallNow = false;
        bool isHost = false;
        bool cancelling = false;
        uint64_t meetingId = 0;
        QDateTime start;
        std::function<int64_t()> secondsToStart;
    };
    enum class Buttons { none, answer, open, host, join };
    static Buttons buttons(const Values& v);
    static Values valuesOf(const std::shared_ptr<TKD::Zaz::ZazMeeting>& meeting);
    // The meetings of the window whose accept or decline from a tile is under way.
    static std::set<uint64_t>& pendingMap(TKD::UiContext& ctx);
    // A failed cancel: the title and text of the warning.
    static std::pair<QString, QString> cancelFailedText(const TKD::TallikError& error);

    MeetingWidget(TKD::UiContext& ctx, Values values, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting = nullptr,
                  QWidget* parent = nullptr);
    ~MeetingWidget() override;
    const QString& timeText() const { return m_timeText; }
    bool isBusy() const;
    void refresh();
    // Sends an accept or decline (the native requests by default).
    std::function<void(bool accept, uint64_t meetingId, uint64_t personaId, std::function<void()> done,
                       std::function<void(const TKD::Zaz::Api::ZazError&)> failed)>
        answerRequest;
    // The context menu's items.
    std::vector<Widgets::CMItem> menuItems();
    // A click on the tile.
    void open();
    void answer(bool accept);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // What the tile's children are made for; a build that keeps it updates the title and the time
    // line (its text and colour) in place.
    struct Shape {
        Buttons buttons = Buttons::none;
        bool live = false, dynamic = false, withMeeting = false;
        uint64_t ownerId = 0;
        bool operator==(const Shape&) const = default;
    };
    Shape shape() const;
    void rebuild();
    void buildChildren();
    // The time line's colour: red when the start is near, light on a live tile, else grey.
    QRgb timeColor() const;
    // Covers the tile while it is busy, over whatever the build made.
    void syncBusyCover();
    // Re-arms the countdown: every second up to 3661 s before the start, else every minute.
    void arm();
    void onMeetingUpdated();
    void showMenu(QPointF windowPos);
    // Access code and join link for the copy.
    std::pair<QString, QString> inviteTexts() const;

    TKD::UiContext& m_ctx;
    Values m_values;
    std::shared_ptr<TKD::Zaz::ZazMeeting> m_meeting;
    QString m_timeText;
    std::optional<Shape> m_built;
    QPointer<QLabel> m_timeLabel;
    QPointer<Widgets::FadeText> m_titleView;
    uint64_t m_timer = 0;
    bool m_secondTimer = false; // the armed timer is the 1-second one (the minute one only re-arms)
    std::shared_ptr<TKD::Zaz::ZazMeetinsListener> m_listener;
    std::shared_ptr<TKD::Zaz::Api::ZazAPICacheEntry> m_ownerInvite;
    Widgets::TapState m_tap; // a click on the tile opens its dialog when it ends inside
};

} // namespace Tallik::Meetings
