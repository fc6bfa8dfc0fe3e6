#pragma once
// QVCapture::SharedItemsList: what a user can share: applications (keyed by image path), their processes and
// the processes' top-level windows, with ids that survive refreshes (an application matches by
// image path, a process by pid and path, a window by handle and path). Every configuration of the
// front is told of each added and removed item. The front owns the list and calls update under
// its capture lock; collectItems expects that lock held too. The platform form
// (SharedItemsListWin) enumerates the windows.
#include "MonitorsList.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QVCapture {

class QVDesktopCapture;

class SharedItemsList {
public:
    enum Kind : int32_t { kApplication = 1, kProcess = 2, kWindow = 3 };

    struct Item {
        uint32_t id = 0;
        int32_t kind = kWindow;
        std::string title;
        std::string key;
        Item* parent = nullptr;
        std::vector<Item*> children;
        unsigned long window = 0;
        uint32_t processId = 0;
        uint32_t threadId = 0;
    };
    struct Generation {
        std::vector<std::unique_ptr<Item>> applications, processes, windows;
    };

    static SharedItemsList* createPlatform(QVDesktopCapture* capture);

    explicit SharedItemsList(QVDesktopCapture* capture) : m_capture(capture) {}
    virtual ~SharedItemsList();
    static void release(SharedItemsList* list) { delete list; }

    void update();
    void collectItems(std::vector<Item*>& out, const MonitorsList::Monitor& monitor);

    Item* getProcessItem(uint32_t processId, const std::string& appName, const std::string& imagePath);
    Item* addWindowItem(unsigned long window, uint32_t processId, uint32_t threadId, const std::string& title,
                        const std::string& appName, const std::string& imagePath);
    void addCandidateWindow(unsigned long window, uint32_t processId, uint32_t threadId, const std::string& title,
                            const std::string& appName, const std::string& imagePath);

    const Generation& current() const noexcept { return m_current; }
    Item* findById(uint32_t id) const;
    std::set<unsigned long>& excludedWindows() noexcept { return m_excluded; }

protected:
    virtual void enumerateWindows() = 0;
    virtual void addFallbackWindow(Item* process, Item* candidate) = 0;
    // The window's rectangle for collectItems (the restored one for a minimized window).
    virtual bool itemRect(const Item& window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) = 0;

    QVDesktopCapture* m_capture;

private:
    uint32_t idFor(int32_t kind, const std::string& key, uint32_t processId, unsigned long window);
    void reportAdded(Item* item);
    // A new item of the current generation, with its id by the identity rule, reported as added.
    Item* addItem(std::vector<std::unique_ptr<Item>>& to, int32_t kind, const std::string& title,
                  const std::string& key, uint32_t processId, unsigned long window, Item* parent);
    void destroyGeneration(Generation& g);

    Generation m_current, m_previous;
    std::vector<std::unique_ptr<Item>> m_candidates;
    uint32_t m_idCounter = 0;
    std::set<unsigned long> m_excluded;
};

} // namespace QVCapture
