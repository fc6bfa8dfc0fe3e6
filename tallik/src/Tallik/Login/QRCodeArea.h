#pragma once
// Tallik::Login::QRCodeArea: the code box of the QR page: the wait indicator until the session
// and its picture are there, the picture through K's network image view, or the failure text of
// the create or pull request (or of a picture that failed to load) whose clickable words start over.
#include <QString>
#include <QWidget>

#include <optional>

namespace TKD {
class UiContext;
namespace Rest {
class TkdRESTError;
}
} // namespace TKD

namespace Tallik::Widgets {
class RunsText;
}

namespace Tallik::Login {

class LoginQRState;
class QRImageView;

class QRCodeArea : public QWidget {
public:
    static constexpr int kWidth = 216;
    static constexpr int kHeight = 209;
    static constexpr int kWaitSize = 100;

    enum class Shown { loading, code, failed };

    QRCodeArea(TKD::UiContext& ctx, LoginQRState& state, QWidget* parent = nullptr);

    // Follows the state: called on its notifications.
    void refresh();
    Shown shown() const;
    // The failure text, when one shows.
    Widgets::RunsText* failure() const { return m_failure; }
    QRImageView* image() const { return m_image; }

    // The failure text's three runs for an error (none: the picture failed).
    static Widgets::RunsText* buildFailed(const std::optional<TKD::Rest::TkdRESTError>& error,
                                          std::function<void()> onTap, QWidget* parent = nullptr);

private:
    void showFailed(const std::optional<TKD::Rest::TkdRESTError>& error);
    void showLoading();
    void clear();
    void onImageArrived();
    void onImageFailed();

    TKD::UiContext& m_ctx;
    LoginQRState& m_state;
    QWidget* m_wait = nullptr;
    QRImageView* m_image = nullptr;
    Widgets::RunsText* m_failure = nullptr;
    bool m_arrived = false;
    // The picture address whose load failed; its failure text stays until the user starts over.
    std::optional<QString> m_failedUrl;
};

} // namespace Tallik::Login
