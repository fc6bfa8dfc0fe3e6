#pragma once
// TKD::peerPolicy: the rules of the native loads of URLs that other users chose (pictures, files,
// contact cards): https only, and public addresses only unless the origin is the service's own (the
// settings' web origin or one of the configured service origins, HTTPPeerPolicy::forService). Attachment,
// preview and contact-card bytes come from the storage origins of the process's clients alone, the
// URL's and every redirect's (ZAZ::UI::StorageOrigins). Any thread.
#include "ASIO/HTTPPeerPolicy.h"

#include <cstdint>
#include <string>

namespace TKD {

// What a URL is loaded for: tkd_api.h's TKD_URL_* values.
enum class URLKind : int32_t { Peer = 0, Attachment = 1, Preview = 2, VCard = 3 };

// A value of the C interface as a kind; an unknown value is an attachment (the strictest rules).
URLKind urlKindOf(int32_t value) noexcept;
// Attachment, preview and contact-card bytes: held to the storage origins.
bool isStorageKind(URLKind kind) noexcept;

ASIO::HTTPPeerPolicy peerPolicy();
// peerPolicy(), for the storage kinds bound to the storage origins (none known: nothing loads).
ASIO::HTTPPeerPolicy peerPolicy(URLKind kind);
// For a storage kind: the URL is of a storage origin; true for the other kinds.
bool mayLoad(URLKind kind, const std::string& url);
// The most bytes a download of the kind may take (the announced size may bound it further).
uint64_t maxBytesOf(URLKind kind) noexcept;

} // namespace TKD
