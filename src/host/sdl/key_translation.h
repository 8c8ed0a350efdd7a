// Turns SDL key presses into the key strings of the PC keyboard. Printable characters come from
// SDL's text input instead, so that every layout types what its keys show.
#pragma once

#include <SDL_keyboard.h>

#include <optional>
#include <string>
#include <vector>

namespace qd {

// The key string of a pressed key that is not typed text: Enter 13, Esc 27, Backspace 8,
// Ctrl+Backspace 127, Tab 9, and the extended keys (arrows, PgUp, PgDn, Home, End, Del, F1, F10)
// as NUL + scan code, on the keypad too while Num Lock is off. Nothing for other keys.
std::optional<std::string> KeyStringFor(SDL_Keycode key, Uint16 modifiers);

// The key strings of typed text (UTF-8): one per character, in code page 437. Characters the PC
// could not type (no code in code page 437, or a control character) are left out.
std::vector<std::string> TypedKeys(const char* utf8);

// True for Alt+Enter, which toggles full screen instead of reaching the program.
bool IsFullscreenToggle(SDL_Keycode key, Uint16 modifiers);

}  // namespace qd
