// Many connections kept open at once, as a school's programs and pages keep theirs between
// requests: the hub must answer each of them, and a newcomer, with none left waiting.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "hub_process.h"

namespace qd::hub::test {
namespace {

using nlohmann::json;

constexpr const char* kSmithsPassword = "correct horse";
// More than the hub has workers, as a school's thousand pupils are.
constexpr int kHeldConnections = 150;

// Connections each kept alive by a request every fifth of a second (more often than any
// keep-alive limit), from threads of their own, until the end of the object; each request
// must be answered.
class HeldConnections {
 public:
  HeldConnections(int port, Scheme scheme, int count) {
    for (int i = 0; i < count; ++i) {
      threads_.emplace_back([this, port, scheme] {
        HubClient client(port, scheme);
        while (!stop_) {
          auto page = client.Get("/");
          if (!page || page->status != 200) ++unanswered_;
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
      });
    }
    // Time for every connection to be open and between two of its requests.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ~HeldConnections() { Release(); }

  // Ends them; the requests that were not answered.
  int Release() {
    stop_ = true;
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
    return unanswered_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> unanswered_{0};
  std::vector<std::thread> threads_;
};

class HubConnectionsTest : public ::testing::TestWithParam<Scheme> {};

TEST_P(HubConnectionsTest, AnswersAPostAndATeachersReadWhileManyConnectionsAreKeptOpen) {
  HubPlace place;
  std::vector<std::string> args;
  if (GetParam() == Scheme::kHttps) {
    if (!MakeCertificate(place.folder(), "hub")) GTEST_SKIP() << "no openssl command";
    args = {"--tls-cert", (place.folder() / "hub.pem").string(), "--tls-key",
            (place.folder() / "hub.key").string()};
  }
  AddTeacher(place, "Ms Smith", kSmithsPassword);
  HubProcess hub(place, args);
  HubClient teacher(hub.port(), GetParam());
  teacher.Login("Ms Smith", kSmithsPassword);
  const auto [class_id, code] = teacher.AddClass("4B");
  const std::string token = teacher.Join(code, "Ann");

  HeldConnections held(hub.port(), GetParam(), kHeldConnections);
  // A pupil's program and a teacher's page that come now, each on a connection of its own.
  HubClient pupil(hub.port(), GetParam());
  auto posted = pupil.Send("POST", "/api/results", json{{"rows", json::array({SampleRow(1)})}},
                           HubClient::Pupil(token));
  ASSERT_TRUE(posted) << "the post was not answered";
  EXPECT_EQ(posted->status, 200) << posted->body;
  HubClient page(hub.port(), GetParam());
  auto read = page.Get("/api/classes/" + std::to_string(class_id) + "/results", teacher.Teacher());
  ASSERT_TRUE(read) << "the teacher's read was not answered";
  EXPECT_EQ(read->status, 200);
  EXPECT_EQ(BodyOf(read)["rows"].size(), 1u) << read->body;
  EXPECT_EQ(held.Release(), 0) << "some of the kept connections were not answered";
}

INSTANTIATE_TEST_SUITE_P(Schemes, HubConnectionsTest,
                         ::testing::Values(Scheme::kHttp, Scheme::kHttps), [](const auto& test) {
                           return test.param == Scheme::kHttps ? "Https" : "Http";
                         });

// Sends `request` over TLS to the hub at `port` and closes the connection at once, without
// reading the answer: the hub's writes then meet a closed connection. False when the request
// could not be sent.
bool SendOverTlsAndHangUp(int port, const std::string& request) {
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  SSL* ssl = SSL_new(context);
  const bool sent =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      SSL_set_fd(ssl, fd) == 1 && SSL_connect(ssl) == 1 &&
      SSL_write(ssl, request.data(), static_cast<int>(request.size())) ==
          static_cast<int>(request.size());
  SSL_free(ssl);
  ::close(fd);
  SSL_CTX_free(context);
  return sent;
}

TEST(HubTlsConnections, AClientGoneBeforeItsLongAnswerIsWrittenLeavesTheHubServing) {
  HubPlace place;
  if (!MakeCertificate(place.folder(), "hub")) GTEST_SKIP() << "no openssl command";
  AddTeacher(place, "Ms Smith", kSmithsPassword);
  HubProcess hub(place, {"--tls-cert", (place.folder() / "hub.pem").string(), "--tls-key",
                         (place.folder() / "hub.key").string()});
  HubClient teacher(hub.port(), Scheme::kHttps);
  teacher.Login("Ms Smith", kSmithsPassword);
  const auto [class_id, code] = teacher.AddClass("4B");
  const std::string token = teacher.Join(code, "Ann");
  // Some pages of rows, far more than a socket takes before the client's reset comes back.
  for (int post = 0; post < 6; ++post) {
    json rows = json::array();
    for (int i = 0; i < 500; ++i) rows.push_back(SampleRow(post * 500 + i));
    auto posted =
        teacher.Send("POST", "/api/results", json{{"rows", rows}}, HubClient::Pupil(token));
    ASSERT_TRUE(posted && posted->status == 200);
  }
  const std::string request = "GET /api/classes/" + std::to_string(class_id) +
                              "/results?asked=true HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " +
                              teacher.Teacher().begin()->second + "\r\n\r\n";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SendOverTlsAndHangUp(hub.port(), request));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  HubClient later(hub.port(), Scheme::kHttps);
  auto health = later.Get("/healthz");
  ASSERT_TRUE(health) << "the hub no longer answers: " << hub.Output();
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(hub.Stop(), 0);
}

}  // namespace
}  // namespace qd::hub::test
