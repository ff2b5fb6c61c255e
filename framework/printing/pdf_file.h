#pragma once
// Printed pages kept as a PDF file in the MG3_TEMP folder, for a machine without a printer.

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The file name for a document: its name made safe to be one file name (no separators, no
// control characters, no leading dot, at most 80 characters; "document" when nothing is left),
// then the local time `when`, then ".pdf": "Matchgrid 2000_01 20020314-093000.pdf".
std::string pdf_file_name(std::string_view document_name, std::time_t when);

// Writes `pdf` whole beside its final name in the MG3_TEMP folder and renames it into place,
// under a name that no file there has yet. The absolute path written, or nullopt with `failure`
// said.
std::optional<std::string> write_pdf_file(std::string_view document_name,
                                          std::span<const uint8_t> pdf, std::string& failure);
