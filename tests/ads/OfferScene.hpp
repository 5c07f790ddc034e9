/*
 * Builds a complete offer setup on top of MiniBoard and gives tests direct pointers to its parts.
 * The constructor installs the ad service and the tuning first, then creates the popups and views,
 * and last links them to AdsManager, so the first frame finds everything in place. The components
 * belong to the scene and the ad service to engine::AdService; the pointers here only borrow them.
 * After that, tests move time with Run and read the reported events back from the analytics file.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.hpp"
#include "ads/AdsPopUp.hpp"
#include "ads/ControllerAnalytics.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "ads/MultiplyGatesView.hpp"
#include "ads/RowAdsPopUp.hpp"
#include "ads/TicketView.hpp"
#include "board/MiniBoard.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/kit/AdServiceHost.hpp"
#include "platform/kit/AnalyticsLog.hpp"
#include "platform/kit/AppAnalytics.hpp"
#include "platform/kit/HeadlessAdService.hpp"

namespace testing_support {

/// The small board with the offers around it: the dispatcher on the headless ad service, the
/// boost popup with one entry per boost (animation triggers counted), the row and gem popups
/// with a ticket counter each, revenue reporting. Tuning is set before the first frame.
struct OfferScene : MiniBoard {
    // Borrowed: AdService::Use takes ownership in the constructor. Tests read `seconds` from it to
    // know how long an ad runs.
    engine::HeadlessAdService* service = nullptr;
    AdsManager* ads = nullptr;
    AdsPopUp* popup = nullptr;
    RowAdsPopUp* rowPopup = nullptr;
    GemsOfferedPopUp* gems = nullptr;
    MultiplyGatesView* linesView = nullptr;
    TicketView* popupTickets = nullptr;
    TicketView* gemTickets = nullptr;
    // The popup's entries point into this array and the animator clips capture `this`, so an
    // OfferScene must stay at the address where it was built.
    engine::Sprite icons[4];
    // Gets one name for each trigger fired, in order, so a test can see repeated triggers as well
    // as missing ones.
    std::vector<std::string> triggers;

    // Pass `start` as false to add objects or change settings before the first frame; the test
    // then runs that frame itself.
    explicit OfferScene(const nlohmann::json& tuning = nlohmann::json::object(), bool start = true)
        : MiniBoard(false) {
        auto fresh = std::make_unique<engine::HeadlessAdService>();
        // Taken before the move, because `fresh` is null afterwards.
        service = fresh.get();
        engine::AdService::Use(std::move(fresh));
        // The analytics state is static and outlives a scene, so what an earlier test left has to
        // go before this scene starts.
        engine::AppAnalytics::Reset();
        engine::RemoteTuning::SetValuesForTest(tuning);

        auto& managers = scene.CreateObject("OfferManagers");
        scene.CreateObject("AdService", &managers).AddComponent<engine::AdServiceHost>();
        ads = &scene.CreateObject("Ads", &managers).AddComponent<AdsManager>();
        scene.CreateObject("Analytics", &managers).AddComponent<ControllerAnalytics>();
        auto& lines = scene.CreateObject("LinesView", &managers);
        linesView = &lines.AddComponent<MultiplyGatesView>();
        linesView->button = &lines.AddComponent<engine::Button>();

        auto& popupObject = scene.CreateObject("BoostPopup");
        popup = &popupObject.AddComponent<AdsPopUp>();
        popup->title = &scene.CreateObject("Title", &popupObject).AddComponent<engine::Text>();
        popup->desc = &scene.CreateObject("Desc", &popupObject).AddComponent<engine::Text>();
        popup->iconImage = &scene.CreateObject("Icon", &popupObject).AddComponent<engine::Image>();
        popup->animator = &popupObject.AddComponent<engine::Animator>();
        // Each clip only records its own name. `t` is captured by value and points to a string
        // literal, so it stays valid after the loop.
        for (const char* t : {"NoRisk", "GoldenBall", "Multiple", "JackPot"})
            popup->animator->clips[t] = [this, t](engine::GameObject&) { triggers.push_back(t); };
        // Gives entry k the kind k, icon k and numbered texts, for example "title 2" and "desc 2"
        // for kind 2. Tests rely on list position and kind being the same.
        for (int k = 0; k < 4; ++k)
            popup->PopUps.push_back({static_cast<AdsType>(k), &icons[k],
                                     "title " + std::to_string(k), "desc " + std::to_string(k)});
        popup->watchButton =
            &scene.CreateObject("Watch", &popupObject).AddComponent<engine::Button>();
        popup->ticketButton =
            &scene.CreateObject("Ticket", &popupObject).AddComponent<engine::Button>();
        popupTickets = &AddTickets(popupObject);
        popupObject.SetActive(false);

        auto& rowObject = scene.CreateObject("RowPopup");
        rowPopup = &rowObject.AddComponent<RowAdsPopUp>();
        rowObject.SetActive(false);
        // The count selector gets the popup's object, not its component.
        counts->rowAdsPupUp = &rowObject;

        auto& gemObject = scene.CreateObject("GemOffer");
        // Goes inactive before GemsOfferedPopUp and the children are added, unlike the two popups
        // above, so nothing here is ever added to an active object.
        gemObject.SetActive(false);
        gems = &gemObject.AddComponent<GemsOfferedPopUp>();
        gems->gemText = &scene.CreateObject("Text", &gemObject).AddComponent<engine::Text>();
        gemTickets = &AddTickets(gemObject);

        ads->adsPopUp = popup;
        ads->gemsOfferedPopUp = gems;
        ads->xSelectViewController = counts;
        ads->noRiskZone = noRiskView;
        ads->jackPotView = jackPotView;
        ads->multiplyGatesView = linesView;
        // Has to stay last: the first frame must not run before the references above are set.
        if (start) scene.RunFrames(1);
    }
    // Runs before the members and MiniBoard are destroyed, so a dependency check still under way
    // ends while the scene exists.
    ~OfferScene() { engine::AppAnalytics::WaitForDependencyCheck(); }

    // Puts the view and its text on one child object, so the counter goes active and inactive
    // together with the popup it belongs to.
    TicketView& AddTickets(engine::GameObject& parent) {
        auto& o = scene.CreateObject("Tickets", &parent);
        auto& view = o.AddComponent<TicketView>();
        view.ticketText = &o.AddComponent<engine::Text>();
        return view;
    }

    /// Advances `seconds` of game time (60 frames a second).
    void Run(float seconds) { scene.RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    /// The analytics file's lines as JSON, in order.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> out;
        // If there is no file yet, the stream fails to open, the loop does not run and the result
        // is empty. A line that is not valid JSON throws and fails the test.
        std::ifstream in(engine::AnalyticsLog::Path());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    /// "name id" for every event of the kit's own events ("rw_ad_tapped golden_ball").
    std::vector<std::string> AdEvents() const {
        // Leaves out the "app" lines, which hold the impressions. The id is the first parameter's
        // value, so each "events" line needs at least one parameter, and that one a text.
        std::vector<std::string> out;
        for (const auto& line : AnalyticsLines())
            if (line["service"] == "events")
                out.push_back(line["name"].get<std::string>() + " " +
                              line["parameters"][0]["value"].get<std::string>());
        return out;
    }
};

}  // namespace testing_support
