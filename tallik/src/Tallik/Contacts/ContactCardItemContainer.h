#pragma once
// Tallik::Contacts::ContactCardItemContainer: the white rounded card, with a soft shadow, that
// frames the items of a contact card and of the profile cards; a highlighted card (the one being
// moved) gets an accent border, which fades in or out over kChangeMs when the frame changes.
#include <QWidget>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Contacts {

class ContactCardItemContainer : public QWidget {
public:
    static constexpr int kRadius = 12;
    static constexpr int kChangeMs = 250;
    static constexpr int kFrameMs = 16;
    ContactCardItemContainer(bool highlighted, QWidget* child, QWidget* parent = nullptr);
    ~ContactCardItemContainer() override;
    bool highlighted() const { return m_highlighted; }
    // Changes the frame, the border fading from its present strength over kChangeMs.
    void setHighlighted(TKD::UiContext& ctx, bool highlighted);
    // The border's strength: 1 highlighted, 0 not, between them while it changes.
    double borderLevel() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void stopChange();

    bool m_highlighted;
    TKD::UiContext* m_ctx = nullptr;
    uint64_t m_timer = 0;
    double m_from = 0;
    int m_elapsedMs = 0;
};

} // namespace Tallik::Contacts
