// The window front end's pure parts: its options, key translation, key repeat, the speaker's
// wave, the 4:3 picture placement and the message line. No display needed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "class_set/class_set_options.h"
#include "console/font.h"
#include "console/key_buffer.h"
#include "host/headless/headless_options.h"
#include "host/options_table.h"
#include "host/sdl/key_translation.h"
#include "host/sdl/notice_line.h"
#include "host/sdl/screen_view.h"
#include "host/sdl/square_wave.h"
#include "host/sdl/window_options.h"
#include "host/typematic.h"

namespace qd {
namespace {

// --- Options ------------------------------------------------------------------------------

TEST(FrontEndOptions, ABadValueIsRefusedInTheSameWordsByTheWindowHeadlessAndClassSet) {
  // These two arguments go at the end of each front end's command line, after its own first ones,
  // so the same bad value reaches all three parsers and one expected text can be compared with
  // each answer.
  const std::vector<std::string> args = {"--paper", "legal"};
  const std::string words = "--paper wants letter or a4, not \"legal\"";
  WindowOptions window;
  std::string error;
  EXPECT_FALSE(ParseWindowOptions(args, window, error));
  EXPECT_EQ(error, words) << "the window";
  std::vector<std::string> headless = {"--headless", "--keys", ""};
  headless.insert(headless.end(), args.begin(), args.end());
  // The parsers report in three ways: the window's returns false and fills `error`, the headless
  // one returns a result with an `error` member, and the class set's returns the message itself,
  // where an empty string means success.
  EXPECT_EQ(ParseHeadlessOptions(headless).error, words) << "the headless mode";
  std::vector<std::string> class_set = {"--worksheets", "add"};
  class_set.insert(class_set.end(), args.begin(), args.end());
  ClassSetOptions sheets;
  EXPECT_EQ(ParseClassSetOptions(class_set, sheets), words) << "the class set";
}

// One command line and what the window's parser must make of it. The fields after `ok` are
// compared only when `ok` is true; in the refused rows they are mere fillers, so PrinterKind::None
// there says nothing about the parser.
struct OptionsCase {
  std::vector<std::string> args;
  bool ok;
  std::optional<int> scale;  // none: as large as fits the display
  bool fullscreen = false;
  bool mute = false;
  PrinterKind printer = PrinterKind::Pdf;
  std::optional<Paper> paper;  // none: the codes or the system choose
};

TEST(WindowOptions, GivenArgumentsWhenParsedThenEachOptionLandsOrIsRefused) {
  // Values are accepted both as the next argument and after an equals sign. The refused rows mark
  // the limits: a scale of 0 or 9, a number with letters behind it ("2x"), a value that is
  // missing, a raw printer without a file name, a bare file name, and "--scalex", which must not
  // pass as "--scale" with something added.
  const OptionsCase cases[] = {
      {{}, true, std::nullopt, false, false, PrinterKind::Pdf, std::nullopt},
      {{"--scale", "3", "--mute"}, true, 3, false, true, PrinterKind::Pdf, std::nullopt},
      {{"--scale=1", "--fullscreen"}, true, 1, true, false, PrinterKind::Pdf, std::nullopt},
      {{"--printer", "none", "--paper", "a4"},
       true,
       std::nullopt,
       false,
       false,
       PrinterKind::None,
       Paper::A4},
      {{"--printer=raw:out.prn"}, true, std::nullopt, false, false, PrinterKind::Raw, std::nullopt},
      {{"--printer", "lp"}, true, std::nullopt, false, false, PrinterKind::Lp, std::nullopt},
      {{"--scale", "0"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"--scale", "9"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"--scale", "2x"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"--scale"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"--printer", "fax"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"--printer", "raw:"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"--paper", "legal"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"--paper"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"--colour"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"QUIZDRIL.DAT"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
      {{"--scalex", "2"}, false, std::nullopt, false, false, PrinterKind::None, std::nullopt},
  };
  for (const OptionsCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    WindowOptions options;
    std::string error;
    bool ok = ParseWindowOptions(c.args, options, error);
    // ASSERT, not EXPECT: if the verdict is wrong, the checks below would judge options or an
    // error text that mean nothing, so the test stops at this row and the rows after it are not
    // run.
    ASSERT_EQ(ok, c.ok) << "arguments: " << joined << " error: " << error;
    // A refusal must carry a message, and one without a line break. What the failed parse left in
    // `options` is not looked at, hence the `continue`.
    if (!ok) {
      EXPECT_FALSE(error.empty()) << joined;
      EXPECT_EQ(error.find('\n'), std::string::npos) << "one line only: " << error;
      continue;
    }
    // None of the accepted rows asks for help or the version, so each must leave the action at
    // Run.
    EXPECT_EQ(options.action, Asked::Run) << joined;
    EXPECT_EQ(options.scale, c.scale) << joined;
    EXPECT_EQ(options.fullscreen, c.fullscreen) << joined;
    EXPECT_EQ(options.mute, c.mute) << joined;
    EXPECT_EQ(options.printer.kind, c.printer) << joined;
    EXPECT_EQ(options.printer.paper, c.paper) << joined;
  }
}

// Where each front end keeps the program's files: ~/QuizDrill for the window and the class set
// unless --folder says otherwise, the current folder for the headless mode.
TEST(FolderChoice, GivenEachFrontEndThenItsDefaultAndTheOptionsThatChooseAnother) {
  using Kind = FolderChoice::Kind;
  // The expected kind is given for each front end, but `dir` only once: all three must store the
  // same folder text, and an empty one when no folder was named.
  struct Case {
    std::vector<std::string> options;  // after each front end's own first arguments
    Kind window, class_set, headless;
    std::string dir;
  };
  // Only the first row, without options, tells the front ends apart: the headless mode stays in
  // the current folder while the other two take the user's. Once an option is given, all three
  // must agree.
  const Case cases[] = {
      {{}, Kind::User, Kind::User, Kind::Current, ""},
      {{"--folder", "."}, Kind::Given, Kind::Given, Kind::Given, "."},
      {{"--folder=class 3"}, Kind::Given, Kind::Given, Kind::Given, "class 3"},
      {{"--user-folder"}, Kind::User, Kind::User, Kind::User, ""},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.options) joined += a + " ";
    WindowOptions window;
    std::string error;
    ASSERT_TRUE(ParseWindowOptions(c.options, window, error)) << joined << error;
    // The class set and the headless mode get their own leading arguments before the options under
    // test; the window needs none. The vector is used again for the headless mode below, where the
    // assignment drops the class set's arguments first.
    std::vector<std::string> args{"--worksheets", "add"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ClassSetOptions class_set;
    ASSERT_EQ(ParseClassSetOptions(args, class_set), "") << joined;
    args = {"--headless", "--keys", ""};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const HeadlessOptionsResult headless = ParseHeadlessOptions(args);
    ASSERT_EQ(headless.error, "") << joined;
    EXPECT_EQ(window.folder.kind, c.window) << "window: " << joined;
    EXPECT_EQ(class_set.folder.kind, c.class_set) << "class set: " << joined;
    EXPECT_EQ(headless.options.folder.kind, c.headless) << "headless: " << joined;
    // The pointers refer to the three results of this pass of the loop, which live until its end,
    // so the shared `dir` can be checked in one loop without copying.
    const std::array<const FolderChoice*, 3> choices{&window.folder, &class_set.folder,
                                                     &headless.options.folder};
    for (const FolderChoice* choice : choices) {
      EXPECT_EQ(choice->dir, c.dir) << joined;
    }
  }
  // The two folder options exclude each other even though each is good alone. The message is
  // compared whole, so a change of its wording has to be made here too.
  WindowOptions twice;
  std::string error;
  EXPECT_FALSE(ParseWindowOptions({"--user-folder", "--folder", "."}, twice, error));
  EXPECT_EQ(error, "give --folder or --user-folder, once");
}

// Only the "raw:" in front is cut off; the rest is kept as typed, slash included. The table above
// checks the kind of printer but not this path.
TEST(WindowOptions, GivenRawPrinterWhenParsedThenTheFileNameIsKept) {
  WindowOptions options;
  std::string error;
  ASSERT_TRUE(ParseWindowOptions({"--printer", "raw:print/out.prn"}, options, error));
  EXPECT_EQ(options.printer.raw_path, "print/out.prn");
}

TEST(WindowOptions, GivenHelpOrVersionWhenParsedThenThatIsTheAction) {
  // Two separate objects, so that the action set by the first parse cannot pass for the result of
  // the second.
  WindowOptions help, version;
  std::string error;
  ASSERT_TRUE(ParseWindowOptions({"--help"}, help, error));
  ASSERT_TRUE(ParseWindowOptions({"--version"}, version, error));
  EXPECT_EQ(help.action, Asked::Help);
  EXPECT_EQ(version.action, Asked::Version);
  // Searches the help text for the option names, so an option on this list cannot drop out of the
  // help unnoticed.
  for (const char* option : {"--fullscreen", "--scale", "--mute", "--printer", "--paper"}) {
    EXPECT_NE(WindowUsage().find(option), std::string::npos) << option << " missing from --help";
  }
}

// Every row of the option table is taken by the parser of each front end it names, and the
// parser of the other front end refuses it.
TEST(OptionsTable, EveryRowIsHandledByItsFrontEnds) {
  for (const OptionRow& row : OptionRows()) {
    // An option that takes a value gets "1", whatever it would really want. The value need not be
    // a good one: `error` is not checked here, only whether the parser says that it took the row.
    GivenOption given{&row, TakesValue(row) ? "1" : ""};
    // New options for each row keep the effect of one option from reaching the next.
    WindowOptions window;
    HeadlessOptions headless;
    std::string error;
    // The comparison works both ways: a row marked for the window must be taken, and a row not
    // marked for it must be turned down. A new row in the table is therefore tested without any
    // change here.
    EXPECT_EQ(ApplyWindowOption(given, window, error), TakenBy(row, FrontEnds::Window))
        << row.name << " and the window";
    EXPECT_EQ(ApplyHeadlessOption(given, headless, error), TakenBy(row, FrontEnds::Headless))
        << row.name << " and the headless mode";
  }
}

// --- Keys ---------------------------------------------------------------------------------

struct KeyCase {
  // A key press as SDL reports it and the string the program should read for it. `expected`
  // without a value means that the press itself gives no key, either because the character arrives
  // as typed text or because the program has no use for the key.
  const char* name;
  SDL_Keycode key;
  Uint16 mod;
  std::optional<std::string> expected;
};

TEST(KeyTranslation, GivenAPressedKeyWhenTranslatedThenThePcKeyStringComesOut) {
  // Num Lock decides for the keypad: 8 is the Up key without it, and gives nothing here with it,
  // since the digit then comes as text and would otherwise be typed twice. Keypad Enter gives code
  // 13 even with Num Lock on. std::string(1, 13) is one character of code 13, not the text "13".
  const KeyCase cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, std::string(1, 13)},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, std::string(1, 13)},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, std::string(1, 27)},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, std::string(1, 8)},
      {"Ctrl+Backspace", SDLK_BACKSPACE, KMOD_LCTRL, std::string(1, 127)},
      {"right Ctrl+Backspace", SDLK_BACKSPACE, KMOD_RCTRL, std::string(1, 127)},
      {"Tab", SDLK_TAB, KMOD_NONE, std::string(1, 9)},
      {"Up", SDLK_UP, KMOD_NONE, keys::kUp},
      {"Down", SDLK_DOWN, KMOD_NONE, keys::kDown},
      {"Left", SDLK_LEFT, KMOD_NONE, keys::kLeft},
      {"Right", SDLK_RIGHT, KMOD_NONE, keys::kRight},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, keys::kPgUp},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, keys::kPgDn},
      {"Home", SDLK_HOME, KMOD_NONE, keys::kHome},
      {"End", SDLK_END, KMOD_NONE, keys::kEnd},
      {"Del", SDLK_DELETE, KMOD_NONE, keys::kDel},
      {"F1", SDLK_F1, KMOD_NONE, keys::kF1},
      {"F10", SDLK_F10, KMOD_NONE, keys::kF10},
      {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, keys::kUp},
      {"keypad . without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, keys::kDel},
      {"keypad 8 with Num Lock (typed as text)", SDLK_KP_8, KMOD_NUM, std::nullopt},
      {"letter (typed as text)", SDLK_a, KMOD_NONE, std::nullopt},
      {"space (typed as text)", SDLK_SPACE, KMOD_NONE, std::nullopt},
      {"F2 (not a key of the program)", SDLK_F2, KMOD_NONE, std::nullopt},
      {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyStringFor(c.key, c.mod), c.expected) << c.name;
  }
}

