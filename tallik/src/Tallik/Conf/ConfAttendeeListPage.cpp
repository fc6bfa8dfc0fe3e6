#include "Tallik/Conf/ConfAttendeeListPage.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfInvitePage.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Button.h"
#include "Tallik/Widgets/CheckBox.h"
#include "Tallik/Widgets/KitFont.h"

#include <QFrame>
#include <QVBoxLayout>

namespace Tallik::Conf {

using namespace Tallik::Widgets;

ConfAttendeeListPage::ConfAttendeeListPage(ConfState& state)
    : ViewPage(false), m_state(state), m_list(std::make_unique<AttendeeListUI>(state))
{
    m_list->setUpdateCallback([this] { update(); });
    state.addListener(this);
}

ConfAttendeeListPage::~ConfAttendeeListPage()
{
    m_state.delListener(this);
}

void ConfAttendeeListPage::onPageDispose()
{
    m_list->setUpdateCallback(nullptr);
    m_state.delListener(this);
    ViewPage::onPageDispose();
}

QString ConfAttendeeListPage::title() const
{
    return "Attendees (" + QString::number(m_state.call()->participantsCount()) + ")";
}

bool ConfAttendeeListPage::showsAutoAccept() const
{
    return m_state.call()->isMeHost();
}

void ConfAttendeeListPage::setAutoAccept(bool on)
{
    const uint64_t meeting = m_state.call()->meetingId();
    Mw::MainWindowIPC::setHostLobbyAutoAcceptGroupId(m_state.ctx(),
                                                     on ? std::optional<int64_t>(int64_t(meeting)) : std::nullopt);
}

QWidget* ConfAttendeeListPage::createWidget(Utils::ViewController& controller, QWidget* parent)
{
    auto* root = new QWidget(parent);
    root->setObjectName("confAttendees");
    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_list->buildWidget(), 1);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    v->addWidget(line);
    if (showsAutoAccept()) {
        v->addSpacing(10);
        bool checked = false;
        if (const auto& list = m_state.csList()) {
            const auto group = list->hostLobby().autoAcceptGroupId();
            checked = group && *group == m_state.call()->meetingId();
        }
        QWidget* box = CheckBox::withRightLabel(
            m_state.ctx(), Qt::AlignCenter, checked, [this](bool on) { setAutoAccept(on); }, "Auto-accept guests");
        box->setObjectName("confAttendees.autoAccept");
        v->addWidget(box, 0, Qt::AlignHCenter);
    }
    ConfState* state = &m_state;
    Utils::ViewController* c = &controller;
    ButtonTextOptions o;
    o.style = 0;
    o.height = 36;
    o.width = 156;
    o.font = KitFont::semibold(16);
    QWidget* invite =
        Button::withText([state, c] { c->pushPage(std::make_shared<ConfInvitePage>(*state)); }, "Invite", o);
    invite->setObjectName("confAttendees.invite");
    v->addWidget(invite, 0, Qt::AlignHCenter);
    return root;
}

} // namespace Tallik::Conf
