#pragma once
// Tallik::Contacts::ContactCardItemContainer: the white rounded card, with a soft shadow, that
// frames the items of a contact card and of the profile cards; a highlighted card (the one being
// moved) gets an accent border.
#include <QWidget>

namespace Tallik::Contacts {

class ContactCardItemContainer : public QWidget {
public:
    static constexpr int kRadius = 12;
    ContactCardItemContainer(bool highlighted, QWidget* child, QWidget* parent = nullptr);
    bool highlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_highlighted;
};

} // namespace Tallik::Contacts
