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
}  // namespace qd::device_error