TEST(KeyTranslation, GivenTypedTextThenEachCharacterBecomesItsCodePage437Key) {
  struct Case {
    // `utf8` is the text of one input event and `expected` the keys it becomes, one string for
    // each key, so "ab" gives two entries and a character that cannot be typed gives none.
    const char* utf8;
    std::vector<std::string> expected;
  };
  // The last row is written as two literals because a hex escape takes in every hex digit that
  // follows: in "\xffa" the letter a would become part of the number. It also shows that a bad
  // byte is skipped alone and the letter after it survives.
  const Case cases[] = {
      {"a", {"a"}},
      {"A", {"A"}},
      {" ", {" "}},
      {"~", {"~"}},
      {"\xc3\xa9", {"\x82"}},  // e acute: 130
      {"\xc3\xbc", {"\x81"}},  // u umlaut: 129
      {"\xc2\xa3", {"\x9c"}},  // pound sign: 156
      {"ab", {"a", "b"}},      // a composed pair arrives as one text
      {"\xe2\x82\xac", {}},    // the euro sign has no code
      {"\xe2\x98\xba", {}},    // a smiley is code 1 on the PC, not a typed key
      {"\x7f", {}},            // a control character
      {"\xc3", {}},            // cut off
      {"\xff"
       "a",
       {"a"}},  // garbage, then a letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedKeys(c.utf8), c.expected) << "typed: " << c.utf8;
  }
}

