// How long a class set takes: quizdrill --worksheets add --sheets 30, worksheets and answer
// sheets, from the setup file to the PDF on disk, in a fresh working folder (the default setup:
// two sets of ten additions a sheet). The target is at most 1 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "class_set/class_set.h"

namespace qd {
namespace {

void BM_ClassSetOf30WithAnswers(benchmark::State& state) {
  const std::filesystem::path home = std::filesystem::current_path();
  std::string folder = (std::filesystem::temp_directory_path() / "qd-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  std::filesystem::current_path(folder);
  for (auto _ : state) {
    std::ostringstream out, err;
    const std::string sheets = std::to_string(state.range(0));
    if (RunClassSet(
            {"--worksheets", "add", "--sheets", sheets, "--folder", ".", "--out", "set.pdf"}, out,
            err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ClassSetOf30WithAnswers)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qd
