// Web requests against a server on 127.0.0.1: bodies, error kinds, limits, redirects, delivery on the
// main thread and routines waiting on a request.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tools/feedserver/FeedServer.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A port on this machine that nothing listens on.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the address is still zero, which asks the kernel to pick a free one; getsockname
  // then overwrites the address with the port it chose. The socket never listens, so a connection
  // to that port is refused instead of being left to wait.
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// Encodes two pixels side by side: opaque red, then blue with alpha 128. The texture test checks
// its decoded result against these values. If encoding fails the string is empty.
std::string PngBytes() {
  Image img;
  img.width = 2;
  img.height = 1;
  img.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  auto png = ImageCodec::EncodePng(img);
  return png ? std::string(png->begin(), png->end()) : std::string();
}

class WebRequestTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server.Serve("/version.txt", "1.2\n");
    // The length is given because the first byte is zero: built from the bare literal, the string
    // would end there and be empty.
    server.Serve("/bytes", std::string("\0\1\2\xff", 4), "application/octet-stream");
    server.Serve("/missing", "no such feed", "text/plain", 404);
    server.Serve("/picture.png", PngBytes(), "image/png");
    server.Serve("/not-a-picture.png", "<html>", "text/html");
    server.Route("/to-version", [](auto&, httplib::Response& r) { r.set_redirect("/version.txt"); });
    server.Route("/to-file", [](auto&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
    // Three seconds is longer than each bound the tests on this route set for themselves (1 s for
    // abort and shutdown, 2 s for the timeout), so none of them can pass by simply receiving
    // "late".
    server.Route("/stall", [this](auto&, httplib::Response& r) {
      server.Stall(3s);
      r.set_content("late", "text/plain");
    });
    server.Route("/endless", [this](auto&, httplib::Response& r) {
      // The provider is given no total length, so the client cannot tell the size in advance and
      // has to count what arrives. Returning false ends the response, which happens when the
      // server is stopping or the client no longer takes data.
      r.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
        std::string chunk(16 * 1024, 'x');
        return !server.Stopping() && sink.write(chunk.data(), chunk.size());
      });
    });
  }

  // Returns a reference into the running system, so a test's change takes effect there and not on
  // a copy. The tests set a limit before they send the request it is meant for, and the reference
  // must not be used once the runtime is reset.
  WebRequestSettings& Settings() { return runtime->System<WebRequestSystem>().settings; }

  // Steps frames until the request is done, giving the worker real time in between.
  bool WaitFor(const std::shared_ptr<WebRequest>& r, std::chrono::milliseconds limit = 5s) {
    // Completion is delivered by frames, so sleeping alone would never see it. Running out of time
    // returns false and does not fail the test by itself; callers wrap the call in ASSERT_TRUE so
    // that they don't read results of an unfinished request.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!r->IsDone() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(1ms);
    }
    return r->IsDone();
  }

  tools::FeedServer server;
};

TEST_F(WebRequestTest, GetDeliversTextAndBytesAsReceived) {
  auto text = WebRequest::Get(server.Url("/version.txt"));
  auto bytes = WebRequest::Get(server.Url("/bytes"));
  ASSERT_TRUE(WaitFor(text));
  ASSERT_TRUE(WaitFor(bytes));
  EXPECT_EQ(text->GetResult(), WebRequest::Result::Success);
  EXPECT_EQ(text->ResponseCode(), 200);
  EXPECT_EQ(text->Text(), "1.2\n");  // not trimmed
  EXPECT_TRUE(text->Error().empty());
  // The size is asserted first because the checks below index into the bytes. The first and last
  // byte cover the two values text handling would most likely spoil: zero and one above 0x7f.
  ASSERT_EQ(bytes->Bytes().size(), 4u);
  EXPECT_EQ(bytes->Bytes()[0], 0);
  EXPECT_EQ(bytes->Bytes()[3], 0xff);
}

TEST_F(WebRequestTest, GetTextureDecodesThePicture) {
  auto r = WebRequest::GetTexture(server.Url("/picture.png"));
  ASSERT_TRUE(WaitFor(r));
  ASSERT_TRUE(r->Succeeded()) << r->Error();
  ASSERT_TRUE(r->Image().has_value());
  EXPECT_EQ(r->Image()->width, 2);
  EXPECT_EQ(r->Image()->height, 1);
  // Four bytes a pixel: index 7 is 1 * 4 + 3, the alpha of the second pixel.
  EXPECT_EQ(r->Image()->rgba[7], 128);
  ASSERT_TRUE(r->Texture());
  EXPECT_EQ(r->Texture()->Width(), 2);
  EXPECT_EQ(r->Texture()->GetPixel32(1, 0), Color32(0, 0, 255, 128));
  // The texture is named after the last part of the address's path.
  EXPECT_EQ(r->Texture()->name, "picture.png");
  EXPECT_EQ(r->Bytes().size(), PngBytes().size());  // raw bytes stay available for caching
}