TEST(KeyTranslation, GivenAltEnterThenItTogglesFullScreenAndPlainEnterDoesNot) {
  // Either Alt key will do, but it must be held together with Enter: Enter alone and Alt with a
  // letter are both refused.
  EXPECT_TRUE(IsFullscreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullscreenToggle(SDLK_RETURN, KMOD_RALT));
  EXPECT_FALSE(IsFullscreenToggle(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(IsFullscreenToggle(SDLK_a, KMOD_LALT));
}

// --- Key repeat ---------------------------------------------------------------------------

TEST(Typematic, GivenAHeldKeyThenItRepeatsAfterHalfASecondAtElevenASecond) {
  // The tests hand in the time in seconds, so no real clock is involved. Pressed at 10.0, the key
  // first repeats at 10.5, that moment included. At about 10.9 repeats a second the tenth further
  // one falls near 11.42 and the eleventh near 11.51, so TakeDue(11.5) returns ten.
  Typematic typematic;
  typematic.Press(81, keys::kDown, 10.0);
  EXPECT_TRUE(typematic.TakeDue(10.49).empty()) << "no repeat before the delay";
  EXPECT_EQ(typematic.TakeDue(10.5), std::vector<std::string>{keys::kDown});
  // One second of holding after the delay gives about 10.9 more.
  EXPECT_EQ(typematic.TakeDue(11.5).size(), 10u);
  // Key 81 is the one pressed above; the release has to name the same key to stop the repeat.
  // NextDue is then empty, so there is no later time to wait for.
  typematic.Release(81);
  EXPECT_TRUE(typematic.TakeDue(20.0).empty()) << "a released key stops repeating";
  EXPECT_FALSE(typematic.NextDue().has_value());
}

TEST(Typematic, GivenATypedKeyThenItsTextRepeatsAndOnlyTheLastPressedKeyRepeats) {
  // A typed key is pressed with an empty string, and AttachText then supplies its text, which
  // belongs to the key pressed last. Key 4 would have repeated at 0.5, but key 5, pressed at 0.2,
  // replaces it and is first due at 0.7, so exactly one "b" comes out.
  Typematic typematic;
  typematic.Press(4, "", 0.0);
  typematic.AttachText("a");
  typematic.Press(5, "", 0.2);  // b pressed while a is still held: b takes over, as on a PC
  typematic.AttachText("b");
  typematic.Release(4);  // releasing a does not stop b
  EXPECT_EQ(typematic.TakeDue(0.7), std::vector<std::string>{"b"});
}

TEST(Typematic, GivenAKeyWithoutAKeyStringThenNothingRepeats) {
  Typematic typematic;
  // No AttachText follows this press, so there is nothing to repeat, and NextDue stays empty
  // however long the key is held.
  typematic.Press(225, "", 0.0);  // Shift
  EXPECT_TRUE(typematic.TakeDue(5.0).empty());
  EXPECT_FALSE(typematic.NextDue().has_value());
}

TEST(Typematic, GivenALongStallThenTheRepeatsAreCappedAndTheRhythmGoesOn) {
  Typematic typematic;
  // An hour of holding would make about 39,000 repeats. A single call returns 16 at most and the
  // rest are dropped, not saved up: the next one is due after the present time and no more than
  // one interval later.
  typematic.Press(40, std::string(1, 13), 0.0);
  EXPECT_EQ(typematic.TakeDue(3600.0).size(), 16u);
  // Guards the two lines below, which read the optional's value.
  ASSERT_TRUE(typematic.NextDue().has_value());
  EXPECT_GT(*typematic.NextDue(), 3600.0);
  EXPECT_LE(*typematic.NextDue(), 3600.0 + Typematic::kIntervalS);
}

// --- The speaker's wave -------------------------------------------------------------------

int SignChanges(const std::vector<int16_t>& samples) {
  // Counts how often the wave crosses from one side of zero to the other. `last` keeps the sign of
  // the latest sample that was not zero, so 5, 0, -5 is one change, 5, 0, 5 is none, and silence
  // at the start counts for nothing.
  int changes = 0;
  int last = 0;
  for (int16_t s : samples) {
    int sign = (s > 0) - (s < 0);
    if (sign != 0 && last != 0 && sign != last) ++changes;
    if (sign != 0) last = sign;
  }
  return changes;
}

TEST(SquareWave, GivenANoteThenItHasItsPitchAndRampsInAndOutWithoutAClick) {
  for (double hz : {70.0, 200.0, 900.0, 329.63}) {
    const int count = kSampleRate / 2;  // half a second
    std::vector<int16_t> wave = SquareWave(hz, count);
    ASSERT_EQ(wave.size(), static_cast<std::size_t>(count));
    // Two sign changes make one cycle, and dividing by the half second turns cycles into hertz. At
    // 200 Hz there are 100 cycles; with the first half wave uncounted that is 199 changes, so 199
    // Hz. One change more or less shifts the result by 1 Hz, which the tolerance of 2.5 allows
    // for.
    EXPECT_NEAR(SignChanges(wave) / 2.0 / 0.5, hz, 2.5) << hz << " Hz";
    EXPECT_LT(std::abs(wave.front()), kAmplitude / 20) << hz << " Hz starts near zero";
    EXPECT_LT(std::abs(wave.back()), kAmplitude / 20) << hz << " Hz ends near zero";
    // Within the ramp the level may only rise gradually.
    const int ramp = static_cast<int>(kRampS * kSampleRate);
    // Starts at 1 because each sample is compared with the one before. Absolute values are used
    // since a square wave jumps across zero even within the ramp; only a sudden growth in loudness
    // should fail, not a change of side.
    for (int i = 1; i < ramp; ++i) {
      EXPECT_LE(std::abs(wave[i]) - std::abs(wave[i - 1]), kAmplitude / 10) << hz << " at " << i;
    }
  }
}

TEST(SquareWave, GivenARestOrAnInaudiblePitchThenTheSamplesAreSilent) {
  // Zero is a rest; the others are pitches too low, too high or negative. The wave still has all
  // its 1000 samples, so a silent note lasts as long as a sounding one.
  for (double hz : {0.0, -5.0, 10.0, 30000.0}) {
    std::vector<int16_t> wave = SquareWave(hz, 1000);
    ASSERT_EQ(wave.size(), 1000u);
    EXPECT_EQ(std::count(wave.begin(), wave.end(), 0), 1000) << hz << " Hz";
  }
  EXPECT_TRUE(SquareWave(440, 0).empty());
  EXPECT_EQ(SignChanges(SquareWave(900, 3)), 0) << "a note shorter than its ramps stays sane";
}

// --- Picture placement --------------------------------------------------------------------

TEST(PictureRect, GivenAWindowSizeThenThePictureIsTheLargestCentred43Rectangle) {
  struct Case {
    int w, h;
    SDL_Rect expected;
  };
  // The side that limits the picture is filled and the rest is shared out as margins. For 1000 x
  // 700 the height decides: 700 * 4 / 3 is 933 after rounding down, and the 67 pixels left over
  // give a left margin of 33. For 800 x 1000 the width decides, giving 600 lines with 200 above.
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},     {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {240, 0, 1440, 1080}}, {800, 1000, {0, 200, 800, 600}},
      {1000, 700, {33, 0, 933, 700}},
  };
  for (const Case& c : cases) {
    SDL_Rect r = PictureRect(c.w, c.h);
    // SDL_Rect is a plain C struct without ==, so its four numbers are compared as arrays. The
    // outer parentheses keep the macro from taking the commas inside the braces as ends of its
    // arguments.
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}),
              (std::array{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
        << c.w << "x" << c.h;
  }
}

