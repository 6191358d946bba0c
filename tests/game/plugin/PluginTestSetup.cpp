// Process-wide set-up of the plugin tests: the JVM finds the web view plugin's jar and trusts the
// certificate of the tests' https feed servers; the sanitizers live with the JVM as in the Java
// bridge's own tests.
#include <filesystem>
#include <fstream>

#include "engine/java/JavaVm.h"
#include "tests/game/plugin/PluginFixture.h"
#include "tools/feedserver/FeedServer.h"

namespace plugin_test {

const std::string& CertificateFile() {
  static const std::string file = [] {
    auto path = std::filesystem::temp_directory_path() / ("dd-plugin-test-" + std::to_string(::getpid()) + ".pem");
    std::ofstream(path) << tools::FeedServer::HttpsCertificatePem();
    return path.string();
  }();
  return file;
}

namespace {

const bool CONFIGURED = [] {
  engine::JavaVm::Configure({.classPath = {DD_PLUGIN_JAR},
                             .jvmOptions = {"-Dvorli.trustedCertificate=" + CertificateFile()},
                             .jvmLibrary = {}});
  return true;
}();

struct RemoveCertificate {
  ~RemoveCertificate() {
    std::error_code ec;
    std::filesystem::remove(CertificateFile(), ec);
  }
} removeCertificate;

}  // namespace
}  // namespace plugin_test

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_options() { return "use_tls=0:suppressions=" DD_LSAN_SUPPRESSIONS; }
#endif
