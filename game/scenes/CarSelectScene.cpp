/*
 * Runs the car selection screen: a horizontal strip with one canvas-wide cell per car, arrows and
 * swipes that slide it, and bars with the shown car's stats. OnSceneLoaded loads the cell
 * template, builds the strip and connects the buttons, started either by the navigator or by
 * OnWake when the scene was opened alone. _currentCar ties it together: the strip's position, the
 * arrows, the stats and the start button all follow it. One MoveCar routine at a time moves the
 * strip, and steps asked for meanwhile wait in _pendingMove. Start saves the choice and passes the
 * car's asset id to the next scene.
 */
#include "game/scenes/CarSelectScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/storage/Preferences.h"
#include "game/core/AssetLoader.h"
#include "game/core/AudioSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"

namespace game {

DD_REGISTER_COMPONENT(CarSelectScene)
void CarSelectScene::Describe(engine::TypeBuilder<CarSelectScene>& t) {
  t.Field("bgMusic", &CarSelectScene::bgMusic)
      .Field("startButton", &CarSelectScene::startButton)
      .Field("nextButton", &CarSelectScene::nextButton)
      .Field("prevButton", &CarSelectScene::prevButton)
      .Field("canvasTransform", &CarSelectScene::canvasTransform)
      .Field("carHolderPrefabRef", &CarSelectScene::carHolderPrefabRef)
      .Field("carHolderTransform", &CarSelectScene::carHolderTransform)
      .Field("speedBar", &CarSelectScene::speedBar)
      .Field("accelerationBar", &CarSelectScene::accelerationBar)
      .Field("handlingBar", &CarSelectScene::handlingBar)
      .Field("strengthBar", &CarSelectScene::strengthBar)
      .Field("carDetails", &CarSelectScene::carDetails);
}

void CarSelectScene::OnWake() {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->LoadBGMusic(bgMusic, AudioSystem::PlayLoadedMusic());
  // Opened on its own (no navigator load running, nothing handed over yet): nobody else will
  // prepare the scene, so it prepares itself.
  if (!SceneBuilder::IsLoading() && !SceneBuilder::CurrentSceneDelegate() && Owner().GetScene())
    StartRoutine(OnSceneLoaded(MakeSceneNode(Owner().GetScene()->Name(), false)));
}

engine::Routine CarSelectScene::OnSceneLoaded(SceneNodePtr) {
  // The navigator runs this on the root object, so the scene may be gone after any wait.
  engine::Ref<CarSelectScene> self(this);
  // A cell template loaded by an earlier preparation is used again. If loading fails, the strip
  // stays without cells and UpdateButtons hides both arrows.
  if (!_carHolderPrefab) {
    auto load = AssetLoader::Load<engine::ObjectTemplate>(carHolderPrefabRef);
    co_await load;
    if (!self) co_return;
    if (load->Result()) {
      // The prefab is a component inside this template, so the template is stored along with it.
      _carHolderTemplate = load->Result();
      _carHolderPrefab = _carHolderTemplate->Root().GetComponent<engine::UIImage>();
      if (!_carHolderPrefab) engine::Log::Write("CarSelectScene: the car cell template has no Image");
    }
  }
  BuildStrip();

  // Removing before adding keeps one listener per button when the scene is prepared again;
  // otherwise a tap would move two cars.
  if (nextButton) {
    nextButton->onClick.RemoveListener(this, &CarSelectScene::NextClicked);
    nextButton->onClick.AddListener(this, &CarSelectScene::NextClicked);
  }
  if (prevButton) {
    prevButton->onClick.RemoveListener(this, &CarSelectScene::PrevClicked);
    prevButton->onClick.AddListener(this, &CarSelectScene::PrevClicked);
  }
  if (startButton) {
    startButton->onClick.RemoveListener(this, &CarSelectScene::StartButtonClicked);
    startButton->onClick.AddListener(this, &CarSelectScene::StartButtonClicked);
  }
  UpdateButtons();
  UpdateStatBoard();
}

void CarSelectScene::BuildStrip() {
  // Cells of an earlier preparation of this same scene go, so the strip holds one cell per car.
  for (auto& old : _carHolders) {
    if (!old) continue;
    // Hidden before it is destroyed, so an old cell cannot show beside the new ones even if its
    // removal comes later.
    old->Owner().SetActive(false);
    engine::Destroy(&old->Owner());
  }
  _carHolders.clear();
  _pendingMove = 0;
  // Each cell is as wide as the canvas, so one car fills the view and a step of one car moves the
  // strip by this width.
  _singleCellWidth = canvasTransform ? canvasTransform->rect().width : 0;
  if (!carHolderTransform) return;

  if (_carHolderPrefab) {
    float height = carHolderTransform->rect().height;
    for (const CarDetail& detail : carDetails) {
      engine::UIImage* cell = engine::Instantiate(*_carHolderPrefab, &carHolderTransform->Owner());
      if (!cell) continue;
      _carHolders.emplace_back(cell);
      engine::RectTransform& rt = cell->rectTransform();
      rt.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, _singleCellWidth);
      rt.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
      cell->sprite = detail.displaySprite;
    }
  }
  // The strip opens on the car last chosen, in place.
  _currentCar = ClampedCar(engine::Preferences::GetInt(SELECTED_CAR_KEY, 0));
  // The strip moves left as the index grows: with cells 1000 wide, car 2 puts it at x = -2000. The
  // height is left alone.
  engine::Vec2 at = carHolderTransform->anchoredPosition();
  carHolderTransform->SetAnchoredPosition({-(_singleCellWidth * static_cast<float>(_currentCar)), at.y});
}

