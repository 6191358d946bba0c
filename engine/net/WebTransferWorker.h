// The worker thread behind WebRequestSystem: libcurl's multi interface for http and https, plain file
// reads for "file://" addresses inside the data folder. Private to the net module.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"

namespace engine {

class WebTransferWorker {
 public:
  // Called on the worker thread with each finished request.
  using Deliver = std::function<void(std::shared_ptr<WebRequest>, WebRequest::Outcome)>;
  explicit WebTransferWorker(Deliver deliver);
  ~WebTransferWorker();  // aborts what is still running and joins the thread
  WebTransferWorker(const WebTransferWorker&) = delete;
  WebTransferWorker& operator=(const WebTransferWorker&) = delete;

  void Add(std::shared_ptr<WebRequest> request, std::string dataFolder);
  void Abort(const WebRequest* request);

 private:
  struct State;
  std::unique_ptr<State> _state;
};

// A picture request's body, once it has arrived whole, decoded into the outcome's image; a body that is
// no picture, or a picture larger on a side than the settings allow, makes the outcome a processing
// error. Shared by every worker, so no build decodes more than the settings allow.
void DecodePicture(WebRequest::Outcome& outcome, const WebRequestSettings& settings);

}  // namespace engine
