/*
 * Turns SDL input into PC key strings by two separate routes. KeyStringFor handles pressed keys
 * that are not text, first in a switch and then in a table of extended keys. TypedKeys decodes
 * UTF-8 text into strings of one code page 437 byte each.
 */
#include "host/sdl/key_translation.h"

#include <array>
#include <utility>

#include "console/cp437.h"
#include "console/key_buffer.h"

namespace qd {
namespace {

struct ExtendedKey {
  SDL_Keycode key;
  SDL_Keycode keypad_key;  // the same key on the keypad with Num Lock off
  char scan_code;
};

// F1 and F10 have no keypad twin, so they name themselves in both places.
constexpr std::array<ExtendedKey, 11> kExtendedKeys = {{
    {SDLK_UP, SDLK_KP_8, 72},
    {SDLK_DOWN, SDLK_KP_2, 80},
    {SDLK_LEFT, SDLK_KP_4, 75},
    {SDLK_RIGHT, SDLK_KP_6, 77},
    {SDLK_PAGEUP, SDLK_KP_9, 73},
    {SDLK_PAGEDOWN, SDLK_KP_3, 81},
    {SDLK_HOME, SDLK_KP_7, 71},
    {SDLK_END, SDLK_KP_1, 79},
    {SDLK_DELETE, SDLK_KP_PERIOD, 83},
    {SDLK_F1, SDLK_F1, 59},
    {SDLK_F10, SDLK_F10, 68},
}};

// The next code point of `text` from `p`, moving `p` past it; nothing for a malformed sequence.
std::optional<char32_t> NextCodePoint(const unsigned char*& p) {
  const unsigned char lead = *p++;
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return std::nullopt;
  // Keeps the lead byte's payload bits: the mask is 0x1F for two bytes, 0x07 for four. C3 A9 gives
  // 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t c = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The byte that does not fit is not consumed, so it is read next as a lead byte. The closing
    // NUL fails here too, which keeps a cut sequence from running past the end.
    if ((*p & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (*p++ & 0x3F);
  }
  return c;
}

}  // namespace

std::vector<std::string> TypedKeys(const char* utf8) {
  std::vector<std::string> typed;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    std::optional<char32_t> c = NextCodePoint(p);
    if (!c) continue;
    std::optional<uint8_t> code;
    if (*c >= 32 && *c < 127) {
      code = static_cast<uint8_t>(*c);
    } else if (*c >= 128) {
      code = UnicodeToCp437(*c);
      if (code && *code < 128) code.reset();  // the PC's symbols for control codes
    }
    if (code) typed.emplace_back(1, static_cast<char>(*code));
  }
  return typed;
}

std::optional<std::string> KeyStringFor(SDL_Keycode key, Uint16 modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool num_lock = (modifiers & KMOD_NUM) != 0;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return std::string(1, keys::kEnter);
    case SDLK_ESCAPE:
      return std::string(1, keys::kEsc);
    case SDLK_TAB:
      return std::string(1, keys::kTab);
    case SDLK_BACKSPACE:
      return std::string(1, ctrl ? keys::kCtrlBackspace : keys::kBackspace);
    default:
      break;
  }
  for (const ExtendedKey& extended : kExtendedKeys) {
    // With Num Lock on, a keypad digit gives nothing here, because it arrives as typed text.
    if (key == extended.key || (!num_lock && key == extended.keypad_key)) {
      return keys::Extended(extended.scan_code);
    }
  }
  return std::nullopt;
}

bool IsFullscreenToggle(SDL_Keycode key, Uint16 modifiers) {
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

}  // namespace qd
