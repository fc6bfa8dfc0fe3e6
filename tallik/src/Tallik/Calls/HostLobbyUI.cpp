#include "Tallik/Calls/HostLobbyUI.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdHostLobby.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/Button2.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Lists/PersonRow.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/MouseListener.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QAbstractButton>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

using Impl = TKD::TkdCallSessionImpl;

std::shared_ptr<Impl> implOf(const TKD::TkdCallSessionPtr& call)
{
    return std::dynamic_pointer_cast<Impl>(call);
}

QLabel* text(const QString& t, const QFont& font, QRgb color)
{
    auto* l = new QLabel(t);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setStyleSheet(QString("color: %1; background: transparent;").arg(QColor::fromRgba(color).name()));
    return l;
}

} // namespace

HostLobbyUI::Variant HostLobbyUI::mainVariant(TKD::UiContext& ctx, std::function<void()> closePanel)
{
    TKD::UiContext* c = &ctx;
    Variant v;
    v.lobby = [c]() -> TKD::TkdHostLobby* {
        auto list = TKD::TkdCSListImpl::current(*c);
        return list ? &list->hostLobby() : nullptr;
    };
    v.activeCall = [c]() -> CallPtr {
        TKD::TkdUserSession* s = TKD::TkdUserSession::current(*c);
        return s ? implOf(s->activeCall()) : nullptr;
    };
    v.holdCall = [c]() -> CallPtr {
        TKD::TkdUserSession* s = TKD::TkdUserSession::current(*c);
        return s ? implOf(s->holdCall()) : nullptr;
    };
    v.acceptCall = [lobby = v.lobby](const CallPtr& call, uint64_t meetingId) {
        if (TKD::TkdHostLobby* l = lobby()) l->acceptCall(call, meetingId);
    };
    v.acceptGroup = [lobby = v.lobby, closePanel](uint64_t meetingId, uint32_t master) {
        if (TKD::TkdHostLobby* l = lobby()) l->acceptGroup(meetingId, master);
        if (closePanel) closePanel();
    };
    v.setAutoAccept = [lobby = v.lobby](std::optional<uint64_t> id) {
        if (TKD::TkdHostLobby* l = lobby()) l->setAutoAcceptGroupId(id);
    };
    v.untitled = [c](uint64_t meetingId) -> QString {
        TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(*c);
        if (client)
            if (const auto meeting = client->findMyMeeting(meetingId)) return meeting->title();
        return "Personal meeting";
    };
    return v;
}

HostLobbyUI::Variant HostLobbyUI::remoteVariant(TKD::UiContext& ctx, std::function<TKD::TkdHostLobby*()> lobby,
                                                std::function<CallPtr()> activeCall, std::function<CallPtr()> holdCall,
                                                std::function<QString(uint64_t)> titleOf)
{
    TKD::UiContext* c = &ctx;
    Variant v;
    v.lobby = std::move(lobby);
    v.activeCall = std::move(activeCall);
    v.holdCall = std::move(holdCall);
    v.acceptCall = [c](const CallPtr& call, uint64_t meetingId) {
        if (call) Mw::MainWindowIPC::acceptHostLobbyCall(*c, call->sessionNumber(), int64_t(meetingId));
    };
    v.acceptGroup = [c](uint64_t meetingId, uint32_t master) {
        Mw::MainWindowIPC::acceptHostLobbyGroup(*c, int64_t(meetingId), master);
    };
    v.setAutoAccept = [c](std::optional<uint64_t> id) {
        Mw::MainWindowIPC::setHostLobbyAutoAcceptGroupId(*c, id ? std::optional<int64_t>(int64_t(*id)) : std::nullopt);
    };
    v.untitled = [titleOf = std::move(titleOf)](uint64_t meetingId) -> QString {
        if (meetingId == 0 || !titleOf) return "Personal meeting";
        return titleOf(meetingId);
    };
    return v;
}

