// Many connections kept open at once, as a school's programs and pages keep theirs between
// requests: the hub must answer each of them, and a newcomer, with none left waiting.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qd::hub::test
