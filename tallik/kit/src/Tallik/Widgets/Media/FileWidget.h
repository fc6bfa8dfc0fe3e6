#pragma once
// Tallik::Widgets::FileWidget: the 150 x 115 tile of one file: the kind's icon, the name and the
// size (or a given subtitle). The size is read on the next turn each time the path is set, unless
// a subtitle is given; until it is known, and for 0 bytes or an unreadable file, no size shows.
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class FileWidget : public QWidget {
public:
    FileWidget(TKD::UiContext& ctx, const QString& path, std::optional<QString> subTitle = std::nullopt,
               QWidget* parent = nullptr);
    ~FileWidget() override;

    // A rebuild by the owner: the length is read again.
    void setPath(const QString& path);
    const QString& path() const { return m_path; }
    int64_t length() const { return m_length; }
    // The name line and the second line as painted (elided to the area).
    QString nameText() const;
    QString secondText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void readLength();

    TKD::UiContext& m_ctx;
    QString m_path;
    std::optional<QString> m_subTitle;
    int64_t m_length = 0;
    std::optional<uint64_t> m_read;
};

} // namespace Tallik::Widgets
