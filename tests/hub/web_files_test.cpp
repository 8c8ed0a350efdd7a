// The browser build's files as a real quizdrill-hub serves them: each file's copy compressed
// ahead for a client that takes its encoding, the file itself otherwise, never compressed while
// the client waits; and the API's answers, whole and correct JSON under every Accept-Encoding.
#include "hub/web_files.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>

#include "hub_process.h"

namespace qd::hub::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Gzipped(const std::string& bytes) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string Brotli(const std::string& bytes) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  std::string out(size, '\0');
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW,
                                    BROTLI_DEFAULT_MODE, bytes.size(),
                                    reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class HubWebFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 200; ++i) script_ += "export const line" + std::to_string(i) + " = 1;\n";
    const fs::path web = place_.folder() / "web";
    Write(web / "page.js", script_);
    Write(web / "page.js.br", Brotli(script_));
    Write(web / "page.js.gz", Gzipped(script_));
    Write(web / "icon.png", "\x89PNG\r\n\x1a\n no copies of this one");
    Write(web / "teacher/index.html", teacher_page_);
    Write(web / "teacher/index.html.gz", Gzipped(teacher_page_));
    hub_.emplace(place_);
    raw_.emplace("127.0.0.1", hub_->port());
    raw_->set_decompress(false);
  }

  // The answer as it came over the wire: `accept` as the request's Accept-Encoding, if any.
  httplib::Result Raw(const std::string& path, const std::optional<std::string>& accept,
                      httplib::Headers headers = {}) {
    if (accept) headers.emplace("Accept-Encoding", *accept);
    return raw_->Get(path.c_str(), headers);
  }

  std::string script_;
  const std::string teacher_page_ = "<!doctype html><title>Classes</title>\n";
  HubPlace place_;
  std::optional<HubProcess> hub_;
  std::optional<httplib::Client> raw_;
};

TEST_F(HubWebFilesTest, AFileGoesOutAsItsCopyCompressedAheadForTheBestEncodingTheClientTakes) {
  struct Case {
    std::optional<std::string> accept;
    std::string encoding;  // empty: the file as it is
  };
  const std::map<std::string, std::string> bytes_of{
      {"", script_}, {"br", Brotli(script_)}, {"gzip", Gzipped(script_)}};
  for (const Case& c : {Case{std::nullopt, ""}, Case{"identity", ""}, Case{"zstd", ""},
                        Case{"gzip, deflate, br, zstd", "br"}, Case{"BR", "br"},
                        Case{"gzip", "gzip"}, Case{"br;q=0, gzip", "gzip"},
                        Case{"gzip;q=0.5, br;q=0.0", "gzip"}, Case{"xbr, gzip;q=0", ""}}) {
    SCOPED_TRACE(c.accept.value_or("(no Accept-Encoding)"));
    auto answer = Raw("/page.js", c.accept);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, bytes_of.at(c.encoding));
    EXPECT_EQ(answer->get_header_value("Content-Encoding"), c.encoding);
    EXPECT_EQ(answer->get_header_value("Content-Length"), std::to_string(answer->body.size()));
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    EXPECT_EQ(answer->get_header_value("Vary"), "Accept-Encoding");
    EXPECT_EQ(answer->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    EXPECT_EQ(answer->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    EXPECT_EQ(answer->get_header_value("X-QuizDrill-Hub"), "1");

    // A client that decodes what it takes reads the file itself.
    httplib::Client decoding("127.0.0.1", hub_->port());
    httplib::Headers headers;
    if (c.accept) headers.emplace("Accept-Encoding", *c.accept);
    auto decoded = decoding.Get("/page.js", headers);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->body, script_);
  }
}

TEST_F(HubWebFilesTest, AFileWithoutACopyARangeAndAHeadGoOutUncompressed) {
  const std::string all = "gzip, deflate, br, zstd";
  auto icon = Raw("/icon.png", all);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->body, "\x89PNG\r\n\x1a\n no copies of this one");
  EXPECT_FALSE(icon->has_header("Content-Encoding"));
  EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");

  auto teacher = Raw("/teacher/", all);
  ASSERT_TRUE(teacher);
  EXPECT_EQ(teacher->get_header_value("Content-Encoding"), "gzip") << "the one copy there is";
  EXPECT_EQ(teacher->body, Gzipped(teacher_page_));
  EXPECT_EQ(teacher->get_header_value("Content-Type"), "text/html; charset=utf-8");

  auto head = raw_->Head("/page.js", {{"Accept-Encoding", all}});
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Encoding"), "br");
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(Brotli(script_).size()));
  EXPECT_TRUE(head->body.empty());

  auto range = Raw("/page.js", all, {{"Range", "bytes=7-12"}});
  ASSERT_TRUE(range);
  EXPECT_EQ(range->status, 206);
  EXPECT_EQ(range->body, script_.substr(7, 6)) << "a range is of the file, not of a copy";
  EXPECT_FALSE(range->has_header("Content-Encoding"));
}

