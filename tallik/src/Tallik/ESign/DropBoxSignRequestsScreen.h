#pragma once
// Tallik::ESign::DropBoxSignRequestsScreen: the one dialog "Dropbox Sign requests" (600 x 600) over
// the linked e-signature account: its requests 20 a page (the next page when the list is scrolled
// to its end), each with its creation time, requester, signers and status, "Download document"
// (saved where the user chooses, then opened) and "View in browser" (a web address only). A failed
// load shows the failure view with "Try again". Thread: UI thread.
#include "TKL/DropboxSign/DBSListResponses.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace TKL {
class TallikServerRequest;
}

namespace Tallik::ESign {

class DropBoxSignRequestsScreen : public QWidget {
public:
    static constexpr int kCardRadius = 8;
    explicit DropBoxSignRequestsScreen(TKD::UiContext& ctx);
    ~DropBoxSignRequestsScreen() override;

    using QWidget::hide;
    using QWidget::show;
    // Does nothing while one is shown.
    static void show(TKD::UiContext& ctx);
    static void hide(TKD::UiContext& ctx);
    static DropBoxSignRequestsScreen* current(TKD::UiContext& ctx);

    const std::optional<TKL::DropboxSign::DBSListRequestsResponse>& list() const { return m_list; }
    bool failed() const;
    void listSigns();
    // The next page, once the last one arrived and there are more.
    void listSignsContinue();
    void downloadDoc(const TKL::DropboxSign::DBSSignRequest& request);
    void viewInBrowser(const TKL::DropboxSign::DBSSignRequest& request);
    // "Signed", "Declined", "Error" or "Unsigned".
    static QString statusText(const TKL::DropboxSign::DBSSignRequest& request);
    // "Signers: [Bo (Signed), Cy (Unsigned)]".
    static QString signersText(const TKL::DropboxSign::DBSSignRequest& request);

private:
    std::optional<QString> token() const;
    void start(int64_t page, bool append);
    // The shown list stays while its pages load and arrive: the busy veil over it comes and goes,
    // an arriving page's cards are added under the others, and its scroll offset and a drag on it
    // go on; a first page, a failure or an empty list lay the screen out anew.
    void rebuild();
    QWidget* listView();
    QWidget* signItem(const TKL::DropboxSign::DBSSignRequest& request);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKL::TallikServerRequest> m_request;
    std::optional<TKL::DropboxSign::DBSListRequestsResponse> m_list;
    QVBoxLayout* m_column = nullptr;
    QPointer<QScrollArea> m_scroll;
    QVBoxLayout* m_rows = nullptr;
    QPointer<QWidget> m_busy;
    // The requests the shown list has cards for; a first page's answer makes new cards.
    size_t m_shown = 0;
    bool m_firstPage = false;
};

} // namespace Tallik::ESign
