#pragma once
// Tallik::ESign::DBSSelectSignersScreen: the dialog "Select signers" of a plain signature request:
// the chat's members with a name search; a tap picks or drops a member, the apply button (shown
// once one is picked) returns "<ROLE:SIGNER>0", "<ROLE:SIGNER>1", ... in picking order. A pick
// moves the member's mark in place and makes the apply button only when it comes or goes; a search
// makes the rows again. Thread: UI thread.
#include "Tallik/ESign/SignDialog.h"
#include "Tallik/ESign/SignersSelection.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QVBoxLayout;

namespace Tallik::Widgets {
class RadioBox;
}

namespace Tallik::ESign {

class DBSSelectSignersScreen : public QWidget {
public:
    using Callback = std::function<void(const SignersSelection::Signers&)>;

    // Does nothing while one is shown.
    static void select(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat, Callback callback);
    static void select(TKD::UiContext& ctx, SignDialog::Members members, Callback callback);
    static DBSSelectSignersScreen* current(TKD::UiContext& ctx);
    static void close(TKD::UiContext& ctx);

    DBSSelectSignersScreen(TKD::UiContext& ctx, SignDialog::Members members, Callback callback);

    const SignDialog::Members& shown() const { return m_column.shown; }
    const SignersSelection& selection() const { return m_selection; }
    void setSearchText(const QString& text);
    void toggle(uint64_t userId);
    void returnResult();
    void stop() {}

private:
    void refreshTitle();
    void rebuildRows();

    TKD::UiContext& m_ctx;
    Callback m_callback;
    SignersSelection m_selection;
    SignDialog::ApplyTitle m_title;
    SignDialog::MemberColumn m_column;
    std::map<uint64_t, QPointer<Widgets::RadioBox>> m_marks; // of the rows shown
};

} // namespace Tallik::ESign
