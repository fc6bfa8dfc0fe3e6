#pragma once
// Tallik::ESign::DBSSelectTemplateSignersScreen: the dialog "Select signers" of a template: one card
// per role; a tap opens the member picker in its place, whose answer sets the role and shows this
// screen again with the roles chosen so far; the apply button (once every role has a member)
// returns each role with its member's id. Clearing a role changes its card's member box in place
// (the list keeps its scroll offset) and makes the apply button only when it comes or goes. Thread:
// UI thread.
#include "Tallik/ESign/SignDialog.h"
#include "Tallik/ESign/SignersSelection.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace Tallik::ESign {

class DBSSelectTemplateSignersScreen : public QWidget {
public:
    using Callback = std::function<void(const SignersSelection::Signers&)>;
    using Roles = std::vector<std::pair<QString, std::optional<TKD::Zaz::ZazChatUser>>>;

    // Does nothing while one is shown.
    static void select(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat, Callback callback,
                       const QStringList& roleNames, std::optional<Roles> preAssignedRoles = std::nullopt);
    static void select(TKD::UiContext& ctx, SignDialog::Members members, Callback callback,
                       const QStringList& roleNames, std::optional<Roles> preAssignedRoles = std::nullopt);
    static DBSSelectTemplateSignersScreen* current(TKD::UiContext& ctx);
    static void close(TKD::UiContext& ctx);

    DBSSelectTemplateSignersScreen(TKD::UiContext& ctx, SignDialog::Members members, Callback callback,
                                   QStringList roleNames, std::optional<Roles> preAssignedRoles);

    const Roles& roles() const { return m_roles; }
    bool complete() const;
    // The members given to the roles so far.
    TemplateRoles assigned() const;
    // Opens the member picker for the role.
    void pickFor(const QString& role);
    void clearRole(const QString& role);
    void returnResult();
    void stop() {}

private:
    void build();
    void refreshTitle();
    // The role's box: who signs as it, or the hint to pick someone.
    void fillBox(const QString& role);

    TKD::UiContext& m_ctx;
    SignDialog::Members m_members;
    Callback m_callback;
    QStringList m_roleNames;
    Roles m_roles;
    QVBoxLayout* m_column = nullptr;
    SignDialog::ApplyTitle m_title;
    std::map<QString, QHBoxLayout*> m_boxes; // each role's member box
};

} // namespace Tallik::ESign
