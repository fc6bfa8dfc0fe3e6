/*
 * Holds the process-wide icon source in an atomic pointer; it is not owned, and install deletes
 * nothing.
 */
#include "TKD/FileIconSource.h"

#include <atomic>

namespace TKD {

namespace {

std::atomic<FileIconSource*> g_source{nullptr};

} // namespace

FileIconSource* FileIconSource::current() noexcept
{
    return g_source.load();
}

void FileIconSource::install(FileIconSource* source) noexcept
{
    g_source.store(source);
}

} // namespace TKD
