/*
 * Turns script text into timed steps and plays them into the engine's input. Parse hands each line
 * that has content to a LineParser, which fills one Step or stops with a message. BeforeFrame then
 * runs once ahead of each frame: it pushes the releases left from earlier taps, walks the steps in
 * file order and passes the due ones to Fire. A wait step can end that walk early, and the time it
 * held is added to two delay counters that shift the steps still to come.
 */
#include "engine/platform/InputScript.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/FromChars.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Frame start times add up floats of 1/60 s; a step due "at 1s" must not slip a frame over rounding.
constexpr double TIME_TOLERANCE = 1e-4;

// The carriage return counts as space so that files with CRLF line ends parse; the newline is
// missing because Parse has already split on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Takes the next whitespace-separated word off the front of rest.
std::string_view NextWord(std::string_view& rest) {
  // An empty word means the text has run out, which is how callers notice a missing part.
  rest = Trim(rest);
  size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
  if (word.empty()) return false;
  auto [end, ec] = FromChars(word.data(), word.data() + word.size(), out);
  // The whole word has to be used up, so "12px" is rejected instead of being read as 12.
  return ec == std::errc() && end == word.data() + word.size();
}

// A message that quotes the script shows control bytes as escapes, so a stray NUL or escape cannot
// garble the terminal or cut the line short, and is cut short itself when a token is huge.
constexpr size_t MAX_MESSAGE_BYTES = 200;

// Reads one line from left to right. Each method takes its words off the front of rest and returns
// false at the first problem, with the message left in error.
struct LineParser {
  int line;
  std::string error;

  // The result is false in every case, so a caller can report and give up in one return statement.
  bool Fail(const std::string& message) {
    error = "line " + std::to_string(line) + ": " + Log::Outside(message, MAX_MESSAGE_BYTES);
    return false;
  }

  bool Time(std::string_view& rest, InputScript::Step& step) {
    std::string_view word = NextWord(rest);
    if (word != "at") return Fail("expected 'at <seconds>s' or 'at frame <N>'");
    word = NextWord(rest);
    if (word == "frame") {
      std::string_view n = NextWord(rest);
      if (!ParseNumber(n, step.frame) || step.frame < 1)
        return Fail("bad frame '" + std::string(n) + "' (frames count from 1)");
      step.atFrame = true;
      return true;
    }
    double seconds = 0;
    // The size check rejects a lone "s"; "1.5s" passes "1.5" on to ParseNumber. Finiteness needs
    // its own test because a NaN compares false with 0 and would slip past the range check.
    if (word.size() < 2 || word.back() != 's' || !ParseNumber(word.substr(0, word.size() - 1), seconds) ||
        !std::isfinite(seconds) || seconds < 0)
      return Fail("bad time '" + std::string(word) + "' (write it like 1.5s)");
    step.seconds = seconds;
    return true;
  }

  bool Target(std::string_view& rest, std::string_view verb, InputScript::Action& action) {
    rest = Trim(rest);
    if (!rest.empty() && rest.front() == '@') {
      // The name takes the rest of the line, so "tap @Play Button" looks for "Play Button" and
      // leaves nothing for the check on extra words.
      action.objectName = std::string(Trim(rest.substr(1)));  // names may hold spaces
      rest = {};
      if (action.objectName.empty()) return Fail(std::string(verb) + " @ needs an object name");
      return true;
    }
    // The two declarators are evaluated in order, so the first word is x and the second y. A
    // missing word comes back empty and fails in ParseNumber.
    std::string_view x = NextWord(rest), y = NextWord(rest);
    if (!ParseNumber(x, action.position.x) || !ParseNumber(y, action.position.y) || !std::isfinite(action.position.x) ||
        !std::isfinite(action.position.y))
      return Fail(std::string(verb) + " needs X Y or @ObjectName");
    return true;
  }

  bool KeyName(std::string_view& rest, InputScript::Action& action) {
    std::string_view name = NextWord(rest);
    if (name.empty()) return Fail("key needs a key name");
    action.key = KeyFromName(std::string(name));
    if (action.key == Key::Unknown) return Fail("unknown key '" + std::string(name) + "'");
    return true;
  }

