#include "tallyscope/ui/PageChartScreens.h"

#include <QObject>

#include "tallyscope/PageCharts.h"
#include "tallyscope/charts/ui/MetaForm.h"
#include "tallyscope/charts/ui/MetaView.h"

namespace codrovan {

namespace {

// A child of the window, made after its view and so deleted after it: the picture the view shows
// belongs to the chart.
class ChartKeeper final : public QObject {
  public:
    ChartKeeper(QObject* parent, std::shared_ptr<PageChart> chart)
        : QObject(parent), chart_(std::move(chart)) {}

  private:
    std::shared_ptr<PageChart> chart_;
};

}  // namespace

namespace PageChartScreens {

MetaForm* ShowChartWindow(QWidget* owner, std::shared_ptr<PageChart> chart) {
    if (!chart) return nullptr;
    auto* form = new MetaForm(owner);
    DrawingSurface* picture = chart->GetMetafile();
    new ChartKeeper(form, std::move(chart));
    form->Display(picture);
    return form;
}

void ShowInPane(MetaView& pane, const PageChart* chart) {
    pane.Model().Metafile(chart != nullptr ? chart->GetMetafile() : nullptr);
}

}  // namespace PageChartScreens

}  // namespace codrovan
