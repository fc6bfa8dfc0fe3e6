#pragma once
// DevService::certificateSha1: the SHA-1 fingerprint of a PEM certificate file as lower-case hex
// digits (as call signalling and node information carry it); empty when the file holds none.
#include <string>

namespace DevService {

std::string certificateSha1(const std::string& pemPath);

} // namespace DevService
