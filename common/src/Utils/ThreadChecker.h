#pragma once
// Utils::ThreadChecker and TK_DCHECK_RUN_ON: the thread a method must run on, checked.
// A checker binds to the first thread that checks it (or to the one bind() names) and, in a
// build with checks (TK_DCHECKS, or no NDEBUG), aborts with both threads' names when another
// thread runs a guarded method; detach() lets the next checking thread take it (an object handed
// over before its loop starts). For clang's analysis a checker is a capability: members only that
// thread touches are TK_GUARDED_BY(checker), and TK_DCHECK_RUN_ON(&checker) holds it to the end of
// the scope. Release builds keep the annotation and check nothing.
#include "Utils/ThreadAnnotations.h"

#include <atomic>
#include <thread>

#if defined(TK_DCHECKS) || !defined(NDEBUG)
#define TK_DCHECK_IS_ON 1
#else
#define TK_DCHECK_IS_ON 0
#endif

namespace Utils {

class TK_CAPABILITY("thread") ThreadChecker {
public:
    ThreadChecker() = default;
    // Bound at once to the calling thread (the owner that constructs it).
    struct BindHere {};
    explicit ThreadChecker(BindHere) noexcept : m_thread(std::this_thread::get_id()) {}

    // True on the bound thread; binds an unbound checker to the caller.
    bool isCurrent() const noexcept;
    void bind(std::thread::id thread) noexcept { m_thread.store(thread); }
    void detach() noexcept { m_thread.store(std::thread::id()); }

    // Aborts with a log line when the caller is not the bound thread (checking builds only).
    void check(const char* where) const noexcept;

private:
    mutable std::atomic<std::thread::id> m_thread{};
};

// Holds a checker for the analysis from its construction to the end of the scope.
class TK_SCOPED_CAPABILITY ThreadCheckScope {
public:
    ThreadCheckScope(const ThreadChecker* checker, const char* where) noexcept TK_ACQUIRE(checker)
    {
#if TK_DCHECK_IS_ON
        checker->check(where);
#else
        (void)checker;
        (void)where;
#endif
    }
    // Any other checker with check(where) (a loop that two workers may serve).
    template <class Checker>
    ThreadCheckScope(const Checker* checker, const char* where) noexcept TK_ACQUIRE(checker)
    {
#if TK_DCHECK_IS_ON
        checker->check(where);
#else
        (void)checker;
        (void)where;
#endif
    }
    ~ThreadCheckScope() TK_RELEASE() {}
};

} // namespace Utils

#define TK_DCHECK_CONCAT2(a, b) a##b
#define TK_DCHECK_CONCAT(a, b) TK_DCHECK_CONCAT2(a, b)
#define TK_DCHECK_STR2(x) #x
#define TK_DCHECK_STR(x) TK_DCHECK_STR2(x)
#define TK_DCHECK_RUN_ON(checker)                                                                         \
    ::Utils::ThreadCheckScope TK_DCHECK_CONCAT(tkRunOnScope, __LINE__)(checker, __FILE__ ":" TK_DCHECK_STR(__LINE__))
