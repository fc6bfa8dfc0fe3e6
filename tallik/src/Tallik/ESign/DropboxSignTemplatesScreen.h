#pragma once
// Tallik::ESign::DropboxSignTemplatesScreen: the dialog "Select template" over the templates of the
// linked e-signature account: a search (sent 1 s after the last change), the next page once the
// list is scrolled to its end, a card per template with its roles, a tap to choose it and a preview
// (the eye or the context menu) that downloads the template and opens it. Thread: UI thread.
#include "TKD/Scheduler.h"
#include "TKL/DropboxSign/DBSListResponses.h"

#include <QPointer>
#include <QWidget>

#include <functional>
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

namespace Tallik::Widgets {
class SearchInput;
}

namespace Tallik::ESign {

class DropboxSignTemplatesScreen : public QWidget {
public:
    using Callback = std::function<void(const TKL::DropboxSign::DBSSignTemplate&)>;
    static constexpr int kSearchDelayMs = 1000;

    // Does nothing while one is shown.
    static void chooseTemplate(TKD::UiContext& ctx, Callback callback);
    static DropboxSignTemplatesScreen* current(TKD::UiContext& ctx);
    static void close(TKD::UiContext& ctx);
    // The template's title as a file name: separators and characters file names may not hold
    // become "_", followed by ".pdf".
    static QString previewFileName(const QString& title);

    DropboxSignTemplatesScreen(TKD::UiContext& ctx, Callback callback);
    ~DropboxSignTemplatesScreen() override;

    const std::optional<TKL::DropboxSign::DBSListTemplatesResponse>& list() const { return m_list; }
    bool loading() const;
    bool failed() const;
    void setSearchText(const QString& text);
    void listTemplates();
    void listTemplatesContinue();
    void preview(const TKL::DropboxSign::DBSSignTemplate& signTemplate);
    void returnResult(const TKL::DropboxSign::DBSSignTemplate& signTemplate);
    void stop();

private:
    void start(int64_t page, bool append);
    void rebuild();
    QWidget* templateElement(const TKL::DropboxSign::DBSSignTemplate& signTemplate);
    QString query() const;

    TKD::UiContext& m_ctx;
    Callback m_callback;
    Widgets::SearchInput* m_search = nullptr;
    QVBoxLayout* m_column = nullptr;
    std::shared_ptr<TKL::TallikServerRequest> m_request;
    std::optional<TKL::DropboxSign::DBSListTemplatesResponse> m_list;
    QString m_listQuery; // the query that m_list answers
    bool m_failed = false; // the last list request failed
    std::optional<TKD::Scheduler::Id> m_searchDelay;
    QPointer<QScrollArea> m_scroll;
    int m_scrollValue = 0;
};

} // namespace Tallik::ESign
