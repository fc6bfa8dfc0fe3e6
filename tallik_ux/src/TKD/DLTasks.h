#pragma once
// TKD::DLTasks: joins a drag-out of an attachment to the end of its download. The drag side adds
// a task (named by a number from 1) and polls its state; the download side finishes it by message
// id and attachment index. States: 0 pending, 1 succeeded, -1 failed (also for an unknown id).
// Any thread; one mutex for all.
#include <cstdint>

namespace TKD::DLTasks {

// 0 and nothing added for message id 0.
uint32_t add(uint64_t messageId, int32_t attachmentIndex);
int32_t state(uint32_t taskId);
// Marks the first task of that message id and index.
void finish(uint64_t messageId, int32_t attachmentIndex, bool success);
void remove(uint32_t taskId);
// Number of tasks (for tests).
uint32_t count();

} // namespace TKD::DLTasks
