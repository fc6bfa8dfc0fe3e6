#pragma once
// DevService::Chat::AreaState: the state of one area of the chat server per owner (an account's
// user or a persona), kept as a JSON document in the service's SQLite store. Thread: the server's
// I/O thread only.
#include "DevService/Store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace DevService::Chat {

class AreaState {
public:
    AreaState(Store& store, std::string area);

    // The owner's document; an empty object when none was saved.
    nlohmann::json load(uint64_t owner);
    void save(uint64_t owner, const nlohmann::json& doc);
    std::vector<uint64_t> owners(); // ascending

private:
    Store& m_store;
    std::string m_area;
};

} // namespace DevService::Chat
