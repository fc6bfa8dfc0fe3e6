#include "ZAZ/FileCopyTask.h"

#include "Log/Log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

namespace ZAZ::FileCopyTask {

bool copy(const std::string& destination, const std::string& source)
{
    LOG_DBG("Copy file [%s] => [%s]", source.c_str(), destination.c_str());
    const std::string temporary = destination + ".part";
    try {
        namespace fs = std::filesystem;
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing);
        fs::rename(temporary, destination);
        LOG_DBG("done");
        return true;
    } catch (const std::exception& e) {
        LOG_FLT("Failed copy file [%s] => [%s]: %s", source.c_str(), destination.c_str(), e.what());
    } catch (...) {
        LOG_FLT("Failed copy file [%s] => [%s]: UNKNOWN", source.c_str(), destination.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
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
