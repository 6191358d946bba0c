/*
 * Shows the gate's sum, feeds the keys to ParentalGateRules and reports one result for each
 * ShowScreen call. ShowScreen brings the screen up, asks a sum or starts the waiting clock, and
 * then polls _answered until some path sets it: CheckAnswer after a right answer, CloseUnsolved or
 * OnBack otherwise. _success is set only for a right answer, so the other endings count as
 * unsolved. A failure outlives the screen in ParentalGateWait, stored under the caller's name.
 */
#include "game/screens/ParentalGateScreen.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Color32.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/AssetLoader.h"
#include "game/core/ScreenManager.h"
#include "game/screens/ScreenSound.h"

namespace game {

DD_REGISTER_COMPONENT(ParentalGateScreen)
DD_REGISTER_METHOD(ParentalGateScreen, ButtonPressed)
DD_REGISTER_METHOD(ParentalGateScreen, OnClose)
void ParentalGateScreen::Describe(engine::TypeBuilder<ParentalGateScreen>& t) {
  DescribeScreen(t);
  t.Field("questionText", &ParentalGateScreen::questionText)
      .Field("answerText", &ParentalGateScreen::answerText)
      .Field("titleText", &ParentalGateScreen::titleText)
      .Field("questionParts", &ParentalGateScreen::questionParts)
      .Field("waitingClock", &ParentalGateScreen::waitingClock)
      .Field("clockHand", &ParentalGateScreen::clockHand)
      .Field("waitingTitle", &ParentalGateScreen::waitingTitle)
      .Field("onStartSFX", &ParentalGateScreen::onStartSFX)
      .Field("onEndSFX", &ParentalGateScreen::onEndSFX)
      .Field("onKeySFX", &ParentalGateScreen::onKeySFX)
      .Field("onRightSFX", &ParentalGateScreen::onRightSFX)
      .Field("onWrongSFX", &ParentalGateScreen::onWrongSFX);
}

namespace {
const int In = engine::Animator::StringToHash("In");
const int Out = engine::Animator::StringToHash("Out");
}  // namespace

void ParentalGateScreen::ResetForNewRun() {
  _onStartSFX.clear();
  _onEndSFX.clear();
  _onKeySFX.clear();
  _onRightSFX.clear();
  _onWrongSFX.clear();
  _instance = nullptr;
  _screenPrefab.reset();
  // Failed callers are forgotten too, or a wait from one run would reach into the next.
  ParentalGateWait::Clear();
}

engine::Routine ParentalGateScreen::ShowScreen(std::function<void(bool)> callback, std::string caller) {
  std::shared_ptr<engine::ObjectTemplate> prefab = _screenPrefab.lock();
  if (!prefab) {
    auto load = AssetLoader::Load<engine::ObjectTemplate>(ADDRESS);
    co_await load;
    std::shared_ptr<engine::ObjectTemplate> loaded = load->Result();
    // A template without the component is dropped here, so that it takes the same path as a failed
    // load and the callback still hears false.
    if (loaded && !loaded->Root().GetComponent<ParentalGateScreen>()) {
      engine::Log::Write("Template ", ADDRESS, " has no ParentalGateScreen");
      loaded.reset();
    }
    if (!loaded) {
      if (callback) callback(false);  // no gate, no way through
      co_return;
    }
    _screenPrefab = loaded;
    prefab = std::move(loaded);
  }
  engine::Ref<ParentalGateScreen> gate = ScreenManager::Instantiate<ParentalGateScreen>(*prefab);
  _instance = gate;
  if (gate) gate->_caller = caller;
  co_await ScreenManager::SetScreenAsync(gate);
  // Tested again because the gate may have gone while it was entering. The sum is drawn only now,
  // and until then ButtonPressed drops keys because Answer() is empty.
  if (gate) {
    if (ParentalGateWait::MustWait(caller, engine::Time::unscaledTime())) {
      gate->StartRoutine(gate->Wait());
    } else {
      gate->AskQuestion();
    }
  }
  // Tested at the end of the frame, before a solved gate's own destruction takes it away. A gate
  // sent away by the back key or replaced by another screen goes without an answer: not solved.
  while (gate && !gate->_answered) co_await engine::EndOfFrame();
  // A gate that no longer exists reads as not solved, just like one that was answered without
  // success.
  bool success = gate && gate->_success;
  // The pass lives in this call alone: the caller acts on it now or never.
  if (callback) callback(success);
}

void ParentalGateScreen::AskQuestion() {
  _rules.NewQuestion();
  ShowQuestion();
}

void ParentalGateScreen::ShowQuestion() {
  if (questionText) questionText->text = _rules.Question();
  ShowTyped();
}

void ParentalGateScreen::ShowTyped() {
  if (answerText) answerText->text = _rules.Typed();
}

engine::Routine ParentalGateScreen::Wait() {
  _waiting = true;
  for (const auto& part : questionParts)
    if (part) part->SetActive(false);
  if (waitingClock) waitingClock->SetActive(true);
  if (titleText) titleText->text = waitingTitle;
  float shown = 0;
  // Counts unscaled time, so a changed time scale neither stops nor hurries the clock. Over
  // CLOCK_SECONDS the hand turns 3 * 240 = 720 degrees, two full rounds; an answer from elsewhere,
  // such as the back key, ends the loop early.
  while (shown < CLOCK_SECONDS && !_answered) {
    if (clockHand) clockHand->SetLocalEulerAngles({0, 0, -CLOCK_HAND_SPEED * shown});
    co_await engine::NextFrame();
    shown += engine::Time::unscaledDeltaTime();
  }
  CloseUnsolved();
}

void ParentalGateScreen::ButtonPressed(std::string num) {
  // Keys before the question is up, during a check, while the clock shows or after the verdict are
  // dropped.
  if (_checkCoroutine.IsRunning() || _waiting || Answer().empty() || _answered) return;
  bool complete = _rules.Type(num);
  ScreenSound::Play(_onKeySFX);
  ShowTyped();
  // The running handle is what makes further keys drop until the check is over, so the typed text
  // cannot change under the verdict.
  if (complete) _checkCoroutine = StartRoutine(CheckAnswer());
}

// Pauses first so that the last digit can be seen, then takes the verdict. On a wrong answer Judge
// has already drawn the next sum, but the old one stays on screen through the shake until
// ShowQuestion replaces it.
engine::Routine ParentalGateScreen::CheckAnswer() {
  co_await engine::Seconds(CHECK_DELAY);
  ParentalGateRules::Verdict verdict = _rules.Judge();
  if (verdict == ParentalGateRules::Verdict::Right) {
    if (answerText) answerText->color = engine::Color{0, 1, 0, 1};
    ScreenSound::Play(_onRightSFX);
    co_await engine::Seconds(CHECK_DELAY);
    // Both flags are set with no wait between them, so ShowScreen cannot find an answered gate
    // whose success is still missing.
    _answered = true;
    _success = true;
    engine::Destroy(&Owner());
  } else {
    // The colour is remembered before the red goes on, so that the next sum is typed in the
    // template's own colour.
    engine::Color32 remembered = answerText ? engine::Color32::FromColor(answerText->color) : engine::Color32{};
    if (answerText) answerText->color = engine::Color{1, 0, 0, 1};
    ScreenSound::Play(_onWrongSFX);
    co_await Shake();
    if (answerText) answerText->color = remembered.ToColor();
    if (verdict == ParentalGateRules::Verdict::Failed) {
      // Too many wrong answers: whoever asked waits a while before a new sum.
      engine::Log::Write("Parental gate: ", ParentalGateRules::MAX_WRONG_ANSWERS, " wrong answers, closed");
      // The failure is stamped with the same unscaled clock that ShowScreen passes to MustWait;
      // with two different clocks the wait would lose its meaning.
      ParentalGateWait::Failed(_caller, engine::Time::unscaledTime());
      CloseUnsolved();
    } else {
      ShowQuestion();
    }
  }
  _checkCoroutine = {};
}

// Swings the answer sideways along a sine, one step a frame, so its length depends on the frame
// rate. t runs from 0 to 12.5 in steps of 0.5, which makes 26 frames; at t = 1.5 the offset is
// about 10 * 0.997. The last step is still slightly off centre, hence the return to home
// afterwards.
engine::Routine ParentalGateScreen::Shake() {
  engine::Ref<engine::RectTransform> rect = _answerRectTransform;
  engine::Vec2 home = rect ? rect->anchoredPosition() : engine::Vec2{};
  for (float t = 0; t <= SHAKE_END; t += SHAKE_STEP) {
    if (rect) rect->SetAnchoredPosition({home.x + SHAKE_DISTANCE * std::sin(t), home.y});
    co_await engine::NextFrame();
  }
  if (rect) rect->SetAnchoredPosition(home);
  co_await engine::Seconds(CHECK_DELAY);
}

void ParentalGateScreen::OnClose() { CloseUnsolved(); }

void ParentalGateScreen::CloseUnsolved() {
  // The first ending wins: when the close button has been used, the clock running out later
  // changes nothing.
  if (_answered) return;
  _answered = true;
  // Only a gate that is still the current screen may clear it, or a screen that has replaced it
  // would be sent away instead.
  if (ScreenManager::current() == this) ScreenManager::SetScreen(nullptr);
}

void ParentalGateScreen::OnWake() {
  _animator = GetComponent<engine::Animator>();
  ScreenSound::Preload(onStartSFX, &_onStartSFX);
  ScreenSound::Preload(onEndSFX, &_onEndSFX);
  ScreenSound::Preload(onKeySFX, &_onKeySFX);
  ScreenSound::Preload(onRightSFX, &_onRightSFX);
  ScreenSound::Preload(onWrongSFX, &_onWrongSFX);
}

engine::Routine ParentalGateScreen::OnEnter(engine::Ref<IScreen>, engine::Ref<engine::Canvas>) {
  SetIsActive(true);
  if (answerText) _answerRectTransform = &answerText->rectTransform();
  ScreenSound::Play(_onStartSFX);
  if (_animator) _animator->SetTrigger(In);
  co_await engine::NextFrame();
}

engine::Routine ParentalGateScreen::OnExit(engine::Ref<IScreen>) {
  SetIsActive(false);
  ScreenSound::Play(_onEndSFX);
  DestroyInstanceLater();
  co_await engine::NextFrame();
}

bool ParentalGateScreen::OnBack() {
  // Sent away unsolved: the caller hears so at once, and keys pressed on the way out count for nothing.
  if (_instance) _instance->_answered = true;
  DestroyInstanceLater();
  return false;
}

void ParentalGateScreen::DestroyInstanceLater() {
  if (!_instance) return;
  if (_instance->_animator) _instance->_animator->SetTrigger(Out);
  engine::Destroy(&_instance->Owner(), DESTROY_DELAY);
}

}  // namespace game
