/*
 * Keeps the state behind the fake exports and gives the built-in answers for those that must act
 * for real. An export call arrives through Invoker, which records it, then tries the script, the
 * built-ins kept here, and finally the fake object's generic answers. Handles are addresses of
 * heap objects owned by the maps, so looking one up is a map search or an address comparison and
 * never dereferences an unknown pointer. Work between windows goes through post, which queues a
 * task and at most one wake; deliverWakes tells the host, and runAll then drains the queue.
 */
#include "TKDFake/Core.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace TKDFake {

Core& Core::instance()
{
    static Core core;
    return core;
}

Core::Core()
{
    installBuiltins();
}

// Built-ins stay, since only the constructor installs them. Handles, views and Window or Object
// pointers obtained earlier dangle after this.
void Core::reset()
{
    m_calls.clear();
    m_logs.clear();
    m_thread.clear();
    m_script.clear();
    m_windows.clear();
    m_strings.clear();
    m_objects.clear();
    m_wakes.clear();
    m_host = nullptr;
}

const std::any* Core::scripted(const std::string& name) const
{
    auto it = m_script.find(name);
    return it == m_script.end() ? nullptr : &it->second;
}

const std::any* Core::builtin(const std::string& name) const
{
    auto it = m_builtins.find(name);
    return it == m_builtins.end() ? nullptr : &it->second;
}

// The handle is the address of the std::string object, not of its bytes, so it stays valid when a
// resize moves the bytes.
Handle Core::newString(std::string bytes)
{
    auto s = std::make_unique<std::string>(std::move(bytes));
    void* handle = s.get();
    m_strings[handle] = std::move(s);
    return Handle{handle};
}

const std::string* Core::text(void* handle) const
{
    auto it = m_strings.find(handle);
    return it == m_strings.end() ? nullptr : it->second.get();
}

