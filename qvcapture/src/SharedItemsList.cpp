/*
 * Rebuilds the tree of shareable items on each refresh and keeps ids stable by looking every new
 * item up in the generation before. update() moves the current generation to the previous one, has
 * enumerateWindows() fill a new one, gives the candidates of processes without a listed window a
 * chance, and only then destroys the old generation. The generation's lists own the items; parent
 * and child links are raw pointers within one generation.
 */
#include "SharedItemsList.h"

#include "QVDesktopCapture.h"
#include "SILConfig.h"

namespace QVCapture {

// Reports what is still listed as removed, so the capture and its configurations must still exist
// when the list is deleted.
SharedItemsList::~SharedItemsList()
{
    m_candidates.clear();
    destroyGeneration(m_previous);
    destroyGeneration(m_current);
}

void SharedItemsList::reportAdded(Item* item)
{
    for (SILConfig* c : m_capture->configs()) c->itemAdded(item);
}

void SharedItemsList::destroyGeneration(Generation& g)
{
    // Windows go before processes and processes before applications, so an item's parent still
    // exists while its removal is reported.
    for (auto* list : {&g.windows, &g.processes, &g.applications}) {
        for (auto& item : *list)
            if (item->id != 0)
                for (SILConfig* c : m_capture->configs()) c->itemRemoved(item.get());
        list->clear();
    }
}

// Looks only one generation back: an item absent for a whole refresh comes back with a new id. On
// a first run one window gives its application 1, its process 2 and itself 3; the next refresh
// finds all three again, and a second window then gets 4.
uint32_t SharedItemsList::idFor(int32_t kind, const std::string& key, uint32_t processId, unsigned long window)
{
    const std::vector<std::unique_ptr<Item>>* list = kind == kApplication ? &m_previous.applications
                                                     : kind == kProcess   ? &m_previous.processes
                                                                          : &m_previous.windows;
    for (const auto& p : *list) {
        if (p->key != key) continue;
        if (kind == kProcess && p->processId != processId) continue;
        if (kind == kWindow && p->window != window) continue;
        return p->id;
    }
    return ++m_idCounter;
}

void SharedItemsList::update()
{
    m_candidates.clear();
    destroyGeneration(m_previous);
    // The old items must outlive the enumeration, because idFor() searches them for the ids to
    // reuse.
    m_previous = std::move(m_current);
    m_current = Generation{};
    enumerateWindows();
    for (auto& candidate : m_candidates) {
        Item* process = candidate->parent;
        bool hasListed = false;
        for (Item* child : process->children)
            if (child->kind == kWindow && child->id != 0) hasListed = true;
        // The first candidate tried sets the process's threadId to 1 as a mark, so its further
        // candidates are tried too, even if the first one gave the process a listed window.
        if (!hasListed || process->threadId == 1) {
            process->threadId = 1;
            addFallbackWindow(process, candidate.get());
        }
    }
    m_candidates.clear();
    // A surviving item is thus reported added as a new object before its old object, with the same
    // id, is reported removed.
    destroyGeneration(m_previous);
    for (auto& app : m_current.applications)
        for (SILConfig* c : m_capture->configs()) c->updateGroupState(app.get());
}

SharedItemsList::Item* SharedItemsList::addItem(std::vector<std::unique_ptr<Item>>& to, int32_t kind,
                                                const std::string& title, const std::string& key, uint32_t processId,
                                                unsigned long window, Item* parent)
{
    auto item = std::make_unique<Item>();
    item->id = idFor(kind, key, processId, window);
    item->kind = kind;
    item->title = title;
    item->key = key;
    item->processId = kind == kApplication ? 0 : processId;
    item->window = window;
    item->parent = parent;
    Item* added = item.get();
    // Linked to its parent before the report, so a configuration told of the item already finds it
    // in the tree.
    if (parent) parent->children.push_back(added);
    to.push_back(std::move(item));
    reportAdded(added);
    return added;
}

SharedItemsList::Item* SharedItemsList::getProcessItem(uint32_t processId, const std::string& appName,
                                                       const std::string& imagePath)
{
    // Both pid and path must match: the same pid with another image becomes a separate process
    // item.
    for (auto& p : m_current.processes)
        if (p->processId == processId && p->key == imagePath) return p.get();
    Item* app = nullptr;
    for (auto& a : m_current.applications)
        if (a->key == imagePath) app = a.get();
    if (!app) app = addItem(m_current.applications, kApplication, appName, imagePath, processId, 0, nullptr);
    return addItem(m_current.processes, kProcess, appName, imagePath, processId, 0, app);
}

SharedItemsList::Item* SharedItemsList::addWindowItem(unsigned long window, uint32_t processId, uint32_t threadId,
                                                      const std::string& title, const std::string& appName,
                                                      const std::string& imagePath)
{
    Item* process = getProcessItem(processId, appName, imagePath);
    Item* w = addItem(m_current.windows, kWindow, title, imagePath, processId, window, process);
    w->threadId = threadId;
    return w;
}

void SharedItemsList::addCandidateWindow(unsigned long window, uint32_t processId, uint32_t threadId,
                                         const std::string& title, const std::string& appName,
                                         const std::string& imagePath)
{
    Item* process = getProcessItem(processId, appName, imagePath);
    if (!process->children.empty()) return;
    auto item = std::make_unique<Item>();
    item->kind = kWindow;
    item->title = title;
    item->window = window;
    item->processId = processId;
    item->threadId = threadId;
    item->parent = process;
    m_candidates.push_back(std::move(item));
}

void SharedItemsList::collectItems(std::vector<Item*>& out, const MonitorsList::Monitor& m)
{
    for (auto& w : m_current.windows) {
        int32_t l, t, r, b;
        if (!itemRect(*w, l, t, r, b)) continue;
        // Touching edges do not count: on a monitor spanning 0 to 1920, a window starting at 1920
        // is left out and one starting at 1919 is taken.
        if (l < m.right && r > m.left && t < m.bottom && b > m.top) out.push_back(w.get());
    }
}

SharedItemsList::Item* SharedItemsList::findById(uint32_t id) const
{
    for (const auto* list : {&m_current.applications, &m_current.processes, &m_current.windows})
        for (const auto& item : *list)
            if (item->id == id) return item.get();
    return nullptr;
}

} // namespace QVCapture
