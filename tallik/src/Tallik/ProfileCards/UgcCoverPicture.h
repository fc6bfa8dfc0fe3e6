#pragma once
// Tallik::ProfileCards::UgcCoverPicture: a card picture cover-fitted into the widget with rounded
// corners; until it has an image it is a tinted box (its children, such as an icon, show then).
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <QImage>
#include <QLabel>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UgcCoverPicture : public QLabel {
public:
    explicit UgcCoverPicture(int radius, QImage image = {});

    void setImage(QImage image);
    // A soft shadow under the picture once it has an image (none while something stands in).
    void setShadowWhenLoaded(bool on);
    // Fetches a stored picture through the file cache, from an http(s) address only, and shows it
    // once it decodes; what stands in stays on failure.
    void loadStored(TKD::UiContext& ctx, const UserGeneratedContentStorageFile& file);
    bool loaded() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void updateShadow();

    int m_radius;
    bool m_shadow = false;
    QImage m_image;
};

} // namespace Tallik::ProfileCards
