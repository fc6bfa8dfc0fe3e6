#pragma once
// Tallik::Meetings::MeetingWidget: one meeting as a 380 x 88 tile: the title ("Live meeting" for a
// meeting made for a running call) and the countdown or start, and the button that fits: Decline
// and Accept for a pending invitation, else Open, Host or Join while the meeting can be called,
// else none. A right click offers "Delete" (MeetingDelete). The countdown is refreshed every second
// within the hour before the start, else every minute.
#include "TKD/Zaz/ZazMeeting.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Meetings {

class MeetingWidget : public QWidget {
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 88;
    // What the tile shows of its meeting.
    struct Values {
        QString title;
        bool dynamic = false;
        bool live = false;
        bool alert = false;
        bool invitePending = false;
        bool canCallNow = false;
        bool isHost = false;
        QDateTime start;
        std::function<int64_t()> secondsToStart;
    };
    enum class Buttons { none, answer, open, host, join };
    static Buttons buttons(const Values& v);
    static Values valuesOf(const std::shared_ptr<TKD::Zaz::ZazMeeting>& meeting);

    MeetingWidget(TKD::UiContext& ctx, Values values, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting = nullptr,
                  QWidget* parent = nullptr);
    ~MeetingWidget() override;
    const QString& timeText() const { return m_timeText; }
    void refresh();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void rebuild();
    void arm();

    TKD::UiContext& m_ctx;
    Values m_values;
    std::shared_ptr<TKD::Zaz::ZazMeeting> m_meeting;
    QString m_timeText;
    uint64_t m_timer = 0;
};

} // namespace Tallik::Meetings
