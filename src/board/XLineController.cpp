#include "board/XLineController.hpp"

// Placeholder bodies: the lines come with the boosts.
void XLineController::XLineCollect() {}
void XLineController::ClearLines() { selected.clear(); }
