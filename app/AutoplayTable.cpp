/*
 * Describes, as plain data, how the automatic player may act on each screen of the game. Small
 * builders make one weighted move each, further builders gather moves into an overlay, a scene or
 * a driving screen, and ForDoodleDrive lists those in the order the player should consider them.
 * Nothing here runs during play: App::StartLoop asks for the table once and hands it to the
 * AutoPlayer with a seed. Screens and targets are tied to the game by name alone, so a renamed
 * object has to be renamed here as well.
 */
#include "app/AutoplayTable.h"

#include <string>
#include <vector>

namespace {

using Move = engine::AutoPlayer::Move;
using Kind = Move::Kind;
using Names = std::vector<std::string>;

// The builders fill Move by position, so a change to the order of its fields affects each of them.
// Escape is a filler in this one, as a tap presses no key; the zeros are the unused shortest and
// longest times.
Move Tap(Names targets, int weight = 1) {
  return {Kind::Tap, std::move(targets), {}, engine::Key::Escape, 0, 0, weight};
}
// The two times bound how long the press lasts; equal values give a fixed length, as the unstuck
// moves of Driving use.
Move Hold(Names targets, float minSeconds, float maxSeconds, int weight = 1) {
  return {Kind::Hold, std::move(targets), {}, engine::Key::Escape, minSeconds, maxSeconds, weight};
}
Move Stroke(Names targets, int weight = 1) {
  return {Kind::Stroke, std::move(targets), {}, engine::Key::Escape, 0, 0, weight};
}
// The only builder that fills the second list of names, the places where the drag may end.
Move Drag(Names from, Names onto, int weight = 1) {
  return {Kind::Drag, std::move(from), std::move(onto), engine::Key::Escape, 0, 0, weight};
}
// The one move for which the Escape key has a meaning. It needs no target, so it can be offered on
// screens without a close button.
Move Back(int weight = 1) { return {Kind::Key, {}, {}, engine::Key::Escape, 0, 0, weight}; }
Move Wait(float minSeconds, float maxSeconds, int weight = 1) {
  return {Kind::Wait, {}, {}, engine::Key::Escape, minSeconds, maxSeconds, weight};
}

// The pauses are in seconds and bound the gap between moves; a screen that names none gets 0.4 to
// 1.0.
engine::AutoPlayer::Screen Overlay(std::string name, std::vector<Move> moves, float minPause = 0.4f,
                                   float maxPause = 1.0f) {
  engine::AutoPlayer::Screen s;
  s.name = std::move(name);
  s.overlay = true;
  s.moves = std::move(moves);
  s.minPause = minPause;
  s.maxPause = maxPause;
  return s;
}

engine::AutoPlayer::Screen Scene(std::string name, std::vector<Move> moves, float minPause = 0.4f,
                                 float maxPause = 1.0f) {
  // Built through Overlay with the flag turned back, so a field set there later applies to both
  // kinds of screen.
  engine::AutoPlayer::Screen s = Overlay(std::move(name), std::move(moves), minPause, maxPause);
  s.overlay = false;
  return s;
}

// A driving screen: mostly gas, some brake and letting go; a car that stops getting on backs up and
// tries again.
engine::AutoPlayer::Screen Driving(std::string name, std::vector<Move> extra = {}) {
  // The weights 10, 2 and 2 give the gas 10 parts of 14, about 71 percent, and the brake and
  // letting go about 14 percent each.
  std::vector<Move> moves = {Hold({"GasPedal"}, 1.5f, 5.0f, 10), Hold({"BrakePedal"}, 0.3f, 1.0f, 2),
                             Wait(0.3f, 1.0f, 2)};
  moves.insert(moves.end(), extra.begin(), extra.end());
  // Almost no pause between moves, so the pedals are worked nearly without a break; the default
  // pause would leave the car rolling between presses.
  engine::AutoPlayer::Screen s = Scene(std::move(name), std::move(moves), 0.0f, 0.1f);
  s.progressTag = "Car";
  // The order is part of the manoeuvre: 1.5 seconds on the brake pedal to back away, then 3
  // seconds of gas. Shortest and longest times are equal, so these lengths do not vary.
  s.unstuck = {Hold({"BrakePedal"}, 1.5f, 1.5f), Hold({"GasPedal"}, 3.0f, 3.0f)};
  return s;
}

// These lists are filled when the program starts, before main. ForDoodleDrive must therefore not
// be called from the initialiser of a global in another source file, where they might still be
// empty.
const Names DIGITS = {"Key0", "Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7", "Key8", "Key9"};
// Shared by the house palette and the colouring scene. The eraser is in the list, so it is picked
// with the same weight as the colours and gets no move of its own.
const Names COLOURING_COLOURS = {"RedButton",    "OrangeButton", "YellowButton", "GreenButton", "BlueButton",
                                 "PurpleButton", "PinkButton",   "BlackButton",  "MixedButton", "EraserButton"};
const Names STAMP_COLOURS = {"RedColour",  "YellowColour", "GreenColour",   "BlueColour", "BlackColour",
                             "CyanColour", "GrayColour",   "MagentaColour", "WhiteColour"};

}  // namespace

