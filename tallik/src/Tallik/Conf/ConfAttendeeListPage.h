#pragma once
// Tallik::Conf::ConfAttendeeListPage: the side panel's attendee page, titled "Attendees (n)": the
// attendee list (AttendeeListUI), for the host the "Auto-accept guests" check box of the
// meeting, and "Invite", which opens the invite page. The main window's host lobby decides the
// auto-accept group; the box follows it. GUI thread.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Conf/AttendeeListUI.h"
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Utils/ViewPage.h"

#include <memory>

namespace Tallik::Conf {

class ConfAttendeeListPage : public Utils::ViewPage, public ConfStateListenerMixin {
public:
    explicit ConfAttendeeListPage(ConfState& state);
    ~ConfAttendeeListPage() override;

    QString title() const override;
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageDispose() override;
    void onCallChanged() override { update(); }

    AttendeeListUI& list() { return *m_list; }
    // Whether the page shows the auto-accept box (the user hosts the meeting).
    bool showsAutoAccept() const;
    void setAutoAccept(bool on);

private:
    ConfState& m_state;
    std::unique_ptr<AttendeeListUI> m_list;
};

} // namespace Tallik::Conf
