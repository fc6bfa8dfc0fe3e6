#pragma once
// KVC4D storage client helpers shared by SCDownloader and SCUploader: the transfer states and
// error kinds they report, the authorisation plug-in for the settings, and the checks that keep
// a file SID inside one path segment and the storage credentials on the storage's own origin.
// Stateless; any thread.
#include "ASIO/HTTPLoader.h"
#include "KVC4D/StorageSettings.h"
#include "Protocols/HTTP/URL.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace KVC4D {

// The state of one transfer (both classes use the same codes).
// NOTE: inside the loader classes Idle, Done and Failed name the loader's own states: write these
// as TransferState::Done and so on there.
enum TransferState : uint32_t {
    Idle = 0,
    Started = 1,
    Opening = 2,
    Loading = 3,
    Done = 200,
    Failed = 500,
};

// The first argument of the error notifications.
enum ErrorKind : uint32_t {
    OtherError = 0,
    FileOpenError = 1,  // a local file could not be opened or read: errno, its message
    FileWriteError = 2, // writing the target file failed: errno, its message
    HTTPError = 3,      // a status outside 200-299 or an unusable reply: the status (0 for a reply)
    NetworkError = 4,   // connection lost, no answer, socket error: the socket's code
};

// The loader's own kinds (1 transport, 2 protocol) as storage kinds (4, 3; others 0).
uint32_t mapLoaderError(uint32_t loaderKind);

// Splits "user:password" after any leading colons; the password keeps further colons. False when
// either part is empty (user and password are then left unspecified).
bool splitBasicAuth(std::string_view authString, std::string& user, std::string& password);

// A new Auth::BaseHTTP or Auth::BearerHTTP for the settings, or null for no authorisation.
ASIO::HTTPLoader::Plugin* createAuthPlugin(const StorageSettings& settings);

// True when the storage's credentials may go to target: the settings' base is https and target
// has the base's origin (scheme, host, port).
bool authAllowedFor(const StorageSettings& settings, const Protocols::HTTP::URL& target);

// Before a redirect to target: the loader's plug-in is dropped unless authAllowedFor(target).
void dropAuthAwayFromStorage(ASIO::HTTPLoader& loader, const StorageSettings& settings,
                             const Protocols::HTTP::URL& target);

// Null when a file SID may be put into a request path, else why not: empty, "." or "..", a
// control character, or more than kMaxFileSIDLength bytes.
static constexpr size_t kMaxFileSIDLength = 256;
const char* fileSIDProblem(std::string_view sid);

// Appends sid as one path segment: every byte outside a-z A-Z 0-9 ! $ ( ) * , - . _ percent-encoded
// ('/' included).
void appendPathSegment(std::string& out, std::string_view sid);

} // namespace KVC4D
