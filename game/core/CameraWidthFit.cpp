#include "game/core/CameraWidthFit.h"

#include <algorithm>

namespace game {

DD_REGISTER_COMPONENT(CameraWidthFit)
void CameraWidthFit::Describe(engine::TypeBuilder<CameraWidthFit>& t) {
  t.Field("minimumWidth", &CameraWidthFit::minimumWidth);
}

float CameraWidthFit::FittedSize(float sceneSize, float minimumWidth, float aspect) {
  if (minimumWidth <= 0 || aspect <= 0) return sceneSize;
  return std::max(sceneSize, minimumWidth / (2 * aspect));
}

void CameraWidthFit::OnWake() {
  _camera = GetComponent<engine::Camera>();
  if (_camera) _sceneSize = _camera->orthographicSize;
}

void CameraWidthFit::OnFrame() {
  // Every frame, so a resized window or a rotated tablet is followed at once.
  if (_camera) _camera->orthographicSize = FittedSize(_sceneSize, minimumWidth, _camera->Aspect());
}

}  // namespace game