std::optional<uint64_t> HostLobbyUI::groupId4Call(const CallPtr& call)
{
    if (!call || !call->isConference()) return std::nullopt;
    return call->meetingId();
}

bool HostLobbyUI::isOngoing(uint64_t meetingId) const
{
    // Any active call of that meeting id: a phone call's is 0, the personal room's.
    const CallPtr active = m_variant.activeCall ? m_variant.activeCall() : nullptr;
    return active && active->meetingId() == meetingId;
}

HostLobbyUI::HostLobbyUI(TKD::UiContext& ctx, Variant variant) : m_ctx(ctx), m_variant(std::move(variant)) {}

HostLobbyUI::~HostLobbyUI()
{
    dispose();
}

void HostLobbyUI::init(std::function<void()> update)
{
    m_update = std::move(update);
    m_listener = std::make_shared<TKD::TkdCSCListener>();
    auto run = [this] {
        if (m_update) m_update();
    };
    m_listener->onNewCall = [run](const TKD::TkdCallSessionPtr&) { run(); };
    m_listener->onCallChanged = [run](const TKD::TkdCallSessionPtr&) { run(); };
    m_listener->onCallRemoved = [run](const TKD::TkdCallSessionPtr&) { run(); };
    m_listener->onAttributesChanged = run;
    m_listened = m_variant.lobby ? m_variant.lobby() : nullptr;
    if (m_listened) m_listened->addListener(m_listener);
}

void HostLobbyUI::dispose()
{
    if (m_listened && m_listener) m_listened->delListener(m_listener);
    m_listened = nullptr;
    m_listener.reset();
    m_update = nullptr;
}

bool HostLobbyUI::hasWaitingCall() const
{
    TKD::TkdHostLobby* lobby = m_variant.lobby ? m_variant.lobby() : nullptr;
    return lobby && lobby->isNotEmpty();
}

std::vector<HostLobbyUI::CallPtr> HostLobbyUI::callsOf(uint64_t meetingId) const
{
    TKD::TkdHostLobby* lobby = m_variant.lobby ? m_variant.lobby() : nullptr;
    const TKD::TkdHostLobbyGroup* group = lobby ? lobby->findGroup(meetingId) : nullptr;
    return group ? group->calls : std::vector<CallPtr>{};
}

QString HostLobbyUI::titleOf(uint64_t meetingId, const TKD::TkdHostLobbyGroup* group) const
{
    if (group && group->title && !group->title->isEmpty()) return *group->title;
    return m_variant.untitled ? m_variant.untitled(meetingId) : QString();
}

QWidget* HostLobbyUI::createSlivers()
{
    auto* list = new QWidget;
    list->setObjectName("hostLobbyList");
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The sections stand above the stretch.
    column->addStretch(1);
    m_parts.forget();
    updateSlivers(list);
    return list;
}

void HostLobbyUI::updateSlivers(QWidget* list)
{
    m_sections.clear();
    m_done.clear();
    m_personalShown = false;
    auto* column = static_cast<QVBoxLayout*>(list->layout());
    Parts parts;
    TKD::TkdHostLobby* lobby = m_variant.lobby ? m_variant.lobby() : nullptr;
    if (lobby) {
        const CallPtr active = m_variant.activeCall ? m_variant.activeCall() : nullptr;
        const CallPtr held = m_variant.holdCall ? m_variant.holdCall() : nullptr;
        const std::optional<uint64_t> activeGroup = groupId4Call(active);
        const std::optional<uint64_t> heldGroup = groupId4Call(held);
        bool hasScheduled = false, hasPersonal = false;
        for (const TKD::TkdHostLobbyGroup& g : lobby->groups()) (g.meetingId == 0 ? hasPersonal : hasScheduled) = true;
        if (activeGroup != uint64_t(0) && heldGroup != uint64_t(0) && hasScheduled && hasPersonal) {
            m_personalShown = true;
            m_done.insert(0);
        }
        bool first = true;
        auto add = [&](uint64_t m) {
            if (m_done.count(m)) return;
            m_done.insert(m);
            addSection(parts, m, lobby->findGroup(m), first);
            first = false;
        };
        if (activeGroup) add(*activeGroup);
        if (heldGroup) add(*heldGroup);
        for (const TKD::TkdHostLobbyGroup& g : lobby->groups()) add(g.meetingId);
    }
    const std::vector<QWidget*> placed = m_parts.place(column, std::move(parts));
    // A kept header's check box shows the lobby's auto-accept group as it is now.
    const std::optional<uint64_t> autoAccept = lobby ? lobby->autoAcceptGroupId() : std::nullopt;
    for (QWidget* part : placed) {
        const QVariant m = part->property("hostLobbyMeeting");
        if (!m.isValid()) continue;
        for (QWidget* w : part->findChildren<QWidget*>("box"))
            if (auto* box = dynamic_cast<Widgets::CheckBox*>(w)) box->setValue(autoAccept && *autoAccept == m.toULongLong());
    }
}

