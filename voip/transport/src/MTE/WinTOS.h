#pragma once
// qv::MTE::WinTOS: the voice QoS flow of the media sockets. One process-wide instance, made and
// destroyed by the singleton registry (Utils::SOM). It takes the five entry points of a QoS
// library and opens one QoS handle; audio sockets are added to a voice flow by it and removed when
// they close. The library here is the kernel's socket marks (QOSLibrary::system): a voice flow
// puts DSCP EF into the traffic class (IP_TOS, or IPV6_TCLASS on an IPv6 socket) and the
// interactive SO_PRIORITY on each of its sockets. Without the library or the handle, QoS is off.
// Any thread; the library locks its own flow table.
#include <cstdint>

struct sockaddr;

namespace qv::MTE {

// The entry points of a QoS library (each null when the library lacks it). Sockets are
// descriptors; kNoSocket stands for none.
struct QOSLibrary {
    using Handle = void*;
    static constexpr int kNoSocket = -1;
    static constexpr uint16_t kVersionMajor = 1, kVersionMinor = 0;
    enum TrafficType : int32_t { QOSTrafficTypeBestEffort = 0, QOSTrafficTypeVoice = 4 };
    static constexpr uint32_t QOS_NON_ADAPTIVE_FLOW = 0x00000002;
    // The marks of a voice flow.
    static constexpr int kVoiceTos = 46 << 2;
    static constexpr int kVoicePriority = 6;

    bool (*QOSCreateHandle)(uint16_t major, uint16_t minor, Handle* handle) = nullptr;
    bool (*QOSCloseHandle)(Handle handle) = nullptr;
    // A flow id of 0 asks for a new flow, whose id is written back.
    bool (*QOSAddSocketToFlow)(Handle handle, int socket, const sockaddr* destination, int32_t trafficType,
                               uint32_t flags, uint32_t* flowId) = nullptr;
    // With kNoSocket: every socket of the flow, and the flow.
    bool (*QOSRemoveSocketFromFlow)(Handle handle, int socket, uint32_t flowId, uint32_t flags) = nullptr;
    bool (*QOSSetFlow)(Handle handle, uint32_t flowId, int32_t trafficType) = nullptr;

    // The library over the kernel's socket marks.
    static const QOSLibrary* system() noexcept;
};

class WinTOS {
public:
    // The live instance, or null (before the registry made it and after it was destroyed).
    static WinTOS* instance() noexcept;

    // library null: not found.
    explicit WinTOS(const QOSLibrary* library = QOSLibrary::system());
    WinTOS(const WinTOS&) = delete;
    WinTOS& operator=(const WinTOS&) = delete;
    ~WinTOS();

    // Adds the socket to a voice flow: its flow id, 0 on failure or without a handle.
    uint32_t addSocket(int socket);
    // Ends the flow (nothing without a handle).
    void removeSocket(uint32_t flowId);

    bool hasHandle() const noexcept { return m_handle != nullptr; }

private:
    decltype(QOSLibrary::QOSCreateHandle) m_QOSCreateHandle = nullptr;
    decltype(QOSLibrary::QOSCloseHandle) m_QOSCloseHandle = nullptr;
    decltype(QOSLibrary::QOSAddSocketToFlow) m_QOSAddSocketToFlow = nullptr;
    decltype(QOSLibrary::QOSRemoveSocketFromFlow) m_QOSRemoveSocketFromFlow = nullptr;
    decltype(QOSLibrary::QOSSetFlow) m_QOSSetFlow = nullptr;
    const QOSLibrary* m_library = nullptr;
    QOSLibrary::Handle m_handle = nullptr;
};

} // namespace qv::MTE
