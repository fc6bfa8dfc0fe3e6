#pragma once
// Tallik::Widgets::UploadProgressIndicator: the ring of an upload: 113 px, stroke 7, accent. It
// reads the uploader's progress every 30 ms; until the first non-zero value it spins without a
// number, then it shows that fraction filled with the percentage in its middle.
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
namespace Rest {
class TkdRESTFileUploader;
}
} // namespace TKD

namespace Tallik::Widgets {

class Spinner;

class UploadProgressIndicator : public QWidget {
public:
    static constexpr int kSize = 113;
    static constexpr int kStroke = 7;
    static constexpr int kPollMs = 30;

    UploadProgressIndicator(TKD::UiContext& ctx, std::shared_ptr<TKD::Rest::TkdRESTFileUploader> uploader,
                            QWidget* parent = nullptr);
    ~UploadProgressIndicator() override;

    // The last progress shown (0..1), none before the first non-zero one.
    std::optional<double> progress() const { return m_progress; }
    // "42%" for 0.416; empty while none is shown.
    QString percentText() const;
    static QString percentText(double fraction);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void poll();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Rest::TkdRESTFileUploader> m_uploader;
    std::optional<double> m_progress;
    Spinner* m_spinner = nullptr;
    uint64_t m_timer = 0;
};

} // namespace Tallik::Widgets
