/*
 * Decodes a fetched body into pixels, or turns the outcome into a data-processing error.
 */
#include "engine/net/WebTransferWorker.h"

#include <span>
#include <string>

namespace engine {

void DecodePicture(WebRequest::Outcome& o, const WebRequestSettings& s) {
  std::string error;
  auto bytes = std::span(reinterpret_cast<const uint8_t*>(o.body.data()), o.body.size());
  o.image = ImageCodec::Decode(bytes, &error);
  if (!o.image) {
    // The right side is built before o is overwritten, so the status survives; body and image are
    // emptied.
    o = {WebRequest::Result::DataProcessingError, o.responseCode, "Cannot decode image: " + error, {}, {}};
  } else if (s.maxImageSide > 0 && (o.image->width > s.maxImageSide || o.image->height > s.maxImageSide)) {
    // With a limit of 100, 100x100 passes and 101x20 fails; zero disables the check.
    o = {WebRequest::Result::DataProcessingError, o.responseCode,
         "Picture of " + std::to_string(o.image->width) + "x" + std::to_string(o.image->height) +
             " is larger than " + std::to_string(s.maxImageSide) + " on a side",
         {}, {}};
  }
}

}  // namespace engine
