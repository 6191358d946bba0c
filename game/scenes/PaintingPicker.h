// The small picker the home scene's brush button opens: two big pictures, one for colouring in and one
// for stamps and crayon, each leading to its painting scene (with the back button to return home).
// It is an overlay screen, so the back key closes it; so does a tap beside the pictures.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IScreen.h"

namespace game {

class PaintingPicker : public IScreen {
  DD_TYPE(PaintingPicker)
 public:
  static inline const std::string ADDRESS = "PaintingPicker";
  static inline const std::string COLORING_SCENE = "ColoringScene";
  static inline const std::string STAMP_PAINTING_SCENE = "StampPaintingScene";

  // Brings the picker up over the current scene; ends once it has entered. Start it on the root object.
  static engine::Routine ShowScreen();
  // True from the moment ShowScreen starts until the picker has closed.
  static bool IsShown();

  void Close();
  void OpenColoring();
  void OpenStampPainting();

  engine::Routine OnEnter(engine::Ref<IScreen> prev, engine::Ref<engine::Canvas> canvas) override;
  engine::Routine OnExit(engine::Ref<IScreen> next) override;
  bool OnBack() override;
  void OnWake() override;

  std::string onStartSFX;
  std::string onEndSFX;

 private:
  void Open(const std::string& sceneId);

  engine::Ref<engine::Animator> _animator;
  static inline std::string _onStartSFX;
  static inline std::string _onEndSFX;
  static inline bool _showing = false;
};

}  // namespace game
