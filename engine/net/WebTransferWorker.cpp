/*
 * Carries out web requests on one thread of its own and hands their outcomes to a callback, which
 * runs on that thread. Add and Abort only append to lists under a mutex and wake the thread; Run
 * takes both lists, starts the new requests, applies the aborts and lets libcurl move the open
 * transfers along. A file address is read and delivered straight from Start, while an http or
 * https one stays in the running list until Finished or TakeAborts passes it to Remove, which
 * frees the handle and delivers.
 */
#include "engine/net/WebTransferWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/FileUrl.h"

namespace engine {
namespace {

using R = WebRequest::Result;

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where Debian's OpenSSL keeps the system's authorities, one hashed file each.
constexpr const char* SYSTEM_CERTIFICATE_FOLDER = "/etc/ssl/certs";

// At least 1 ms: libcurl takes 0 to mean no total limit, or its default connect limit, so 0.0004 s
// becomes 1 rather than 0, while 2.5 s becomes 2500.
long Millis(float seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0f)); }

// Held by unique_ptr because libcurl keeps raw pointers to it and to errorText; its address has to
// stay put while the running list grows or shrinks.
struct Transfer {
  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;
  std::string body;
  int64_t limit = 0;
  bool overLimit = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

// The bytes are counted before they are stored, so body never passes the limit: with a limit of
// 100 and 90 held, a block of 16 would make 106 and is refused whole. The refusal fails the
// transfer, and overLimit tells Finished the cause.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (static_cast<int64_t>(t->body.size() + n) > t->limit) {
    t->overLimit = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t->body.append(data, n);
  return n;
}

}  // namespace

// The mutex guards incoming and aborts, which callers fill and the worker empties; the destructor
// touches running only after the join.
struct WebTransferWorker::State {
  Deliver deliver;
  CURLM* multi = nullptr;
  std::thread thread;
  std::mutex mutex;
  std::deque<std::pair<std::shared_ptr<WebRequest>, std::string>> incoming;
  std::vector<const WebRequest*> aborts;
  std::atomic<bool> stop{false};
  std::vector<std::unique_ptr<Transfer>> running;  // worker thread only

  void Run();
  void Start(std::shared_ptr<WebRequest> request, const std::string& dataFolder);
  void StartHttp(std::shared_ptr<WebRequest> request);
  void Finished(Transfer& t, CURLcode code);
  void Remove(Transfer& t, WebRequest::Outcome outcome);
  void TakeAborts(const std::vector<const WebRequest*>& list);
};

WebTransferWorker::WebTransferWorker(Deliver deliver) : _state(std::make_unique<State>()) {
  GlobalInitOnce();
  _state->deliver = std::move(deliver);
  _state->multi = curl_multi_init();
  // The thread starts last, since Run uses deliver and multi from its first round.
  _state->thread = std::thread([s = _state.get()] { s->Run(); });
}

WebTransferWorker::~WebTransferWorker() {
  _state->stop = true;
  // Without the wake-up the join could wait out the poll, up to a second. Transfers left after it
  // are freed without a deliver call.
  curl_multi_wakeup(_state->multi);
  _state->thread.join();
  for (auto& t : _state->running) {
    curl_multi_remove_handle(_state->multi, t->easy);
    curl_easy_cleanup(t->easy);
  }
  curl_multi_cleanup(_state->multi);
}

void WebTransferWorker::Add(std::shared_ptr<WebRequest> request, std::string dataFolder) {
  {
    std::lock_guard lock(_state->mutex);
    _state->incoming.emplace_back(std::move(request), std::move(dataFolder));
  }
  curl_multi_wakeup(_state->multi);
}

// The pointer is only compared with the running requests, not followed, so the request may have
// finished already.
void WebTransferWorker::Abort(const WebRequest* request) {
  {
    std::lock_guard lock(_state->mutex);
    _state->aborts.push_back(request);
  }
  curl_multi_wakeup(_state->multi);
}

void WebTransferWorker::State::Run() {
  while (!stop) {
    // Both lists are taken together, so an abort never overtakes the start of its own request.
    decltype(incoming) batch;
    std::vector<const WebRequest*> abortList;
    {
      std::lock_guard lock(mutex);
      batch.swap(incoming);
      abortList.swap(aborts);
    }
    for (auto& [request, folder] : batch) Start(std::move(request), folder);
    TakeAborts(abortList);

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running.begin(), running.end(), [&](auto& t) { return t->easy == msg->easy_handle; });
      // The result is passed by value before Finished removes the handle, because the removal
      // makes msg invalid.
      if (it != running.end()) Finished(**it, msg->data.result);
    }
    if (stop) break;
    // Returns early on socket activity, a libcurl timer or a wake-up; one sent before the poll
    // begins still counts, so an Add in between is not missed.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
}

