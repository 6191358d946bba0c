// SDL's device events as the engine's input events, for the platforms that read their devices through
// SDL (the desktop window and the browser page).
#pragma once

#include <optional>

#include "engine/core/Input.h"

union SDL_Event;

namespace engine {

// The input event for an SDL event: keys (no repeats), the mouse (but for the mouse SDL makes up from
// touches) and fingers. windowSize is the size SDL gives mouse positions in, screenSize that of the
// frames drawn. None for every other event.
std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vec2 windowSize, Vec2 screenSize);

}  // namespace engine
