#pragma once
// The choice of a file: the system's open-file dialog where there is one and a person sits at the
// console, else a prompt on the terminal: the dialog's title, the kind of file asked for, and a
// line to type the path on. An empty line or the end of input is Cancel. When the answer comes
// from a pipe or a file, the prompt ends its own line.

#include <cstdio>

#include "dbtools/common/system_dialogs.h"

// The chosen path as a new string (freed with std::free, as every string of the string
// functions), or null on Cancel.
char* open_file_dialog(const char* title, const char* description, const char* pattern,
                       FileDialogStyle style);

// The same prompt on any pair of streams: writes the question to `output` and reads the answer
// from `input`.
char* prompt_for_file(std::FILE* input, std::FILE* output, const char* title,
                      const char* description, const char* pattern);