TEST(FittingScale, GivenTheDisplaysUsableAreaThenTheWindowIsTheLargestWholeMultipleThatFits) {
  struct Case {
    int w, h, expected;
  };
  // The picture is 640 x 480 at scale 1, and the smaller of the two whole quotients counts. For
  // 3840 x 2100 the width would allow 6 and the height 4, so 4. The result is then held between 1
  // and the limit passed in, which is 8 here: 20000 x 20000 would otherwise give 31.
  const Case cases[] = {
      {1366, 740, 1},   // a laptop under its panel: 1280 x 960 would lose its top and bottom
      {1920, 1050, 2},  // a full-HD screen under its panel
      {1280, 960, 2},   // exactly twice
      {1279, 960, 1},   // a pixel short of twice
      {2560, 1400, 2},  // the height decides
      {3840, 2100, 4},  // a 4K screen
      {600, 400, 1},    // smaller than once: still the smallest window
      {0, 0, 1},        // no display answer
      {20000, 20000, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittingScale(c.w, c.h, 8), c.expected) << c.w << "x" << c.h;
  }
}

// --- The message line ---------------------------------------------------------------------

TEST(NoticeLine, GivenAPrintThenItSaysWhereForAFewSecondsInThe80Columns) {
  // The line keeps no clock; each call is told the time. ShownAt gives the text while it is to be
  // seen, and EndsAt the moment it goes away, not the time left. That moment itself no longer
  // shows the text.
  NoticeLine line;
  EXPECT_FALSE(line.ShownAt(0).has_value()) << "nothing to say at first";
  line.Say("Printed: printouts/Zoë.pdf", 10);
  EXPECT_EQ(line.ShownAt(10), "Printed: printouts/Zo\x89.pdf");
  EXPECT_EQ(line.ShownAt(10 + kNoticeSeconds - 0.01), "Printed: printouts/Zo\x89.pdf");
  EXPECT_EQ(line.EndsAt(12), 10 + kNoticeSeconds) << "the window wakes then";
  EXPECT_FALSE(line.ShownAt(10 + kNoticeSeconds).has_value());
  EXPECT_FALSE(line.EndsAt(10 + kNoticeSeconds).has_value());

  // A new message replaces the old one. Without a slash or a blank the first row is cut at exactly
  // 80 characters, and the second keeps 77 so that the three dots still fit.
  line.Say(std::string(200, 'x') + "\x1b\xe4\xb8\xad", 20);
  const std::string shown = *line.ShownAt(20);
  EXPECT_EQ(shown, std::string(80, 'x') + "\n" + std::string(77, 'x') + "...")
      << "two rows at most, the second cut";
  // The four bytes after the a are two characters, one control code and one three-byte letter, so
  // two question marks appear and not four.
  line.Say("a\x1b\xe4\xb8\xad", 30);
  EXPECT_EQ(line.ShownAt(30), "a??") << "control codes and characters the PC lacks show as ?";
}

