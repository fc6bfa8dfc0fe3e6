#pragma once
// Tallik::CloudFiles::DropBoxFilesScreen: the one dialog (600 x 600) over the linked cloud storage:
// lists a folder page by page (the next page when the list is scrolled to its end), walks into
// folders and back, searches by name, uploads one local file (at most 100,000,000 bytes) into the
// open folder, previews, deletes and unlinks. Mode select hands back the files picked, selectSign
// the one document or picture tapped. The result callback runs once: with the shared files (their
// download links asked for first), with unlinked, or with neither when closed. Thread: UI thread.
#include "TKL/Dropbox/DBFolderResponse.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace TKL {
class TallikServerRequest;
}

namespace Tallik::Widgets {
class RadioBox;
class SearchInput;
}

namespace Tallik::CloudFiles {

enum class DBFSMode { view, select, selectSign };

class DropBoxFilesScreen : public QWidget {
public:
    using Result = std::function<void(const std::optional<std::vector<TKL::Dropbox::DBFile>>& sharedFiles,
                                      const std::optional<bool>& unlinked)>;
    // A file dialog for one existing file; none after a cancel.
    using Picker = std::function<void(std::function<void(std::optional<QString> path)> done)>;
    static constexpr int64_t kMaxUploadBytes = 100000000;
    // The gap between the chips of the selection, which wrap at the screen's width.
    static constexpr int kChipGap = 6;

    DropBoxFilesScreen(TKD::UiContext& ctx, DBFSMode mode, Result result, std::optional<QString> searchQuery);
    ~DropBoxFilesScreen() override;

    using QWidget::hide;
    using QWidget::show;
    // Does nothing while a files screen is shown.
    static void show(TKD::UiContext& ctx, DBFSMode mode, Result result,
                     std::optional<QString> searchQuery = std::nullopt);
    static void hide(TKD::UiContext& ctx, std::optional<std::vector<TKL::Dropbox::DBFile>> sharedFiles = std::nullopt,
                     std::optional<bool> unlinked = std::nullopt);
    static DropBoxFilesScreen* current(TKD::UiContext& ctx);
    // The dialog of "Choose file to upload"; tests put theirs here.
    static void setPicker(TKD::UiContext& ctx, Picker picker);

    QString title() const;
    bool searchInUse() const;
    const std::vector<TKL::Dropbox::DBFile>& entries() const;
    const std::vector<TKL::Dropbox::DBFile>& selection() const { return m_selection; }
    const std::optional<QString>& currentPath() const { return m_path; }
    bool failed() const;

    void listFolder(const std::optional<QString>& path, std::function<void()> onSuccess = nullptr);
    void listPrevFolder();
    void onSearchChanged(const QString& text);
    void setSearchText(const QString& text);
    // The next page of what is shown, when it has more.
    void fetchMore();
    void tapEntry(int index);
    void previewFile(const TKL::Dropbox::DBFile& file);
    void deleteFile(const TKL::Dropbox::DBFile& file);
    void uploadFile();
    void unlinkAccount();
    void shareSelectedFiles();
    void toggle(const TKL::Dropbox::DBFile& file);

private:
    using Slot = std::shared_ptr<TKL::TallikServerRequest>;
    std::optional<QString> token() const;
    void search(const QString& text);
    void uploadChosen(const QString& path);
    void rebuild();
    // A next page arrived: its rows join the shown list when that list shows the same entries (the
    // list, its offset and a press or drag on it go on); otherwise the screen is laid out anew.
    void showMore();
    // A file's thumbnail arrived: it takes the kind icon's place in that file's shown row and chip.
    void showThumbnail(const QString& fileId, const std::optional<QByteArray>& bytes);
    // A picked or dropped file shows in the screen as built: the marks of the rows and the chips
    // follow; of the title row only its right end changes.
    void showSelection();
    QWidget* titleRow();
    // The right end of the title row: Apply while files are picked, else the menu (row is its anchor).
    QWidget* titleRight(QWidget* row);
    QWidget* content();
    QWidget* chips();
    QWidget* failedContent();
    QWidget* fileItem(int index);
    QWidget* selectedItem(const TKL::Dropbox::DBFile& file);
    QWidget* iconBox(std::map<QString, QPointer<QWidget>>& boxes, const TKL::Dropbox::DBFile& file,
                     const std::optional<QByteArray>& thumb, int size);
    void onScrolled(int value);

    TKD::UiContext& m_ctx;
    DBFSMode m_mode;
    Result m_result;
    std::optional<QString> m_searchQuery;
    Slot m_listRequest, m_listContinueRequest, m_searchRequest, m_searchContinueRequest, m_uploadRequest;
    std::optional<TKL::Dropbox::DBFolderResponse> m_listing;
    std::optional<TKL::Dropbox::DBSearchResponse> m_searchResult;
    std::vector<TKL::Dropbox::DBFile> m_selection;
    std::optional<QString> m_path;
    QString m_searchText;
    QVBoxLayout* m_column = nullptr;
    QPointer<QScrollArea> m_scroll;
    // The shown list's rows, whether they are the search's, and how many entries they show.
    QPointer<QWidget> m_rows;
    bool m_rowsOfSearch = false;
    size_t m_rowsShown = 0;
    // The icon box of each shown file row and of each chip, by file id.
    std::map<QString, QPointer<QWidget>> m_icons;
    std::map<QString, QPointer<QWidget>> m_chipIcons;
    // The radio mark of each file row shown, by file id.
    std::map<QString, QPointer<Widgets::RadioBox>> m_marks;
    QPointer<QWidget> m_title;
    QPointer<QWidget> m_titleRight;
    bool m_titleApply = false;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_chips;
    Widgets::SearchInput* m_search = nullptr;
    int m_scrollValue = 0;
};

} // namespace Tallik::CloudFiles
