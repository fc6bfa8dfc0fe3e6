#pragma once
// RefObj: base of shared native objects. An atomic intrusive count that starts at 1, so the
// creator owns the first reference; the last release deletes the object. Any thread may release.
#include <atomic>
#include <cstdint>
#include <utility>

class RefObj {
public:
    RefObj() noexcept = default;
    RefObj(const RefObj&) = delete;
    RefObj& operator=(const RefObj&) = delete;
    virtual ~RefObj() = default;

    void addRef() noexcept { m_refCount.fetch_add(1, std::memory_order_seq_cst); }

    // Returns the new count; the object is deleted when the count before was 1 or less.
    uint32_t release() noexcept
    {
        int32_t before = m_refCount.fetch_sub(1, std::memory_order_seq_cst);
        if (before <= 1) {
            delete this;
            return 0;
        }
        return static_cast<uint32_t>(before - 1);
    }

    int32_t refCount() const noexcept { return m_refCount.load(std::memory_order_relaxed); }

    // Holds exactly one reference of a non-null pointee.
    template <class T>
    class Ptr {
    public:
        Ptr() noexcept = default;
        Ptr(std::nullptr_t) noexcept {}
        // Takes a new reference: use adopt() for an object fresh from new.
        explicit Ptr(T* p) noexcept : m_p(p)
        {
            if (m_p) m_p->addRef();
        }
        Ptr(const Ptr& o) noexcept : m_p(o.m_p)
        {
            if (m_p) m_p->addRef();
        }
        Ptr(Ptr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
        template <class U>
        Ptr(const Ptr<U>& o) noexcept : m_p(o.get())
        {
            if (m_p) m_p->addRef();
        }
        template <class U>
        Ptr(Ptr<U>&& o) noexcept : m_p(o.detach())
        {}
        ~Ptr()
        {
            if (m_p) m_p->release();
        }

        Ptr& operator=(const Ptr& o) noexcept
        {
            reset(o.m_p);
            return *this;
        }
        Ptr& operator=(Ptr&& o) noexcept
        {
            if (this != &o) {
                T* old = std::exchange(m_p, std::exchange(o.m_p, nullptr));
                if (old) old->release();
            }
            return *this;
        }
        Ptr& operator=(std::nullptr_t) noexcept
        {
            reset();
            return *this;
        }

        // Wraps an object whose first reference the caller hands over (count already counted).
        static Ptr adopt(T* p) noexcept
        {
            Ptr r;
            r.m_p = p;
            return r;
        }

        void reset(T* p = nullptr) noexcept
        {
            if (p) p->addRef();
            T* old = std::exchange(m_p, p);
            if (old) old->release();
        }
        // Gives up the held reference without releasing it.
        T* detach() noexcept { return std::exchange(m_p, nullptr); }

        T* get() const noexcept { return m_p; }
        T* operator->() const noexcept { return m_p; }
        T& operator*() const noexcept { return *m_p; }
        explicit operator bool() const noexcept { return m_p != nullptr; }

        template <class U>
        bool operator==(const Ptr<U>& o) const noexcept
        {
            return m_p == o.get();
        }
        bool operator==(const T* p) const noexcept { return m_p == p; }
        bool operator==(std::nullptr_t) const noexcept { return m_p == nullptr; }

    private:
        T* m_p = nullptr;
    };

private:
    std::atomic<int32_t> m_refCount{1};
};

// Creates a T and adopts its first reference.
template <class T, class... Args>
RefObj::Ptr<T> makeRef(Args&&... args)
{
    return RefObj::Ptr<T>::adopt(new T(std::forward<Args>(args)...));
}

// CustomRefObj: the subclass decides where its count lives and when it is deleted.
class CustomRefObj {
public:
    virtual void release() = 0;
    virtual ~CustomRefObj() = default;

protected:
    std::atomic<uint32_t> m_count{1};
};
