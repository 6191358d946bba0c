/*
 * Creates requests, passes them to the runtime's WebRequestSystem and stores the outcome that
 * comes back through Finish. Get and GetTexture differ only in the kind they send; both use the
 * system's current settings, or defaults without a runtime. Each request keeps its own copy, so
 * later changes to the settings do not touch it.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Runtime.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/render/Texture2D.h"

namespace engine {

WebRequest::WebRequest(std::string url, Kind kind, WebRequestSettings settings)
    : _url(std::move(url)), _kind(kind), _settings(std::move(settings)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  WebRequestSettings s = Runtime::Exists() ? Runtime::Get().System<WebRequestSystem>().settings : WebRequestSettings{};
  return Send(std::move(url), Kind::Data, s);
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
  WebRequestSettings s = Runtime::Exists() ? Runtime::Get().System<WebRequestSystem>().settings : WebRequestSettings{};
  return Send(std::move(url), Kind::Image, s);
}

std::shared_ptr<WebRequest> WebRequest::Send(std::string url, Kind kind, const WebRequestSettings& settings) {
  std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), kind, settings));
  if (!Runtime::Exists()) {
    // Finished on the spot, so the caller gets a request that already holds its error instead of
    // null.
    r->Finish({Result::ConnectionError, 0, "No engine runtime to carry the request", {}, {}});
    return r;
  }
  Runtime::Get().System<WebRequestSystem>().Submit(r);
  return r;
}

void WebRequest::Abort() {
  if (IsDone() || !Runtime::Exists()) return;
  Runtime::Get().System<WebRequestSystem>().Abort(*this);
}

void WebRequest::Finish(Outcome outcome) {
  // The first outcome wins, so a result that callers may have read cannot change.
  if (IsDone()) return;
  _result = outcome.result;
  _responseCode = outcome.responseCode;
  _error = std::move(outcome.error);
  _body = std::move(outcome.body);
  _image = std::move(outcome.image);
  // The texture is named after the last slash: "/p/cat.png" gives "cat.png"; without a slash, npos
  // + 1 wraps to 0 and the whole address is used.
  if (_image) _texture = Texture2D::FromImage(*_image, _url.substr(_url.find_last_of('/') + 1));
  Complete();
}

const char* ToString(WebRequest::Result result) {
  switch (result) {
    case WebRequest::Result::InProgress: return "InProgress";
    case WebRequest::Result::Success: return "Success";
    case WebRequest::Result::ConnectionError: return "ConnectionError";
    case WebRequest::Result::ProtocolError: return "ProtocolError";
    case WebRequest::Result::DataProcessingError: return "DataProcessingError";
  }
  return "?";
}

}  // namespace engine
