#pragma once
// Tallik::ESign::DBSSelectTemplateSignersScreen: the dialog "Select signers" of a template: one card
// per role; a tap opens the member picker in its place, whose answer sets the role and shows this
// screen again with the roles chosen so far; the apply button (once every role has a member)
// returns each role with its member's id. Thread: UI thread.
#include "Tallik/ESign/SignDialog.h"
#include "Tallik/ESign/SignersSelection.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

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
    void rebuild();

    TKD::UiContext& m_ctx;
    SignDialog::Members m_members;
    Callback m_callback;
    QStringList m_roleNames;
    Roles m_roles;
    QVBoxLayout* m_column = nullptr;
};

} // namespace Tallik::ESign
