/*
 * Runs the garage: it spawns one car, makes its body paintable, puts stored props and wheels back
 * and takes the car on to the level. OnSceneLoaded picks the car from the node's payload, waits
 * for SpawnCar and only then starts the controls. Paint is saved on every change, while
 * decorations are saved when the scene is left through LoadGameScene or OnBack. The car is kept
 * across loads, so it has to be destroyed explicitly when it is not driven. Routines here hold a
 * Ref to the scene and test it after waiting, since the scene may be gone by then.
 */
#include "game/customization/CarCustomizationScene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/storage/PersistentData.h"
#include "game/core/AssetLoader.h"
#include "game/core/AudioSystem.h"
#include "game/core/Constants.h"
#include "game/core/DontDestroy.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/customization/CarDecorations.h"
#include "game/customization/CarUIManager.h"
#include "game/customization/UIController.h"
#include "game/customization/WheelScreen.h"
#include "game/driving/Car.h"
#include "game/driving/CarController.h"
#include "game/painting/Paintable.h"
#include "game/painting/SpritePaint.h"

namespace game {

DD_REGISTER_COMPONENT(CarCustomizationScene)
void CarCustomizationScene::Describe(engine::TypeBuilder<CarCustomizationScene>& t) {
  t.Field("bgMusic", &CarCustomizationScene::bgMusic)
      .Field("currentCarCustomization", &CarCustomizationScene::currentCarCustomization)
      .Field("wheelInfoList", &CarCustomizationScene::wheelInfoList)
      .Field("stickerInfoList", &CarCustomizationScene::stickerInfoList)
      .Field("propsInfoList", &CarCustomizationScene::propsInfoList)
      .Field("spritePaint", &CarCustomizationScene::spritePaint)
      .Field("gameCamera", &CarCustomizationScene::gameCamera);
}

// Looked up on the car at each call, because SpawnCar adds the component there. Null before the
// car is spawned and after OnBack, so callers check it.
game::CarUIManager* CarCustomizationScene::CarUIManager() const {
  Car* car = _carObj.Get();
  return car ? car->GetComponent<game::CarUIManager>() : nullptr;
}

// Turns a payload into an asset key by cutting brackets off both ends; other values are dumped to
// JSON text first. For "[abc]", first is 1 and last is 3, so three characters from index 1 give
// "abc". Text made only of brackets, or empty text, gives an empty key.
std::string CarCustomizationScene::CustomizationKey(const nlohmann::json& data) {
  std::string text = data.is_string() ? data.get<std::string>() : data.dump();
  size_t first = text.find_first_not_of("[]");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of("[]");
  return text.substr(first, last - first + 1);
}

void CarCustomizationScene::OnWake() {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->LoadBGMusic(bgMusic, AudioSystem::PlayLoadedMusic());
  // Opened directly, with no navigator load running: nobody else hands the scene over.
  if (!SceneBuilder::IsLoading()) StartRoutine(OnSceneLoaded(MakeSceneNode(SCENE_ID, false)));
}

engine::Routine CarCustomizationScene::OnSceneLoaded(SceneNodePtr sceneNode) {
  // A scene opened directly is also handed over once the root object appears; one car is enough.
  if (_startedUp) co_return;
  // Set before the first wait, so a second hand-over that arrives while the car is still loading
  // returns at once instead of spawning another.
  _startedUp = true;
  engine::Ref<CarCustomizationScene> self(this);
  // Without a payload the customization set on the scene itself stays in use.
  if (sceneNode && !sceneNode->data.is_null()) {
    std::string key = CustomizationKey(sceneNode->data);
    auto load = AssetLoader::Load<CarCustomization>(engine::AssetReference(key));
    co_await load;
    if (!self) co_return;
    if (load->Result()) {
      currentCarCustomization = load->Result();
    } else {
      // The child still gets a car to decorate: the scene's own.
      engine::Log::Write("CarCustomizationScene: no car customization ", key, "; the default car is shown");
    }
  }
  co_await SpawnCar();
  // The controls work on the car, so they are not initialised when none could be spawned.
  if (!self || !_carObj) co_return;
  _uiController = Owner().GetComponentInChildren<UIController>(true);
  if (UIController* ui = _uiController.Get()) ui->Init(this);
}

engine::Routine CarCustomizationScene::SpawnCar() {
  engine::Ref<CarCustomizationScene> self(this);
  if (!currentCarCustomization) {
    engine::Log::Line("CarCustomizationScene: no car to spawn");
    co_return;
  }
  auto load = AssetLoader::Load<engine::ObjectTemplate>(currentCarCustomization->carPrefabRef);
  co_await load;
  if (!self) co_return;
  // The template is checked for a Car before it is instantiated, so an unsuitable one leaves no
  // stray object in the scene.
  if (!load->Result() || !load->Result()->Root().GetComponent<Car>()) {
    engine::Log::Write("CarCustomizationScene: the car template ", currentCarCustomization->carPrefabRef.guid,
                       " cannot be loaded or has no Car");
    co_return;
  }
  engine::SceneObject* root = engine::Instantiate(*load->Result(), engine::Vec3{0, 0, 0}, engine::Quat());
  Car* car = root ? root->GetComponent<Car>() : nullptr;
  if (!car) co_return;
  _carObj = car;
  root->AddComponent<game::CarUIManager>();
  // Marks the car for SceneBuilder, which looks for this component at each hand-over and removes a
  // car the next controller does not keep.
  root->AddComponent<DontDestroy>();

  engine::SpriteRenderer* body = car->carBodyRenderer.Get();
  SpritePaint* painter = spritePaint.Get();
  if (!body || !painter) {
    engine::Log::Write("CarCustomizationScene: the car has no body sprite or the scene no painter; no painting");
    co_return;
  }
  // The garage's own picture of the body: as sharp as it is shown, so is the paint on it.
  if (const auto& sharp = currentCarCustomization->bodySprite) {
    if (body->sprite && sharp->name != body->sprite->name)
      engine::Log::Write("CarCustomizationScene: the body picture ", sharp->name, " is not named after ",
                         body->sprite->name, "; its paint is kept apart");
    body->sprite = sharp;
  }
  // Comes after the sprite is swapped, since the stored paint is found by the sprite's name. A
  // template that already has a Paintable keeps it.
  Paintable* paintable = body->GetComponent<Paintable>();
  if (!paintable) paintable = &body->Owner().AddComponent<Paintable>();
  // The line art lies over the paint, as a colouring book's lines do.
  if (currentCarCustomization->bodyLineArt) paintable->borderTexture = currentCarCustomization->bodyLineArt;
  _bodyPaintable = paintable;
  if (body->sprite) {
    std::string picture = Paintable::PicturePath(body->sprite->name);
    if (!picture.empty() && engine::PersistentData::FileExists(picture))
      engine::Log::Write("CarCustomizationScene: ", root->name, " comes in painted as it was left");
  }
  painter->paintables.emplace_back(paintable);
  // Setting up reads the body's stored picture back into its new buffer.
  painter->SetupPaintables();
  painter->CachePaintableBounds();
  // Every stroke, sticker and undo is kept at once, so a restart finds the car as it was left.
  painter->PaintChanged.Add(this, &CarCustomizationScene::SaveCarPaint);
  RestoreDecorations();
}

// Puts stored props and wheel designs back on a fresh car. A stored prop is skipped when the
// scene's list has no entry with its id and an object to copy, or when the car already carries
// that kind.
void CarCustomizationScene::RestoreDecorations() {
  game::CarUIManager* ui = CarUIManager();
  if (!ui || !currentCarCustomization) return;
  ui->Prepare();
  CarDecorations::Car stored = CarDecorations::Load(currentCarCustomization->carId);
  if (stored.Plain()) return;
  engine::SceneObject* parent = ui->propsParent.Get();
  for (const CarDecorations::Prop& p : stored.props) {
    auto info = std::find_if(propsInfoList.begin(), propsInfoList.end(),
                             [&](const auto& i) { return i && i->id == p.id && i->propsObject; });
    if (info == propsInfoList.end() || !parent || ui->PlacedPropOfKind(p.id)) continue;
    engine::SceneObject* prop = engine::Instantiate(*(*info)->propsObject, parent);
    if (!prop) continue;
    // The id is written on the copy because the catalogue entry is not otherwise linked to the
    // placed object.
    prop->AddComponent<PlacedProp>().id = p.id;
    prop->GetTransform().SetLocalPosition({p.place.x, p.place.y, 0});
  }
  // Design 0 leaves the template's own wheel in place. A design is recorded on the car only once
  // it has really been fitted, so an unknown number changes nothing.
  auto dress = [&](engine::SceneObject* wheel, int32_t design) {
    if (!wheel || design == 0) return;
    auto info = std::find_if(wheelInfoList.begin(), wheelInfoList.end(),
                             [&](const auto& i) { return i && i->wheelId == design; });
    if (info != wheelInfoList.end() && WheelScreen::FitWheel(*wheel, **info)) ui->SetWheelDesign(*wheel, design);
  };
  dress(ui->FrontWheel(), stored.frontWheel);
  dress(ui->BackWheel(), stored.backWheel);
  engine::Log::Write("CarCustomizationScene: ", CarObj()->Owner().name, " comes back with ", stored.props.size(),
                     " props and its wheels as they were left");
}

// Stored under the car's id, the same key RestoreDecorations reads. It needs the car alive, since
// the decorations are read from it.
void CarCustomizationScene::SaveDecorations() {
  game::CarUIManager* ui = CarUIManager();
  if (!ui || !currentCarCustomization) return;
  CarDecorations::Store(currentCarCustomization->carId, ui->Decorations());
}

void CarCustomizationScene::LoadGameScene() {
  // The loading screen takes a moment to cover the scene; a second tap meanwhile changes nothing.
  if (_leaving) return;
  _leaving = true;
  if (game::CarUIManager* ui = CarUIManager()) {
    // Taps on the car and its decorations are ignored while the scene is being left; GoToLevel
    // restores both layers if the level does not load.
    ui->ResetLayer(Constants::IGNORE_RAYCAST_LAYER);
    ui->ResetCarlayer(Constants::IGNORE_RAYCAST_LAYER);
  }
  SaveCarPaint();
  SaveDecorations();
  // Pushes the garage on the back stack, so the back action in the level returns here. It must
  // precede the load, which takes the node back if it fails.
  SceneBuilder::SaveSceneNode();
  // Runs on the root object because that outlives this scene; a routine hosted here would end with
  // it.
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(GoToLevel(this));
}

// Takes a Ref instead of using members directly, as a successful load normally removes the garage
// before the wait ends.
engine::Routine CarCustomizationScene::GoToLevel(engine::Ref<CarCustomizationScene> self) {
  co_await LoadingScreen::LoadScene(MakeSceneNode(LEVEL_SCENE_ID, false));
  // Still here: the level could not load, so the car is customised on and play works again.
  if (!self) co_return;
  self->_leaving = false;
  if (game::CarUIManager* ui = self->CarUIManager()) {
    ui->ResetLayer(Constants::DEFAULT_LAYER);
    ui->ResetCarlayer(Constants::CAR_LAYER);
  }
}

// Saving comes first because both saves read from the car. Leaving the scene would not remove a
// car kept across loads, so it is destroyed here.
void CarCustomizationScene::OnBack() {
  SaveCarPaint();
  SaveDecorations();
  if (Car* car = _carObj.Get()) engine::DestroyImmediate(&car->Owner());
  _carObj.Reset();
}

void CarCustomizationScene::SaveCarPaint() {
  // The body's picture is kept on the device, so the same car shows its paint again next time.
  if (Paintable* paintable = _bodyPaintable.Get()) paintable->SaveAsPng();
}

}  // namespace game
