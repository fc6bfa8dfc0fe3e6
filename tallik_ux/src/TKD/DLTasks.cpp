/*
 * Keeps a process-wide table of download tasks that one side polls by task id and the other
 * finishes by message id and attachment index. A task goes from add (state 0) through finish (1 or
 * -1) to remove; finish leaves the entry in place, so the polling side can still read the result
 * and then has to remove it. One mutex guards the entries and the id counter, and the log lines
 * are written after it is released.
 */
#include "TKD/DLTasks.h"

#include "Log/Log.h"

#include <mutex>
#include <vector>

namespace TKD::DLTasks {

namespace {

struct Entry {
    uint64_t messageId;
    int32_t index;
    uint32_t taskId;
    int32_t state;
};

struct List {
    std::mutex mutex;
    std::vector<Entry> entries;
    uint32_t lastId = 0;
};

List& list()
{
    // Never deleted, so a thread still running at process exit does not meet a destroyed mutex.
    static List* l = new List();
    return *l;
}

} // namespace

uint32_t add(uint64_t messageId, int32_t attachmentIndex)
{
    if (messageId == 0) return 0;
    List& l = list();
    uint32_t id;
    uint32_t n;
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        // The increment comes first, so the first id is 1 and 0 stays free to mean no task, here
        // and in finish.
        id = ++l.lastId;
        l.entries.push_back(Entry{messageId, attachmentIndex, id, 0});
        n = static_cast<uint32_t>(l.entries.size());
    }
    LOG_DBG("DLTask %u => %llu:%i added, have %u tasks", id, static_cast<unsigned long long>(messageId),
            attachmentIndex, n);
    return id;
}

int32_t state(uint32_t taskId)
{
    List& l = list();
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        for (const Entry& e : l.entries) {
            if (e.taskId == taskId) return e.state;
        }
    }
    LOG_PNC("DLTask %u not found", taskId);
    return -1;
}

void finish(uint64_t messageId, int32_t attachmentIndex, bool success)
{
    List& l = list();
    uint32_t id = 0;
    int32_t st = success ? 1 : -1;
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        for (Entry& e : l.entries) {
            if (e.messageId == messageId && e.index == attachmentIndex) {
                e.state = st;
                id = e.taskId;
                break;
            }
        }
    }
    if (id)
        LOG_EVT("Download task %u finished with status %i", id, st);
    else
        LOG_DBG("No download task for %llu %i", static_cast<unsigned long long>(messageId), attachmentIndex);
}

void remove(uint32_t taskId)
{
    List& l = list();
    bool found = false;
    uint32_t n;
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        for (size_t i = 0; i < l.entries.size(); ++i) {
            if (l.entries[i].taskId == taskId) {
                // Fills the gap with the last entry instead of shifting: removing 1 from ids 1, 2,
                // 3 leaves 3, 2, so the entries do not stay in the order of adding.
                l.entries[i] = l.entries.back();
                l.entries.pop_back();
                found = true;
                break;
            }
        }
        n = static_cast<uint32_t>(l.entries.size());
    }
    if (found)
        LOG_DBG("DLTask %u removed, remain %u", taskId, n);
    else
        LOG_PNC("DLTask %u not found, remain %u", taskId, n);
}

uint32_t count()
{
    List& l = list();
    std::lock_guard<std::mutex> lock(l.mutex);
    return static_cast<uint32_t>(l.entries.size());
}

} // namespace TKD::DLTasks
