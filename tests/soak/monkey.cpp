#include "soak/monkey.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "console/console.h"
#include "drill/entry_loop.h"
#include "host/headless/headless_host.h"
#include "program/context.h"
#include "support/file_bytes.h"
#include "support/headless_session.h"
#include "support/stored_files.h"

namespace qd::test {
namespace {

// Keys a pupil or a teacher might press, each with its weight: digits and the program's letters
// most, so that drills get answered and menus chosen; Esc and Y rarely enough that a screen is
// explored before the program is left.
struct WeightedKey {
  std::string key;
  int weight;
};

std::vector<WeightedKey> KeyTable() {
  std::vector<WeightedKey> table;
  for (char d = '0'; d <= '9'; ++d) table.push_back({std::string(1, d), 4});
  for (char c : std::string("ASMDVYNRPCILGHBEUaysmdv")) table.push_back({std::string(1, c), 1});
  for (const std::string& k : {keys::kUp, keys::kDown, keys::kLeft, keys::kRight})
    table.push_back({k, 6});
  for (const std::string& k : {keys::kPgUp, keys::kPgDn, keys::kHome, keys::kEnd, keys::kDel})
    table.push_back({k, 2});
  table.push_back({keys::kF1, 2});
  table.push_back({keys::kF10, 3});
  table.push_back({std::string(1, keys::kEnter), 10});
  table.push_back({std::string(1, keys::kSpace), 8});
  table.push_back({std::string(1, keys::kEsc), 4});
  table.push_back({std::string(1, keys::kBackspace), 2});
  table.push_back({std::string(1, keys::kCtrlBackspace), 1});
  table.push_back({std::string(1, keys::kTab), 1});
  return table;
}

// The soak's folder is one that others can write to: links under the temporary files' names,
// planted again at every check (a save replaces them), lead to a file of the user's in a folder
// beside, which no save may change.
constexpr const char* kOutsideFile = "outside/precious.txt";
constexpr const char* kOutsideBytes = "the user's own file";

void PlantLinks() {
  namespace fs = std::filesystem;
  if (!fs::exists(kOutsideFile)) {
    fs::create_directories(fs::path(kOutsideFile).parent_path());
    WriteFile(kOutsideFile, kOutsideBytes);
  }
  for (const char* name : {"TEMP.DAT", "TEMP.HDR", "TEMP.PRN"}) {
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(name, missing))) fs::create_symlink(kOutsideFile, name);
  }
}

// The program's own files in the current directory, checked whole, nothing written through a
// planted link and no temporary file of a save left beside them: "" or what is wrong.
std::string CheckProgramFiles() {
  namespace fs = std::filesystem;
  for (const char* name : {"QUIZDRIL.DAT", "QUIZDRIL.HDR", "QUIZDRIL.PRN"}) {
    if (!fs::exists(name)) continue;
    std::string fault = ValidatorFor(name)(ReadFile(name));
    if (!fault.empty()) return std::string(name) + ": " + fault;
  }
  if (ReadFile(kOutsideFile) != kOutsideBytes) return "a save wrote through a planted link";
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".") && name.ends_with(".tmp")) return "a temporary file left: " + name;
  }
  return {};
}

class Monkey {
 public:
  explicit Monkey(uint32_t seed) : random_(seed), table_(KeyTable()) {
    std::vector<int> weights;
    for (const auto& k : table_) weights.push_back(k.weight);
    pick_ = std::discrete_distribution<int>(weights.begin(), weights.end());
  }
  std::vector<ScriptStep> NextKeys(int count) {
    std::vector<ScriptStep> steps;
    for (int i = 0; i < count; ++i) steps.push_back(ScriptStep::Key(table_[pick_(random_)].key));
    return steps;
  }

 private:
  std::mt19937 random_;
  std::vector<WeightedKey> table_;
  std::discrete_distribution<int> pick_;
};

