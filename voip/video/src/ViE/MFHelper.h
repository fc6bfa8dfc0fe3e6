#pragma once
// qv::ViE::MFHelper: the process's one loader of the libraries behind capture engine 0 ("mf"). Here
// that engine is the V4L2 back end: libv4l2, libv4lconvert and libudev, loaded by soname at run time
// in that order and freed in that order. The factory creates it, asks whether every library loaded,
// starts and shuts the back end down through it and destroys it. The start-up answers whether a
// camera back end is reachable (the synthetic camera, or a video4linux node). Result codes are
// 32-bit HRESULT values, negative on failure; errorText words them for the "[mf] " failure lines.
// Created, used and destroyed on the engine's worker and event loop: no lock.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv::ViE {

// The text of a result code (at most 1024 bytes).
std::string errorText(int32_t code);
// The result code of a failed system call (errno), worded by errorText as the system words it.
int32_t resultOfErrno(int error);

class MFHelper {
public:
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kNotSupported = int32_t(0x80070032);
    static constexpr int32_t kInvalidArgument = int32_t(0x80070057);
    // The start-up version and the start-up without the socket layer, as the factory passes them.
    static constexpr uint32_t kVersion = 0x20070;
    static constexpr uint32_t kStartupLite = 1;
    static constexpr size_t kLibraryCount = 3;

    static const std::vector<std::string>& defaultLibraries();
    // A second creation keeps the first loader (logged).
    static void create();
    static void create(std::vector<std::string> libraries);
    static void destroy();
    static MFHelper* instance();
    // Tests: whether the back end's start-up finds a camera back end (empty: the machine says).
    static void setBackEndProbe(std::function<bool()> probe);

    explicit MFHelper(std::vector<std::string> libraries);
    virtual ~MFHelper();
    MFHelper(const MFHelper&) = delete;
    MFHelper& operator=(const MFHelper&) = delete;

    // True when all three libraries loaded.
    bool isLoaded() const { return m_handles.size() == kLibraryCount; }
    size_t loadedCount() const { return m_handles.size(); }
    int32_t startup(uint32_t version, uint32_t flags) const;
    void shutdown() const;

private:
    std::vector<void*> m_handles; // in load order
};

} // namespace qv::ViE
