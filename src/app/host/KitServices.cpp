#include "app/host/KitServices.h"

#include "app/host/HostStartUp.h"
#include "kit/facade/Ravelkit.h"
#include "kit/rate/RatePopup.h"
#include "kit/webview/WebView.h"
#include "vendors/analytics/AnalyticsVendors.h"
#include "vendors/review/ReviewDialogStandIn.h"
#include "vendors/webview/WebViewPluginStandIn.h"

#include <memory>

namespace Kav::App {

namespace {

struct ProcessStandIns {
    Vendors::WebViewPluginStandIn WebView;
    Vendors::ReviewDialogStandIn Review;
};

std::unique_ptr<ProcessStandIns>& StandIns()
{
    static std::unique_ptr<ProcessStandIns> standIns;
    return standIns;
}

} // namespace

void ConnectKitServices(const GameContent& content, const std::filesystem::path& contentDir,
                        const std::filesystem::path& dataDir, e_KitHostMode mode)
{
    Kestrova::KestrovaConfiguration configuration = content.Kit;
    if (mode == e_KitHostMode::Headless) {
        configuration.RavelkitConfiguration.privacyScreen.clear();
        configuration.RavelkitConfiguration.ratePopup.clear();
    }
    Kestrova::Ravelkit::SetConfiguration(configuration);
    Kestrova::Ravelkit::SetTemplateDirectory(contentDir);
    Vendors::AnalyticsVendors::SetDataDirectory(dataDir);

    auto& standIns = StandIns();
    if (!standIns)
        standIns = std::make_unique<ProcessStandIns>();
    KestrovaHelper::WebView::SetPlugin(&standIns->WebView);
    KestrovaUi::RatePopup::SetReviewDialog(&standIns->Review);
}

void DisconnectKitServices()
{
    KestrovaHelper::WebView::SetPlugin(nullptr);
    KestrovaUi::RatePopup::SetReviewDialog(nullptr);
    StandIns().reset();
    Vendors::AnalyticsVendors::Shutdown();
}

} // namespace Kav::App