void HostLobbyUI::addSection(Parts& parts, uint64_t m, const TKD::TkdHostLobbyGroup* group, bool first)
{
    const QString section = QString::number(m);
    if (!first)
        parts.push_back({{nullptr, {"gap", section}}, [] {
                             auto* gap = new QWidget;
                             gap->setObjectName("hostLobbyGap");
                             gap->setFixedHeight(38);
                             return gap;
                         }});
    const HeaderState state = headerState(m, group, first);
    m_sections.push_back({m, state.title});
    parts.push_back({{nullptr,
                      {"header", section, state.title, state.status, QString::number(state.ongoing),
                       QString::number(state.personalOngoing), QString::number(state.empty),
                       QString::number(state.dropDown)}},
                     [this, m, state] { return buildGroupHeader(m, state); }});
    std::vector<std::pair<CallPtr, bool>> rows;
    if (group)
        for (const CallPtr& c : group->calls) rows.push_back({c, false});
    if (m_personalShown && m != 0)
        for (const CallPtr& c : callsOf(0)) rows.push_back({c, group != nullptr});
    if (rows.empty()) {
        parts.push_back({{nullptr, {"nobody", section}}, [] {
                             auto* none =
                                 text("Nobody in the lobby", Widgets::KitFont::regular(15), Widgets::KitColors::grey);
                             none->setObjectName("hostLobbyNobody");
                             none->setContentsMargins(16, 12, 16, 12);
                             return static_cast<QWidget*>(none);
                         }});
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const CallPtr call = rows[i].first;
        const bool marked = rows[i].second;
        const bool firstRow = i == 0;
        const TKD::TkdAvatarInfo avatar = call->peerInfo().avatarInfo();
        parts.push_back({{call.get(),
                          {"row", section, QString::number(marked), QString::number(firstRow), call->displayName(),
                           avatar.url, avatar.initials, QString::number(avatar.defaultIndex),
                           QString::number(avatar.isTallik)}},
                         [this, call, marked, m, firstRow] { return buildRow(call, marked, m, firstRow); }});
    }
}

HostLobbyUI::HeaderState HostLobbyUI::headerState(uint64_t m, const TKD::TkdHostLobbyGroup* group, bool first) const
{
    const CallPtr active = m_variant.activeCall ? m_variant.activeCall() : nullptr;
    const std::optional<uint64_t> activeGroup = groupId4Call(active);
    HeaderState s;
    s.ongoing = isOngoing(m);
    s.personalOngoing = s.ongoing && m == 0;
    s.empty = (!group || group->calls.empty()) && (!m_personalShown || m == 0 || callsOf(0).empty());
    s.dropDown = s.personalOngoing || (activeGroup && *activeGroup != m);
    TKD::TkdHostLobby* lobby = m_variant.lobby ? m_variant.lobby() : nullptr;
    s.checked = lobby && lobby->autoAcceptGroupId() == m;
    s.title = titleOf(m, group);
    s.status = s.ongoing ? "Ongoing...." : first ? "New call" : "Next call";
    return s;
}