void WebTransferWorker::State::Start(std::shared_ptr<WebRequest> request, const std::string& dataFolder) {
  const std::string& url = request->Url();
  if (FileUrl::IsFileUrl(url)) {
    // Local files are small and quick to read; they do not need a transfer of their own.
    auto outcome = FileUrl::Read(url, dataFolder, request->Settings().maxBodyBytes);
    if (outcome.result == R::Success && request->GetKind() == WebRequest::Kind::Image)
      DecodePicture(outcome, request->Settings());
    deliver(std::move(request), std::move(outcome));
    return;
  }
  StartHttp(std::move(request));
}

void WebTransferWorker::State::StartHttp(std::shared_ptr<WebRequest> request) {
  const WebRequestSettings& s = request->Settings();
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->limit = s.maxBodyBytes;
  t->easy = curl_easy_init();
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, t->request->Url().c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect keeps the scheme: an https answer never leads on to plain http (nor the other way).
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, t->request->Url().starts_with("https:") ? "https" : "http");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(s.connectTimeoutSeconds));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(s.totalTimeoutSeconds));
  // Lets libcurl refuse a body whose announced length is too large; WriteBody catches the ones
  // that announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (!s.trustedCertificateFile.empty()) {
    // The file replaces the default bundle; the system's authorities still come from its folder.
    curl_easy_setopt(e, CURLOPT_CAINFO, s.trustedCertificateFile.c_str());
    curl_easy_setopt(e, CURLOPT_CAPATH, SYSTEM_CERTIFICATE_FOLDER);
  }
  curl_multi_add_handle(multi, e);
  running.push_back(std::move(t));
}

void WebTransferWorker::State::Finished(Transfer& t, CURLcode code) {
  WebRequest::Outcome o;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &o.responseCode);
  const WebRequestSettings& s = t.request->Settings();
  // Tested first, as a refusal by WriteBody otherwise shows up as a plain write error.
  if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
    o.result = R::DataProcessingError;
    o.error = "Body larger than " + std::to_string(s.maxBodyBytes) + " bytes";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    // A refused redirect can leave the count at 0, so the status is looked at too: 302 / 100 is 3.
    long redirects = 0;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
    o.result = R::ConnectionError;
    o.error = redirects > 0 || o.responseCode / 100 == 3 ? "Redirect refused: a redirect keeps its http or https scheme"
                                                         : "Unsupported address: only http and https are served";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    o.result = R::ConnectionError;
    o.error = "Request timeout";
  } else if (code != CURLE_OK) {
    o.result = R::ConnectionError;
    o.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
  } else if (o.responseCode >= 400) {
    // libcurl counts a 404 as a completed transfer, so the status is checked here; the error page
    // stays in the body.
    o.result = R::ProtocolError;
    o.error = "HTTP error " + std::to_string(o.responseCode);
    o.body = std::move(t.body);
  } else {
    o.result = R::Success;
    o.body = std::move(t.body);
    if (t.request->GetKind() == WebRequest::Kind::Image) DecodePicture(o, s);
  }
  Remove(t, std::move(o));
}

void WebTransferWorker::State::Remove(Transfer& t, WebRequest::Outcome outcome) {
  curl_multi_remove_handle(multi, t.easy);
  curl_easy_cleanup(t.easy);
  // The request is taken out first because erasing destroys t; t must not be used after that, by
  // Finished either.
  auto request = std::move(t.request);
  std::erase_if(running, [&](auto& p) { return p.get() == &t; });
  deliver(std::move(request), std::move(outcome));
}

void WebTransferWorker::State::TakeAborts(const std::vector<const WebRequest*>& list) {
  for (const WebRequest* r : list) {
    auto it = std::find_if(running.begin(), running.end(), [&](auto& t) { return t->request.get() == r; });
    if (it == running.end()) continue;  // finished meanwhile
    Remove(**it, {R::ConnectionError, 0, "Request aborted", {}, {}});
  }
}

}  // namespace engine