// Limits an index to the cells actually built, which also covers a saved choice beyond the end of
// a shorter list. With no cells it gives 0, so the result is not proof that such a car exists.
int CarSelectScene::ClampedCar(int index) const {
  int last = std::max(0, static_cast<int>(_carHolders.size()) - 1);
  return std::clamp(index, 0, last);
}

void CarSelectScene::NextClicked() { Move(+1); }
void CarSelectScene::PrevClicked() { Move(-1); }

// During a slide only the latest direction is remembered, so several quick taps add one step, not
// one each. At either end of the strip a step that leads nowhere starts no routine.
void CarSelectScene::Move(int direction) {
  if (_buttonPressed) {
    _pendingMove = direction;
    return;
  }
  if (ClampedCar(_currentCar + direction) == _currentCar) return;
  StartRoutine(MoveCar(direction));
}

void CarSelectScene::OnBeginDrag(const engine::PointerEventData&) {}

void CarSelectScene::OnEndDrag(const engine::PointerEventData& eventData) {
  engine::Vec2 moved = eventData.position - eventData.pressPosition;
  float screenWidth = engine::Runtime::Get().GetPlatform().ScreenSize().x;
  // Counts as a swipe only if the finger travelled at least SWIPE_SHARE of the screen's width and
  // further sideways than up or down; an exact diagonal is ignored.
  if (std::fabs(moved.x) < SWIPE_SHARE * screenWidth || std::fabs(moved.x) <= std::fabs(moved.y)) return;
  // The car follows the finger: a swipe to the left brings the next car in from the right.
  Move(moved.x < 0 ? +1 : -1);
}