QWidget* HostLobbyUI::buildGroupHeader(uint64_t m, const HeaderState& state)
{
    const bool ongoing = state.ongoing;
    const bool personalOngoing = state.personalOngoing;
    auto* header = new QWidget;
    header->setObjectName("hostLobbyHeader" + QString::number(m));
    header->setProperty("hostLobbyMeeting", QVariant::fromValue<qulonglong>(m));
    header->setAttribute(Qt::WA_StyledBackground);
    // An empty section's ground is at 75 % opacity; its texts and controls are not faded.
    QColor ground = QColor::fromRgba(ongoing ? kOngoing : kWaiting);
    if (state.empty) ground.setAlphaF(kEmptyGroundOpacity);
    header->setStyleSheet(QString("#%1 { background: rgba(%2, %3, %4, %5); border-radius: 12px; }")
                              .arg(header->objectName())
                              .arg(ground.red())
                              .arg(ground.green())
                              .arg(ground.blue())
                              .arg(ground.alpha()));
    HeaderParts parts;
    parts.ongoing = ongoing;
    parts.status = state.status;
    parts.statusColor = ongoing ? Widgets::KitColors::green : Widgets::KitColors::grey;
    parts.title = state.title;
    parts.actionText = ongoing ? "Merge all" : "Host with all";
    if (!state.empty) parts.onAction = [this, m] { acceptSection(m); };
    if (state.dropDown)
        parts.onDropDown = [this, m, personalOngoing](QWidget* anchor) {
            Widgets::ContextMenu::showUnder(m_ctx, sectionMenuItems(m, personalOngoing, false),
                                            Widgets::OverlayAnchor(anchor));
        };
    parts.onMenu = [this, m, personalOngoing](QPointF at) {
        Widgets::ContextMenu::showAt(m_ctx, sectionMenuItems(m, personalOngoing, true), at);
    };
    parts.autoAccept = Widgets::CheckBox::withRightLabel(
        m_ctx, m_autoAcceptAlignment, state.checked,
        [this, m](bool on) {
            if (m_variant.setAutoAccept) m_variant.setAutoAccept(on ? std::optional<uint64_t>(m) : std::nullopt);
        },
        m != 0 ? "Auto-accept guests" : "Auto-accept requests");
    parts.autoAccept->setObjectName("hostLobbyAutoAccept");
    layoutGroupHeader(header, parts);
    return header;
}

void HostLobbyUI::layoutGroupHeader(QWidget* header, const HeaderParts& parts)
{
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    auto* texts = new QWidget;
    texts->setObjectName("hostLobbyHeaderText");
    auto* left = new QVBoxLayout(texts);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    auto* status = text(parts.status, Widgets::KitFont::regular(13), parts.statusColor);
    status->setObjectName("hostLobbyStatus");
    left->addWidget(status);
    auto* name = new Widgets::FadeText(parts.title, Widgets::TextLook{20, QFont::Bold, Widgets::KitColors::darkText});
    name->setObjectName("hostLobbyTitle");
    left->addWidget(name);
    row->addWidget(texts, 1);
    Widgets::ContextMenu::region(m_ctx, texts, parts.onMenu);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(0);
    buttonRow->addStretch(1);
    // The drop-down is the button's own chevron; its menu opens under the button.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    std::function<void()> more;
    if (parts.onDropDown) more = [onDropDown = parts.onDropDown, anchor] { onDropDown(anchor->data()); };
    QWidget* main = Widgets::Button2::smallText(m_ctx, parts.onAction, parts.actionText,
                                                parts.ongoing ? Widgets::ButtonType::confirmEmpty
                                                              : Widgets::ButtonType::regular,
                                                static_cast<bool>(parts.onAction), more);
    main->setObjectName("hostLobbyMain");
    main->setEnabled(static_cast<bool>(parts.onAction));
    if (QWidget* chevron = main->findChild<QWidget*>("showMore")) chevron->setObjectName("hostLobbyDropDown");
    *anchor = main;
    buttonRow->addWidget(main);
    right->addLayout(buttonRow);
    right->addWidget(parts.autoAccept);
    row->addLayout(right);
}

