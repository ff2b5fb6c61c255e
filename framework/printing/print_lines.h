#pragma once
// Printing plain text lists: the lines in a fixed-pitch face, as many pages as they need.
//
// The pages go to a CUPS print queue: the one named by PLATESHOP_PRINTER, else the default
// queue. With no queue (or one that refused the job) they are kept as a PDF file in the MG3_TEMP
// folder, whose name the message log gives.
//
// On Windows the player picks the printer in the system's print dialog instead; a cancelled
// dialog, or a machine without a printer, prints nothing.

// The name under which a document is queued or kept.
inline constexpr const char* print_document_name = "Matchgrid 2000/01";

// Prints `line_count` lines (Windows-1252; a null entry starts a new page) with
// `characters_per_line` characters across the page. A line starts a new page when it would
// reach below the printable area; a line longer than a row goes on over the next rows.
// Returns 1 when the pages reached a queue or a file, or when there was nothing to print (null
// `lines`, or no line to put on a page); 0 when they reached neither, or a count per line below 1
// was asked. Every outcome is noted in the message log; nothing is shown.
int print_lines(const char* const* lines, int line_count, int characters_per_line);