engine::Routine CarSelectScene::MoveCar(int direction) {
  if (_buttonPressed) co_return;
  _buttonPressed = true;
  _pendingMove = 0;
  // The index, arrows and stats change before the strip moves, so they already describe the car
  // that is sliding in.
  _currentCar = ClampedCar(_currentCar + direction);
  UpdateButtons();
  UpdateStatBoard();

  // Exponential easing towards the car's place, then a snap onto it.
  float target = -(_singleCellWidth * static_cast<float>(_currentCar));
  while (carHolderTransform) {
    engine::Vec2 at = carHolderTransform->anchoredPosition();
    // A second tap goes on to the next car once this one has shown.
    if (_pendingMove != 0 && std::fabs(target - at.x) <= SHOWN_SHARE * _singleCellWidth) {
      // The waiting step is taken before the snap is checked, so the strip runs on without
      // stopping. With cells 1000 wide, going on from car 1 to car 2 shifts the target from -1000
      // to -2000; at the last car the index and target stay the same.
      _currentCar = ClampedCar(_currentCar + _pendingMove);
      _pendingMove = 0;
      UpdateButtons();
      UpdateStatBoard();
      target = -(_singleCellWidth * static_cast<float>(_currentCar));
    }
    // Each frame closes only part of the gap, so the strip would creep towards the target without
    // landing on it; this ends the slide exactly in place.
    if (std::fabs(target - at.x) <= SNAP_DISTANCE) {
      carHolderTransform->SetAnchoredPosition({target, at.y});
      break;
    }
    // Moves by a share of what is left: if deltaTime times SLIDE_RATE is 0.2, a gap of 500 becomes
    // 400, then 320.
    at.x += (target - at.x) * (engine::Time::deltaTime() * SLIDE_RATE);
    carHolderTransform->SetAnchoredPosition(at);
    co_await engine::NextFrame();
  }
  // Released only when the slide is over; until then Move stores steps instead of starting a
  // second routine on the same strip.
  _buttonPressed = false;
}

void CarSelectScene::UpdateButtons() {
  int count = static_cast<int>(_carHolders.size());
  if (prevButton) prevButton->Owner().SetActive(_currentCar > 0);
  if (nextButton) nextButton->Owner().SetActive(_currentCar < count - 1);
}

int CarSelectScene::LitSegment(float stat) {
  // Rounded half to even, whatever the floating-point environment says.
  float scaled = stat * static_cast<float>(BarCount);
  float whole = std::floor(scaled);
  float rest = scaled - whole;
  int n = static_cast<int>(whole);
  // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.6 gives 3.
  if (rest > 0.5f || (rest == 0.5f && n % 2 != 0)) ++n;
  return n;
}

// Each child of the bar is a segment, and the segment's own first child is what gets switched on
// or off. Segments without a child are passed over, and a bar with fewer than BarCount segments is
// handled as far as it goes.
void CarSelectScene::ShowBar(const engine::Ref<engine::RectTransform>& bar, float stat) {
  if (!bar) return;
  int lit = LitSegment(stat);
  engine::SceneObject& owner = bar->Owner();
  for (int i = 0; i < BarCount && i < owner.ChildCount(); ++i) {
    engine::SceneObject& segment = owner.GetChild(i);
    if (segment.ChildCount() > 0) segment.GetChild(0).SetActive(i <= lit);
  }
}

void CarSelectScene::UpdateStatBoard() {
  // With no details for the current car, the bars keep what they showed before.
  if (_currentCar < 0 || _currentCar >= static_cast<int>(carDetails.size())) return;
  const CarDetail& car = carDetails[_currentCar];
  ShowBar(speedBar, car.speed);
  ShowBar(accelerationBar, car.acceleration);
  ShowBar(handlingBar, car.handling);
  ShowBar(strengthBar, car.strength);
}

void CarSelectScene::StartButtonClicked() {
  if (_currentCar < 0 || _currentCar >= static_cast<int>(carDetails.size())) {
    engine::Log::Write("CarSelectScene: no car to start with");
    return;
  }
  // The claim comes after the car check, so a start without a car does not take it, and before the
  // save, so a refused tap leaves the stored choice unchanged.
  if (!SceneBuilder::ClaimChange()) return;
  engine::Preferences::SetInt(SELECTED_CAR_KEY, _currentCar);
  SceneNodePtr node = MakeSceneNode(NextSceneID, false);
  node->data = nlohmann::json(carDetails[_currentCar].carCustomizationDataRef.guid);
  SceneBuilder::SaveSceneNode();
  // Runs on the GameManager rather than on this component, so the load does not depend on an
  // object of the scene being left.
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(LoadingScreen::LoadScene(node));
}

}  // namespace game
