#include "engine/net/UrlOpener.h"

#include <sys/types.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#elif !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace engine {
namespace {

constexpr size_t MAX_URL_LENGTH = 2048;

std::string ForLog(std::string_view url) {
  std::string s(url.substr(0, 200));
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return url.size() > 200 ? s + "..." : s;
}

// Class-wide: pointer handlers open addresses while engine systems are being stepped, so the opener is
// not itself one of them.
struct OpenerState {
  std::mutex mutex;
  UrlOpener::Opener opener;
  std::vector<pid_t> children;  // desktop opener processes not yet reaped
};

OpenerState& State() {
  static OpenerState s;
  return s;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  if (url.empty() || url.size() > MAX_URL_LENGTH) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  auto sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0) return false;
  std::string scheme(url.substr(0, sep));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = url.substr(sep + 3);
  if (scheme == "http" || scheme == "https") {
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.find('@') == std::string_view::npos;
  }
  if (scheme == "market") return !rest.empty();
  return false;
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    Log::Write("Refused to open ", ForLog(url), " outside the app: only http, https and store addresses are opened");
    return false;
  }
  Opener opener;
  {
    std::lock_guard lock(State().mutex);
    opener = State().opener;
  }
  bool ok = opener ? opener(url) : OpenOnDesktop(url);
  if (!ok) Log::Write("Could not open ", ForLog(url), " outside the app");
  return ok;
}

void UrlOpener::SetOpener(Opener opener) {
  std::lock_guard lock(State().mutex);
  State().opener = std::move(opener);
}

bool UrlOpener::OpenOnDesktop([[maybe_unused]] const std::string& url) {
#if defined(__ANDROID__)
  // The activity that starts the intent belongs to the platform, which installs its opener.
  Log::Write("No opener installed for addresses outside the app");
  return false;
#elif defined(__EMSCRIPTEN__)
  // A new tab of the browser, with no hold on this page. Browsers open one only soon after a tap,
  // which the parental gate's answer is.
  // clang-format off
  return EM_ASM_INT({
    var opened = window.open(UTF8ToString($0), '_blank');
    if (!opened) return 0;
    opened.opener = null;
    return 1;
  }, url.c_str()) != 0;
  // clang-format on
#else
  OpenerState& s = State();
  std::lock_guard lock(s.mutex);
  // Openers that have ended are reaped here rather than waited for: xdg-open may stay as long as the
  // browser it started.
  std::erase_if(s.children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  // Started without a shell: the address is one argument and is never interpreted.
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Write("Cannot start ", program, ": ", std::strerror(rc));
    return false;
  }
  s.children.push_back(pid);
  return true;
#endif
}

}  // namespace engine
