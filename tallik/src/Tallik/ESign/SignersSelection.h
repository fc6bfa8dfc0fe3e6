#pragma once
// Tallik::ESign::SignersSelection: the members picked as signers of a plain e-signature request,
// in the order they were picked; the result maps "<ROLE:SIGNER>0", "<ROLE:SIGNER>1", ... to them in
// that order. TemplateRoles: the member given to each role of a template; complete once every role
// has one.
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Tallik::ESign {

class SignersSelection {
public:
    using Signers = std::vector<std::pair<QString, uint64_t>>;
    // Picks the member, or drops it when picked.
    void toggle(uint64_t userId);
    bool contains(uint64_t userId) const;
    bool empty() const { return m_picked.empty(); }
    Signers result() const;

private:
    std::vector<uint64_t> m_picked;
};

class TemplateRoles {
public:
    explicit TemplateRoles(std::vector<QString> roles) : m_roles(std::move(roles)) {}
    void assign(const QString& role, std::optional<uint64_t> userId);
    bool complete() const;
    // The roles in the template's order with their members; empty unless complete.
    SignersSelection::Signers result() const;

private:
    std::vector<QString> m_roles;
    std::map<QString, uint64_t> m_assigned;
};

} // namespace Tallik::ESign
