#pragma once

// The game scene's builder, shared by the files that build its parts: the board
// (BoardBuilder.cpp), the canvas (CanvasBuilder.cpp), the services and the order of it all
// (SceneBuilder.cpp), boosts, offers, screens and looks (BoostBuilder.cpp, OfferBuilder.cpp,
// ScreenBuilder.cpp, LookBuilder.cpp). ARCHITECTURE.md walks through what it makes.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SlotHeat.hpp"

class NoticeLine;
class PaidMultiplierLabel;
class TrapController;
class XButton;

class InstantReplay;

namespace game::scene_build {

using engine::Collider2D;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

/// A value every shipped asset sets has no fallback in code: when it is missing the scene is not
/// built, TryBuildGameScene logs this one line naming the file and field, and the game exits 2.
struct MissingAssetValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The value of `key` in `from`; `where` names the file and the object ("ui/layout.json:
/// board"). A value of the wrong type is a json type error, named the same way by the caller.
template <class T>
T Need(const json& from, const char* key, const char* where) {
    const auto it = from.find(key);
    if (it == from.end() || it->is_null())
        throw MissingAssetValue(std::string(where) + "." + key + " is missing");
    return it->get<T>();
}

/// A colour [r, g, b] or [r, g, b, a] that the assets always set.
inline engine::Color NeedColour(const json& from, const char* key, const char* where) {
    const json value = Need<json>(from, key, where);
    const bool numbers =
        value.is_array() && value.size() >= 3 &&
        std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); });
    if (!numbers)
        throw MissingAssetValue(std::string(where) + "." + key +
                                " is not a colour [r, g, b] or [r, g, b, a]");
    return ColorFrom(value);
}

// Board draw order: walls and dividers behind pins, balls above, effects on top.
constexpr int kWallOrder = 0, kSlotOrder = 1, kPinOrder = 2, kTrapOrder = 3, kLineOrder = 4,
              kBallOrder = 6, kFxOrder = 8;

/// Makes one game scene from the assets, once: `Build` runs the parts in a fixed order (the
/// physics worlds are built from the objects in that order, and the subscriptions made along
/// the way are the order of the game's effects), fills `built_` and checks its links. The
/// members below keep what one part makes and a later part links to.
class Builder {
public:
    Builder(engine::Scene& scene, const GameAssets& assets, AudioRig* audio)
        : scene_(scene),
          assets_(assets),
          board_(assets.board),
          audio_(audio),
          boardLook_(assets.layout.value("board", json::object())) {}

    GameScene Build();

private:
    GameObject& Object(const std::string& name, GameObject* parent, Vec3 at = {}) {
        GameObject& o = scene_.CreateObject(name, parent);
        o.localPosition = at;
        return o;
    }
    Collider2D& Circle(GameObject& o, float radius, const engine::BoardMaterial& m) {
        auto& c = o.AddComponent<Collider2D>();
        c.shape = Collider2D::Shape::Circle;
        c.radius = radius;
        c.friction = m.friction;
        c.restitution = m.restitution;
        return c;
    }
    Collider2D& Polygon(GameObject& o, std::vector<Vec2> local, const engine::BoardMaterial& m) {
        auto& c = o.AddComponent<Collider2D>();
        c.shape = Collider2D::Shape::Polygon;
        c.vertices = std::move(local);
        c.friction = m.friction;
        c.restitution = m.restitution;
        return c;
    }
    engine::SpriteRenderer& Disc(GameObject& o, float radius, engine::Color color, int order,
                                 engine::DiscLook look = engine::DiscLook::Flat) {
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.shape = engine::WorldShape::Circle;
        r.radius = radius;
        r.color = color;
        r.look = look;
        r.sortingOrder = order;
        return r;
    }
    engine::SpriteRenderer& Poly(GameObject& o, const std::vector<Vec2>& local, engine::Color color,
                                 int order) {
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.shape = engine::WorldShape::Polygon;
        r.polygon = local;
        r.color = color;
        r.sortingOrder = order;
        return r;
    }
    /// A board shape given in world coordinates, as an object under `parent` (at the origin).
    GameObject& WorldShape(const std::string& name, GameObject& parent,
                           const engine::StaticShape& shape, const engine::BoardMaterial& m,
                           engine::Color color, int order) {
        if (shape.kind == engine::StaticShape::Kind::Circle) {
            GameObject& o = Object(name, &parent, {shape.center.x, shape.center.y, 0});
            Circle(o, shape.radius, m);
            Disc(o, shape.radius, color, order);
            return o;
        }
        // Polygons sit at their centroid, so effects played "at the object" appear on them.
        float cx = 0, cy = 0;
        for (const auto& v : shape.vertices) cx += v.x, cy += v.y;
        cx /= static_cast<float>(shape.vertices.size());
        cy /= static_cast<float>(shape.vertices.size());
        std::vector<Vec2> local;
        for (const auto& v : shape.vertices) local.push_back({v.x - cx, v.y - cy});
        GameObject& o = Object(name, &parent, {cx, cy, 0});
        Polygon(o, local, m);
        Poly(o, local, color, order);
        return o;
    }
    static std::vector<Vec2> Local(const engine::StaticShape& shape) {
        std::vector<Vec2> out;
        for (const auto& v : shape.vertices) out.push_back({v.x, v.y});
        return out;
    }

