// An HTTP(S) GET, or a read of a "file://" address inside the app's data folder, carried out off the
// main thread. It completes on the main thread, so callbacks and routines that wait on it
// (`co_await request`) see the result in a later frame phase than the one that sent it. Requests are
// sent and read on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Pending.h"
#include "engine/net/WebRequestSettings.h"
#include "engine/storage/ImageCodec.h"

namespace engine {

class Texture2D;

class WebRequest : public Pending, public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result {
    InProgress,
    Success,
    ConnectionError,      // no answer: refused, unreachable, timed out, refused address or redirect
    ProtocolError,        // the server answered with an HTTP error status (the body is kept)
    DataProcessingError,  // the answer could not be taken: body over the limit, picture not decodable
  };
  enum class Kind { Data, Image };

  // Sends a GET at once. The body is available as text and as bytes.
  static std::shared_ptr<WebRequest> Get(std::string url);
  // Sends a GET whose body is a PNG or JPEG picture, decoded off the main thread; Texture() holds it.
  static std::shared_ptr<WebRequest> GetTexture(std::string url);
  // Sends with explicit limits instead of the web request system's settings.
  static std::shared_ptr<WebRequest> Send(std::string url, Kind kind, const WebRequestSettings& settings);

  const std::string& Url() const { return _url; }
  Kind GetKind() const { return _kind; }
  Result GetResult() const { return _result; }
  bool Succeeded() const { return _result == Result::Success; }
  // HTTP status of the last response, 0 when none arrived (and for "file://" reads).
  long ResponseCode() const { return _responseCode; }
  // Empty on success; otherwise what went wrong, for logs.
  const std::string& Error() const { return _error; }

  // The body, byte for byte as received.
  const std::string& Text() const { return _body; }
  std::span<const uint8_t> Bytes() const { return {reinterpret_cast<const uint8_t*>(_body.data()), _body.size()}; }
  // The decoded picture of an image request that succeeded, as pixels and as a texture (made on the
  // main thread when the request completes); empty otherwise.
  const std::optional<engine::Image>& Image() const { return _image; }
  const std::shared_ptr<Texture2D>& Texture() const { return _texture; }

  // Stops the transfer; the request completes as a connection error unless it already finished.
  void Abort();

  // Internal: the worker's outcome, applied on the main thread.
  struct Outcome {
    Result result = Result::ConnectionError;
    long responseCode = 0;
    std::string error;
    std::string body;
    std::optional<engine::Image> image;
  };
  void Finish(Outcome outcome);
  const WebRequestSettings& Settings() const { return _settings; }

 private:
  WebRequest(std::string url, Kind kind, WebRequestSettings settings);

  std::string _url;
  Kind _kind;
  WebRequestSettings _settings;
  Result _result = Result::InProgress;
  long _responseCode = 0;
  std::string _error;
  std::string _body;
  std::optional<engine::Image> _image;
  std::shared_ptr<Texture2D> _texture;
};

const char* ToString(WebRequest::Result result);

}  // namespace engine
