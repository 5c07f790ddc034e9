/*
 * Assembles a board scene in code and hands tests direct pointers to its parts. The constructor
 * adds to the objects that come with MiniGame (scene, row, balls, gameManager), wires components
 * together through their public fields and by default ends with one frame. The four build steps
 * share the member pointers, which are null until their step has run. Lists that depend on the
 * slot count are filled in the order 9 to 15, so index n - 9 finds the entry for n slots. The
 * fixture must stay at one address, because controllers keep pointers to its sprites and the risk
 * listeners capture it.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/CameraController.hpp"
#include "board/JackPotController.hpp"
#include "board/RiskManager.hpp"
#include "board/TrapController.hpp"
#include "board/TrapPinCover.hpp"
#include "board/XSelectViewController.hpp"
#include "economy/ButtonDisableController.hpp"
#include "ads/JackPotView.hpp"
#include "ads/NoRiskZoneView.hpp"
#include "presentation/UIManager.hpp"
#include "support/MiniGame.hpp"

namespace testing_support {

/// The small game scene with the board set-up around it: six board sections at distinct
/// heights under a base reference, one trap layout per slot count (each standing in place of
/// one pin), a camera rig with seven reference framings, the seven slot-count buttons, the
/// three risk buttons, the input lock on the ball container and the two boost views whose
/// buttons a change of board makes usable again.
///
/// Pins: "BasePin0..2" on the board, "SectionPin<i>" in section i. Layout n (n slots) covers
/// one pin: 9 -> BasePin0, 10 -> BasePin1, 11 -> SectionPin0, 12 and 13 -> SectionPin2 (the
/// same pin), 14 -> SectionPin3, 15 -> SectionPin5.
struct MiniBoard : MiniGame {
    // Height of the base reference. The 9-slot row starts kGap below it, at -1.0 - 0.3 = -1.3.
    static constexpr float kDefaultY = -1.0f;
    static constexpr float kGap = 0.3f;  // positionSetValues
    // Runs from -1.5 for section 0 down to -4.0 for section 5, so no two sections share a height
    // and a row placed by the wrong section shows in its y.
    static float SectionY(int i) { return -1.5f - 0.5f * static_cast<float>(i); }
    // Index is slot count - 9: 5 for 9 slots up to 11 for 15. Size and position both change with
    // the index, so a test can tell which framing was applied.
    static float CameraSize(int index) { return 5.0f + static_cast<float>(index); }
    static engine::Vec3 CameraAt(int index) {
        return {0.1f * static_cast<float>(index), -0.4f * static_cast<float>(index), 0};
    }

    // The sprites carry nothing but a name. Tests tell them apart by address, so each look needs
    // its own object.
    static engine::Sprite Named(const char* name) {
        engine::Sprite sprite;
        sprite.name = name;
        return sprite;
    }
    // Held by value here because images and controllers point at them; they must live as long as
    // the scene uses those pointers.
    engine::Sprite selectedLook = Named("selected"), openLook = Named("open"),
                   lockedLook = Named("locked"), sceneLook = Named("scene");
    engine::Sprite lowLook = Named("low"), midLook = Named("mid"), highLook = Named("high"),
                   riskDefaultLook = Named("riskDefault");

    TrapController* traps = nullptr;
    engine::GameObject* defaultTransform = nullptr;
    std::vector<engine::GameObject*> sections;
    std::vector<engine::GameObject*> layouts;  // by slot count - 9
    std::vector<TrapObject*> layoutTraps;      // the one trap of each layout
    CameraController* cameraController = nullptr;
    engine::Camera* camera = nullptr;
    XSelectViewController* counts = nullptr;
    // Index 0 is the 9-slot button and index 6 the 15-slot one.
    std::array<engine::Button*, 7> countButtons{};
    engine::GameObject* unlockOffer = nullptr;
    RiskManager* risk = nullptr;
    std::array<engine::Button*, 3> riskButtons{};
    ButtonDisableController* lock = nullptr;
    JackPotController* jackpot = nullptr;
    NoRiskZoneView* noRiskView = nullptr;
    JackPotView* jackPotView = nullptr;

    /// Builds the scene; `start` runs its first frame (every component's start-up).
    explicit MiniBoard(bool start = true) : MiniGame(false) {
        BuildBoard();
        BuildCamera();
        BuildButtons();
        BuildServices();
        // Runs after all four build steps, so start-up finds every reference in place. With start
        // false a test can still change the scene before running the first frame itself.
        if (start) scene.RunFrames(1);
    }

    // The lookup result is dereferenced unchecked, so the name must be that of an object in the
    // scene.
    engine::GameObject& Pin(const std::string& name) const { return *scene.FindObject(name); }

    /// Puts `n` stand-in balls into the ball container (the lock counts children only).
    void AddBalls(int n) {
        for (int i = 0; i < n; ++i) scene.CreateObject("Ball", balls);
    }
    // Destroys all children of the container, not just those that AddBalls made.
    void RemoveBalls() {
        for (engine::GameObject* ball : balls->Children()) scene.Destroy(*ball);
    }

private:
    void BuildBoard() {
        auto& board = scene.CreateObject("Board");
        traps = &board.AddComponent<TrapController>();
        std::vector<CoveredPin*> basePins;
        for (int i = 0; i < 3; ++i)
            basePins.push_back(&scene.CreateObject("BasePin" + std::to_string(i), &board)
                                    .AddComponent<CoveredPin>());
        defaultTransform = &scene.CreateObject("DefaultTransform", &board);
        defaultTransform->localPosition = {0, kDefaultY, 0};
        std::vector<CoveredPin*> sectionPins;
        for (int i = 0; i < 6; ++i) {
            auto& section = scene.CreateObject("Section" + std::to_string(i), &board);
            section.localPosition = {0, SectionY(i), 0};
            sectionPins.push_back(&scene.CreateObject("SectionPin" + std::to_string(i), &section)
                                       .AddComponent<CoveredPin>());
            // Sections start hidden because the scene begins as the 9-slot board, which uses none
            // of them.
            section.SetActive(false);
            sections.push_back(&section);
        }
        traps->xSets = sections;
        traps->defaultTransform = defaultTransform;

        // Entry k is the pin for 9 + k slots. Entries 3 and 4 are the same pin, so a change
        // between 12 and 13 slots hands one pin from one layout to another. BasePin2, SectionPin1
        // and SectionPin4 belong to no layout.
        CoveredPin* covered[] = {basePins[0],    basePins[1],    sectionPins[0], sectionPins[2],
                                 sectionPins[2], sectionPins[3], sectionPins[5]};
        for (int k = 0; k < 7; ++k) {
            // Filled while hidden, as the scene does: a layout covers its pins when shown.
            auto& layout = scene.CreateObject("Layout" + std::to_string(9 + k), &board);
            layout.SetActive(false);
            layout.AddComponent<TrapPinCover>().pins = {covered[k]};
            auto& trapObject = scene.CreateObject("Trap", &layout);
            trapObject.tag = "Trap";
            trapObject.AddComponent<engine::SpriteRenderer>();
            auto& trap = trapObject.AddComponent<TrapObject>();
            // The controller's list and layoutTraps are filled side by side, so the same index
            // names the same trap in both.
            traps->traps.push_back(&trap);
            layoutTraps.push_back(&trap);
            layouts.push_back(&layout);
        }
        // Shown last, once its pin list is filled, so that the 9-slot layout covers BasePin0 from
        // the beginning.
        layouts[0]->SetActive(true);
        row->traps = layouts;
        row->positionSetValues = kGap;
        row->gameObject().localPosition = {0, kDefaultY - kGap, 0};  // the 9-slot height
        gameManager->trapController = traps;
    }

    void BuildCamera() {
        auto& rig = scene.CreateObject("CameraRig");
        camera = &rig.AddComponent<engine::Camera>();
        cameraController = &rig.AddComponent<CameraController>();
        cameraController->cam = camera;
        auto& refs = scene.CreateObject("ReferenceCameras");
        // The reference cameras sit under a hidden parent: they hold framings to copy and are not
        // meant to draw. They are added in slot-count order, which fixes their index in
        // refCameras.
        refs.SetActive(false);
        for (int i = 0; i < 7; ++i) {
            auto& ref = scene.CreateObject("Ref" + std::to_string(9 + i), &refs);
            ref.localPosition = CameraAt(i);
            auto& c = ref.AddComponent<engine::Camera>();
            c.orthographicSize = CameraSize(i);
            cameraController->refCameras.push_back(&c);
        }
        // The rig already stands on framing 0 (size 5, position 0, 0), matching the 9-slot layout
        // shown at the start.
        camera->orthographicSize = CameraSize(0);
        rig.localPosition = CameraAt(0);
        gameManager->cameraController = cameraController;
    }

    // Makes a button whose target graphic is an image on the same object, so a test reads the
    // current look through targetGraphic->sprite. The look may be null, as for the boost buttons;
    // otherwise the pointer is stored and the sprite must outlive the button.
    engine::Button& MakeButton(const std::string& name, engine::GameObject& parent,
                               const engine::Sprite* look) {
        auto& object = scene.CreateObject(name, &parent);
        auto& image = object.AddComponent<engine::Image>();
        image.sprite = look;
        auto& button = object.AddComponent<engine::Button>();
        button.targetGraphic = &image;
        return button;
    }

    void BuildButtons() {
        auto& ui = scene.CreateObject("UI");
        auto& countRow = scene.CreateObject("CountButtons", &ui);
        counts = &countRow.AddComponent<XSelectViewController>();
        counts->selectButton = &selectedLook;
        counts->defaultButton = &openLook;
        counts->lockButton = &lockedLook;
        for (int i = 0; i < 7; ++i) {
            // Starts with a sprite that is none of the three handed to the controller, so a test
            // can tell a look the controller wrote from one left untouched.
            countButtons[i] = &MakeButton("Count" + std::to_string(9 + i), countRow, &sceneLook);
            counts->xButtons.push_back(countButtons[i]);
        }
        unlockOffer = &scene.CreateObject("RowUnlockOffer", &ui);
        unlockOffer->SetActive(false);
        counts->rowAdsPupUp = unlockOffer;
        gameManager->xSelectViewController = counts;

        auto& riskRow = scene.CreateObject("RiskButtons", &ui);
        risk = &riskRow.AddComponent<RiskManager>();
        risk->xButtonController = row;
        risk->lowSelect = &lowLook;
        risk->midSelect = &midLook;
        risk->highSelect = &highLook;
        risk->defaultSelect = &riskDefaultLook;
        const char* names[] = {"Low", "Mid", "High"};
        for (int i = 0; i < 3; ++i)
            riskButtons[i] = &MakeButton(names[i], riskRow, &riskDefaultLook);
        // The manager gets the very images the buttons use, so a look it writes is what
        // riskButtons[i]->targetGraphic reports.
        risk->lowImage = riskButtons[0]->targetGraphic;
        risk->midImage = riskButtons[1]->targetGraphic;
        risk->highImage = riskButtons[2]->targetGraphic;
        // The listeners capture the fixture and read risk when pressed, so Press() in a test takes
        // the same route as a player's tap.
        riskButtons[0]->AddListener([this] { risk->Low(); });
        riskButtons[1]->AddListener([this] { risk->Mid(); });
        riskButtons[2]->AddListener([this] { risk->High(); });

        // Sits on the ball container itself, whose children it counts; AddBalls and RemoveBalls
        // change that count.
        lock = &balls->AddComponent<ButtonDisableController>();
        lock->xSelectViewController = counts;
    }

    void BuildServices() {
        jackpot = &scene.CreateObject("JackPot").AddComponent<JackPotController>();
        gameManager->jackPotController = jackpot;
        jackpot->row = row;
        auto& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
        auto& views = scene.CreateObject("BoostViews");
        noRiskView = &views.AddComponent<NoRiskZoneView>();
        noRiskView->button = &MakeButton("NoRiskButton", views, nullptr);
        jackPotView = &views.AddComponent<JackPotView>();
        jackPotView->button = &MakeButton("JackPotButton", views, nullptr);
        manager.noRiskZoneView = noRiskView;
        manager.jackPotView = jackPotView;
        // Comes last because it is passed the two views and the jackpot controller by pointer, and
        // these are null until the lines above have run.
        game::LinkRowToBoosts(*row, noRiskView, jackPotView, jackpot);
    }
};

}  // namespace testing_support