TEST(NoticeLine, GivenALongTextThenItTakesTwoRowsBrokenAfterASlashOrABlankInARowsSecondHalf) {
  const std::string folder = "/home/teacher-with-a-long-name/QuizDrill/printouts/";
  const std::string file = "2026-12-21 09.31 Addition worksheet 478.pdf";
  struct Case {
    std::string text, rows;
  };
  // A slash beats a later blank: in the second row the slash is character 60, and the file name's
  // blanks at 71 and 77 would also fit. The slash or blank stays at the end of the first row. In
  // the last row the only blank is character 31, before the middle, so the text is cut at 80: 30 +
  // 1 + 49, with 11 left over.
  const Case cases[] = {
      {std::string(80, 'a'), std::string(80, 'a')},  // exactly one row
      {"Printed: " + folder + file,                  // after the slash before the file name
       "Printed: " + folder + "\n" + file},
      {std::string(70, 'a') + " " + std::string(20, 'b'),  // after the blank
       std::string(70, 'a') + " \n" + std::string(20, 'b')},
      {"a/" + std::string(70, 'a') + " " + std::string(20, 'b'),  // a slash too early to count
       "a/" + std::string(70, 'a') + " \n" + std::string(20, 'b')},
      {std::string(30, 'a') + " " + std::string(60, 'b'),  // no break in the second half
       std::string(30, 'a') + " " + std::string(49, 'b') + "\n" + std::string(11, 'b')},
  };
  for (const Case& c : cases) {
    NoticeLine line;
    line.Say(c.text, 0);
    EXPECT_EQ(line.ShownAt(0), c.rows) << c.text;
  }
}

