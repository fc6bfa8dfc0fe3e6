#pragma once
// Tallik::CallFlow::FlowMenuChooseAddress: the "Address" page of a directions option: the address
// search with the maps service's suggestions over the map, the map preview with its zoom, and
// Next, which stores the map picture and hands the edited copy of the directions back; the
// caller pops the page. Each keystroke replaces the search in flight; a picked suggestion is
// resolved to a time zone (geocode, then time zone) under the progress dialog. Requests still
// in flight when the page goes are disposed, so their answers are ignored. The address field is
// made once with the page: typing, answers and zoom redraw only the map area and the header's
// button, so the field keeps its focus, selection and undo while the suggestions come and go.
#include "TKL/Ivr/IvrDirectionsExtension.h"
#include "TKL/Ivr/IvrExtension.h"
#include "TKL/Pair.h"
#include "Tallik/Utils/ViewPage.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKL {
class TallikServerRequest;
}

namespace Tallik::CallFlow {

class FlowMenuChooseAddress : public Utils::ViewPage {
public:
    using Result = std::function<void(const TKL::Ivr::IvrDirectionsExtension&)>;
    using Suggestion = TKL::Pair<QString, QString>; // place id, description
    static constexpr int kSuggestionRow = 50;
    static constexpr int kSuggestionsHeight = 250;

    FlowMenuChooseAddress(TKD::UiContext& ctx, Result result,
                          std::optional<TKL::Ivr::IvrExtension> extension = std::nullopt);

    QString title() const override { return "Address"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onPageDispose() override;

    const TKL::Ivr::IvrDirectionsExtension& directions() const { return m_copy; }
    const QString& addressText() const { return m_address; }
    const std::vector<Suggestion>& suggestions() const { return m_suggestions; }
    bool confirmed() const { return m_confirmed; }
    std::optional<int64_t> previousZoom() const { return m_previousZoom; }
    bool canNext() const;

    void _handleSearchChange(const QString& text);
    void applySuggestion(const Suggestion& suggestion);
    void _zoomIn() { zoomBy(1); }
    void _zoomOut() { zoomBy(-1); }
    void onNext();

    // The address-search token of this run of the program, made on first use.
    static QString sessionToken(TKD::UiContext& ctx);

private:
    void zoomBy(int step);
    void resolveFailed();
    // The field shows text; nothing of the page is made anew for it.
    void showAddress(const QString& text);
    // The map area again when what it shows changed, and the header's button when its state did.
    void redraw();
    void placeMap();
    // The live map picture of the street at the copy's zoom (previous zoom under it).
    QWidget* mapPicture(int width, int height);
    void dispose(std::shared_ptr<TKL::TallikServerRequest>& request);
    QWidget* mapArea(int width);

    TKD::UiContext& m_ctx;
    Result m_result;
    std::optional<TKL::Ivr::IvrExtension> m_extension;
    TKL::Ivr::IvrDirectionsExtension m_copy;
    QString m_address;
    bool m_confirmed;
    std::optional<int64_t> m_previousZoom;
    std::vector<Suggestion> m_suggestions;
    std::shared_ptr<TKL::TallikServerRequest> m_search, m_geocode, m_timezone;
    QPointer<QLineEdit> m_field;
    QPointer<QWidget> m_mapHolder;
    QPointer<QWidget> m_map;
    // The live map picture of the area and the street it shows; null when the area shows none.
    QPointer<QWidget> m_mapPicture;
    QString m_pictureStreet;
    // What the map area last shown was made from: street, zoom, previous zoom, suggestions.
    QString m_mapShows;
    bool m_nextShown = false;
};

} // namespace Tallik::CallFlow
