#include "engine/video/VideoSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void VideoSystem::Add(VideoPlayer* player) {
  if (std::find(_players.begin(), _players.end(), Ref<VideoPlayer>(player)) == _players.end())
    _players.emplace_back(player);
}

void VideoSystem::Remove(VideoPlayer* player) {
  std::erase_if(_players, [player](const Ref<VideoPlayer>& p) { return p == Ref<VideoPlayer>(player) || !p; });
}

void VideoSystem::OnAnimate(float) {
  // Listeners may add, remove or destroy players: walk a copy and skip the ones gone.
  auto players = _players;
  for (auto& p : players)
    if (VideoPlayer* player = p.Get()) player->Advance(Time::unscaledDeltaTime());
}

void VideoSystem::OnShutdown() {
  for (auto& p : _players)
    if (VideoPlayer* player = p.Get()) player->Stop();
}

}  // namespace engine
