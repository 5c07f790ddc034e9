/*
 * Say shows a line and starts a countdown that Update runs down in scene time; running out or
 * being disabled ends in Rest, which restores the idle look.
 */
#include "presentation/NoticeLine.hpp"

#include "platform/Log.hpp"
#include "platform/Scene.hpp"

void NoticeLine::Say(const std::string& line) {
    if (text) text->text = line;
    if (backing) backing->gameObject().SetActive(true);
    left_ = seconds;
    engine::Log::Info("Notice: " + line);
}

void NoticeLine::Update() {
    if (left_ <= 0) return;
    left_ -= scene().Clock().deltaTime;
    if (left_ <= 0) Rest();
}

void NoticeLine::Rest() {
    left_ = 0;
    if (text) text->text = resting;
    if (backing) backing->gameObject().SetActive(false);
}
