#pragma once
// TKE::IPC::UniqueObject: a name that one process at a time owns; the platform form decides how.
// Created and destroyed on the main thread.
#include <string>
#include <utility>

namespace TKE::IPC {

class UniqueObject {
public:
    explicit UniqueObject(std::string name) : m_name(std::move(name)) {}
    UniqueObject(const UniqueObject&) = delete;
    UniqueObject& operator=(const UniqueObject&) = delete;
    virtual ~UniqueObject() = default;

    // True when this process owns the name.
    virtual bool isOwner() const = 0;
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

} // namespace TKE::IPC
