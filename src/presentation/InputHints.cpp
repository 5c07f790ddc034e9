/*
 * Switches every hint between its two stored texts.
 */
#include "presentation/InputHints.hpp"

void InputHints::SetPad(bool pad) {
    pad_ = pad;
    for (const Hint& hint : hints)
        if (hint.text) hint.text->text = pad ? hint.pad : hint.keys;
}
