#include "TKD/Zaz/ZazChat.h"

#include "TKD/FFIInstances.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatHooks.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"

namespace TKD::Zaz {

namespace {

// The context's chat models, by reference id.
struct ZazChatInstances {
    explicit ZazChatInstances(UiContext&) {}
    FFIInstances<ZazChat> list;
};

// Bit 56 and up mark a telephone user id.
constexpr uint64_t kPstnMask = (uint64_t(1) << 56) - 1;

QString assistantName(UiContext& ctx)
{
    ZazChatHooks& hooks = ctx.single<ZazChatHooks>();
    return hooks.assistantName ? hooks.assistantName() : QString("Tallik Assistant");
}

// Loads a member's user: one without its native user reads "#" and its id, except the assistant
// (id 0), which keeps its name.
void loadMember(UiContext& ctx, ZazChatUser& u)
{
    if (u.user && (u.user->handle() || u.uid != 0)) {
        u.user->load();
        u.name = u.user->name();
    } else if (u.uid == 0) {
        u.name = assistantName(ctx);
    }
}

} // namespace

ZazChat::ZazChat(UiContext& ctx, tkd_zaz_chat* handle) : m_ctx(ctx), m_handle(handle)
{
    if (!m_handle) return;
    m_kind = Type(ctx.zaz.chat_type(m_handle));
    m_isSMS = ctx.zaz.chat_isSMS(m_handle) != 0;
    m_isSystem = ctx.zaz.chat_isSystem(m_handle) != 0;
}

FFIInstances<ZazChat>& ZazChat::instances() const
{
    return m_ctx.single<ZazChatInstances>().list;
}

std::shared_ptr<ZazChat> ZazChat::create(UiContext& ctx, tkd_zaz_chat* handle)
{
    auto chat = std::make_shared<ZazChat>(ctx, handle);
    if (!handle) return chat;
    FFIInstances<ZazChat>& list = chat->instances();
    chat->setRefId(list.count());
    list.add(chat);
    chat->calcUnreadMessages();
    return chat;
}

std::shared_ptr<ZazChat> ZazChat::tryByRef(UiContext& ctx, int64_t index)
{
    return ctx.single<ZazChatInstances>().list.tryByRef(index);
}

std::shared_ptr<ZazChat> ZazChat::byImpl(UiContext& ctx, tkd_zaz_chat* handle)
{
    if (!handle) return nullptr;
    if (auto chat = tryByRef(ctx, ctx.zaz.chat_getRefId(handle)); chat && chat->m_handle == handle) return chat;
    return create(ctx, handle);
}

int32_t ZazChat::count(UiContext& ctx)
{
    return ctx.single<ZazChatInstances>().list.count();
}

int32_t ZazChat::getRefId() const
{
    return m_handle ? m_ctx.zaz.chat_getRefId(m_handle) : -1;
}

void ZazChat::setRefId(int32_t id)
{
    if (m_handle) m_ctx.zaz.chat_setRefId(m_handle, id);
}

void ZazChat::onChanged()
{
    tell([&](ZazChatListenerMixin& l) { l.onChatChanged(*this); });
}

void ZazChat::onBlocked()
{
    tell([&](ZazChatListenerMixin& l) { l.onChatBlocked(*this); });
}

void ZazChat::onHistoryLoaded()
{
    tell([&](ZazChatListenerMixin& l) { l.onHistoryLoaded(*this); });
}

void ZazChat::onMembersChanged()
{
    m_displayUsers.clear();
    tell([&](ZazChatListenerMixin& l) { l.onMembersChanged(*this); });
}

void ZazChat::onMessageChanged(tkd_zaz_msg* message)
{
    tell([&](ZazChatListenerMixin& l) { l.onMessageChanged(*this, message); });
}

void ZazChat::onMessageRemoved(uint64_t messageId)
{
    tell([&](ZazChatListenerMixin& l) { l.onMessageRemoved(*this, messageId); });
}

int32_t ZazChat::calcUnreadMessages()
{
    if (!m_handle) {
        m_unread = 0;
        return 0;
    }
    const int32_t n = static_cast<int32_t>(m_ctx.zaz.chat_calcUnreadMessages(m_handle));
    const int32_t old = m_unread;
    if (n == old) return n;
    m_unread = n;
    if (n == 0 || old == 0) {
        tell([](ZazChatListenerMixin& l) { l.onUnreadStateChanged(); });
        ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
        auto& hook = n == 0 ? hooks.onRemovedUnreadChat : hooks.onNewUnreadChat;
        if (hook) hook(*this);
    }
    tell([](ZazChatListenerMixin& l) { l.onUnreadCountChanged(); });
    return n;
}

void ZazChat::onNewMessage(tkd_zaz_msg* message, uint32_t flags)
{
    tell([&](ZazChatListenerMixin& l) { l.onNewMessage(*this, message, flags); });
    if (flags & kFlagLive) notifyLater(message);
    if (flags & kFlagCountsUnread) calcUnreadMessages();
}

void ZazChat::notifyLater(tkd_zaz_msg* message)
{
    // Read once, as it arrived: the notice shows that message even when it changes meanwhile.
    auto model = std::make_shared<ZazMessage>(m_ctx, message);
    model->load(true);
    const uint64_t me = myUID();
    if (model->fromUid == me) return;
    if (isMuted() && !model->hasMentionId(me)) return;
    ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
    if (hooks.chatNotifications && !hooks.chatNotifications()) return;
    m_ctx.gc.addMessage(model); // the native message stays valid until the notice is shown
    // A chat removed meanwhile still gives its notice: its reads then answer their defaults.
    std::shared_ptr<ZazChat> chat = shared_from_this();
    UiContext& ctx = m_ctx;
    m_ctx.scheduler().after(kNotifyDelayMs, [&ctx, chat, model] {
        if (chat->isTSReaded(model->ts)) return;
        ZazChatHooks& h = ctx.single<ZazChatHooks>();
        const QString sender = h.userDisplayName ? h.userDisplayName(chat->myUID(), model->fromUid) : QString();
        const QString body = model->displayText();
        const QString tag = chat->myCID();
        ctx.main.showNotification(ctx.tkd.tmpStr1(sender), ctx.tkd.tmpStr2(body), ctx.tkd.tmpStr3(tag));
    });
}

void ZazChat::markAsReaded()
{
    if (!m_handle) return;
    m_ctx.zaz.chat_markAsReaded(m_handle);
    std::weak_ptr<ZazChat> weak = weak_from_this();
    m_ctx.scheduler().after(0, [weak] {
        if (auto chat = weak.lock()) chat->calcUnreadMessages();
    });
}

void ZazChat::unregister()
{
    FFIInstances<ZazChat>& list = instances();
    const int32_t i = getRefId();
    if (i >= 0 && i < list.count() && list.tryByRef(i).get() == this)
        list.remove(*this);
    else
        setRefId(-1);
}

void ZazChat::tellUnreadRemoved()
{
    if (m_unread == 0) return;
    ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
    if (hooks.onRemovedUnreadChat) hooks.onRemovedUnreadChat(*this);
}

void ZazChat::onRemoved()
{
    if (!m_handle) return;
    auto keep = shared_from_this();
    unregister();
    m_handle = nullptr;
    tellUnreadRemoved();
    tell([](ZazChatListenerMixin& l) { l.onChatRemoved(); });
}

bool ZazChat::isSelected() const
{
    ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
    return hooks.selectedChat && hooks.selectedChat().get() == this;
}

void ZazChat::remove()
{
    if (!m_handle) return;
    auto keep = shared_from_this();
    ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
    if (isSelected() && hooks.clearSelection) hooks.clearSelection();
    ZazChatsList::chatWillRemovedEverywhere(m_ctx, keep);
    tellUnreadRemoved();
    tkd_zaz_chat* old = m_handle;
    destroy();
    m_handle = nullptr;
    m_ctx.zaz.chat_remove(old);
}

void ZazChat::destroy()
{
    if (m_handle) unregister();
}

// Reads.
uint64_t ZazChat::myUID() const
{
    return m_handle ? m_ctx.zaz.chat_myUID(m_handle) : 0;
}
uint64_t ZazChat::peerUID() const
{
    return m_handle ? m_ctx.zaz.chat_peerUID(m_handle) : 0;
}
uint64_t ZazChat::groupId() const
{
    return m_handle ? m_ctx.zaz.chat_groupId(m_handle) : 0;
}
QString ZazChat::chatID() const
{
    return m_handle ? Tkd::str(m_ctx.zaz.chat_chatID(m_handle, m_ctx.tkd.scratch(1))) : QString();
}
QString ZazChat::myCID() const
{
    return m_handle ? Tkd::str(m_ctx.zaz.chat_myCID(m_handle, m_ctx.tkd.scratch(1))) : QString();
}
QString ZazChat::getCalledNumber() const
{
    return m_handle ? Tkd::str(m_ctx.zaz.chat_getCalledNumber(m_handle, m_ctx.tkd.scratch(1))) : QString();
}
uint32_t ZazChat::membersCount() const
{
    return m_handle ? m_ctx.zaz.chat_membersCount(m_handle) : 0;
}
uint32_t ZazChat::avatarIndexId() const
{
    return m_handle ? m_ctx.zaz.chat_avatarIndexId(m_handle) : 0;
}
uint32_t ZazChat::historySize() const
{
    return m_handle ? m_ctx.zaz.chat_historySize(m_handle) : 0;
}
int64_t ZazChat::getListPos() const
{
    return m_handle ? int64_t(m_ctx.zaz.chat_position(m_handle)) : -1;
}
bool ZazChat::isAllHistoryLoaded() const
{
    return m_handle && m_ctx.zaz.chat_isAllHistoryLoaded(m_handle) != 0;
}
bool ZazChat::isHaveLoadHistoryRequest() const
{
    return m_handle && m_ctx.zaz.chat_isHaveLoadHistoryRequest(m_handle) != 0;
}
bool ZazChat::isMuted() const
{
    return m_handle && m_ctx.zaz.chat_isMuted(m_handle) != 0;
}
bool ZazChat::isPinned() const
{
    return m_handle && m_ctx.zaz.chat_isPinned(m_handle) != 0;
}
bool ZazChat::isUserTyping() const
{
    return m_handle && m_ctx.zaz.chat_isTypingUsersExist(m_handle) != 0;
}
bool ZazChat::isHaveCall() const
{
    return m_handle && m_ctx.zaz.chat_isHaveCall(m_handle) != 0;
}
bool ZazChat::isJoinedInChatCall() const
{
    return m_handle && m_ctx.zaz.chat_isJoinedInChatCall(m_handle) != 0;
}
bool ZazChat::isAbleSendMsg() const
{
    return m_handle && m_ctx.zaz.chat_isAbleSendMsg(m_handle) != 0;
}
bool ZazChat::isChatMember() const
{
    return m_handle && m_ctx.zaz.chat_isChatMember(m_handle, myUID()) != 0;
}
bool ZazChat::isTSReaded(uint64_t id) const
{
    return m_handle && m_ctx.zaz.chat_isTSReaded(m_handle, id) != 0;
}
bool ZazChat::testOnDemand(uint64_t first, uint64_t second) const
{
    return m_handle && m_ctx.zaz.chat_testOnDemand(m_handle, first, second) != 0;
}
tkd_zaz_msg* ZazChat::lastMessageImpl() const
{
    return m_handle ? m_ctx.zaz.chat_lastMessage(m_handle) : nullptr;
}
tkd_zaz_msg* ZazChat::firstUnreadMessageImpl() const
{
    return m_handle ? m_ctx.zaz.chat_firstUnreadMessage(m_handle) : nullptr;
}
tkd_zaz_msg* ZazChat::findMessage(uint64_t id) const
{
    return m_handle ? m_ctx.zaz.chat_findMessage(m_handle, id) : nullptr;
}
QString ZazChat::title() const
{
    return Tkd::str(m_ctx.zaz.chat_title(m_handle));
}
QString ZazChat::description() const
{
    return Tkd::str(m_ctx.zaz.chat_description(m_handle));
}
bool ZazChat::isCanShareHistory(uint64_t uid) const
{
    return m_ctx.zaz.chat_isCanShareHistory(m_handle, uid) != 0;
}

// Actions.
void ZazChat::loadHistory(uint32_t n)
{
    if (m_handle) m_ctx.zaz.chat_tryLoadMoreMessages(m_handle, n);
}
void ZazChat::onUIDraw()
{
    if (m_handle) m_ctx.zaz.chat_onUIDraw(m_handle);
}
void ZazChat::mute(bool on)
{
    if (m_handle) m_ctx.zaz.chat_mute(m_handle, on ? 1 : 0);
}
void ZazChat::pin(bool on)
{
    if (m_handle) m_ctx.zaz.chat_pin(m_handle, on ? 1 : 0);
}
void ZazChat::leave()
{
    if (m_handle) m_ctx.zaz.chat_leave(m_handle);
}
void ZazChat::kickMember(uint64_t uid)
{
    if (m_handle) m_ctx.zaz.chat_kickMember(m_handle, uid);
}
void ZazChat::shareHistory(uint64_t uid)
{
    if (m_handle) m_ctx.zaz.chat_shareHistory(m_handle, uid);
}
void ZazChat::wipeMessageById(uint64_t id)
{
    if (m_handle) m_ctx.zaz.chat_wipeMessageById(m_handle, id);
}
void ZazChat::setMsgEmoji(tkd_zaz_msg* message, uint32_t code)
{
    if (!m_handle) return;
    m_ctx.zaz.chat_setMsgEmoji(m_handle, message, code);
    onMessageChanged(message);
}
void ZazChat::setMUD(tkd_zaz_msg* message, const QString& userDataJson)
{
    if (!m_handle) return;
    m_ctx.zaz.chat_setMsgMUD(m_handle, message, m_ctx.tkd.tmpStr1(userDataJson));
    onMessageChanged(message);
}
void ZazChat::removeMessage(tkd_zaz_msg* message)
{
    if (!m_handle) return;
    m_ctx.zaz.chat_deleteMessage(m_handle, message);
    onMessageChanged(message);
}
void ZazChat::editChatProfile(const QString& title, const QString& description)
{
    m_ctx.zaz.chat_editChatProfile(m_handle, m_ctx.tkd.tmpStr1(title), m_ctx.tkd.tmpStr2(description));
}
void ZazChat::meTyping()
{
    m_ctx.zaz.chat_startTyping(m_handle);
}

// Derived reads.
std::shared_ptr<ZazPersona> ZazChat::owner()
{
    if (!m_owner) {
        ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
        if (hooks.findPersona) m_owner = hooks.findPersona(myUID());
    }
    return m_owner ? m_owner : std::make_shared<ZazPersona>(m_ctx, nullptr);
}

QString ZazChat::displayName() const
{
    ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
    if (m_isSystem) return assistantName(m_ctx);
    if (!m_handle) return QString();
    const uint64_t group = groupId();
    if (group == 0) return Tkd::str(m_ctx.zaz.chat_displayName(m_handle));
    return hooks.groupDisplayName ? hooks.groupDisplayName(group) : QString();
}

std::optional<ZazChatUser> ZazChat::memberUser(tkd_zaz_chm* member) const
{
    const tkd_zaz_MemberInfo info = m_ctx.zaz.chm_info(member);
    ZazChatUser u;
    u.uid = info.userId;
    // The member's user over its handle and id, loaded (name, avatar, flags, presence).
    u.user = std::make_shared<ZazUser>(m_ctx, info.user, info.userId);
    loadMember(m_ctx, u);
    return u;
}

template <class Fn>
void ZazChat::walkMembers(Fn fn) const
{
    if (!m_handle) return;
    for (tkd_zaz_chm* m = m_ctx.zaz.chat_firstMember(m_handle); m; m = m_ctx.zaz.chm_next(m))
        if (!fn(m)) return;
}

std::vector<ZazChatUser> ZazChat::members() const
{
    std::vector<ZazChatUser> out;
    walkMembers([&](tkd_zaz_chm* m) {
        out.push_back(*memberUser(m));
        return true;
    });
    return out;
}

std::set<uint64_t> ZazChat::memberUidSet() const
{
    std::set<uint64_t> out;
    walkMembers([&](tkd_zaz_chm* m) {
        out.insert(m_ctx.zaz.chm_info(m).userId);
        return true;
    });
    return out;
}

const std::vector<ZazChatUser>& ZazChat::displayUsers()
{
    constexpr size_t kShown = 4;
    if (!m_handle) return m_displayUsers;
    if (!m_displayUsers.empty()) {
        for (ZazChatUser& u : m_displayUsers) loadMember(m_ctx, u);
        return m_displayUsers;
    }
    const uint64_t me = myUID();
    std::optional<ZazChatUser> self;
    std::vector<ZazChatUser> unnamed;
    walkMembers([&](tkd_zaz_chm* m) {
        if (m_displayUsers.size() >= kShown) return false;
        ZazChatUser u = *memberUser(m);
        if (u.uid == me)
            self = u;
        else if (!u.name.isEmpty())
            m_displayUsers.push_back(u);
        else
            unnamed.push_back(u);
        return true;
    });
    for (size_t i = 0; m_displayUsers.size() < kShown && i < unnamed.size(); ++i) m_displayUsers.push_back(unnamed[i]);
    if (m_displayUsers.size() < kShown && self) m_displayUsers.push_back(*self);
    return m_displayUsers;
}

std::vector<uint64_t> ZazChat::readIds(bool lastRead, uint64_t messageId) const
{
    std::vector<uint64_t> out;
    if (!m_handle) return out;
    const tkd_zaz_UserIDVector v = lastRead ? m_ctx.zaz.chat_getLRMMembers(m_handle, messageId)
                                            : m_ctx.zaz.chat_getReadedMembers(m_handle, messageId);
    if (v.uids)
        for (int32_t i = 0; i < v.count; ++i) out.push_back(v.uids[i]);
    m_ctx.zaz.destroyUIDSVector(v.vector);
    return out;
}

std::vector<uint64_t> ZazChat::lrmMemebrsFor(uint64_t id) const
{
    return readIds(true, id);
}

std::set<uint64_t> ZazChat::lrmMemebrsSetFor(uint64_t id) const
{
    const std::vector<uint64_t> ids = readIds(true, id);
    return {ids.begin(), ids.end()};
}

std::vector<uint64_t> ZazChat::readedMemebrsFor(uint64_t id) const
{
    return readIds(false, id);
}

ZazChatTypingInfo ZazChat::typingInfo() const
{
    ZazChatTypingInfo info;
    if (!m_handle) return info;
    const znd_zaz_ChatTypingInfo raw = m_ctx.zaz.chat_getTypingInfo(m_handle);
    info.count = raw.usersCount;
    info.first = Tkd::str(raw.firstUserName);
    info.second = Tkd::str(raw.secondUserName);
    return info;
}

QString ZazChat::typingText(bool inChatList) const
{
    const ZazChatTypingInfo info = typingInfo();
    if (info.count == 0) return QString();
    if (info.count == 1) {
        if (inChatList && (m_kind == Type::Private || m_isSMS)) return "Typing";
        return info.first + " is typing";
    }
    if (info.count == 2) return info.first + " and " + info.second + " are typing";
    return info.first + " and " + QString::number(info.count - 1) + " more are typing";
}

QString ZazChat::pstnPeerPhoneNumber() const
{
    if (!m_isSMS) return QString();
    return QString::number(peerUID() & kPstnMask);
}

bool ZazChat::canStartCall() const
{
    if (m_kind == Type::Channel) return m_handle && m_ctx.zaz.chat_isMeAdminInChat(m_handle) != 0;
    return true;
}

std::shared_ptr<ZazMessage> ZazChat::lastMessage(bool withRuns) const
{
    auto message = std::make_shared<ZazMessage>(m_ctx, lastMessageImpl());
    message->load(withRuns);
    return message;
}

// Simple sends.
void ZazChat::sendMessage(const QString& text)
{
    if (m_handle) onNewMessage(m_ctx.zaz.chat_sendMessage(m_handle, m_ctx.tkd.tmpStr1(text)), kFlagsSent);
    fixUpDraftFlag(true);
}

void ZazChat::resendMessage(tkd_zaz_msg* message)
{
    if (m_handle)
        if (tkd_zaz_msg* sent = m_ctx.zaz.chat_resendMessage(m_handle, message)) onNewMessage(sent, kFlagsSent);
    fixUpDraftFlag(true);
}

void ZazChat::forwardMessage(const std::shared_ptr<ZazMessage>& message, const std::shared_ptr<ZazChat>& source)
{
    if (!m_handle || !message) return;
    tkd_zaz_msg* sent = m_ctx.zaz.chat_forwardMessage(m_handle, message->handle(), source ? source->handle() : nullptr);
    onNewMessage(sent, kFlagsSent);
}

void ZazChat::removeFailedMessage(const std::shared_ptr<ZazMessage>& message)
{
    if (m_handle && message && message->handle()) {
        m_ctx.zaz.chat_removeFailedMessage(m_handle, message->handle());
        message->detachImpl();
    }
    fixUpDraftFlag(true);
}

// Draft.
void ZazChat::editorState(std::shared_ptr<ZazMsgEditorState> state)
{
    m_editorState = std::move(state);
    fixUpDraftFlag(false);
    std::weak_ptr<ZazChat> weak = weak_from_this();
    m_ctx.scheduler().after(0, [weak] {
        auto chat = weak.lock();
        if (chat && chat->m_handle) chat->tell([](ZazChatListenerMixin& l) { l.onEditorStateChanged(); });
    });
}

void ZazChat::setEditorState(std::shared_ptr<ZazMsgEditorState> state)
{
    m_editorState = std::move(state);
    tell([](ZazChatListenerMixin& l) { l.onEditorStateUpdated(); });
}

void ZazChat::setEditorText(const QString& text)
{
    auto state = m_editorState ? m_editorState : std::make_shared<ZazMsgEditorState>();
    state->text = text;
    editorState(state);
}

void ZazChat::setMessageForward(const std::shared_ptr<ZazMessage>& message, const std::shared_ptr<ZazChat>& source)
{
    if (!m_editorState) m_editorState = std::make_shared<ZazMsgEditorState>();
    m_editorState->forwardMessage = message;
    m_editorState->forwardSource = source;
    tell([&](ZazChatListenerMixin& l) { l.onMessageForwardRequested(message, source); });
}

void ZazChat::requestMessageReplay(const std::shared_ptr<ZazMessage>& message)
{
    m_ctx.gc.addMessage(message);
    tell([&](ZazChatListenerMixin& l) { l.onMessageReplayRequested(message); });
}

void ZazChat::requestMessageEdit(const std::shared_ptr<ZazMessage>& message)
{
    tell([&](ZazChatListenerMixin& l) { l.onMessageEditRequested(message); });
}

void ZazChat::fixUpDraftFlag(bool force)
{
    bool wanted = m_editorState && m_editorState->isNotEmpty();
    if (!force && isSelected()) wanted = m_draftFlag;
    if (wanted == m_draftFlag) return;
    m_draftFlag = wanted;
    if (m_handle) m_ctx.zaz.chat_setDraftFlag(m_handle, wanted ? 1 : 0);
}

void ZazChat::scheduleDraftFixUp(UiContext& ctx, const std::shared_ptr<ZazChat>& previous,
                                 const std::shared_ptr<ZazChat>& next)
{
    std::weak_ptr<ZazChat> a = previous, b = next;
    ctx.scheduler().after(kDraftFixUpDelayMs, [a, b] {
        if (auto chat = a.lock()) chat->fixUpDraftFlag(false);
        if (auto chat = b.lock()) chat->fixUpDraftFlag(false);
    });
}

void ZazChat::jumpToMessageId(uint64_t messageId)
{
    tkd_zaz_msg* message = findMessage(messageId);
    if (!message) return;
    m_scroll = ZazChatScrollPositionInfo{message, -1, -1, 0.0};
    tell([](ZazChatListenerMixin& l) { l.onMsgJumpRequested(); });
}

} // namespace TKD::Zaz