QWidget* HostLobbyUI::buildRow(const CallPtr& call, bool marked, uint64_t sectionMeetingId, bool first)
{
    auto* line = new QWidget;
    line->setObjectName("hostLobbyRowLine");
    auto* l = new QHBoxLayout(line);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto* name = new Widgets::FadeText(call->displayName(),
                                       Widgets::TextLook{16, QFont::DemiBold, Widgets::KitColors::darkText});
    name->setObjectName("hostLobbyName");
    l->addWidget(name, marked ? 0 : 1);
    if (marked) {
        const std::weak_ptr<Impl> weak = call;
        auto* alert =
            new Widgets::AssetIcon(m_ctx, "assets/img/alert-circle.svg", {20, 20},
                                   QColor::fromRgba(Widgets::KitColors::orange), [this, weak, sectionMeetingId] {
                                       if (const auto c = weak.lock()) showPrivateCallInfo(c, sectionMeetingId);
                                   });
        alert->setObjectName("hostLobbyAlert");
        l->addWidget(alert);
        l->addStretch(1);
    }
    const std::weak_ptr<Impl> weak = call;
    auto anchor = std::make_shared<QPointer<QWidget>>();
    QWidget* dots = Widgets::Button::roundDots(m_ctx, [this, weak, anchor] {
        if (const auto c = weak.lock())
            Widgets::ContextMenu::showUnder(m_ctx, callMenuItems(c), Widgets::OverlayAnchor(anchor->data()));
    });
    dots->setObjectName("hostLobbyMenu");
    *anchor = dots;
    l->addWidget(dots);
    QWidget* row = Widgets::PersonRow::build(m_ctx, call->peerInfo().avatarInfo(), line, first, 16,
                                             [this, weak](QPointF at) {
                                                 if (const auto c = weak.lock())
                                                     Widgets::ContextMenu::showAt(m_ctx, callMenuItems(c), at);
                                             });
    row->setObjectName("hostLobbyRow");
    return row;
}

std::vector<Widgets::CMItem> HostLobbyUI::callMenuItems(const CallPtr& call)
{
    std::vector<Widgets::CMItem> items;
    const std::weak_ptr<Impl> weak = call;
    items.emplace_back("Accept", [this, weak] {
        if (const auto c = weak.lock())
            if (m_variant.acceptCall) m_variant.acceptCall(c, c->meetingId());
    });
    items.emplace_back("Decline", [weak] {
        if (const auto c = weak.lock()) c->hungup();
    });
    const uint64_t own = call->meetingId();
    for (const Section& s : m_sections) {
        if (s.meetingId == own) continue;
        const uint64_t to = s.meetingId;
        items.emplace_back("Move to " + s.title, [this, weak, to] {
            if (const auto c = weak.lock())
                if (m_variant.acceptCall) m_variant.acceptCall(c, to);
        });
    }
    return items;
}

std::vector<Widgets::CMItem> HostLobbyUI::sectionMenuItems(uint64_t m, bool personalOngoing, bool full)
{
    std::vector<Widgets::CMItem> items;
    if (full) {
        items.emplace_back("Accept all", [this, m] {
            for (const CallPtr& c : callsOf(m))
                if (m_variant.acceptCall) m_variant.acceptCall(c, m);
        });
        items.emplace_back("Decline all", [this, m] {
            for (const CallPtr& c : callsOf(m)) c->hungup();
        });
    }
    if (personalOngoing)
        items.emplace_back(
            "Start new meeting with all",
            [this, m] {
                if (m_variant.acceptGroup) m_variant.acceptGroup(m, 0);
            },
            "assets/img/add.svg");
    for (const Section& s : m_sections) {
        if (s.meetingId == m) continue;
        const uint64_t to = s.meetingId;
        items.emplace_back(
            "Move all to " + s.title,
            [this, m, to] {
                for (const CallPtr& c : callsOf(m))
                    if (m_variant.acceptCall) m_variant.acceptCall(c, to);
            },
            "assets/img/users.svg");
    }
    return items;
}

