#pragma once
// TKDFake::Core: the fake native core the UI's unit tests link (libtkd_fake.so). It defines every
// bound tkd_* (generated from the binding list), implements the frame for real (native strings
// and buffers, windows, per-window queues, requests between windows, the log), records every
// call with its texts decoded, and answers the rest from a script: a lambda per name, else
// zero, null or the empty view. It also hands out typed fake objects (Objects.h) whose reference
// ids, reference counts, links and records need no script. Tests and the fake run on one thread.
#include "TKDFake/Objects.h"
#include "tkd_api.h"

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace TKDFake {

// The plain function type of an export's pointer type (noexcept dropped).
template <class F>
struct Sig;
template <class R, class... A>
struct Sig<R (*)(A...) noexcept> {
    using type = R(A...);
};

// A script for an export of type S. A script may answer a handle as a plain address (void*),
// such as the address of a test's own object: it becomes the export's handle type.
template <class S>
struct Script;
template <class R, class... A>
struct Script<R(A...)> {
    template <class Fn>
    static std::function<R(A...)> of(Fn fn)
    {
        if constexpr (std::is_pointer_v<R> && !std::is_invocable_r_v<R, Fn&, A...> &&
                      std::is_invocable_r_v<void*, Fn&, A...>)
            return [fn = std::move(fn)](A... a) mutable -> R { return static_cast<R>(fn(a...)); };
        else
            return std::function<R(A...)>(std::move(fn));
    }
};

struct Call {
    std::string name;
    std::vector<std::string> args;
};

struct LogLine {
    std::string level;
    std::string thread;
    std::string text;
};

struct Window {
    uint32_t id = 0;
    tkd_wnd_Link link{};
    bool linked = false;
    std::deque<std::function<void()>> tasks;
    bool wakePending = false;
};

class Core {
public:
    static Core& instance();

    // Forgets everything: calls, logs, windows, strings, objects, script.
    void reset();

    // A new fake object of kind T::Kind, owned by the core until reset.
    template <class T>
    T& make()
    {
        auto object = std::make_unique<T>();
        object->kind = T::Kind;
        T& made = *object;
        m_objects[made.handle()] = std::move(object);
        return made;
    }
    // The fake object of handle, or null.
    Object* object(const void* handle) const;
    // The object of handle when it is a T, else null.
    template <class T>
    T* as(const void* handle) const
    {
        Object* o = object(handle);
        return o && o->kind == T::Kind ? static_cast<T*>(o) : nullptr;
    }
    // The kind of handle's object; empty for anything else.
    std::string kindOf(const void* handle) const;

    // Script: fn answers every later call of name (the export's own type).
    template <class F, class Fn>
    void on(const std::string& name, Fn fn)
    {
        m_script[name] = Script<typename Sig<F>::type>::of(std::move(fn));
    }

    // Queues a task into window id's queue; the first post into an idle queue wakes it.
    void post(uint32_t windowId, std::function<void()> task);
    // Hands the pending wake-ups to the host (set with setHost), until none is left.
    void deliverWakes();
    // The test host: receives "wakeUpQueue" for a window.
    void setHost(std::function<void(uint32_t windowId)> wake) { m_host = std::move(wake); }

    Window* window(uint32_t id);
    Window* windowOf(void* handle);
    // A native string object's bytes, or null when handle is none.
    const std::string* text(void* handle) const;
    Handle newString(std::string bytes);

    const std::vector<Call>& calls() const { return m_calls; }
    size_t count(const std::string& name) const;
    const Call* last(const std::string& name) const;
    const std::vector<LogLine>& logs() const { return m_logs; }
    std::vector<std::string> logTexts(const std::string& level) const;
    const std::string& threadName() const { return m_thread; }

    // Internal: the generated exports.
    void record(const char* name, std::vector<std::string> args) { m_calls.push_back({name, std::move(args)}); }
    const std::any* scripted(const std::string& name) const;
    const std::any* builtin(const std::string& name) const;
    std::string describe(const void* p) const;
    void runAll(void* queue);
    void log(const char* level, const char* text, uint32_t length);
    void setThread(const char* text, uint32_t length)
    {
        m_thread.assign(text ? text : "", text ? size_t(length) : 0);
    }
    std::deque<uint32_t>& wakes() { return m_wakes; }
    std::map<void*, std::unique_ptr<std::string>>& strings() { return m_strings; }

private:
    Core();
    void installBuiltins();
    void installObjectRecords();
    template <class F, class Fn>
    void builtinFor(const std::string& name, Fn fn)
    {
        m_builtins[name] = std::function<typename Sig<F>::type>(std::move(fn));
    }

    std::vector<Call> m_calls;
    std::vector<LogLine> m_logs;
    std::string m_thread;
    std::map<std::string, std::any> m_script;
    std::map<std::string, std::any> m_builtins;
    std::map<uint32_t, std::unique_ptr<Window>> m_windows;
    std::map<void*, std::unique_ptr<std::string>> m_strings;
    std::map<const void*, std::unique_ptr<Object>> m_objects;
    std::deque<uint32_t> m_wakes;
    std::function<void(uint32_t)> m_host;
};

template <class T>
std::string describeArg(const T& v)
{
    if constexpr (std::is_pointer_v<T>) {
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>)
            return v ? "<bytes>" : "null";
        else
            return Core::instance().describe(reinterpret_cast<const void*>(v));
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        return std::to_string(v);
    } else {
        return "<record>";
    }
}