// Builds a new table on each call and returns it by value, so the caller may keep or change its
// copy.
engine::AutoPlayer::Table AutoplayTable::ForDoodleDrive() {
  // A weight counts against the sum of its own screen only. On HomeScene, Play has 6 of 9, so most
  // visits lead on to a drive; on CarCustomizationScene the drive and back buttons have 1 each of
  // 18, so the player usually decorates for a while before leaving. Adding a move to a screen
  // therefore makes its other moves rarer.
  return {
      // Overlays first: the first one shown is the screen the player answers.
      Overlay("LoadingScreen", {Wait(0.2f, 0.5f, 30), Back()}, 0.1f, 0.3f),
      // The gate is a grown-up's sum: a child's random digits fail it, and the close button leaves.
      Overlay("ParentalGateScreen", {Tap(DIGITS, 6), Tap({"CloseButton"})}),
      Overlay("PrivacyPolicyScreen", {Tap({"AcceptButton"}, 6), Tap({"PrivacyButton", "TermsButton"})}),
      Overlay("GameOverScreen", {Tap({"ReplayButton"}), Tap({"HomeButton"})}, 1.0f, 2.0f),
      Overlay("PaintingPicker", {Tap({"ColoringChoice", "StampChoice"}, 4), Back()}),
      // Mini-games inside a level: wash the car with taps and press play; colour the house and confirm.
      Overlay("TapMiniGame", {Tap({"TrafficLight", "Sponge", "Brush", "Bubble", "WashCar"}, 4), Tap({"PlayButton"})},
              0.2f, 0.6f),
      Overlay("HousePalette",
              {Stroke({"PaintSurface", "RoadsideHouse"}, 4), Tap(COLOURING_COLOURS, 2), Tap({"ConfirmButton"})}, 0.2f,
              0.6f),
      // The distance course's own end panels.
      Overlay("WinPanel", {Tap({"RetryButton"}), Tap({"HomeButton"})}, 1.0f, 2.0f),
      Overlay("LosePanel", {Tap({"RetryButton"}), Tap({"HomeButton"})}, 1.0f, 2.0f),

      Scene("HomeScene", {Tap({"Play"}, 6), Tap({"PaintButton"}), Tap({"LevelsButton"}), Wait(0.5f, 1.5f)}, 1.0f, 2.5f),
      // The car strip takes a while to settle, so the arrows are pressed slowly; a random car is chosen.
      Scene("CarSelectionScene",
            {Tap({"NextButton"}, 3), Tap({"PrevButton"}, 2), Tap({"StartButton"}, 2), Tap({"BackButton"})}, 1.8f, 2.5f),
      Scene("CarCustomizationScene",
            {Tap({"PaintTab", "StickerTab", "PropsTab", "WheelTab"}, 3), Tap({"PaintBottle*"}, 2),
             Stroke({"Body"}, 3), Drag({"StickerSlot*", "PropSlot*"}, {"Body"}, 3),
             Drag({"WheelSlot*"}, {"FrontWheel", "BackWheel"}, 2), Tap({"PropSlot*", "StickerSlot*", "WheelSlot*"}),
             Tap({"PaintUndo", "StickerUndo", "Eraser"}),
             Tap({"HudNext", "HudPrev"}), Tap({"DriveButton"}), Tap({"BackButton"})}),
      Driving("Level"),
      Scene("LevelSelectionScene",
            {Tap({"LevelButton*"}, 3), Tap({"EngineUpgrade", "SpeedUpgrade", "SuspensionUpgrade"}, 2),
             Tap({"Car0", "Car1", "Car2", "Car3"}), Tap({"BackButton"})}),
      Driving("HillsCourse"),
      Driving("MountainCourse"),
      Scene("ColoringScene",
            {Stroke({"PaintSurface"}, 5), Tap(COLOURING_COLOURS, 2), Tap({"UndoButton"}), Tap({"ConfirmButton"}),
             Tap({"BackButton"})}),
      Scene("StampPaintingScene", {Stroke({"PaintArea", "CrayonArea"}, 4), Tap(STAMP_COLOURS, 2),
                                   Tap({"SizeOne", "SizeTwo", "SizeThree", "SizeFour", "SizeFive"}),
                                   Tap({"SprayButton", "DecalButton", "EraserButton", "CrayonButton"}, 2),
                                   Tap({"SaveButton"}), Tap({"UndoButton"}), Hold({"ClearButton"}, 0.3f, 1.5f),
                                   Tap({"BackButton"})}),
  };
}
