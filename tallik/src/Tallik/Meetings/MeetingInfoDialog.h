#pragma once
// Tallik::Meetings::MeetingInfoDialog: "Meeting info" of a meeting the user hosts or attends: the
// details column (buildInfo: title, description, date and time with the repeat rule, the join link,
// the dial-in section and the attendees), the copy button and "Host" or "Join". The host of a
// scheduled meeting edits it (the create dialog, which reopens this one) and removes attendees.
// "Add more countries" turns the dialog into the dial-in number picker until its back button.
// The dialog follows its meeting (closes when it is removed) and re-checks every 10 s whether the
// meeting can be called. The dial section's expanded state is shared by all meeting dialogs.
// A rebuild keeps the dialog's frame and its details, which show the meeting of now in place (the
// scroll, a press, the pointer and the copy icon's check mark stay); the footer is made again only
// when the join button's state changed, the number picker only when its search or numbers changed.
#include "TKD/ListenerObjects.h"
#include "TKD/Zaz/ZazMeeting.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
struct ZazMeetinsListener;
struct ZazPhoneNumberInfo;
}
namespace TKD::Zaz::Api {
class ZazAPICacheEntry;
class ZazAPIGetInviteInfo;
}
namespace Tallik::Meetings {
class DialNumbersSelector;
class KeptDialog;
class MeetingInfoDetails;
}

namespace Tallik::Meetings {

class MeetingInfoDialog : public QWidget {
public:
    static constexpr int kWidth = 600;
    static constexpr int kCheckMs = 10000;
    static constexpr int kDateTimeGap = 16;
    enum class Mode { normal, addPhoneNumber };
    using MeetingPtr = std::shared_ptr<TKD::Zaz::ZazMeeting>;
    using InviteInfo = std::shared_ptr<TKD::Zaz::Api::ZazAPIGetInviteInfo>;

    static MeetingInfoDialog* show(TKD::UiContext& ctx, MeetingPtr meeting);

    // The details column; attendees (may be empty, or give none) makes the attendee part, again
    // whenever the attendees change; request may be null. refresh() brings it up to date in place.
    static MeetingInfoDetails* buildInfo(TKD::UiContext& ctx, const MeetingPtr& meeting,
                                         std::function<void()> onAddNumbers, std::function<QWidget*()> attendees,
                                         std::function<void()> update, const InviteInfo& request);
    // The attendee rows; with update and for the host they offer removal.
    static QWidget* attendees(TKD::UiContext& ctx, const MeetingPtr& meeting, std::function<void()> update);
    // "Date: " and the start date, 16 px on "Time: " and the start time, both semibold.
    static QWidget* dateAndTime(const TKD::Zaz::ZazMeeting& meeting);
    // "Join Tallik meeting:" over the link (opened in the browser) and the icon that copies it.
    static QWidget* joinURL(TKD::UiContext& ctx, const QString& url);
    // The meeting's repeat rule in words ("Occurs every Mon, Wed", …), its start a local date.
    static QString occursText(const TKD::Zaz::ZazMeeting& meeting);
    static bool& dialSectionExpanded();
    // The expanded state before the last toggle, until the next build or refresh of a details column.
    static std::optional<bool>& dialSectionToggledFrom();

    MeetingInfoDialog(TKD::UiContext& ctx, MeetingPtr meeting, QWidget* parent = nullptr);
    ~MeetingInfoDialog() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    const MeetingPtr& meeting() const { return m_meeting; }
    // The join or host button, or none (dynamic meeting).
    QWidget* joinButton() const { return m_join; }
    void rebuild();
    void close();

private:
    InviteInfo inviteInfo() const;
    void showNormal();
    QWidget* buildBody();
    QWidget* buildFooterRow();
    QWidget* buildFrame(QWidget* body, QWidget* footer);
    void copyInvitation();
    QWidget* buildPicker(const std::vector<TKD::Zaz::ZazPhoneNumberInfo>& all);

    TKD::UiContext& m_ctx;
    MeetingPtr m_meeting;
    Mode m_mode = Mode::normal;
    std::shared_ptr<TKD::Zaz::Api::ZazAPICacheEntry> m_req;
    std::shared_ptr<TKD::ListenerObject<>> m_reqListener;
    std::unique_ptr<DialNumbersSelector> m_selector;
    std::shared_ptr<TKD::Zaz::ZazMeetinsListener> m_listener;
    uint64_t m_timer = 0;
    bool m_joinEnabled = false;
    QWidget* m_join = nullptr;
    QVBoxLayout* m_layout = nullptr;
    std::unique_ptr<KeptDialog> m_kept;
    QPointer<MeetingInfoDetails> m_details;
    bool m_detailsMade = false; // by the frame's last show
    std::optional<QString> m_pickerKey; // what the shown picker shows, while it is shown
};

} // namespace Tallik::Meetings