bool endsWith(const char* name, const char* suffix);

// True for a record type (a link record), false for void and the opaque handle types.
template <class T>
concept IsComplete = requires
{
    sizeof(T);
};

// The answers every family gives for a fake object without a script: reference ids, reference
// counts and the copy of a link record. False when name is none of them.
template <class R, class... A>
bool objectAnswer(const char* name, Object& o, [[maybe_unused]] R* out, [[maybe_unused]] A... a)
{
    using Args = std::tuple<A...>;
    if constexpr (std::is_same_v<R, int32_t> && sizeof...(A) == 1) {
        if (endsWith(name, "_refId") || endsWith(name, "_getRefId")) {
            *out = o.refId;
            return true;
        }
        if (endsWith(name, "_addRef")) {
            *out = ++o.refs;
            return true;
        }
    } else if constexpr (std::is_same_v<R, uint32_t> && sizeof...(A) == 1) {
        if (endsWith(name, "_release")) {
            if (o.refs > 0) --o.refs;
            *out = static_cast<uint32_t>(o.refs);
            return true;
        }
    } else if constexpr (std::is_void_v<R> && sizeof...(A) == 2) {
        using Second = std::tuple_element_t<1, Args>;
        if constexpr (std::is_same_v<Second, int32_t>) {
            if (endsWith(name, "_setRefId")) {
                o.refId = std::get<1>(std::forward_as_tuple(a...));
                return true;
            }
        } else if constexpr (std::is_pointer_v<Second> && IsComplete<std::remove_cv_t<std::remove_pointer_t<Second>>>) {
            if (endsWith(name, "_setLink")) {
                if (const auto* link = std::get<1>(std::forward_as_tuple(a...))) o.keepLink(link, sizeof(*link));
                return true;
            }
        }
    }
    return false;
}

template <class F>
struct Invoker;

template <class R, class... A>
struct Invoker<R (*)(A...) noexcept> {
    static R run(const char* name, A... a)
    {
        Core& core = Core::instance();
        core.record(name, {describeArg(a)...});
        for (const std::any* h : {core.scripted(name), core.builtin(name)}) {
            if (!h) continue;
            if (auto* fn = std::any_cast<std::function<R(A...)>>(h)) return (*fn)(a...);
        }
        if constexpr (sizeof...(A) > 0) {
            using First = std::tuple_element_t<0, std::tuple<A...>>;
            if constexpr (std::is_pointer_v<First> && !std::is_const_v<std::remove_pointer_t<First>>) {
                if (Object* o = core.object(static_cast<const void*>(std::get<0>(std::forward_as_tuple(a...))))) {
                    if constexpr (std::is_void_v<R>) {
                        if (objectAnswer<R>(name, *o, static_cast<R*>(nullptr), a...)) return;
                    } else {
                        R out{};
                        if (objectAnswer<R>(name, *o, &out, a...)) return out;
                    }
                }
            }
        }
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

template <class F, class... A>
auto invoke(const char* name, A... a)
{
    return Invoker<F>::run(name, a...);
}

} // namespace TKDFake

// Scripts an answer: TKD_FAKE_ON(tkd_isQaBuild, [] { return 1; }).
#define TKD_FAKE_ON(name, ...) ::TKDFake::Core::instance().on<decltype(&::name)>(#name, __VA_ARGS__)
