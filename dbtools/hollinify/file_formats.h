#pragma once
// The part of hollinify's --help that describes each file it reads, with a small example each,
// and how a player starts.

extern const char* const file_formats_help;
