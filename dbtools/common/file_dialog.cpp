#include "dbtools/common/file_dialog.h"

#include <cstdlib>

#include "dbtools/common/console.h"
#include "dbtools/common/strings.h"
#include "dbtools/common/text_file.h"

namespace {

// Drops the carriage return of a line typed on, or piped from, a Windows machine.
void cut_carriage_return(char* line) {
  int32_t at = string_find_char(line, '\r');
  if (at >= 0 && line[at + 1] == '\0') line[at] = '\0';
}

}  // namespace

char* prompt_for_file(std::FILE* input, std::FILE* output, const char* title,
                      const char* description, const char* pattern) {
  std::fprintf(output, "%s\n%s (%s): ", title, description, pattern);
  std::fflush(output);
  char* answer = read_line(input);
  cut_carriage_return(answer);
  // An answer that is not typed is not echoed either, and the end of input leaves the cursor
  // behind the question: what follows starts on a line of its own.
  if (!is_typed(input) || std::feof(input)) std::fputc('\n', output);
  if (answer[0] != '\0') return answer;
  std::free(answer);
  return nullptr;
}

char* open_file_dialog(const char* title, const char* description, const char* pattern,
                       FileDialogStyle style) {
  if (system_dialogs_for(stdin)) return system_open_file_dialog(title, description, pattern, style);
  return prompt_for_file(stdin, stdout, title, description, pattern);
}
