// The outbox: every finished set and drill waiting to go to the class hub, in the working folder
// beside RESULTS.CSV. The results port appends a row before the drill goes on; a sender (the
// desktop's host/sending/, the page's web/outbox.js) posts the waiting rows and appends what the
// hub said of them, so a row is never lost between the two and is sent until the hub has it.
//
// The file is text, one JSON object a line (LF), after a first line that says whose it is:
//   QUIZ DRILL outbox 1
//   {"pupil":"Ann","row":{"id":"0f8f...","date":"2026-12-21",...,"asked":[...]}}
//   {"sent":["0f8f..."]}
//   {"refused":"0f8f...","why":"rows[0].score must be a number from 0 to 100"}
// A row's "row" is the row as the hub's POST /api/results takes it, with its own UUID, so that
// a row sent twice (a send cut off before its answer) is stored once.
#pragma once

#include <string>
#include <vector>

#include "host/results_log.h"
#include "host/results_port.h"

namespace qd {

inline constexpr const char* kOutboxFile = "OUTBOX.TXT";
inline constexpr const char* kOutboxHeader = "QUIZ DRILL outbox 1\n";

// A new random UUID (version 4), lower case.
std::string NewRowId();

// The outbox line of `entry` under the row id `id`, ending in LF.
std::string OutboxRowLine(const ResultEntry& entry, const std::string& id);
// The lines that say what the hub did with rows.
std::string OutboxSentLine(const std::vector<std::string>& ids);
std::string OutboxRefusedLine(const std::string& id, const std::string& why);

// How the outbox at `path` is appended to: its header leads, a file that does not start with it
// is left alone; only the user may read it (it names pupils).
RecordFile OutboxRecordFile(const std::string& path = kOutboxFile);

// The outbox as a place rows go: each entry appended, whole and synced, under a new id.
class OutboxFile final : public ResultRows {
 public:
  explicit OutboxFile(std::string path = kOutboxFile) : path_(std::move(path)) {}
  std::string Keep(const ResultEntry& entry) override;

 private:
  std::string path_;
};

// A row waiting to be sent: its id, whose it is and the row as JSON text.
struct WaitingRow {
  std::string id;
  std::string pupil;
  std::string row;
};

// A row the hub refused: it waits no more, and the front end says so.
struct RefusedRow {
  std::string id;
  std::string pupil;
  std::string why;
};

// What the outbox holds.
struct OutboxContents {
  std::string problem;  // "" or why it could not be read (not the program's file, unreadable)
  std::vector<WaitingRow> waiting;  // in the order they were kept
  std::vector<RefusedRow> refused;
  int unreadable_lines = 0;  // lines that are not the program's (a last line a crash cut short)
};

// Reads the outbox at `path` (no file: nothing waits).
OutboxContents ReadOutbox(const std::string& path = kOutboxFile);

// Appends that the hub has the rows `ids`, or refused row `id` for `why`. "" or what went wrong.
std::string NoteSent(const std::vector<std::string>& ids, const std::string& path = kOutboxFile);
std::string NoteRefused(const std::string& id, const std::string& why,
                        const std::string& path = kOutboxFile);

// When nothing waits and nothing was refused, cuts the outbox back to its first line, so that it
// does not grow for ever. Under the lock: a row another copy of the program appends meanwhile is
// kept.
void TidyOutbox(const std::string& path = kOutboxFile);

}  // namespace qd
