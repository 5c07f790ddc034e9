/*
 * Polls `waiting` on every update and switches the button between its resting and its waiting
 * look. Show keeps the resting colours and text, Hide puts them back, and `shown_` pairs the two.
 */
#include "presentation/TableCheckLook.hpp"

#include "platform/Scene.hpp"

namespace {
engine::Color Times(const engine::Color& a, const engine::Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void TableCheckLook::Refused() {
    if (waiting && waiting()) Show();
}

void TableCheckLook::Update() {
    if (!waiting || !waiting()) {
        Hide();
        return;
    }
    waited_ += scene().Clock().deltaTime;
    if (waited_ >= delay) Show();
}

void TableCheckLook::Show() {
    // A second Show would store the tinted colours as the resting ones, and Hide could not restore
    // the look.
    if (shown_) return;
    shown_ = true;
    if (face) {
        restingFace_ = face->color;
        face->color = Times(face->color, tint);
    }
    if (label) {
        restingText_ = label->text;
        restingLabel_ = label->color;
        label->text = text;
        label->color = Times(label->color, tint);
    }
}

void TableCheckLook::Hide() {
    if (!shown_) return;
    shown_ = false;
    if (face) face->color = restingFace_;
    if (label) {
        label->text = restingText_;
        label->color = restingLabel_;
    }
}
