#include "app/host/KitServices.h"

#include "app/host/HostStartUp.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/adverts/MediationAdapter.h"
#include "kit/facade/Ravelkit.h"
#include "kit/rate/RatePopup.h"
#include "kit/webview/WebView.h"
#include "vendors/analytics/AnalyticsVendors.h"
#include "vendors/mediation/AdvertOverlay.h"
#include "vendors/mediation/MediationSdkStandIn.h"
#include "vendors/review/ReviewDialogStandIn.h"
#include "vendors/webview/WebViewPluginStandIn.h"

#include <memory>

namespace Kav::App {

namespace {

// Seconds an advert takes to load when a person plays: long enough that the game's "no advert yet"
// paths are seen, short enough not to be in the way.
constexpr double INTERACTIVE_ADVERT_LOAD_SECONDS = 1.0;

struct ProcessStandIns {
    Vendors::WebViewPluginStandIn WebView;
    Vendors::ReviewDialogStandIn Review;
    // Shows adverts as a countdown the player can watch or close; outlives the engine.
    Vendors::AdvertOverlayPresenter AdvertPresenter;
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

    // Headless hosts keep the advert facade's own stand-in: instant loads, every advert watched.
    if (mode == e_KitHostMode::Interactive) {
        auto mediation = std::make_shared<Vendors::MediationSdkStandIn>();
        mediation->SetLoadDelay(INTERACTIVE_ADVERT_LOAD_SECONDS);
        mediation->SetPresenter(&standIns->AdvertPresenter);
        KestrovaHelper::AdvertHelper::SetPlatform(
            std::make_unique<KestrovaHelper::AdvertHelper::MediationAdapter>(std::move(mediation)));
    }
}

void DisconnectKitServices()
{
    KestrovaHelper::WebView::SetPlugin(nullptr);
    KestrovaUi::RatePopup::SetReviewDialog(nullptr);
    StandIns().reset();
    Vendors::AnalyticsVendors::Shutdown();
}

} // namespace Kav::App