std::string Core::describe(const void* p) const
{
    if (!p) return "null";
    if (const std::string* s = text(const_cast<void*>(p))) return "\"" + *s + "\"";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

bool endsWith(const char* name, const char* suffix)
{
    // The length test comes first because n - k is unsigned and would wrap: for "abc" and "_refId"
    // it would be 3 - 6.
    const size_t n = std::strlen(name), k = std::strlen(suffix);
    return n >= k && std::memcmp(name + n - k, suffix, k) == 0;
}

Object* Core::object(const void* handle) const
{
    auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second.get();
}

std::string Core::kindOf(const void* handle) const
{
    const Object* o = object(handle);
    return o ? o->kind : std::string();
}

// Creates the window on first use, so asking for an id also registers it; id 0 never gets one.
// Code that only wants to know whether a window exists has to look in m_windows.
Window* Core::window(uint32_t id)
{
    if (id == 0) return nullptr;
    auto& w = m_windows[id];
    if (!w) {
        w = std::make_unique<Window>();
        w->id = id;
    }
    return w.get();
}

Window* Core::windowOf(void* handle)
{
    for (auto& [id, w] : m_windows)
        if (w.get() == handle) return w.get();
    return nullptr;
}

size_t Core::count(const std::string& name) const
{
    size_t n = 0;
    for (const Call& c : m_calls) n += c.name == name;
    return n;
}

// Searches from the newest call back. The pointer goes into m_calls, so the next recorded call may
// invalidate it.
const Call* Core::last(const std::string& name) const
{
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

std::vector<std::string> Core::logTexts(const std::string& level) const
{
    std::vector<std::string> out;
    for (const LogLine& l : m_logs)
        if (l.level == level) out.push_back(l.text);
    return out;
}

void Core::post(uint32_t windowId, std::function<void()> task)
{
    Window* w = window(windowId);
    if (!w) return;
    w->tasks.push_back(std::move(task));
    // One wake covers all tasks queued until runAll clears the flag: three posts in a row leave
    // three tasks but a single id in m_wakes.
    if (!w->wakePending) {
        w->wakePending = true;
        m_wakes.push_back(windowId);
    }
}

void Core::deliverWakes()
{
    while (!m_wakes.empty()) {
        const uint32_t id = m_wakes.front();
        // Popped before the host runs, because the host may drain the queue and cause new wakes,
        // which this loop then also delivers. Without a host the wakes are dropped, while the
        // tasks stay queued.
        m_wakes.pop_front();
        if (m_host) m_host(id);
    }
}

void Core::runAll(void* queue)
{
    Window* w = windowOf(queue);
    if (!w) return;
    // Cleared before the tasks run, so that a task posting to its own window queues a fresh wake.
    w->wakePending = false;
    std::deque<std::function<void()>> batch;
    // Tasks posted while the batch runs land in the emptied queue and wait for the next runAll;
    // the deque being iterated never changes.
    batch.swap(w->tasks);
    for (auto& task : batch) task();
}

void Core::log(const char* level, const char* text, uint32_t length)
{
    // A null text logs as empty whatever its length says. The thread name is copied, so a later
    // rename leaves older lines alone.
    m_logs.push_back({level, m_thread, std::string(text ? text : "", text ? size_t(length) : 0)});
}

void Core::installBuiltins()
{
    // As the core: a negative size makes nothing, a buffer of 0 bytes has a handle but no bytes.
    builtinFor<decltype(&::tkd_createStdString)>("tkd_createStdString", [this](int32_t size) {
        if (size < 0) return tkd_stdString{};
        Handle h = newString(std::string(size_t(size), '\0'));
        // The data pointer is read from the stored string, after the move into the map's heap
        // object, since short strings keep their bytes inside the object itself.
        return tkd_stdString{m_strings[h.address]->data(), h};
    });
    builtinFor<decltype(&::tkd_createBuffer)>("tkd_createBuffer", [this](int32_t size) {
        if (size < 0) return tkd_stdBuffer{};
        Handle h = newString(std::string(size_t(size), '\0'));
        return tkd_stdBuffer{size == 0 ? nullptr : m_strings[h.address]->data(), h};
    });
    // The records the UI fills and hands back: fake objects until destroyed.
    builtinFor<decltype(&::tkd_zaz_createUIDSSet)>("tkd_zaz_createUIDSSet", [this]() -> tkd_zaz_uidset* {
        Other& set = make<Other>();
        // Replaces the kind that make has just written, so kindOf can tell these records apart.
        set.kind = "uidset";
        return set.handle();
    });
    builtinFor<decltype(&::tkd_zaz_chatci_create)>("tkd_zaz_chatci_create", [this]() -> tkd_zaz_chatci* {
        Other& info = make<Other>();
        info.kind = "chatci";
        return info.handle();
    });
    builtinFor<decltype(&::tkd_cpi_create)>("tkd_cpi_create", [this]() -> tkd_cpi* {
        Other& peer = make<Other>();
        peer.kind = "cpi";
        return peer.handle();
    });
    builtinFor<decltype(&::tkd_destroyBuffer)>("tkd_destroyBuffer", [this](void* h) { m_strings.erase(h); });
    builtinFor<decltype(&::tkd_stdStringSetSize)>("tkd_stdStringSetSize", [this](void* h, int32_t size) -> char* {
        auto it = m_strings.find(h);
        if (it == m_strings.end()) return nullptr;
        // A negative size empties the string, and added bytes are zero. Growth may move the bytes,
        // so callers must go on with the returned pointer; the handle is unchanged.
        it->second->resize(size > 0 ? size_t(size) : 0);
        return it->second->data();
    });
    builtinFor<decltype(&::tkd_stdStringVal)>("tkd_stdStringVal", [this](void* h) {
        const std::string* s = text(h);
        return s ? tkd_EString{s->data(), int32_t(s->size()), 0} : tkd_EString{};
    });
    builtinFor<decltype(&::tkd_getWindow)>("tkd_getWindow", [this](int32_t id) -> tkd_window* {
        // Tested before the cast: -1 would otherwise become 4294967295 and create a window.
        return Handle{id > 0 ? window(uint32_t(id)) : nullptr};
    });
    // A window is its own queue in the fake.
    builtinFor<decltype(&::tkd_getQueue)>("tkd_getQueue",
                                          [this](tkd_window* w) -> tkd_queue* { return Handle{windowOf(w)}; });
    builtinFor<decltype(&::tkd_runAll)>("tkd_runAll", [this](void* q) { runAll(q); });
    // Does nothing: the window, its link and its tasks last until reset.
    builtinFor<decltype(&::tkd_destroyWindown)>("tkd_destroyWindown", [](void*) {});
    builtinFor<decltype(&::tkd_wnd_setLink)>("tkd_wnd_setLink", [this](uint32_t id, const tkd_wnd_Link* link) {
        if (Window* w = window(id); w && link) {
            w->link = *link;
            w->linked = true;
        }
    });
    builtinFor<decltype(&::tkd_wnd_resetLink)>("tkd_wnd_resetLink", [this](uint32_t id) {
        if (Window* w = window(id)) {
            w->link = {};
            w->linked = false;
        }
    });
    builtinFor<decltype(&::tkd_wnd_sendRequest)>("tkd_wnd_sendRequest", [this](uint32_t sender, uint32_t code,
                                                                               uint32_t requestId, uint32_t target,
                                                                               void* payload) {
        const std::string* s = text(payload);
        // Copied at send time, so the sender may destroy or resize the payload before the task
        // runs.
        std::string bytes = s ? *s : std::string();
        // Uses count because window() would create the target; a request to an unknown window is
        // dropped.
        if (!m_windows.count(target)) return;
        post(target, [this, sender, code, requestId, target, bytes] {
            // Looked up when the task runs, so the link in force then gets the request, and none
            // does if it was reset in between.
            Window* w = window(target);
            if (w->linked && w->link.onRequest)
                w->link.onRequest(code, requestId, sender, bytes.data(), int32_t(bytes.size()));
        });
    });
    builtinFor<decltype(&::tkd_wnd_sendResponse)>("tkd_wnd_sendResponse", [this](uint32_t requestId, uint32_t target,
                                                                                 void* payload) {
        const std::string* s = text(payload);
        std::string bytes = s ? *s : std::string();
        if (!m_windows.count(target)) return;
        post(target, [this, requestId, target, bytes] {
            Window* w = window(target);
            if (w->linked && w->link.onResponse) w->link.onResponse(requestId, bytes.data(), int32_t(bytes.size()));
        });
    });
    installObjectRecords();
    const std::pair<const char*, const char*> levels[] = {{"tkd_log_debug", "debug"}, {"tkd_log_info", "info"},
                                                          {"tkd_log_event", "event"}, {"tkd_log_warning", "warning"},
                                                          {"tkd_log_error", "error"}, {"tkd_log_panic", "panic"}};
    // All six share tkd_log_debug's function type. Invoker's any_cast needs the exact type, and a
    // built-in stored under another one would be skipped.
    for (const auto& [name, level] : levels)
        builtinFor<decltype(&::tkd_log_debug)>(name, [this, level](const char* t, uint32_t n) { log(level, t, n); });
    builtinFor<decltype(&::tkd_log_setThreadName)>("tkd_log_setThreadName",
                                                   [this](const char* t, uint32_t n) { setThread(t, n); });
}

void Core::installObjectRecords()
{
    // The info is a copy, but its piece pointers borrow the message's own vectors, so they hold
    // only until those change. Without withPieces both lists read as null and 0.
    builtinFor<decltype(&::tkd_zaz_msg_info)>("tkd_zaz_msg_info", [this](void* h, int32_t withPieces) {
        const Message* m = as<Message>(h);
        if (!m) return tkd_zaz_MsgInfo{};
        tkd_zaz_MsgInfo info = m->info;
        info.pieces = withPieces && !m->pieces.empty() ? m->pieces.data() : nullptr;
        info.piecesCount = withPieces ? uint32_t(m->pieces.size()) : 0;
        info.altPieces = withPieces && !m->altPieces.empty() ? m->altPieces.data() : nullptr;
        info.altPiecesCount = withPieces ? uint32_t(m->altPieces.size()) : 0;
        return info;
    });
    builtinFor<decltype(&::tkd_zaz_msg_emoji)>("tkd_zaz_msg_emoji", [this](void* h, uint32_t i) {
        const Message* m = as<Message>(h);
        // The index is unsigned, so one bound is enough: with two emoji, index 2 gives an empty
        // record.
        return m && i < m->emoji.size() ? m->emoji[i] : tkd_zaz_MsgEmoji{};
    });
    builtinFor<decltype(&::tkd_zaz_user_info)>("tkd_zaz_user_info", [this](void* h) {
        const User* u = as<User>(h);
        return u ? u->info : tkd_zaz_UserInfo{};
    });
    builtinFor<decltype(&::tkd_zaz_cnt_shortInfo)>("tkd_zaz_cnt_shortInfo", [this](void* h, void*) {
        const Contact* c = as<Contact>(h);
        return c ? c->info : tkd_zaz_ShortContactInfo{};
    });
    // Answers only when no script is set for this name; a MeetingWorld sets one, and its handles
    // are not objects of this core.
    builtinFor<decltype(&::tkd_zaz_mo_info)>("tkd_zaz_mo_info", [this](void* h) {
        const Meeting* m = as<Meeting>(h);
        return m ? m->info : tkd_zaz_MeetingInfo{};
    });
    builtinFor<decltype(&::tkd_zaz_mo_attendeesCount)>("tkd_zaz_mo_attendeesCount", [this](void* h) {
        const Meeting* m = as<Meeting>(h);
        return m ? uint32_t(m->attendees.size()) : 0u;
    });
    builtinFor<decltype(&::tkd_zaz_mo_attendee)>("tkd_zaz_mo_attendee", [this](void* h, uint32_t i) {
        const Meeting* m = as<Meeting>(h);
        return m && i < m->attendees.size() ? m->attendees[i] : tkd_zaz_MeetingAttendee{};
    });
}

} // namespace TKDFake
