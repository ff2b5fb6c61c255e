/*
 * Puts a title and a text before the user and, for a question, turns the reply into true or false.
 * Both functions hand over to a system dialog when system_dialogs_for accepts the input stream;
 * otherwise they write to the given output. There answer_of judges each line read, and an unclear
 * one makes the loop ask again.
 */
#include "dbtools/hollinify/prompts.h"

#include <cstdlib>

#include "dbtools/common/console.h"
#include "dbtools/common/strings.h"
#include "dbtools/common/system_dialogs.h"
#include "dbtools/common/text_file.h"

namespace {

enum class Answer { ok, cancel, unclear };

Answer answer_of(std::string line) {
  // With CRLF input "ok\r" still matches, and a lone "\r" counts as empty, hence Cancel.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return Answer::cancel;
  for (const char* ok : {"ok", "o", "yes", "y"}) {
    if (string_equal_ignoring_case(line.c_str(), ok)) return Answer::ok;
  }
  for (const char* cancel : {"cancel", "c", "no", "n"}) {
    if (string_equal_ignoring_case(line.c_str(), cancel)) return Answer::cancel;
  }
  return Answer::unclear;
}

}  // namespace

bool ask_ok_cancel(std::FILE* input, std::FILE* output, const char* title, const char* text) {
  std::fflush(stdout);
  if (system_dialogs_for(input)) return system_ok_cancel(title, text);
  std::fprintf(output, "\n%s\n%s\n", title, text);
  // An answer that is not typed is not echoed either; the output of a script continues on a
  // line of its own.
  const bool typed = is_typed(input);
  for (;;) {
    std::fputs("OK or Cancel? ", output);
    std::fflush(output);
    char* read = read_line(input);
    const std::string line = read;
    std::free(read);
    // Text before the end of input still counts: a final "yes" is OK, a final "maybe" asks once
    // more and then ends as Cancel.
    const bool ended = line.empty() && std::feof(input);
    if (!typed || ended) std::fputc('\n', output);
    if (ended) return false;
    const Answer answer = answer_of(line);
    if (answer != Answer::unclear) return answer == Answer::ok;
  }
}

void show_message_box(std::FILE* output, const char* title, const std::string& text) {
  std::fflush(stdout);
  if (system_dialogs_for(stdin)) return system_message_box(title, text.c_str());
  std::fprintf(output, "\n%s\n%s", title, text.c_str());
  if (text.empty() || text.back() != '\n') std::fputc('\n', output);
  std::fflush(output);
}