  bool Action(std::string_view& rest, InputScript::Action& action) {
    using Kind = InputScript::Action::Kind;
    std::string_view verb = NextWord(rest);
    if (verb == "tap" || verb == "press" || verb == "move" || verb == "release") {
      action.kind = verb == "tap"     ? Kind::Tap
                    : verb == "press" ? Kind::Press
                    : verb == "move"  ? Kind::Move
                                      : Kind::Release;
      return Target(rest, verb, action);
    }
    if (verb == "key") {
      // Looks ahead on copies, and rest moves on only once a mode is confirmed. For "key down
      // Left" the peek finds "Left", so rest skips "down". For "key down" it finds nothing, so
      // KeyName still reads "down" as the key itself.
      std::string_view afterMode = rest;
      std::string_view mode = NextWord(afterMode);
      action.kind = Kind::KeyTap;
      // "key down Left" holds a key; "key down" alone taps the Down arrow.
      std::string_view peek = afterMode;
      if ((mode == "down" || mode == "up") && !NextWord(peek).empty()) {
        action.kind = mode == "down" ? Kind::KeyDown : Kind::KeyUp;
        rest = afterMode;
      }
      return KeyName(rest, action);
    }
    if (verb == "expect" || verb == "wait") {
      bool expect = verb == "expect";
      std::string_view state = NextWord(rest);
      if (state != "shown" && state != "hidden")
        return Fail(std::string(verb) + " needs 'shown @Name' or 'hidden @Name'");
      bool shown = state == "shown";
      action.kind = expect ? (shown ? Kind::ExpectShown : Kind::ExpectHidden) : (shown ? Kind::WaitShown : Kind::WaitHidden);
      rest = Trim(rest);
      // Target would also accept X Y, but a wait or expectation looks its object up by name, so
      // the @ is demanded here first.
      if (rest.empty() || rest.front() != '@')
        return Fail(std::string(verb) + " " + std::string(state) + " needs @ObjectName");
      return Target(rest, verb, action);
    }
    if (verb == "screenshot") {
      action.kind = Kind::Screenshot;
      action.file = std::string(Trim(rest));  // file names may hold spaces
      rest = {};
      if (action.file.empty()) return Fail("screenshot needs a file name");
      return true;
    }
    if (verb == "quit") {
      action.kind = Kind::Quit;
      return true;
    }
    if (verb.empty()) return Fail("missing action after the time");
    return Fail("unknown action '" + std::string(verb) + "'");
  }

  bool Parse(std::string_view text, InputScript::Step& step) {
    step.line = line;
    std::string_view rest = text;
    if (!Time(rest, step) || !Action(rest, step.action)) return false;
    // Catches leftovers, such as the 3 in "tap 1 2 3".
    std::string_view extra = NextWord(rest);
    if (!extra.empty()) return Fail("unexpected '" + std::string(extra) + "'");
    return true;
  }
};

InputEvent MouseEvent(InputEvent::Kind kind, Vec2 position) {
  InputEvent e{};
  e.kind = kind;
  e.position = position;
  e.button = 0;
  return e;
}

InputEvent KeyEvent(InputEvent::Kind kind, Key key) {
  InputEvent e{};
  e.kind = kind;
  e.key = key;
  return e;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  InputScript script;
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  constexpr std::string_view BOM = "\xEF\xBB\xBF";
  if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());
  int line = 0;
  while (!text.empty() || line == 0) {
    // Blank and comment lines are counted too, so the number in a message matches the line in an
    // editor.
    ++line;
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // A # starts a comment anywhere in the line, so object and file names cannot contain one.
    // Without a #, find returns npos and substr keeps the whole line.
    std::string_view content = Trim(raw.substr(0, raw.find('#')));
    if (content.empty()) continue;
    LineParser parser{line, {}};
    Step step;
    // One bad line rejects the whole script; the steps read before it are dropped.
    if (!parser.Parse(content, step)) {
      if (error) *error = parser.error;
      return std::nullopt;
    }
    script._steps.push_back(std::move(step));
  }
  // Runs parallel to _steps, with one flag for each step at the same index.
  script._fired.assign(script._steps.size(), false);
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Collected locally so that the path can be put in front of it, and because the caller may pass
  // no error string.
  std::string reason;
  auto script = Parse(text, &reason);
  if (!script && error) *error = path + ": " + reason;
  return script;
}

