#pragma once
// Tallik::Widgets::TallikWarningDialog: the one-button warning and the standard texts of common
// service errors. show() stacks the warning above any open dialog and returns at once; onClosed
// runs however it leaves (button, close button, Escape). Errors are also written to the log, and
// the last one shown is kept for tests.
#include "TKD/TallikError.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class TallikWarningDialog : public QWidget {
public:
    struct Options {
        QString action = "OK";
        std::function<void()> onClosed;
        QString subTitle;
    };
    // The standard dialog an error gets: title and message; none when the error is unknown.
    struct Standard {
        QString title;
        QString message;
        bool withSubTitle = true;
    };

    TallikWarningDialog(TKD::UiContext& ctx, const QString& title, const QString& subTitle, const QString& message,
                        const QString& action);

    // Pushes the warning; returns its overlay id.
    static int64_t show(TKD::UiContext& ctx, const QString& message, const QString& title, Options options);
    static int64_t show(TKD::UiContext& ctx, const QString& message, const QString& title);
    // The standard dialog of a known error with title as its subtitle, else "Something went wrong".
    static void showError(TKD::UiContext& ctx, const QString& title, const TKD::TallikError& error,
                          std::function<void()> onClosed = nullptr);
    // Shows the standard dialog of a known error; false (nothing shown) for any other.
    static bool showStandardError(TKD::UiContext& ctx, const TKD::TallikError& error,
                                  std::function<void()> onClosed = nullptr, const QString& subTitle = {});
    static std::optional<Standard> standardFor(const TKD::TallikError& error);

    // The last error dialog asked for: title and error.
    static const std::optional<std::pair<QString, TKD::TallikError>>& last(TKD::UiContext& ctx);

    QWidget* actionButton() const { return m_action; }
    QWidget* closeButton() const { return m_close; }

private:
    // The per-window record of the last error.
    struct Record {
        explicit Record(TKD::UiContext&) {}
        std::optional<std::pair<QString, TKD::TallikError>> last;
    };
    void close_();

    TKD::UiContext* m_ctx = nullptr;
    QWidget* m_action = nullptr;
    QWidget* m_close = nullptr;
};

} // namespace Tallik::Widgets