    void BuildBoard();
    void BuildSlotRow();
    void BuildLines();
    void BuildBallsAndTemplates();
    void BuildCamera();
    void BuildServices();
    void BuildCanvas();  // the canvas, then its parts:
    engine::Text& BuildTopBar();
    void BuildCountButtons();
    void BuildRiskButtons();
    void BuildBetRow(engine::Text& balance, GameObject& payoutEnd);
    void BuildBoosts();   // BoostBuilder.cpp
    void BuildOffers();   // OfferBuilder.cpp
    void BuildScreens();  // ScreenBuilder.cpp
    void BuildLook();     // LookBuilder.cpp
    /// A UI file of assets/ui by name ("boosts" for boosts.json); empty object when absent.
    const json& Ui(const std::string& name) const;

    // Canvas helpers: positions in canvas units (y up); children of the safe panel.
    GameObject& UiObject(const std::string& name, GameObject* parent, const json& spec,
                         Vec2 size = {0, 0});
    engine::Text& UiText(const std::string& name, GameObject* parent, const json& spec,
                         const std::string& text = {});
    engine::Image& UiImage(const std::string& name, GameObject* parent, const json& spec);
    engine::Button& UiButton(const std::string& name, GameObject* parent, const json& spec,
                             const std::string& label);

    engine::Scene& scene_;             // the scene being filled
    const GameAssets& assets_;         // everything read from assets/
    const engine::BoardData& board_;   // the board geometry (assets_.board)
    AudioRig* audio_;                  // clips and sources; null: a silent scene
    json boardLook_;                   // the "board" object of layout.json: colours and sizes
    GameScene built_;                  // what BuildGameScene returns, filled part by part
    GameObject* boardRoot_ = nullptr;  // parent of the walls, pins, sections and layouts
    GameObject* templates_ = nullptr;  // inactive parent of the templates that get cloned
    GameObject* defaultTransform_ = nullptr;  // the slot row's reference height for 9 slots
    std::vector<GameObject*> sections_;       // board sections, one per slot count above 9
    std::vector<GameObject*> pins_;           // every pin of the biggest board, in board order
    std::vector<GameObject*> trapLayouts_;    // one trap layout per slot count, 9 first
    GameObject* canvas_ = nullptr;            // the user interface's root (canvas units)
    GameObject* safePanel_ = nullptr;         // the canvas area inside the device's safe area
    Vec2 safePanelCentre_{540, 960};          // its centre: layout positions are on the full canvas
    GameObject* payoutTemplate_ = nullptr;    // the flying payout text (pooled)
    GameObject* trapFxTemplate_ = nullptr;    // the trap-hit pop (pooled)
    GameObject* goldenGlowTemplate_ = nullptr;  // the glow on a golden trap (pooled)
    TrapController* trapController_ = nullptr;  // sections and golden traps

