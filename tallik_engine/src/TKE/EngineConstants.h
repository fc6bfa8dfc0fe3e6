#pragma once
// Engine-wide constants shared by the engine and the subsystems built on it.

namespace TKE {

// Name of each window's method channel and of the video-texture plug-in registration.
inline constexpr const char* kMethodChannelName = "tallik";
// Keys that the call-sound control plays as dial-pad tones.
inline constexpr const char* kDialPadKeys = "0123456789#*";
// Name and kind of the event tracker's initiation event.
inline constexpr const char* kInitiationEventName = "initiation";
inline constexpr const char* kInitiationEventKind = "session_gen";
// Virtual-background plug-in: folders below the executable's directory, model file, plug-in name.
inline constexpr const char* kVirtualBackgroundBinDir = "plugins/virtual_background/bin";
inline constexpr const char* kVirtualBackgroundModelsDir = "plugins/virtual_background/models";
inline constexpr const char* kVirtualBackgroundModel = "model_i420.xml";
inline constexpr const char* kVirtualBackgroundPlugin = "bg_separator";
// Defaults of phone-number records: region and calling code.
inline constexpr const char* kDefaultRegion = "US";
inline constexpr const char* kDefaultCallingCode = "1";

} // namespace TKE
