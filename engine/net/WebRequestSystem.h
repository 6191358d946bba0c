// Runs the engine's web requests: one worker thread drives every transfer, completions are handed to
// the main thread. Created on first use; the worker stops and joins when the runtime shuts down.
#pragma once

#include <memory>
#include <mutex>

#include "engine/core/EngineSystem.h"
#include "engine/net/WebRequestSettings.h"

namespace engine {

class WebRequest;
class WebTransferWorker;

class WebRequestSystem : public EngineSystem {
 public:
  WebRequestSystem();
  ~WebRequestSystem() override;

  // Limits copied into each request when it is sent.
  WebRequestSettings settings;

  void Submit(const std::shared_ptr<WebRequest>& request);
  void Abort(const WebRequest& request);
  void OnShutdown() override;

 private:
  void Stop();
  std::mutex _mutex;
  std::unique_ptr<WebTransferWorker> _worker;  // started with the first request
  // Completions posted to the main thread hold a weak reference: once the system is gone they are dropped.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  bool _stopped = false;
};

}  // namespace engine