    // Boosts (BoostBuilder.cpp).
    /// Makes the board's hidden multiplier lines into boost lines: a factor label, a visible body.
    void BuildBoostLines(const json& look);
    /// The jackpot slot's halo and crown, and the pulsing ring of a golden trap.
    void BuildBoostMarks(const json& ui);
    /// A beat (BoostPulse) on `o` from a "pulse" entry of ui/boosts.json, still under reduced
    /// motion.
    void Pulse(GameObject& o, const json& spec, const char* where);

    // Offers (OfferBuilder.cpp).
    /// A popup's root with its backdrop, panel and close control (frame of offers.json).
    GameObject& OfferFrame(const std::string& name, const json& frame, engine::Button*& close);
    /// Puts every image of the subtree at `order` and every text at order + 1.
    static void OfferLayer(GameObject& root, int order);
    /// What sets one offer popup apart from the others; the rest is the shared "frame".
    struct OfferLook {
        const char* name;        // the popup's object
        const char* entry;       // its entry in ui/offers.json
        const char* glowSprite;  // a plate behind the icon, or nullptr for none
        bool iconFromEntry;      // the icon shows the entry's "icon" (else the popup sets it)
        const char* lineName;    // the line under the title: its object,
        const char* linePlace;   // placed by this key of the entry (nullptr: the frame's "desc"),
        const char* lineText;    // showing this key of the entry (nullptr: empty until opened)
    };
    /// The parts every offer popup has, as OfferPopup made them.
    template <class Popup>
    struct OfferParts {
        Popup& popup;
        GameObject& root;
        engine::Image* glow;
        engine::Image& icon;
        engine::Text& title;
        engine::Text& line;
        engine::Button& watch;
        engine::Button& ticket;
        NoticeLine& hint;  // the key hint, which also says why a press did nothing
        json keys;
    };
    /// One hidden offer popup on its frame: icon, title, a line, watch and ticket buttons, the
    /// ticket count and hint; the buttons, close and the keys wired to the popup's `watch`,
    /// `ticket` and `close`, on the popup layer.
    template <class Popup>
    OfferParts<Popup> OfferPopup(const json& ui, const OfferLook& look, void (Popup::*watch)(),
                                 void (Popup::*ticket)(), void (Popup::*close)());
    void BuildBoostPopup(const json& ui, GameObject& managers);
    void BuildRowPopup(const json& ui);
    void BuildGemOffer(const json& ui);
    void BuildHouseAd(const json& ui, GameObject& managers);
    engine::Text* OfferTickets(GameObject& parent, const json& frame);

    // Screens (ScreenBuilder.cpp).
    GameObject* screens_ = nullptr;  // always shown: holds the screens and their services
    /// A hidden screen or popup under `screens_`: modal layer, full-canvas backdrop, panel.
    GameObject& ScreenRoot(const std::string& name, const json& spec);
    engine::Button& ScreenButton(const std::string& name, GameObject& parent, const json& spec,
                                 std::function<void()> press);
    void BuildLeaderBoard(const json& spec);
    void BuildRankUp(const json& spec);
    void BuildSettings(const json& spec);
    void BuildPrivacy(const json& spec);
    void BuildQuitConfirm(const json& spec);
    void BuildNotice(const json& spec);
    void BuildUnsavedNotice(const json& spec);

    // Look (LookBuilder.cpp): big wins, play stats, AUTO and hold-to-drop, button looks.
    void BuildBigWin(const json& spec);
    void BuildStats(const json& spec);
    void BuildTally(const json& spec);
    void BuildAutoDrop(const json& spec);
    void BuildTableCheckLook(const json& spec);
    void BuildReplay(const json& spec);  // ReplayBuilder.cpp
    void BuildReplayList(const json& spec, InstantReplay& replay);
    void BuildPad(const json& spec);  // PadBuilder.cpp
    SlotHeat::Ramp HeatRamp() const;
    /// The label over `slot` that shows a multiplier paid other than the slot's own.
    PaidMultiplierLabel* PaidLabel(XButton& slot, const json& spec);
};

}  // namespace game::scene_build
