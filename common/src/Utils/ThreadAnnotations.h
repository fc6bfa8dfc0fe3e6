#pragma once
// Clang's thread-safety analysis (-Wthread-safety): which lock guards a member, which lock or
// thread a function needs. Other compilers see nothing. Locks must be capability types
// (Utils::Mutex, Utils::ThreadChecker); std::mutex is not annotated.
#if defined(__clang__)
#define TK_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define TK_THREAD_ANNOTATION(x)
#endif

#define TK_CAPABILITY(name) TK_THREAD_ANNOTATION(capability(name))
#define TK_SCOPED_CAPABILITY TK_THREAD_ANNOTATION(scoped_lockable)
#define TK_GUARDED_BY(x) TK_THREAD_ANNOTATION(guarded_by(x))
#define TK_PT_GUARDED_BY(x) TK_THREAD_ANNOTATION(pt_guarded_by(x))
#define TK_ACQUIRED_BEFORE(...) TK_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define TK_ACQUIRED_AFTER(...) TK_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define TK_REQUIRES(...) TK_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define TK_ACQUIRE(...) TK_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define TK_RELEASE(...) TK_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TK_ACQUIRE_SHARED(...) TK_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define TK_RELEASE_SHARED(...) TK_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
#define TK_RELEASE_GENERIC(...) TK_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
#define TK_REQUIRES_SHARED(...) TK_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define TK_TRY_ACQUIRE(...) TK_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define TK_EXCLUDES(...) TK_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define TK_ASSERT_CAPABILITY(x) TK_THREAD_ANNOTATION(assert_capability(x))
#define TK_NO_THREAD_SAFETY_ANALYSIS TK_THREAD_ANNOTATION(no_thread_safety_analysis)