void HostLobbyUI::acceptSection(uint64_t m)
{
    const CallPtr active = m_variant.activeCall ? m_variant.activeCall() : nullptr;
    const bool ongoing = isOngoing(m);
    TKD::TkdHostLobby* lobby = m_variant.lobby ? m_variant.lobby() : nullptr;
    const bool hasGroup = lobby && lobby->findGroup(m);
    // The personal callers shown in this section, taken before the group goes.
    const std::vector<CallPtr> personal = m_personalShown && hasGroup && m != 0 ? callsOf(0) : std::vector<CallPtr>{};
    auto acceptCall = m_variant.acceptCall;
    if (m_variant.acceptGroup) m_variant.acceptGroup(m, ongoing ? active->sessionNumber() : 0);
    for (const CallPtr& c : personal)
        if (acceptCall) acceptCall(c, m);
}

void HostLobbyUI::showPrivateCallInfo(const CallPtr& call, uint64_t sectionMeetingId)
{
    auto* body = new QWidget;
    body->setObjectName("hostLobbyPrivateCall");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(12);
    auto* info = text("This user tries to join to your Personal Meeting room (not your scheduled meeting).  If you "
                      "want him in your scheduled call tap Accept, if not - you can decline him or star a separate "
                      "meeting with this user.",
                      Widgets::KitFont::regular(15), Widgets::KitColors::darkText);
    info->setWordWrap(true);
    column->addWidget(info);
    const int64_t id = Widgets::OverlayLayer::nextId(m_ctx);
    TKD::UiContext* c = &m_ctx;
    const std::weak_ptr<Impl> weak = call;
    // The dialog accepts through this window's own lobby, in the conference window too.
    auto accept = [lobby = m_variant.lobby](const CallPtr& s, uint64_t meetingId) {
        if (TKD::TkdHostLobby* l = lobby ? lobby() : nullptr) l->acceptCall(s, meetingId);
    };
    auto choice = [c, id, weak](std::function<void(const CallPtr&)> act) {
        return [c, id, weak, act] {
            Widgets::OverlayLayer::removeItem(*c, id);
            if (const auto s = weak.lock()) act(s);
        };
    };
    Widgets::ButtonTextOptions o;
    o.height = 40;
    o.width = std::nullopt;
    QWidget* into = Widgets::Button::withText(choice([accept, sectionMeetingId](const CallPtr& s) {
                                                  accept(s, sectionMeetingId);
                                              }),
                                              "Accept into this meeting", o);
    into->setObjectName("hostLobbyAcceptInto");
    column->addWidget(into);
    o.style = 1;
    QWidget* fresh = Widgets::Button::withText(choice([accept](const CallPtr& s) { accept(s, 0); }),
                                               "Start new meeting", o);
    fresh->setObjectName("hostLobbyStartNew");
    column->addWidget(fresh);
    auto* decline = text("Decline", Widgets::KitFont::semibold(15), Widgets::KitColors::red);
    decline->setObjectName("hostLobbyDecline");
    decline->setAlignment(Qt::AlignCenter);
    decline->setCursor(Qt::PointingHandCursor);
    Widgets::MouseListener::Callbacks cb;
    cb.onClick = choice([](const CallPtr& s) { s->hungup(); });
    Widgets::MouseListener::attach(m_ctx, decline, std::move(cb));
    column->addWidget(decline);
    Widgets::DialogWidget::Options frame;
    frame.width = 400;
    frame.height = -1;
    frame.titleCentered = true;
    Widgets::OverlayDialogOptions options;
    options.itemId = id;
    Widgets::OverlayLayer::pushDialog(m_ctx, new Widgets::DialogWidget(m_ctx, body, "Add to call", std::move(frame)),
                                      std::move(options));
}

} // namespace Tallik::Calls
