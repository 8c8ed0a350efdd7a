// Device-error numbers the console's operations fail with.
#pragma once

namespace qd::device_error {
inline constexpr int kNone = 0;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMedia = 72;
inline constexpr int kPathNotFound = 76;
// Raised by the help viewer itself when the help file holds no lines.
inline constexpr int kHelpFileEmpty = 99;
// Raised by the setup itself, the PC's number for a division by zero: a Divide line read from the
// file whose divisors are all 0.
inline constexpr int kDivisionByZero = 11;

// Failures that no error screen names: they show as an unexpected error with their number.
// The PC's own numbers where it had one:
inline constexpr int kInternalError = 51;    // the disk code was used wrongly
inline constexpr int kBadFileNumber = 52;    // a file operation on a file that is not open
inline constexpr int kBadFileMode = 54;      // reading a file opened for writing, or the reverse
inline constexpr int kFileExists = 58;       // the system refused to replace a file
inline constexpr int kBadRecordNumber = 63;  // record number 0 or less
inline constexpr int kTooManyFiles = 67;     // the system ran out of file handles
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccess = 75;  // the name is a directory, or locked
// Any other system error: this base plus the system's own error code (errno), so that the number
// on the error screen names the cause.
inline constexpr int kSystemErrorBase = 1000;
}  // namespace qd::device_error
