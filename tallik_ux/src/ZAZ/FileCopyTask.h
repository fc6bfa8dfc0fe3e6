#pragma once
// ZAZ::FileCopyTask: copies a file on a detached thread of its own, by Utils::SafeFile: a fresh
// temporary beside the destination replaces it by rename, so a failed copy leaves the destination
// as it was and a link planted there is never written through. A failure is logged and told to
// Utils::WriteFaults as a file not written, named as a download's (AttachmentDownloader::storeName).
// start() throws std::system_error when the thread cannot be started.
#include <string>

namespace ZAZ::FileCopyTask {

void start(std::string destination, std::string source);
// The copy itself, on the calling thread; false (logged) on failure, also when anything throws.
bool copy(const std::string& destination, const std::string& source);

} // namespace ZAZ::FileCopyTask