TEST_F(WebRequestTest, FailuresReportTheirKind) {
  // A status of 0 means that no response came at all. A refused redirect and an undecodable
  // picture still report the status the server sent, 302 and 200, so the result and not the status
  // tells whether a request succeeded.
  struct Case {
    const char* name;
    std::string url;
    WebRequest::Kind kind;
    WebRequest::Result result;
    long status;
    const char* errorFragment;
  };
  int closed = ClosedPort();
  std::vector<Case> cases = {
      {"404 is a protocol error", server.Url("/missing"), WebRequest::Kind::Data, WebRequest::Result::ProtocolError,
       404, "404"},
      {"refused connection", "http://127.0.0.1:" + std::to_string(closed) + "/x", WebRequest::Kind::Data,
       WebRequest::Result::ConnectionError, 0, ""},
      {"redirect to file:// is refused", server.Url("/to-file"), WebRequest::Kind::Data,
       WebRequest::Result::ConnectionError, 302, "Redirect refused"},
      {"picture that does not decode", server.Url("/not-a-picture.png"), WebRequest::Kind::Image,
       WebRequest::Result::DataProcessingError, 200, "decode"},
      {"scheme other than http, https, file", "ftp://127.0.0.1/feed.xml", WebRequest::Kind::Data,
       WebRequest::Result::ConnectionError, 0, "Unsupported address"},
      {"not an address", "feed.xml", WebRequest::Kind::Data, WebRequest::Result::ConnectionError, 0,
       "Unsupported address"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Send takes the kind as an argument, so one loop can cover both plain data and pictures.
    auto r = WebRequest::Send(c.url, c.kind, Settings());
    ASSERT_TRUE(WaitFor(r));
    EXPECT_EQ(r->GetResult(), c.result) << ToString(r->GetResult()) << ": " << r->Error();
    EXPECT_EQ(r->ResponseCode(), c.status);
    EXPECT_FALSE(r->Error().empty());
    EXPECT_NE(r->Error().find(c.errorFragment), std::string::npos) << r->Error();
    EXPECT_FALSE(r->Image().has_value());
  }
}

TEST_F(WebRequestTest, ProtocolErrorKeepsTheBody) {
  auto r = WebRequest::Get(server.Url("/missing"));
  ASSERT_TRUE(WaitFor(r));
  EXPECT_EQ(r->Text(), "no such feed");
}

TEST_F(WebRequestTest, RedirectsToHttpAreFollowed) {
  // The redirect names only a path, so the client has to resolve it against the address of the
  // request.
  auto r = WebRequest::Get(server.Url("/to-version"));
  ASSERT_TRUE(WaitFor(r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(r->Text(), "1.2\n");
}

// Redirects are followed from https to https, but refused when the scheme changes in either
// direction. The http to http case is covered by the test above.
TEST_F(WebRequestTest, ARedirectKeepsItsScheme) {
  tools::FeedServer secure(tools::FeedServer::Scheme::Https);
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's certificate.
  std::string pem = (std::filesystem::temp_directory_path() / ("dd-net-" + std::to_string(getpid()) + ".pem")).string();
  ASSERT_TRUE(secure.WriteCertificate(pem));
  // The client has to trust this certificate before the first request; otherwise the https cases
  // would fail while connecting and never reach the redirect.
  Settings().trustedCertificateFile = pem;
  secure.Serve("/version.txt", "1.3");
  secure.Route("/to-http", [this](auto&, httplib::Response& r) { r.set_redirect(server.Url("/version.txt")); });
  secure.Route("/to-https", [&secure](auto&, httplib::Response& r) { r.set_redirect(secure.Url("/version.txt")); });
  server.Route("/to-https", [&secure](auto&, httplib::Response& r) { r.set_redirect(secure.Url("/version.txt")); });
  struct Case {
    std::string url;
    bool followed;
  };
  const Case cases[] = {
      {secure.Url("/to-https"), true}, {secure.Url("/to-http"), false}, {server.Url("/to-https"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = WebRequest::Get(c.url);
    ASSERT_TRUE(WaitFor(r));
    EXPECT_EQ(r->Succeeded(), c.followed) << r->Error();
    if (!c.followed) {
      EXPECT_EQ(r->GetResult(), WebRequest::Result::ConnectionError);
      EXPECT_NE(r->Error().find("Redirect refused"), std::string::npos) << r->Error();
      EXPECT_TRUE(r->Text().empty());
    }
  }
  std::filesystem::remove(pem);
}

TEST_F(WebRequestTest, AStalledServerTimesOut) {
  // The request gives up after 0.3 s while the server holds its answer for 3 s. The 2 s bound
  // below leaves room for a slow machine and still proves that the timeout ended the wait.
  Settings().totalTimeoutSeconds = 0.3f;
  auto start = std::chrono::steady_clock::now();
  auto r = WebRequest::Get(server.Url("/stall"));
  ASSERT_TRUE(WaitFor(r));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r->GetResult(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(r->Error(), "Request timeout");
  EXPECT_LT(took, 2s);
}

TEST_F(WebRequestTest, AnEndlessBodyIsCutAtTheLimit) {
  // The limit is 102400 bytes. Six chunks of 16384 make 98304 and still fit; the seventh brings
  // 114688 and goes over. The error has to name the limit in bytes, and the part already received
  // is not handed out as text.
  Settings().maxBodyBytes = 100 * 1024;
  auto r = WebRequest::Get(server.Url("/endless"));
  ASSERT_TRUE(WaitFor(r));
  EXPECT_EQ(r->GetResult(), WebRequest::Result::DataProcessingError);
  EXPECT_NE(r->Error().find("102400"), std::string::npos) << r->Error();
  EXPECT_TRUE(r->Text().empty());
}

TEST_F(WebRequestTest, ABodyOfExactlyTheLimitIsTaken) {
  // The body is four bytes long, so the limit is inclusive: only a body larger than it is refused.
  Settings().maxBodyBytes = 4;
  auto r = WebRequest::Get(server.Url("/bytes"));
  ASSERT_TRUE(WaitFor(r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
}

TEST_F(WebRequestTest, CompletionRunsOnTheMainThreadInALaterFrame) {
  auto r = WebRequest::Get(server.Url("/version.txt"));
  bool onMain = false;
  // Stays at -1 until the callback runs, which lets the check below tell "not called yet" from any
  // real frame number.
  int64_t frame = -1;
  r->OnCompleted([&] {
    onMain = MainThread::IsMainThread();
    frame = Time::frameCount();
  });
  int64_t sent = Time::frameCount();
  // However quickly the worker finishes, nothing is delivered until a frame runs.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(r->IsDone());
  EXPECT_EQ(frame, -1);
  ASSERT_TRUE(WaitFor(r));
  EXPECT_TRUE(onMain);
  EXPECT_GT(frame, sent);
}

// Records how far its routine has come. The request is held by a local of the routine, so it stays
// alive while the routine is suspended at co_await.
struct Fetcher : Behaviour {
  std::string url;
  std::vector<std::string> trace;
  Routine Fetch() {
    trace.push_back("sent");
    auto r = WebRequest::Get(url);
    co_await r;
    trace.push_back(r->Succeeded() ? "got " + r->Text() : "error " + r->Error());
  }
};

TEST_F(WebRequestTest, ARoutineWaitsForTheRequest) {
  auto& f = SceneObject::Create("Fetcher").AddComponent<Fetcher>();
  f.url = server.Url("/version.txt");
  f.StartRoutine(f.Fetch());
  // StartRoutine runs the routine up to its first wait straight away, so "sent" is there before
  // any frame has been stepped.
  EXPECT_EQ(f.trace, std::vector<std::string>{"sent"});
  auto end = std::chrono::steady_clock::now() + 5s;
  // The request is local to the routine and out of reach here, so the loop watches for the second
  // trace entry instead of using WaitFor.
  while (f.trace.size() < 2 && std::chrono::steady_clock::now() < end) {
    Frames(1);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(f.trace, (std::vector<std::string>{"sent", "got 1.2\n"}));
}

TEST_F(WebRequestTest, AbortEndsARunningRequest) {
  auto r = WebRequest::Get(server.Url("/stall"));
  Frames(2);
  r->Abort();
  // The server would answer only after 3 s, so finishing within 1 s must come from the abort. An
  // aborted request still ends as done, with an error, and doesn't leave its waiters hanging.
  ASSERT_TRUE(WaitFor(r, 1s));
  EXPECT_EQ(r->GetResult(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(r->Error(), "Request aborted");
}

TEST_F(WebRequestTest, ShutdownWithRequestsInFlightDropsThem) {
  auto r = WebRequest::Get(server.Url("/stall"));
  bool called = false;
  r->OnCompleted([&] { called = true; });
  Frames(1);
  auto start = std::chrono::steady_clock::now();
  // Destroys the runtime while the server is still holding its answer. It must return without
  // waiting out the 3 s, and the callback, which refers to a local of this test, must not run.
  runtime.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_FALSE(called);
}

TEST_F(WebRequestTest, OfflineFailsRemoteHostsAtOnceButNotThisMachine) {
  runtime->GetPlatform().SetOffline(true);
  EXPECT_EQ(Network::Reachability(), NetworkReachability::NotReachable);
  // Not spelled as this machine, so it counts as remote; it still lands here should the check fail.
  auto remote = WebRequest::Get("http://0.0.0.0:" + std::to_string(ClosedPort()) + "/feed.xml");
  auto local = WebRequest::Get(server.Url("/version.txt"));
  ASSERT_TRUE(WaitFor(remote, 1s));
  // The exact text matters: the port is closed, so an attempted connection would fail as well, but
  // with a different error.
  EXPECT_EQ(remote->Error(), "Network not reachable");
  ASSERT_TRUE(WaitFor(local));
  EXPECT_TRUE(local->Succeeded());
  runtime->GetPlatform().SetOffline(false);
  EXPECT_TRUE(Network::IsReachable());
}

}  // namespace