TEST_F(HubWebFilesTest, OnlyFilesInsideTheBrowserFolderAreServed) {
  Write(place_.folder() / "secret.txt", "not for the web");
  for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/teacher/../../secret.txt",
                           "/nothing.js", "/teacher", "/page.js.missing"}) {
    SCOPED_TRACE(path);
    auto answer = Raw(path, "br, gzip");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    EXPECT_EQ(answer->body.find("not for the web"), std::string::npos);
  }
}

// The API's answers under each Accept-Encoding: correct JSON once decoded; brotli never (the
// library's, at its highest quality, costs far more than the answer), and gzip only for the
// one answer that may be large, a class's results.
TEST(HubApiEncodings, AnswersAreTheSameJsonUnderEveryAcceptEncoding) {
  HubPlace place;
  AddTeacher(place, "Ms Smith", kPassword);
  HubProcess hub(place);
  HubClient smith(hub.port());
  smith.Login("Ms Smith", kPassword);
  const auto [id, code] = smith.AddClass("4B");
  const std::string token = smith.Join(code, "Ann");
  std::vector<json> rows;
  for (int n = 1; n <= 40; ++n) rows.push_back(SampleRow(n));
  auto stored = smith.Send("POST", "/api/results", json{{"rows", rows}}, HubClient::Pupil(token));
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->status, 200) << stored->body;
  const std::string results = "/api/classes/" + std::to_string(id) + "/results";
  auto plain = smith.Get(results, smith.Teacher());
  ASSERT_TRUE(plain);
  const json expected = BodyOf(plain);
  ASSERT_EQ(expected["rows"].size(), rows.size());

  httplib::Client raw("127.0.0.1", hub.port());
  raw.set_decompress(false);
  for (const std::string accept : {"", "gzip", "br", "gzip, deflate, br, zstd"}) {
    SCOPED_TRACE("Accept-Encoding: " + accept);
    httplib::Headers headers = smith.Teacher();
    headers.emplace("Accept-Encoding", accept);
    auto read = smith.Get(results, headers);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 200);
    EXPECT_EQ(BodyOf(read), expected);
    auto csv = smith.Get(results + ".csv", headers);
    ASSERT_TRUE(csv);
    EXPECT_EQ(std::count(csv->body.begin(), csv->body.end(), '\n'), 1 + 40) << csv->body;

    const bool gzip = accept.find("gzip") != std::string::npos;
    auto wire = raw.Get(results.c_str(), headers);
    ASSERT_TRUE(wire);
    EXPECT_EQ(wire->get_header_value("Content-Encoding"), gzip ? "gzip" : "");
    for (const char* small : {"/healthz", "/api/classes"}) {
      auto answer = raw.Get(small, headers);
      ASSERT_TRUE(answer);
      EXPECT_FALSE(answer->has_header("Content-Encoding")) << small;
      EXPECT_FALSE(json::parse(answer->body, nullptr, false).is_discarded()) << small;
    }
  }
}

TEST(HubAcceptEncoding, NamesAnEncodingOnlyWhenListedWithAWeightAboveZero) {
  struct Case {
    const char* header;
    const char* encoding;
    bool accepted;
  };
  for (const Case& c : {Case{"gzip, deflate, br", "br", true}, Case{"Gzip", "gzip", true},
                        Case{" br ;q=0.8", "br", true}, Case{"br;q=0", "br", false},
                        Case{"br; Q=0.000", "br", false}, Case{"br;level=1;q=0", "br", false},
                        Case{"xbr, brotli", "br", false}, Case{"", "gzip", false}}) {
    EXPECT_EQ(Accepts(c.header, c.encoding), c.accepted) << c.header << " / " << c.encoding;
  }
}

}  // namespace
}  // namespace qd::hub::test
