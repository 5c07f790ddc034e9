#pragma once

#include "foundation/Extension.hpp"

/// The money offer shown when the wallet runs dry.
class GemsOfferedPopUp : public engine::ComponentBase<GemsOfferedPopUp> {
public:
    engine::GameObject* popup = nullptr;
    int openCount = 0;

    /// Opens the offer on its own (the drop button pressed with an empty wallet).
    void OpenAuto() {
        ++openCount;
        if (popup) Misc::Extension::Show(*popup);
    }
};
