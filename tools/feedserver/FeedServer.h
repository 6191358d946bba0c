// A web server for tests, bound to 127.0.0.1 on a free port and run on its own thread: fixed answers
// by path, files from a folder, hand-written handlers, and a record of the paths asked for. It speaks
// plain http, or https with a certificate made for it when it starts (CertificatePem() is what a
// client must trust).
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tools {

class FeedServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // HttpsUntrusted answers with a certificate of its own that no client has been told to trust.
  enum class Scheme { Http, Https, HttpsUntrusted };

  explicit FeedServer(Scheme scheme = Scheme::Http, int port = 0) : _scheme(scheme) {
    if (scheme != Scheme::Http) {
      if (scheme == Scheme::HttpsUntrusted) _ownIdentity = std::make_unique<Identity>();
      const Identity& id = _ownIdentity ? *_ownIdentity : ProcessIdentity();
      _cert = id.cert;
      _server = std::make_unique<httplib::SSLServer>(id.cert, id.key);
    } else {
      _server = std::make_unique<httplib::Server>();
    }
    _server->Get(".*", [this](const httplib::Request& q, httplib::Response& r) { Dispatch(q, r); });
    if (port == 0) {
      _port = _server->bind_to_any_port("127.0.0.1");
    } else if (_server->bind_to_port("127.0.0.1", port)) {
      _port = port;
    }
    if (_port <= 0) return;  // not bound: Port() reads 0
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FeedServer() {
    _stopping = true;
    _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
  }
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  int Port() const { return _port; }
  std::string Url(const std::string& path) const {
    return (_scheme != Scheme::Http ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(_port) + path;
  }
  // The server's certificate as PEM text (empty for http). Every Https server of a process shares one,
  // so a client set up to trust it once (a JVM started with it) trusts each of them.
  std::string CertificatePem() const { return _cert ? Pem(_cert) : std::string(); }
  // The certificate every https server of this process answers with.
  static std::string HttpsCertificatePem() { return Pem(ProcessIdentity().cert); }
  static std::string Pem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(n));
    BIO_free(bio);
    return pem;
  }
  // Writes CertificatePem() to a file; false when it cannot be written.
  bool WriteCertificate(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << CertificatePem();
    return static_cast<bool>(out);
  }
  // True once the server is being stopped: long-running handlers end then.
  bool Stopping() const { return _stopping; }

  // Answers GET path with body.
  void Serve(const std::string& path, std::string body, std::string contentType = "text/plain", int status = 200) {
    Route(path, [body = std::move(body), contentType = std::move(contentType), status](auto&, auto& r) {
      r.status = status;
      r.set_content(body, contentType.c_str());
    });
  }
  // Answers GET path by a handler (may be added while the server runs).
  void Route(const std::string& path, Handler handler) {
    std::lock_guard lock(_mutex);
    _routes[path] = std::move(handler);
  }
  // Serves the files under folder at prefix + relative path ("/videos/clip.mp4").
  void ServeFolder(const std::string& prefix, const std::filesystem::path& folder) {
    std::lock_guard lock(_mutex);
    _folders[prefix] = folder;
  }
  // Holds the answer for the given time, or until the server stops.
  void Stall(std::chrono::milliseconds duration) const {
    auto end = std::chrono::steady_clock::now() + duration;
    while (!_stopping && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  std::vector<std::string> Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
  }
  int RequestCount(const std::string& path) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (auto& p : _requests) n += p == path;
    return n;
  }

 private:
  void Dispatch(const httplib::Request& q, httplib::Response& r) {
    Handler handler;
    std::filesystem::path file;
    {
      std::lock_guard lock(_mutex);
      _requests.push_back(q.path);
      if (auto it = _routes.find(q.path); it != _routes.end()) handler = it->second;
      for (auto& [prefix, folder] : _folders)
        if (!handler && q.path.starts_with(prefix) && q.path.find("..") == std::string::npos)
          file = folder / q.path.substr(prefix.size());
    }
    if (handler) return handler(q, r);
    if (!file.empty() && std::filesystem::is_regular_file(file)) return ServeFile(file, r);
    r.status = 404;
    r.set_content("not found", "text/plain");
  }
  // Whole files with range support, as players that seek within a video ask for parts of it.
  static void ServeFile(const std::filesystem::path& file, httplib::Response& r) {
    std::ifstream in(file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    r.set_content(body, "application/octet-stream");
  }
  // A self-signed certificate for 127.0.0.1 and localhost, valid for a week from an hour ago, made
  // once per process.
  struct Identity {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    Identity() {
      key = EVP_EC_gen("P-256");
      cert = X509_new();
      X509_set_version(cert, 2);
      auto serial = std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff;
      ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(serial));
      X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
      X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
      X509_set_pubkey(cert, key);
      X509_NAME* name = X509_get_subject_name(cert);
      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                                 0);
      X509_set_issuer_name(cert, name);
      X509V3_CTX ctx;
      X509V3_set_ctx_nodb(&ctx);
      X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
      for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
      }
      X509_sign(cert, key, EVP_sha256());
    }
    ~Identity() {
      X509_free(cert);
      EVP_PKEY_free(key);
    }
  };
  static const Identity& ProcessIdentity() {
    static const Identity identity;
    return identity;
  }

  Scheme _scheme;
  std::unique_ptr<Identity> _ownIdentity;
  X509* _cert = nullptr;
  std::unique_ptr<httplib::Server> _server;
  int _port = 0;
  std::thread _thread;
  std::atomic<bool> _stopping{false};
  mutable std::mutex _mutex;
  std::map<std::string, Handler> _routes;
  std::map<std::string, std::filesystem::path> _folders;
  std::vector<std::string> _requests;
};

}  // namespace tools
