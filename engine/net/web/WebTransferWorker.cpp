// Web requests in the browser build: the browser's own fetch (Emscripten's fetch API) carries http and
// https, following redirects and checking certificates itself; "file://" addresses inside the data
// folder are read as on the desktop. There are no threads: fetch calls back on the main thread
// between frames, and the outcome reaches the request through the same delivery as on the desktop.
#include "engine/net/WebTransferWorker.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/net/FileUrl.h"

namespace engine {
namespace {

using R = WebRequest::Result;

unsigned long Millis(float seconds) { return static_cast<unsigned long>(std::max(1.0f, seconds * 1000.0f)); }

}  // namespace

struct WebTransferWorker::State {
  struct Transfer {
    std::shared_ptr<WebRequest> request;
    emscripten_fetch_t* fetch = nullptr;
  };
  Deliver deliver;
  std::vector<Transfer> running;

  static void OnDone(emscripten_fetch_t* fetch);
  void Finished(emscripten_fetch_t* fetch);
  void Hand(std::shared_ptr<WebRequest> request, WebRequest::Outcome outcome) {
    deliver(std::move(request), std::move(outcome));
  }
};

WebTransferWorker::WebTransferWorker(Deliver deliver) : _state(std::make_unique<State>()) {
  _state->deliver = std::move(deliver);
}

WebTransferWorker::~WebTransferWorker() {
  for (auto& t : _state->running) emscripten_fetch_close(t.fetch);
}

void WebTransferWorker::Add(std::shared_ptr<WebRequest> request, std::string dataFolder) {
  const std::string& url = request->Url();
  const WebRequestSettings& s = request->Settings();
  if (FileUrl::IsFileUrl(url)) {
    auto outcome = FileUrl::Read(url, dataFolder, s.maxBodyBytes);
    if (outcome.result == R::Success && request->GetKind() == WebRequest::Kind::Image) DecodePicture(outcome, s);
    _state->Hand(std::move(request), std::move(outcome));
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = Millis(s.totalTimeoutSeconds);
  attr.userData = _state.get();
  attr.onsuccess = &State::OnDone;
  attr.onerror = &State::OnDone;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    _state->Hand(std::move(request), {R::ConnectionError, 0, "The browser refused the request", {}, {}});
    return;
  }
  _state->running.push_back({std::move(request), fetch});
}

void WebTransferWorker::Abort(const WebRequest* request) {
  auto& running = _state->running;
  auto it = std::find_if(running.begin(), running.end(), [&](auto& t) { return t.request.get() == request; });
  if (it == running.end()) return;  // finished meanwhile
  auto taken = std::move(*it);
  running.erase(it);
  emscripten_fetch_close(taken.fetch);
  _state->Hand(std::move(taken.request), {R::ConnectionError, 0, "Request aborted", {}, {}});
}

void WebTransferWorker::State::OnDone(emscripten_fetch_t* fetch) {
  static_cast<State*>(fetch->userData)->Finished(fetch);
}

void WebTransferWorker::State::Finished(emscripten_fetch_t* fetch) {
  auto it = std::find_if(running.begin(), running.end(), [&](auto& t) { return t.fetch == fetch; });
  if (it == running.end()) {
    emscripten_fetch_close(fetch);
    return;
  }
  std::shared_ptr<WebRequest> request = std::move(it->request);
  running.erase(it);
  const WebRequestSettings& s = request->Settings();
  WebRequest::Outcome o;
  o.responseCode = fetch->status;
  std::string body(fetch->data ? fetch->data : "", fetch->data ? static_cast<size_t>(fetch->numBytes) : 0);
  if (fetch->status == 0) {
    // No answer the page may read: unreachable, refused, timed out, or not allowed across origins.
    o.result = R::ConnectionError;
    o.error = fetch->statusText[0] ? std::string(fetch->statusText) : std::string("No answer");
  } else if (static_cast<int64_t>(body.size()) > s.maxBodyBytes) {
    o.result = R::DataProcessingError;
    o.error = "Body larger than " + std::to_string(s.maxBodyBytes) + " bytes";
  } else if (fetch->status >= 400) {
    o.result = R::ProtocolError;
    o.error = "HTTP error " + std::to_string(fetch->status);
    o.body = std::move(body);
  } else {
    o.result = R::Success;
    o.body = std::move(body);
    if (request->GetKind() == WebRequest::Kind::Image) DecodePicture(o, s);
  }
  emscripten_fetch_close(fetch);
  Hand(std::move(request), std::move(o));
}

}  // namespace engine
