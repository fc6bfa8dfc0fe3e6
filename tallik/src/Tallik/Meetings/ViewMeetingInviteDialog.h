#pragma once
// Tallik::Meetings::ViewMeetingInviteDialog: "Meeting has been scheduled": an invitation loaded by
// meeting id (the persona's meetings manager), its details and read-only attendees, and "Decline"
// and "Accept". Once one of them was pressed both stay disabled for the dialog's life; success
// closes the dialog, a failure is shown ("Fail accept invite", "Fail reject invite"). A failed load
// shows why ("Meeting not found" …) and "try again". A rebuild keeps the dialog's frame and makes
// the content or the buttons again only when what they show changed; the details of the loaded
// meeting follow its updates in place.
#include "TKD/ListenerObjects.h"
#include "TKD/Zaz/Api/ZazError.h"
#include "TKD/Zaz/ZazMeeting.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazMeetingsManager;
struct ZazMeetinsListener;
}
namespace TKD::Zaz::Api {
class ZazAPICacheEntry;
class ZazAPIRequest;
}
namespace Tallik::Meetings {
class DialNumbersSelector;
class KeptDialog;
class MeetingInfoDetails;
}

namespace Tallik::Meetings {

class ViewMeetingInviteDialog : public QWidget {
public:
    static constexpr int kSize = 600;
    static constexpr uint32_t kFlagLoadFailed = 0x100;
    using Done = std::function<void()>;
    using Failed = std::function<void(const TKD::Zaz::Api::ZazError&)>;
    // Sends the answer for the meeting as the persona (the native requests by default) and gives the
    // running request, which the dialog destroys when it closes.
    using Answer = std::function<std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest>(bool accept, uint64_t meetingId,
                                                                              uint64_t personaId, Done, Failed)>;

    static ViewMeetingInviteDialog* show(TKD::UiContext& ctx, uint64_t meetingId);
    static Answer nativeAnswer(TKD::UiContext& ctx);

    ViewMeetingInviteDialog(TKD::UiContext& ctx, uint64_t meetingId,
                            std::shared_ptr<TKD::Zaz::ZazMeetingsManager> manager, QWidget* parent = nullptr);
    ~ViewMeetingInviteDialog() override;

    Answer answer;
    const std::shared_ptr<TKD::Zaz::ZazMeeting>& meeting() const { return m_meeting; }
    bool isAnswerStarted() const { return m_started; }
    void accept() { send(true); }
    void decline() { send(false); }
    void tryAgain();
    void rebuild();

private:
    void send(bool accept);
    QWidget* content();
    // What content() shows: equal keys, equal content.
    QString contentKey() const;
    QWidget* buttons();

    TKD::UiContext& m_ctx;
    uint64_t m_meetingId;
    std::shared_ptr<TKD::Zaz::ZazMeetingsManager> m_manager;
    std::shared_ptr<TKD::Zaz::ZazMeeting> m_meeting;
    std::shared_ptr<TKD::Zaz::Api::ZazAPICacheEntry> m_req;
    std::shared_ptr<TKD::ListenerObject<>> m_reqListener;
    std::unique_ptr<DialNumbersSelector> m_selector;
    std::shared_ptr<TKD::Zaz::ZazMeetinsListener> m_listener;
    std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest> m_request;
    bool m_started = false;
    bool m_running = false;
    bool m_accepting = false;
    bool m_picker = false;
    std::optional<QString> m_pickerKey; // what the shown picker shows, while it is shown
    QVBoxLayout* m_layout = nullptr;
    std::unique_ptr<KeptDialog> m_kept;
    QPointer<MeetingInfoDetails> m_details;
    bool m_detailsMade = false; // by the dialog's last show
};

} // namespace Tallik::Meetings
