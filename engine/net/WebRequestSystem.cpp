/*
 * Checks each request's scheme and the network before handing it to a single worker, and brings
 * outcomes back by posting Finish to the main thread. The mutex covers the worker pointer and the
 * stopped flag, which Submit, Abort and Stop share. The posted closures watch _alive rather than
 * the system itself, so they can outlive it.
 */
#include "engine/net/WebRequestSystem.h"

#include <cctype>
#include <string_view>

#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/net/FileUrl.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebTransferWorker.h"
#include "engine/storage/PersistentData.h"

namespace engine {
namespace {

std::string LowerScheme(std::string_view url) {
  auto colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  std::string s(url.substr(0, colon));
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Host(std::string_view url) {
  auto start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view rest = url.substr(start + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  if (rest.starts_with("[")) return std::string(rest.substr(0, rest.find(']') + 1));
  std::string host(rest.substr(0, rest.find(':')));
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

bool IsLoopback(const std::string& host) { return host == "localhost" || host.starts_with("127.") || host == "[::1]"; }

}  // namespace

WebRequestSystem::WebRequestSystem() = default;
WebRequestSystem::~WebRequestSystem() { Stop(); }

void WebRequestSystem::Submit(const std::shared_ptr<WebRequest>& request) {
  auto fail = [this, request](std::string error) {
    MainThread::Post([alive = std::weak_ptr<int>(_alive), request, error = std::move(error)] {
      if (!alive.expired()) request->Finish({WebRequest::Result::ConnectionError, 0, error, {}, {}});
    });
  };
  const std::string& url = request->Url();
  std::string scheme = LowerScheme(url);
  if (scheme != "http" && scheme != "https" && scheme != "file") {
    fail("Unsupported address: only http, https and file addresses are served");
    return;
  }
  if (scheme != "file" && request->Settings().failFastWhenUnreachable &&
      !Runtime::Get().GetPlatform().NetworkReachable() && !IsLoopback(Host(url))) {
    fail("Network not reachable");
    return;
  }
  std::string folder = request->Settings().dataFolder;
  // An empty folder is filled in only for file addresses, the only scheme accepted here that reads
  // from it.
  if (folder.empty() && scheme == "file") folder = PersistentData::Path();
  std::lock_guard lock(_mutex);
  // Stop has taken the worker away by now; without this check a late request would start a new
  // one.
  if (_stopped) {
    fail("The engine is shutting down");
    return;
  }
  if (!_worker) {
    // The callback captures the weak reference and not this, so it needs nothing from the system
    // when the worker calls it.
    _worker = std::make_unique<WebTransferWorker>([alive = std::weak_ptr<int>(_alive)](auto r, auto outcome) {
      MainThread::Post([alive, r = std::move(r), o = std::move(outcome)]() mutable {
        if (!alive.expired()) r->Finish(std::move(o));
      });
    });
  }
  _worker->Add(request, std::move(folder));
}

void WebRequestSystem::Abort(const WebRequest& request) {
  std::lock_guard lock(_mutex);
  if (_worker) _worker->Abort(&request);
}

void WebRequestSystem::OnShutdown() { Stop(); }

// Runs from OnShutdown and again from the destructor; the second pass finds no worker and changes
// nothing.
void WebRequestSystem::Stop() {
  std::unique_ptr<WebTransferWorker> worker;
  {
    std::lock_guard lock(_mutex);
    _stopped = true;
    // Moved out under the lock but destroyed after it, so Submit and Abort are not held up while
    // the thread is joined.
    worker = std::move(_worker);
  }
  worker.reset();  // joins the thread
  _alive.reset();
}

}  // namespace engine
