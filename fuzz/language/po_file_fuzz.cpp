// A gettext .po file as ldbmake reads it, compiled into a language database with its problems
// told. What compiles is then dumped back to .po files and compiled again, which must give the
// same database byte for byte: a player edits the dumped texts and compiles them back.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/ldbmake/compile.h"
#include "tools/ldbmake/dump.h"

namespace {

void describe_all(const Diagnostics& diagnostics) {
  for (const Diagnostic& diagnostic : diagnostics) describe(diagnostic, "error");
}

// The database bytes of the .po texts, or none when they do not compile.
bool compile(const std::vector<PoInput>& inputs, std::vector<uint8_t>* bytes) {
  CompiledDatabase database;
  Diagnostics problems, warnings;
  const bool compiled = compile_po_files(inputs, &database, &problems, &warnings);
  describe_all(problems);
  describe_all(warnings);
  if (!compiled) return false;
  *bytes = write_ldb(database.header, database.records);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> compiled;
  if (!compile({{"fr.po", std::string(reinterpret_cast<const char*>(data), size)}}, &compiled))
    return 0;

  std::vector<DumpedFile> files;
  Diagnostics notes;
  std::string problem;
  if (!dump_database("language.ldb", compiled, &files, &notes, &problem)) {
    std::fprintf(stderr, "a compiled database cannot be dumped: %s\n", problem.c_str());
    std::abort();
  }
  std::vector<PoInput> dumped;
  for (const DumpedFile& file : files) dumped.push_back({file.name, file.text});
  std::vector<uint8_t> recompiled;
  if (!compile(dumped, &recompiled) || recompiled != compiled) {
    std::fprintf(stderr, "the dumped .po files do not compile back into the same database\n");
    std::abort();
  }
  return 0;
}
