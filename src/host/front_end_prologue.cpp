/*
 * Turns a command's callbacks into one exit status. Parsing comes first, and a usage error, help
 * or version ends there; otherwise the optional preparation and the work run under shared handlers
 * that turn exceptions into a message and a failure status.
 */
#include "host/front_end_prologue.h"

#include <exception>
#include <ostream>

#include "host/exit_status.h"

namespace qd {
namespace {

int Failed(const FrontEndSteps& steps, std::ostream& err, const std::string& message) {
  err << steps.name << ": " << message << "\n";
  return kExitFailed;
}

}  // namespace

int RunFrontEnd(const FrontEndSteps& steps, std::ostream& out, std::ostream& err) {
  std::string error;
  const Asked asked = steps.parse(error);
  // Tested before `asked`, so an error wins whatever parse returned.
  if (!error.empty()) {
    err << steps.name << ": " << error << "\n";
    return kExitUsage;
  }
  if (asked == Asked::Help) {
    out << steps.help();
    return kExitOk;
  }
  if (asked == Asked::Version) {
    out << steps.version() << "\n";
    return kExitOk;
  }
  try {
    if (steps.prepare && !steps.prepare()) return kExitFailed;
    return steps.run();
  } catch (const CannotRun& e) {
    // CannotRun is itself a std::exception, so the broader handler placed first would add the
    // "internal failure: " prefix.
    return Failed(steps, err, e.what());
  } catch (const std::exception& e) {
    return Failed(steps, err, std::string("internal failure: ") + e.what());
  } catch (...) {
    return Failed(steps, err, "internal failure");
  }
}

std::string RefusedValue(std::string_view option, std::string_view wants, std::string_view value) {
  return std::string(option) + " wants " + std::string(wants) + ", not \"" + std::string(value) +
         "\"";
}

}  // namespace qd
