/*
 * Writes a file as a chain of guarded steps, namely lock, open, write, sync and close, where the
 * first one that does not end in kGoOn stops the rest.
 */
#include "printing/replace_file.h"

#include "console/disk.h"
#include "errors/error_handling.h"
#include "program/context.h"

namespace qd {
namespace {

template <typename Step>
bool FileStep(Context& ctx, Step step) {
  return GuardedStep(ctx, ErrorGroup::Print, step) == outcome::kGoOn;
}

}  // namespace

bool ReplaceTextFile(Context& ctx, std::string_view name, const std::vector<std::string>& lines) {
  Disk& disk = ctx.console.disk;
  DiskLock lock;  // another copy of the program saves before or after, not in between
  DiskFile file;
  if (!FileStep(ctx, [&] { return disk.Lock(lock); }) ||
      !FileStep(ctx, [&] { return disk.Open(name, FileMode::Output, file); })) {
    return false;
  }
  for (const std::string& line : lines) {
    if (!FileStep(ctx, [&] { return file.Write(line); })) return false;
  }
  // Sync must come first, because Close puts the new file in place of the old one.
  return FileStep(ctx, [&] { return file.Sync(); }) && FileStep(ctx, [&] { return file.Close(); });
}

}  // namespace qd
