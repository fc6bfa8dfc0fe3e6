#pragma once
// TKE::Conf::VirtualBackground: a camera's background effect done by the downloaded plug-in, as
// the video engine's capture callback. init loads the library the plug-in loader verified (only
// after its bytes match the recorded SHA-256, from a folder nobody else may write, by absolute
// path with RTLD_LOCAL; the process's search path is never touched), makes a plug-in instance and
// starts the worker "VB". process hands each camera frame to the worker and gives back the newest
// processed one; it answers false (the frame is not sent) until one is ready, so no unprocessed
// picture leaves while the effect is set. configure hands the effect to the plug-in at once, on
// the caller's thread, while the worker may be inside process (the plug-in allows that). One library
// handle per verified file serves the process and is never unloaded.
// The base is abstract: VirtualBackgroundImpl gives the frame operation and the worker's body, and
// create() makes one.
// Threads: init, configure, destroy on the engine thread; process on the capture path; run on "VB".
#include "Media/Video/VideoFrame.h"
#include "Utils/SpinLock.h"
#include "ViE/CaptureCallback.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace TKE::Conf {

class VirtualBackground : public qv::ViE::CaptureCallback {
public:
    using Ptr = RefObj::Ptr<VirtualBackground>;
    enum Effect : int32_t { None = 1, Blur = 2, Image = 3 };

    // The record "process" gets: planes changed in place.
    struct FrameRecord {
        uint8_t* y;
        uint16_t strideY;
        uint8_t pad0[6];
        uint8_t* u;
        uint16_t strideU;
        uint8_t pad1[6];
        uint8_t* v;
        uint16_t strideV;
        uint16_t width;
        uint16_t height;
        uint8_t pad2[2];
    };

    // A new VirtualBackgroundImpl.
    static Ptr create();
    ~VirtualBackground() override;

    bool init();
    void configure(int32_t effect, const std::string& imagePath);
    void destroy();

    static int32_t effectKind(const std::string& name);
    // The frames the worker finished (tests).
    uint64_t processedFrames() const;

protected:
    VirtualBackground();
    // The worker's body, on "VB".
    virtual void run() = 0;
    // Ends what a user left running (the instance, the worker); the implementation's destructor
    // calls it while its run() is still there.
    void shutdown();
    void* symbol(const char* name) const;

    void* m_library = nullptr;
    void* m_handle = nullptr;
    std::string m_pluginDir; // with a trailing "/"
    std::string m_modelPath;

    mutable std::mutex m_inputLock;
    std::condition_variable m_inputReady;
    bool m_hasInput = false;
    bool m_running = true;
    Media::Video::VideoFrame m_inputFrame;
    uint64_t m_processed = 0;

    Utils::SpinLock m_outputLock; // held only to move a frame reference
    bool m_outputReady = false;
    Media::Video::VideoFrame m_outputFrame;

    std::thread m_worker;
};

} // namespace TKE::Conf
