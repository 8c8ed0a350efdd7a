// The real front end: QUIZ DRILL in an SDL2 window with keyboard, speaker and printer port.
#pragma once

namespace qd {

// Runs the whole program in a window. `argv` holds the front end's own options (--help,
// --version, --fullscreen, --scale N, --mute, --printer pdf|lp|raw:FILE|none,
// --paper letter|a4); argv[0] is the program name. Returns the process exit code: 0 when the
// program ended (or the window was closed), 1 when the window could not be opened, 2 on a usage
// error (one line on stderr).
int RunWindow(int argc, char** argv);

}  // namespace qd
