#include "ViE/MFHelper.h"

#include "Log/Log.h"
#include "Media/Video/Capture/VideoCaptureFactory.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace qv::ViE {

namespace {

std::unique_ptr<MFHelper>& single()
{
    static std::unique_ptr<MFHelper> helper;
    return helper;
}

std::function<bool()>& backEndProbe()
{
    static std::function<bool()> probe;
    return probe;
}

} // namespace

namespace {

// Customer-defined codes (bit 29) carry an errno in their low 16 bits.
constexpr uint32_t kErrnoBase = 0xA0070000u;

} // namespace

int32_t resultOfErrno(int error)
{
    return int32_t(kErrnoBase | (uint32_t(error) & 0xFFFFu));
}

std::string errorText(int32_t code)
{
    const uint32_t value = uint32_t(code);
    std::string text;
    if ((value & 0xFFFF0000u) == kErrnoBase) {
        text = std::strerror(int(value & 0xFFFFu));
        if (text.size() > 1024) text.resize(1024);
        return text;
    }
    switch (value) {
    case 0x00000000u: text = "The operation completed successfully."; break;
    case 0x80070032u: text = "The request is not supported."; break;
    case 0x80070057u: text = "The parameter is incorrect."; break;
    default: {
        char buffer[32];
        if (value > 0x80040200u && value - 0x80040200u <= 65023u)
            std::snprintf(buffer, sizeof buffer, "IDispatch error #%u", value - 0x80040200u);
        else
            std::snprintf(buffer, sizeof buffer, "Unknown error 0x%X", value);
        text = buffer;
    }
    }
    if (text.size() > 1024) text.resize(1024);
    return text;
}

const std::vector<std::string>& MFHelper::defaultLibraries()
{
    static const std::vector<std::string> libraries{"libv4l2.so.0", "libv4lconvert.so.0", "libudev.so.1"};
    return libraries;
}

void MFHelper::create()
{
    create(defaultLibraries());
}

void MFHelper::create(std::vector<std::string> libraries)
{
    if (single()) {
        LOG_WRN("[mf] Can't create MFHelper: already created");
        return;
    }
    single() = std::make_unique<MFHelper>(std::move(libraries));
}

void MFHelper::destroy()
{
    if (!single()) {
        LOG_WRN("[mf] Can't destroy MFHelper: already destroyed");
        return;
    }
    single().reset();
}

MFHelper* MFHelper::instance()
{
    return single().get();
}

void MFHelper::setBackEndProbe(std::function<bool()> probe)
{
    backEndProbe() = std::move(probe);
}

MFHelper::MFHelper(std::vector<std::string> libraries)
{
    LOG_MA1("MFHelper::MFHelper(%p)", static_cast<void*>(this));
    for (const std::string& library : libraries) {
        if (void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            m_handles.push_back(handle);
            continue;
        }
        LOG_FLT("[mf] Failed to load library [%.260s]", library.c_str());
    }
}

MFHelper::~MFHelper()
{
    LOG_MA1("MFHelper::~MFHelper(%p)", static_cast<void*>(this));
    for (void* handle : m_handles) ::dlclose(handle);
    m_handles.clear();
}

int32_t MFHelper::startup(uint32_t version, uint32_t) const
{
    if (version != kVersion) return kInvalidArgument;
    if (!isLoaded()) return kNotSupported;
    const auto& probe = backEndProbe();
    const bool present = probe ? probe() : Media::Video::Capture::VideoCaptureFactory::BackEndPresent();
    return present ? kOk : kNotSupported;
}

void MFHelper::shutdown() const
{
    // The back end keeps no process-wide state to release.
}

} // namespace qv::ViE