// For "Menu/Play", "Menu" is looked up first and "Play" is then searched below it, with the
// activity of the result checked here. With no Runtime every name gives null, which a wait or
// expectation reads as hidden.
SceneObject* InputScript::FindObject(const std::string& name) {
  if (!Runtime::Exists()) return nullptr;
  size_t slash = name.find('/');
  if (slash == std::string::npos) return Runtime::FindByName(name);
  SceneObject* top = Runtime::FindByName(name.substr(0, slash));
  SceneObject* found = top ? top->Find(name.substr(slash + 1)) : nullptr;
  return found && found->ActiveInHierarchy() ? found : nullptr;
}

void InputScript::BeforeFrame() {
  // The coming frame has not been counted yet, hence the 1 added.
  int64_t frame = Time::frameCount() + 1;
  double frameStart = Time::unscaledTime();
  std::vector<FollowUp> later;
  // Old releases go out before new steps, so a press due in the frame after a tap arrives behind
  // that tap's release.
  for (const FollowUp& f : _followUps) {
    if (f.frame <= frame) {
      Input::Push(f.event);
    } else {
      later.push_back(f);
    }
  }
  _followUps = std::move(later);
  // A step that is not due is passed over and does not end the loop, so a line with an earlier
  // time still fires when it stands below one with a later time.
  for (size_t i = 0; i < _steps.size(); ++i) {
    if (_fired[i]) continue;
    const Step& s = _steps[i];
    // The frame is counted back by the waits rather than the step's frame moved on, which could overflow.
    bool due = s.atFrame ? frame - _delayFrames >= s.frame : frameStart + TIME_TOLERANCE >= s.seconds + _delaySeconds;
    if (!due) continue;
    if (IsWait(s.action.kind) && !Waited(s, frame, frameStart)) return;  // later steps wait with it
    // Marked before it runs, so a step that Fire skips, for instance because its object has no
    // position, is not tried again in the next frame.
    _fired[i] = true;
    Fire(s, frame);
  }
}

bool InputScript::IsWait(Action::Kind kind) { return kind == Action::Kind::WaitShown || kind == Action::Kind::WaitHidden; }

// Called once a frame while the wait is due. The first call records the start, so a condition that
// already holds ends the wait at once and adds no delay.
bool InputScript::Waited(const Step& step, int64_t frame, double frameStart) {
  const Action& a = step.action;
  bool wanted = a.kind == Action::Kind::WaitShown;
  // One comparison serves both kinds: "shown" wants an object found, "hidden" wants none.
  bool holds = (FindObject(a.objectName) != nullptr) == wanted;
  double now = _realClock ? _realClock()
                          : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (!_waitingSince) _waitingSince = WaitStart{frame, frameStart, now};
  double waited = frameStart - _waitingSince->seconds;
  // A busy machine may give a load or a download only a few real seconds of a headless run's 30.
  bool overdue = waited >= WAIT_LIMIT_SECONDS && now - _waitingSince->realSeconds >= WAIT_LIMIT_SECONDS;
  if (!holds && !overdue) return false;
  // Everything after the wait moves by as long as it took, so the spacing of later steps holds.
  _delayFrames += frame - _waitingSince->frame;
  _delaySeconds += waited;
  // Cleared so that the next wait measures from its own start.
  _waitingSince.reset();
  const char* state = wanted ? "shown" : "hidden";
  if (holds) {
    Log::Write("Input script line ", step.line, ": @", a.objectName, " is ", state, " after ", waited, " s");
  } else {
    // A wait that runs out is counted like a failed expectation, and the script still moves on.
    ++_failedExpectations;
    Log::Write("Input script line ", step.line, ": FAILED: @", a.objectName, " was not ", state, " within ",
               WAIT_LIMIT_SECONDS, " s");
  }
  return true;
}

bool InputScript::Finished() const {
  for (bool fired : _fired)
    if (!fired) return false;
  // A tap in the last step leaves its release queued, so the script is not finished until that has
  // been pushed.
  return _followUps.empty();
}

