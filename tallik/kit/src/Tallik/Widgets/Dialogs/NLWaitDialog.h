#pragma once
// Tallik::Widgets::NLWaitDialog: "Get phone number info ..." while the chat client looks up who a
// number belongs to. The result counts once: from a lookup answer for the number, or from the
// entry found resolved after a frame the dialog drew. It then closes itself (only itself, if
// still shown) and hands the entry on, or shows "Not available" for a number of no service user
// unless asked to ignore that. Cancel, the close button and Escape close it with no call. It is a
// listener of the window's chat client while it exists. GUI thread only.
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazNLCEntry.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class NLWaitDialog : public QWidget, private TKD::Zaz::ZazClientListenerMixin {
public:
    using ResultCallback = std::function<void(const TKD::Zaz::ZazNLCEntry& entry)>;

    // number: the digits the lookup cache is keyed by.
    NLWaitDialog(TKD::UiContext& ctx, bool ignoreErrorDialog, const QString& number, ResultCallback onResult);
    ~NLWaitDialog() override;

    // Builds the dialog and shows it in place of any open dialog.
    static NLWaitDialog* show(TKD::UiContext& ctx, bool ignoreErrorDialog, const QString& number,
                              ResultCallback onResult);
    static void showNotSupportedError(TKD::UiContext& ctx);

    QWidget* cancelButton() const { return m_cancel; }
    QWidget* closeButton() const { return m_close; }
    bool resolved() const { return m_resolved; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void onNLEntryUpdate(const TKD::Zaz::ZazNLCEntry& entry) override;
    void checkEntry();
    void onResolved(const TKD::Zaz::ZazNLCEntry& entry);
    void close_();

    TKD::UiContext& m_ctx;
    QString m_number;
    int m_index = -1; // handed back with the result by the callers that once used it
    ResultCallback m_onResult;
    bool m_ignoreErrorDialog;
    bool m_resolved = false;
    bool m_checkPending = false;
    TKD::Zaz::ZazClient* m_client = nullptr;
    QWidget* m_cancel = nullptr;
    QWidget* m_close = nullptr;
};

} // namespace Tallik::Widgets