// Wraps the headless host: feeds it the monkey's keys in batches and checks the files between
// batches, so that the program never sees the end of a script until the soak is over.
class SoakHost final : public Host {
 public:
  SoakHost(uint32_t seed, long keys, long check_every, std::atomic<long>& progress)
      : monkey_(seed), inner_({}), budget_(keys), check_every_(check_every), progress_(progress) {}

  void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) override {
    if (inner_.ScriptUsedUp()) {
      if (inner_.KeysHandedOver() >= budget_) throw HostQuit();
      Check(frame);
      long left = budget_ - inner_.KeysHandedOver();
      inner_.AddSteps(monkey_.NextKeys(static_cast<int>(std::min(check_every_, left))));
    }
    inner_.Idle(frame, keys, wake_at_s);
    progress_ = inner_.KeysHandedOver();
  }
  double MonotonicSeconds() override { return inner_.MonotonicSeconds(); }
  double SecondsSinceMidnight() override { return inner_.SecondsSinceMidnight(); }
  std::string Date() override { return inner_.Date(); }
  void Sound(const Frame& frame, double hz, double ticks) override {
    inner_.Sound(frame, hz, ticks);
  }
  int PrinterWrite(std::string_view bytes) override { return inner_.PrinterWrite(bytes); }
  int InjectedFault(Device device) override { return inner_.InjectedFault(device); }

  const std::set<std::string>& screens_seen() const { return screens_seen_; }
  long KeysHandedOver() const { return inner_.KeysHandedOver(); }
  const std::string& failure() const { return failure_; }

 private:
  void Check(const Frame& frame) {
    inner_.ForgetRecords();
    for (int row : {2, 24, 25}) {
      std::string line;
      for (int column = 1; column <= kTextColumns; ++column) {
        line += static_cast<char>(frame.CellAt(row, column).ch);
      }
      line.erase(0, line.find_first_not_of(' '));
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) screens_seen_.insert(line);
    }
    if (!failure_.empty()) return;
    failure_ = CheckProgramFiles();
    if (!failure_.empty()) {
      failure_ += " (after " + std::to_string(inner_.KeysHandedOver()) + " keys)";
      throw HostQuit();
    }
    PlantLinks();
  }

  Monkey monkey_;
  HeadlessHost inner_;
  long budget_;
  long check_every_;
  std::atomic<long>& progress_;
  std::string failure_;
  std::set<std::string> screens_seen_;
};

void CopyShippedFiles() {
  namespace fs = std::filesystem;
  for (const fs::path& file :
       {fs::path(QD_HELP_FILE), fs::path(QD_SOURCE_DIR) / "data/QUIZDRIL.PDB"}) {
    if (fs::exists(file)) fs::copy_file(file, file.filename());
  }
}

}  // namespace

SoakResult RunMonkeySoak(uint32_t seed, long keys, long check_every, double hang_seconds) {
  ScopedTempDir dir;
  CopyShippedFiles();
  PlantLinks();
  std::atomic<long> progress{0};
  std::atomic<bool> done{false};
  // A program that stops taking keys without ending has hung: say so and stop the run.
  std::thread watchdog([&] {
    long seen = -1;
    auto last_change = std::chrono::steady_clock::now();
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (progress != seen) {
        seen = progress;
        last_change = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - last_change >
                 std::chrono::duration<double>(hang_seconds)) {
        std::fprintf(stderr, "monkey soak: no key taken for %.0f s after %ld keys (seed %u)\n",
                     hang_seconds, seen, seed);
        std::abort();
      }
    }
  });

  SoakResult result;
  auto start = std::chrono::steady_clock::now();
  SoakHost host(seed, keys, check_every, progress);
  while (host.KeysHandedOver() < keys && host.failure().empty()) {
    Console console(host);
    Context ctx(console);
    try {
      RunProgram(ctx);
      ++result.program_runs;  // Esc and Y on the main screen: start it again
    } catch (const HostQuit&) {
      break;
    }
  }
  done = true;
  watchdog.join();
  result.keys = host.KeysHandedOver();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.failure = host.failure();
  result.screens_seen = host.screens_seen();
  if (result.failure.empty()) result.failure = CheckProgramFiles();
  return result;
}

}  // namespace qd::test