std::optional<Vec2> InputScript::ScreenPosition(const Step& step) const {
  const Action& a = step.action;
  if (a.objectName.empty()) {
    float height = Runtime::Exists() ? Runtime::Get().GetPlatform().ScreenSize().y : 0.0f;
    // Scripts count y from the top and input events from the bottom: on a screen 720 high, y 100
    // becomes 620.
    return Vec2{a.position.x, height - a.position.y};
  }
  // With no locator set, a named target has no position and its step is skipped.
  std::optional<Vec2> found = _locate ? _locate(a.objectName) : std::nullopt;
  // Where a name led is worth a line: it is the part of a replay that depends on the scene.
  if (!found) {
    Log::Write("Input script line ", step.line, ": no screen position for @", a.objectName, "; skipped");
    return std::nullopt;
  }
  // Logged as the scripts write positions: from the top left.
  float height = Runtime::Exists() ? Runtime::Get().GetPlatform().ScreenSize().y : 0.0f;
  Log::Write("Input script line ", step.line, ": @", a.objectName, " is at ", found->x, ",", height - found->y);
  // A player cannot touch what lies beyond the screen's edge, so neither does the script.
  if (Runtime::Exists()) {
    Vec2 screen = Runtime::Get().GetPlatform().ScreenSize();
    // The far edges are exclusive: on a screen 1280 wide, x 1280 is already outside.
    if (found->x < 0 || found->y < 0 || found->x >= screen.x || found->y >= screen.y) {
      Log::Write("Input script line ", step.line, ": @", a.objectName, " is off the screen; skipped");
      return std::nullopt;
    }
  }
  return found;
}

void InputScript::Fire(const Step& step, int64_t frame) {
  using Kind = Action::Kind;
  const Action& a = step.action;
  switch (a.kind) {
    case Kind::Tap:
    case Kind::Press:
    case Kind::Move:
    case Kind::Release: {
      std::optional<Vec2> at = ScreenPosition(step);
      // Leaving here skips the whole gesture, so a tap without a target does not queue a release
      // either.
      if (!at) return;
      if (a.kind == Kind::Move) {
        Input::Push(MouseEvent(InputEvent::Kind::MouseMove, *at));
      } else if (a.kind == Kind::Release) {
        Input::Push(MouseEvent(InputEvent::Kind::MouseUp, *at));
      } else {
        Input::Push(MouseEvent(InputEvent::Kind::MouseDown, *at));
        // The release waits for the next frame so that press and release are seen in separate
        // frames. It reuses the position of the press, even if the object has moved since.
        if (a.kind == Kind::Tap) _followUps.push_back({frame + 1, MouseEvent(InputEvent::Kind::MouseUp, *at)});
      }
      return;
    }
    case Kind::KeyDown: Input::Push(KeyEvent(InputEvent::Kind::KeyDown, a.key)); return;
    case Kind::KeyUp: Input::Push(KeyEvent(InputEvent::Kind::KeyUp, a.key)); return;
    case Kind::KeyTap:
      Input::Push(KeyEvent(InputEvent::Kind::KeyDown, a.key));
      // As with a tap, the key stays down until the next frame.
      _followUps.push_back({frame + 1, KeyEvent(InputEvent::Kind::KeyUp, a.key)});
      return;
    case Kind::WaitShown:
    case Kind::WaitHidden: return;  // settled before it fires
    case Kind::ExpectShown:
    case Kind::ExpectHidden: {
      bool wanted = a.kind == Kind::ExpectShown;
      // Looked up once, when the step fires; unlike a wait, it gets no second try.
      bool shown = FindObject(a.objectName) != nullptr;
      const char* state = shown ? "shown" : "hidden";
      if (shown == wanted) {
        Log::Write("Input script line ", step.line, ": @", a.objectName, " is ", state, " as expected");
      } else {
        ++_failedExpectations;
        Log::Write("Input script line ", step.line, ": FAILED: expected @", a.objectName, " ",
                   wanted ? "shown" : "hidden", ", but it is ", state);
      }
      return;
    }
    case Kind::Screenshot:
      if (_screenshot) {
        _screenshot(a.file);
      } else {
        Log::Write("Input script line ", step.line, ": this run takes no screenshots; skipped");
      }
      return;
    case Kind::Quit:
      // Steps below this one that are due in the same frame still fire, since the loop in
      // BeforeFrame carries on.
      if (Runtime::Exists()) Runtime::Get().Quit();
      return;
  }
}

}  // namespace engine
