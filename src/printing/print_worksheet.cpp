#include "printing/print_worksheet.h"

#include "program/context.h"

namespace qd {

int32_t AnswerOf(int16_t upper, int16_t lower, char sign) {
  switch (sign) {
    case '+':
      return int32_t{upper} + lower;
    case '-':
      return int32_t{upper} - lower;
    case 'x':
      return int32_t{upper} * lower;
    case '/':
      return lower == 0 ? 0 : int32_t{upper} / lower;
    default:
      return 0;
  }
}

// Being written: the worksheet pages follow.
void PrintWorksheet(Context&, int16_t, std::span<const WorksheetProblem>, int16_t, int16_t, int16_t,
                    int16_t, int16_t, PrintMode) {}
void PrintPageHeading(Context&, std::string_view, int16_t, int16_t) {}
void WorksheetsBox(Context&, int, int, int, int, int, int) {}
void AnswersBox(Context&, int, int, int, int, int, int) {}

}  // namespace qd
