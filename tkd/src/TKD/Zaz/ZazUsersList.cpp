/*
 * Binds native users-list handles to models and passes native events on to listeners. A model is
 * kept in the window's ZazUsersListState under a ref id that is also put in the link given to the
 * native list. The native callbacks bring an id back as their index, and fromImpl uses it to find
 * the model again. Both listener sets sit in that same state, so an event first has its index
 * checked and then goes to both sets, whichever list raised it. Over a null handle, lookups answer
 * with placeholders, defaults or zeros without calling the core.
 */
#include "TKD/Zaz/ZazUsersList.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazUser.h"

namespace TKD::Zaz {

namespace {

// Lowercase hex without padding: address 255 reads 0xff.
QString ptrText(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

} // namespace

std::shared_ptr<ZazUsersList> ZazUsersList::create(UiContext& ctx, tkd_zaz_ul* handle)
{
    auto model = std::make_shared<ZazUsersList>(ctx, handle);
    // A model over the null handle is not put in instances, so a further call makes another one
    // and its getRefId stays -1.
    if (!handle) return model;
    auto& instances = ctx.single<ZazUsersListState>().instances;
    tkd_zaz_UsersListLink link{};
    // The id is read before the model is added and relies on add placing it at that position: with
    // two lists registered the link carries 2. Another add between here and instances.add would
    // send this list's events to the wrong index.
    link.refId = instances.count();
    link.onUserChanged = ctx.callables.get<&ZazUsersList::_onUserChanged>();
    link.onGroupInfoChanged = ctx.callables.get<&ZazUsersList::_onGroupInfoChanged>();
    ctx.zaz.ul_setLink(handle, &link);
    instances.add(model);
    return model;
}

std::shared_ptr<ZazUsersList> ZazUsersList::fromImpl(UiContext& ctx, tkd_zaz_ul* handle)
{
    if (handle) {
        const int32_t id = ctx.zaz.ul_refId(handle);
        // -1 means the list carries no ref id, the same value getRefId gives for a null handle.
        if (id != -1) {
            // A stale id (no model at it) gets a new model.
            if (auto known = ctx.single<ZazUsersListState>().instances.tryByRef(id)) {
                ctx.log.debug("Reuse users list " + ptrText(handle) + " with ref id " + QString::number(id));
                return known;
            }
        }
        ctx.log.debug("Create new users list " + ptrText(handle));
    }
    return create(ctx, handle);
}

int32_t ZazUsersList::getRefId() const
{
    return m_handle ? m_ctx.zaz.ul_refId(m_handle) : -1;
}

std::shared_ptr<ZazUser> ZazUsersList::tallikAssistant(UiContext& ctx)
{
    auto& state = ctx.single<ZazUsersListState>();
    // Made on first request and then shared, so id 0 yields the same object from whichever list it
    // is asked.
    if (!state.assistant) state.assistant = ZazUser::dummy(ctx);
    return state.assistant;
}

template <class Lookup>
std::shared_ptr<ZazUser> ZazUsersList::user(uint64_t userId, Lookup lookup)
{
    // Id 0 is tested before the handle, so a model over the null handle still finds the assistant.
    if (userId == 0) return tallikAssistant(m_ctx);
    if (!m_handle) return ZazUser::dummy(m_ctx);
    // A new ZazUser is made on each call, so two lookups of one id give two objects. The lookup's
    // result goes in as it is, null included, with userId beside it.
    auto u = std::make_shared<ZazUser>(m_ctx, lookup(m_handle, userId), userId);
    u->load();
    return u;
}

std::shared_ptr<ZazUser> ZazUsersList::findUser(uint64_t userId)
{
    return user(userId, [this](tkd_zaz_ul* l, uint64_t id) { return m_ctx.zaz.ul_findUser(l, id); });
}

std::shared_ptr<ZazUser> ZazUsersList::needUser(uint64_t userId)
{
    return user(userId, [this](tkd_zaz_ul* l, uint64_t id) { return m_ctx.zaz.ul_needUser(l, id); });
}

ZazGroupInfo ZazUsersList::groupInfo(uint64_t groupId)
{
    ZazGroupInfo out;
    if (m_handle) out.loadFromNative(m_ctx, m_ctx.zaz.ul_groupInfo(m_handle, groupId), groupId);
    return out;
}

uint64_t ZazUsersList::groupOwner(uint64_t groupId)
{
    return m_handle ? m_ctx.zaz.ul_groupOwner(m_handle, groupId) : 0;
}

uint32_t ZazUsersList::groupMembersCount(uint64_t groupId)
{
    return m_handle ? m_ctx.zaz.ul_groupMembersCount(m_handle, groupId) : 0;
}

void ZazUsersList::watchContact(tkd_zaz_cnt* contact)
{
    if (m_handle) m_ctx.zaz.ul_watchContact(m_handle, contact);
}

void ZazUsersList::unWatchContact(tkd_zaz_cnt* contact)
{
    if (m_handle) m_ctx.zaz.ul_unWatchContact(m_handle, contact);
}

ZazUsersList::Listener ZazUsersList::createListener(UiContext& ctx, std::function<void(tkd_zaz_user*)> onUserChanged,
                                                    std::function<void(uint64_t)> onGroupInfoChanged)
{
    auto l = std::make_shared<ZazUsersListListener>();
    l->onUserChanged = std::move(onUserChanged);
    l->onGroupInfoChanged = std::move(onGroupInfoChanged);
    // The set is given the same shared pointer that is returned; the caller needs it for
    // removeListener.
    ctx.single<ZazUsersListState>().listeners1.add(l);
    return l;
}

void ZazUsersList::removeListener(UiContext& ctx, const Listener& listener)
{
    ctx.single<ZazUsersListState>().listeners1.remove(listener);
}

void ZazUsersList::addListener(UiContext& ctx, ZazUsersListListenerMixin* participant)
{
    // This set holds a plain pointer and owns nothing, so the participant must call delListener
    // before it is destroyed.
    ctx.single<ZazUsersListState>().listeners2.add(participant);
}

void ZazUsersList::delListener(UiContext& ctx, ZazUsersListListenerMixin* participant)
{
    ctx.single<ZazUsersListState>().listeners2.remove(participant);
}

void ZazUsersList::_onUserChanged(UiContext& ctx, int32_t index, tkd_zaz_user* user)
{
    auto& state = ctx.single<ZazUsersListState>();
    // The index is only checked: listeners are not told which list raised the event. An index with
    // no model is logged and reaches no listener.
    if (!state.instances.tryByRef(index)) {
        ctx.log.panic(QString("Users list %1 not exists for onUserChanged").arg(index));
        return;
    }
    // Function listeners hear the event before the mix-in participants do.
    state.listeners1.forEach([&](const Listener& l) {
        if (l->onUserChanged) l->onUserChanged(user);
    });
    state.listeners2.forEach([&](ZazUsersListListenerMixin* p) { p->onUserChanged(user); });
}

void ZazUsersList::_onGroupInfoChanged(UiContext& ctx, int32_t index, uint64_t groupId)
{
    auto& state = ctx.single<ZazUsersListState>();
    if (!state.instances.tryByRef(index)) {
        ctx.log.panic(QString("Users list %1 not exists for onGroupInfoChanged").arg(index));
        return;
    }
    state.listeners1.forEach([&](const Listener& l) {
        // createListener defaults this callback to nullptr, and calling an empty std::function
        // throws, so it is tested first.
        if (l->onGroupInfoChanged) l->onGroupInfoChanged(groupId);
    });
    state.listeners2.forEach([&](ZazUsersListListenerMixin* p) { p->onGroupInfoChanged(groupId); });
}

} // namespace TKD::Zaz