TEST(NoticeLine, GivenTwoRowsThenTheBandCoversTheTwoBottomRowsEachWithItsText) {
  // One number for each pixel, row after row from the top, so the pixel at x, y is at y *
  // kScreenWidth + x. The whole picture starts in blue, which lets the test see which pixels
  // DrawNotice has left alone.
  std::vector<uint32_t> argb(kScreenWidth * kScreenHeight, 0xFF0000AA);
  DrawNotice(argb, "A\nB");
  // Two text rows of 14 pixel lines each. The line break in the text is what makes the band two
  // rows high.
  const int top = kScreenHeight - 28;
  EXPECT_EQ(argb[(top - 1) * kScreenWidth + 300], 0xFF0000AAu) << "the row above is the program's";
  // Column 300 is far to the right of the single 8-pixel letter, so this pixel shows the band
  // itself and not the text.
  EXPECT_EQ(argb[(top + 2) * kScreenWidth + 300], 0xFF202020u) << "row 24 is under the band";
  for (auto [row_top, c] : {std::pair{top, 'A'}, std::pair{top + 14, 'B'}}) {
    const auto& glyph = FontGlyph(static_cast<uint8_t>(c));
    for (int row = 0; row < 14; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        // The highest bit of a font byte is the leftmost pixel, so `bit` counts from the left: a
        // byte of 0x80 would ink only the first pixel.
        const bool ink = (glyph[row] >> (7 - bit)) & 1;
        // Every pixel of the letter's cell must be either white or the band's colour, so neither
        // the blue picture nor the other row's letter may show through.
        EXPECT_EQ(argb[(row_top + row) * kScreenWidth + bit], ink ? 0xFFFFFFFFu : 0xFF202020u)
            << c << " row " << row << " bit " << bit;
      }
    }
  }
}

TEST(NoticeLine, GivenAPictureThenTheLineCoversOnlyTheBottomRowInWhiteOnADarkBand) {
  std::vector<uint32_t> argb(kScreenWidth * kScreenHeight, 0xFF0000AA);
  DrawNotice(argb, "A");
  // With one row of text the band is only 14 lines high, and the line just above it must still be
  // blue, even over the letter's own column.
  const int top = kScreenHeight - 14;
  EXPECT_EQ(argb[(top - 1) * kScreenWidth + 4], 0xFF0000AAu) << "the row above is the program's";
  EXPECT_EQ(argb[(top + 2) * kScreenWidth + 300], 0xFF202020u) << "the band runs the whole width";
  const auto& glyph = FontGlyph('A');
  // Checks the whole cell of 8 x 14 pixels against the program's own font, with the letter placed
  // at the left edge and at the very top of the band.
  for (int row = 0; row < 14; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool ink = (glyph[row] >> (7 - bit)) & 1;
      EXPECT_EQ(argb[(top + row) * kScreenWidth + bit], ink ? 0xFFFFFFFFu : 0xFF202020u)
          << "row " << row << " bit " << bit;
    }
  }
}

}  // namespace
}  // namespace qd
