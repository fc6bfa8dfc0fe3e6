#pragma once
// Tallik::Widgets::TallikProgressDialog: the window's one blocking progress dialog, on the route
// layer above the overlay (it covers overlay dialogs, a tap beside it does nothing, Escape is
// ignored). Shows nest: it stays up until every show has its hide; a show while up replaces what
// it shows. Before the window has its root it keeps the count and shows nothing.
// showUploadProgress runs a file upload behind it, with the upload's ring and Cancel.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class TallikProgressDialog : public QWidget {
public:
    struct Options {
        QString caption;
        std::function<void()> onCancelCallback; // the Cancel button only calls back
        QWidget* progressIndicator = nullptr;   // none: the 113 px spinner
    };

    using UploadDone = std::function<void(const std::optional<QString>& url)>;

    static void show(TKD::UiContext& ctx);
    static void show(TKD::UiContext& ctx, Options options);
    static void hide(TKD::UiContext& ctx);
    static bool isShown(TKD::UiContext& ctx);
    static int shows(TKD::UiContext& ctx);
    // The dialog on screen, or none.
    static TallikProgressDialog* current(TKD::UiContext& ctx);
    // Uploads filePath as resourceType to the service's storage under this dialog with caption,
    // the upload's ring and Cancel. done runs once: with the file's address; with none on Cancel
    // (and no later outcome); with none after the warning "Upload failed" of a failure (an answer
    // without an address is one) has been closed.
    static void showUploadProgress(TKD::UiContext& ctx, const QString& filePath, int resourceType,
                                   const QString& caption, UploadDone done);

    TallikProgressDialog(TKD::UiContext& ctx, Options options);
    QWidget* card() const { return m_card; }
    QWidget* cancelButton() const { return m_cancel; }

private:
    struct Record {
        explicit Record(TKD::UiContext&) {}
        int depth = 0;
        int shows = 0;
        QPointer<QWidget> route;
        QPointer<TallikProgressDialog> dialog;
    };
    static void removeRoute(Record& record);

    QWidget* m_card = nullptr;
    QWidget* m_cancel = nullptr;
};

} // namespace Tallik::Widgets
