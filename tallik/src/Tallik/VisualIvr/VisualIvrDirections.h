#pragma once
// Tallik::VisualIvr::VisualIvrDirections: the directions of a flow step of type "directions": the
// street address, a card with the map (the stored map picture when the flow has a web link for
// it, else the static map of the address), "View in Maps" (the maps web search of the address,
// opened only over https) and the working hours when the flow shows them; then the back button.
// Built once: a new response or width changes the parts it concerns in place (a resize only the
// map), so the address's selection and the back button's running request stay.
#include "Tallik/VisualIvr/IvrStepView.h"

class QLabel;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class VisualIvrDirections : public IvrStepView {
public:
    VisualIvrDirections(TKD::UiContext& ctx, const TKL::Ivr::IvrResponse& response, QWidget* parent = nullptr);

    void setResponse(const TKL::Ivr::IvrResponse& response) override;
    // The maps web search of the address (https only); false when nothing was opened.
    bool openInMaps();
    // The map's address when it is the stored picture, else empty.
    QString storedMapUrl() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    // The map at the page's present width.
    void buildMap();
    // The working hours, or the gap that stands for them.
    void buildHours();

    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrResponse m_response;
    QVBoxLayout* m_column;
    QLabel* m_address = nullptr;
    QWidget* m_mapHolder = nullptr;
    QWidget* m_map = nullptr;
    QVBoxLayout* m_hours = nullptr;
    int m_builtWidth = -1;
};

} // namespace Tallik::VisualIvr
