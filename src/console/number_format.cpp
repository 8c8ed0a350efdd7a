#include "console/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace qd {
namespace {

constexpr int kSignificantDigits = 7;
// Below this magnitude a single is shown with an exponent, as from 1E+07 upward.
constexpr double kSmallestFixed = 0.01;
constexpr double kLargestFixed = 1e7;

// Strips trailing zeros of the fraction, and the point itself when nothing is left after it.
void TrimFraction(std::string& digits) {
  if (digits.find('.') == std::string::npos) return;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

// The magnitude of a single in fixed notation: "5", "85.5", ".25" (no zero before the point).
std::string FixedDigits(float magnitude) {
  char buf[64];
  int whole_digits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
  int decimals = std::max(0, kSignificantDigits - whole_digits);
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(magnitude));
  std::string digits = buf;
  TrimFraction(digits);
  if (digits.starts_with("0.")) digits.erase(0, 1);
  // Rounding may carry into one more whole digit (9999999.5 -> 10000000).
  return digits;
}

// The magnitude in exponent notation: "1E+07", "2.5E-03".
std::string ExponentDigits(float magnitude) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", kSignificantDigits - 1, static_cast<double>(magnitude));
  std::string text = buf;
  size_t e = text.find('E');
  std::string mantissa = text.substr(0, e);
  TrimFraction(mantissa);
  int exponent = std::atoi(text.c_str() + e + 1);
  std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return mantissa + buf;
}

std::string MagnitudeText(float magnitude) {
  if (magnitude == 0) return "0";
  // Round to 7 significant digits first so that the choice of notation sees the shown value.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", kSignificantDigits - 1, static_cast<double>(magnitude));
  double shown = std::strtod(buf, nullptr);
  if (shown >= kSmallestFixed && shown < kLargestFixed) return FixedDigits(magnitude);
  return ExponentDigits(magnitude);
}

struct Field {
  size_t start = 0;
  size_t length = 0;
  int decimals = 0;  // "#" after the point
  bool has_point = false;
};

// The first run of "#" with at most one "." among or before them.
std::optional<Field> FindField(std::string_view format) {
  for (size_t i = 0; i < format.size(); ++i) {
    bool starts_here =
        format[i] == '#' || (format[i] == '.' && i + 1 < format.size() && format[i + 1] == '#');
    if (!starts_here) continue;
    Field field{i, 0, 0, false};
    size_t j = i;
    for (; j < format.size(); ++j) {
      if (format[j] == '.' && !field.has_point) {
        field.has_point = true;
      } else if (format[j] == '#') {
        if (field.has_point) ++field.decimals;
      } else {
        break;
      }
    }
    field.length = j - i;
    return field;
  }
  return std::nullopt;
}

// The number rounded to `decimals`, with a zero before the point when the field has a "#" there.
std::string FieldDigits(double value, const Field& field) {
  char buf[512];
  double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) magnitude = 0;
  // A half rounds up, as a pupil rounds a score: 81.25 shows as 81.3 (printf would round the tie
  // to even and show 81.2).
  const double scale = std::pow(10.0, field.decimals);
  if (magnitude * scale < 9.0e15) magnitude = std::floor(magnitude * scale + 0.5) / scale;
  std::snprintf(buf, sizeof buf, "%.*f", field.decimals, magnitude);
  std::string digits = buf;
  if (field.has_point && field.decimals == 0) digits += '.';
  bool whole_positions =
      field.length > static_cast<size_t>(field.decimals) + (field.has_point ? 1 : 0);
  if (!whole_positions && digits.starts_with("0.")) digits.erase(0, 1);
  bool negative = value < 0 && std::strtod(buf, nullptr) != 0;
  return negative ? "-" + digits : digits;
}

}  // namespace

std::string NumberText(double value) {
  // A single holds no more than its largest finite value; beyond it (or for a value that is no
  // number) the largest is shown rather than garbage.
  constexpr double kLargestSingle = std::numeric_limits<float>::max();
  if (std::isnan(value)) value = 0;
  value = std::clamp(value, -kLargestSingle, kLargestSingle);
  float single = static_cast<float>(value);
  std::string digits = MagnitudeText(std::fabs(single));
  return (single < 0 ? "-" : " ") + digits;
}

std::string PrintedNumber(double value) { return NumberText(value) + " "; }

std::string FormatUsing(std::string_view format, double value) {
  auto field = FindField(format);
  if (!field) return std::string(format);
  std::string number = FieldDigits(value, *field);
  if (number.size() > field->length) {
    number = "%" + number;
  } else {
    number.insert(0, field->length - number.size(), ' ');
  }
  std::string out(format.substr(0, field->start));
  out += number;
  out += format.substr(field->start + field->length);
  return out;
}

}  // namespace qd
