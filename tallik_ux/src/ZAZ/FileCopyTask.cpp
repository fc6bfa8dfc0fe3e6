#include "ZAZ/FileCopyTask.h"

#include "Log/Log.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"
#include "ZAZ/UI/Attachments/AttachmentDownloader.h"

#include <cstring>
#include <exception>
#include <thread>

namespace ZAZ::FileCopyTask {

bool copy(const std::string& destination, const std::string& source)
{
    // Nothing may escape: the copy runs as the whole body of a detached thread.
    try {
        LOG_DBG("Copy file [%s] => [%s]", source.c_str(), destination.c_str());
        int error = 0;
        if (Utils::SafeFile::copy(source, destination, error)) {
            LOG_DBG("done");
            return true;
        }
        LOG_FLT("Failed copy file [%s] => [%s]: %s", source.c_str(), destination.c_str(), std::strerror(error));
        Utils::WriteFaults::instance().notWritten(UI::AttachmentDownloader::storeName(destination), error);
    } catch (const std::exception& e) {
        LOG_FLT("Failed copy file [%s] => [%s]: %s", source.c_str(), destination.c_str(), e.what());
    } catch (...) {
        LOG_FLT("Failed copy file [%s] => [%s]: UNKNOWN", source.c_str(), destination.c_str());
    }
    return false;
}

void start(std::string destination, std::string source)
{
    std::thread([destination = std::move(destination), source = std::move(source)] {
        Log::Logger::setThreadName("FILE_COPY");
        copy(destination, source);
    }).detach();
}

} // namespace ZAZ::FileCopyTask
