#include "drill/face.h"

#include "console/palette.h"
#include "console/screen.h"
#include "program/context.h"

namespace qd {

namespace {

constexpr int kOutline = kRed;  // every part of the face is outlined in red and painted up to it

struct Point {
  int x, y;
};

constexpr Point kHeadCentre = {95, 145};
constexpr float kHeadRadius = 42;
constexpr Point kEyes[] = {{80, 135}, {110, 135}};
constexpr float kEyeRadius = 7;
constexpr Point kPupils[] = {{81, 135}, {111, 135}};
constexpr float kPupilRadius = 3;
constexpr float kPupilAspect = 0.8f;
constexpr float kMouthRadius = 25;
constexpr float kSmileFrom = 3.4f, kSmileTo = 6.0f;  // the lower part of the circle
constexpr Point kMouthLeft = {80, 155}, kMouthRight = {110, 155};

constexpr int kFirstPupils = kLightMagenta, kHappyPupils = kLightGreen, kSadPupils = kLightRed;
constexpr int kFlashPupils = kLightBlue;
constexpr int kFlashes = 7;
constexpr double kFlashPhaseTicks = 1;  // silence while one colour of the flash shows

void PaintPupils(Screen& screen, int colour) {
  for (const Point& p : kPupils) screen.Paint(p.x, p.y, colour, kOutline);
}

// The flashing white starts from the eyes' centres, one pixel left of the pupils' own.
void PaintPupilsFromEyeCentres(Screen& screen, int colour) {
  for (const Point& p : kEyes) screen.Paint(p.x, p.y, colour, kOutline);
}

void DrawFace(Screen& screen) {
  for (int side = 0; side < 2; ++side) {
    const Point eye = kEyes[side], pupil = kPupils[side];
    screen.Circle(eye.x, eye.y, kEyeRadius, kOutline, {}, {}, 1.0f);
    screen.Paint(eye.x, eye.y, kYellow, kOutline);
    screen.Circle(pupil.x, pupil.y, kPupilRadius, kOutline, {}, {}, kPupilAspect);
    screen.Paint(pupil.x, pupil.y, kFirstPupils, kOutline);
  }
  screen.Circle(kHeadCentre.x, kHeadCentre.y, kHeadRadius, kOutline);
  screen.Paint(kHeadCentre.x, kHeadCentre.y, kWhite, kOutline);
}

void DrawSmile(Screen& screen, int colour) {
  screen.Circle(kHeadCentre.x, kHeadCentre.y, kMouthRadius, colour, kSmileFrom, kSmileTo);
}

void DrawStraightMouth(Screen& screen, int colour) {
  screen.Line(kMouthLeft.x, kMouthLeft.y, kMouthRight.x, kMouthRight.y, colour);
}

void Smile(Screen& screen) {
  DrawStraightMouth(screen, kWhite);
  DrawSmile(screen, kBlue);
  PaintPupils(screen, kHappyPupils);
}

void Frown(Screen& screen) {
  DrawSmile(screen, kWhite);
  DrawStraightMouth(screen, kBlue);
  PaintPupils(screen, kSadPupils);
}

// Each colour of the flash stays a clock tick, so that the pupil sees it on a fast machine too.
void Flash(Context& ctx) {
  Screen& screen = ctx.screen();
  for (int flash = 0; flash < kFlashes; ++flash) {
    PaintPupils(screen, kFlashPupils);
    ctx.console.Tone(0, kFlashPhaseTicks);
    PaintPupilsFromEyeCentres(screen, kWhite);
    ctx.console.Tone(0, kFlashPhaseTicks);
  }
  PaintPupils(screen, kHappyPupils);
}

}  // namespace

void ShowFace(Context& ctx, FaceKind kind) {
  Screen& screen = ctx.screen();
  if (kind == FaceKind::Smile || kind == FaceKind::Frown) ctx.console.timer_event().Stop();
  screen.ResetViewport();
  switch (kind) {
    case FaceKind::Draw:
      DrawFace(screen);
      Smile(screen);
      break;
    case FaceKind::Smile:
      Smile(screen);
      break;
    case FaceKind::Frown:
      Frown(screen);
      break;
    case FaceKind::Flash:
      Flash(ctx);
      break;
  }
}

}  // namespace qd
