#pragma once
// Tallik::Utils::SocialMediaPopup: the modal picker in which the user ticks the social networks
// to add to a profile. show() offers the given network keys (in the fixed order twitter,
// instagram, linkedin, facebook; unknown keys get no row); "Add" hands the ticked keys, in the
// order they were ticked, to the caller. At most one picker per window is open. Thread: its UI
// thread.
#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <set>

class QPushButton;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class RadioBox;
}

namespace Tallik::Utils {

class SocialMediaPopup : public QFrame {
public:
    static constexpr int kWidth = 375;
    static constexpr int kRadius = 16;
    static constexpr int kIconSize = 40;
    static constexpr int kButtonHeight = 36;
    static constexpr int kButtonMaxWidth = 166;

    struct Network {
        const char* key;
        const char* icon;
        const char* name;
    };
    // Row order, icon and name.
    static const Network kNetworks[4];

    using OnAdd = std::function<void(const QStringList& selection)>;

    // A picker with nothing ticked; show() puts one into the overlay.
    SocialMediaPopup(TKD::UiContext& ctx, OnAdd onAdd, std::set<QString> offered, QWidget* parent = nullptr);

    // Nothing while a picker is open.
    static void show(TKD::UiContext& ctx, OnAdd onAdd, const std::set<QString>& offered);
    static void hide(TKD::UiContext& ctx);
    static bool isOpen(TKD::UiContext& ctx);

    // The network keys to offer, as the caller gave them.
    const std::set<QString>& offered() const { return m_offered; }
    // The ticked keys, in the order they were ticked.
    const QStringList& selection() const { return m_selection; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The window's one picker flag.
    struct Open {
        explicit Open(TKD::UiContext&) {}
        bool popupOpen = false;
    };

    void build();
    QWidget* buildTitle();
    QWidget* buildInfo();
    QWidget* buildMedia(const Network& network);
    QWidget* buildButtons();
    bool hasProtocol(const QString& key) const { return m_offered.count(key) > 0; }
    void toggle(const QString& key);
    // The marks and the Add pill drawn for the selection.
    void showSelection();
    void add();

    TKD::UiContext& m_ctx;
    OnAdd m_onAdd;
    std::set<QString> m_offered;
    QStringList m_selection;
    std::map<QString, Widgets::RadioBox*> m_marks;
    QPushButton* m_add = nullptr;
};

} // namespace Tallik::Utils
