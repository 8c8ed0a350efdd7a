// What the browser host asks of the page's JavaScript (host/web/web_library.js, which hands each
// call to the page link of web/): the program's side of the page. In the Worker build a wait
// blocks the worker on the shared key ring; in the Asyncify build it is a sleep that returns to
// the browser's event loop.
#pragma once

#include <cstdint>

extern "C" {

// Shows a 640 x 350 frame of RGBA pixels and the text cursor (row and column 1-based; colour as
// 0xRRGGBB) on the canvas.
void qd_page_present(const uint32_t* rgba, int cursor_visible, int cursor_row, int cursor_col,
                     uint32_t cursor_rgb);
// Waits until the page has input for the program or `timeout_ms` have gone by.
void qd_page_wait(double timeout_ms);
// Takes the oldest input event into `event` (kind, key code, value); 0 when there is none.
int qd_page_next_event(int32_t* event);
// Plays a square wave of `frequency_hz` (0 = a rest) for `seconds` after the notes before it.
void qd_page_tone(double frequency_hz, double seconds);
// The program is at an empty poll with every key taken, the `empty_polls`-th in a row since it
// was last handed a key, `keys_handed` keys so far (repeats included). Returns non-zero while
// the page waits for the program to settle (its idle() hook): the host then polls again at once
// instead of sleeping.
int qd_page_idle(int empty_polls, int keys_handed);
// The device error of a file the browser refused to store since the last call, or 0: DISK FULL
// for lack of room, a disk media error for any other refusal (the Asyncify build; the Worker
// build fails the file's close or rename itself, with the same numbers).
int qd_page_take_storage_fault();
// The program has ended (main returns next): the page says so. Called in both builds, as the
// Asyncify build's main returns after the module's own end of the run.
void qd_page_ended();
}
