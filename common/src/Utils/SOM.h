#pragma once
// Utils::SOM: the static object manager. Components register handlers during static
// initialisation; the application calls createAll() at start (again later for late
// registrations) and destroyAll() at stop. No lock: main thread and static init only.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

namespace Utils {

class SOM {
public:
    // Creates and destroys one process-wide object. The registry owns its handlers.
    class Handler {
    public:
        Handler(uint32_t createPriority, uint32_t destroyPriority) noexcept
            : createPriority(createPriority), destroyPriority(destroyPriority)
        {}
        Handler(const Handler&) = delete;
        Handler& operator=(const Handler&) = delete;
        virtual ~Handler() = default;
        virtual void create() = 0;
        virtual void destroy() = 0;

        const uint32_t createPriority;
        const uint32_t destroyPriority;
    };

    SOM() = default;
    SOM(const SOM&) = delete;
    SOM& operator=(const SOM&) = delete;
    virtual ~SOM();

    // The process-wide registry, created on first use with its self handler pending.
    static SOM& instance();
    // Adds a handler (taking ownership) after every pending one of equal or lower priority.
    void addHandler(Handler* handler);
    // Registers fn as a create-only handler with both priorities set to priority.
    static bool addFunctionHandler(std::function<void()> fn, uint32_t priority);
    // Creates every pending handler in ascending creation priority, moving each into the created
    // list by descending destruction priority. A throwing create() reaches the caller; the
    // handlers not yet created stay pending.
    void createAll();
    // Destroys and deletes every created handler in list order.
    void destroyAll();

    size_t pendingCount() const noexcept { return m_pending.size(); }
    size_t createdCount() const noexcept { return m_created.size(); }

private:
    std::list<std::unique_ptr<Handler>> m_pending;
    std::list<std::unique_ptr<Handler>> m_created;
};

} // namespace Utils
