// Steps the enabled video players once a frame, in the animation phase, so each frame's picture is in
// its render texture before drawing. Stops every decoder when the runtime shuts down.
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class VideoPlayer;

class VideoSystem : public EngineSystem {
 public:
  void Add(VideoPlayer* player);
  void Remove(VideoPlayer* player);
  size_t PlayerCount() const { return _players.size(); }

  void OnAnimate(float deltaTime) override;
  void OnShutdown() override;

 private:
  std::vector<Ref<VideoPlayer>> _players;
};

}  // namespace engine
