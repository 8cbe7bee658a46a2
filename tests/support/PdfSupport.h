#pragma once
// Reading PDFs back as a reader does (poppler, pdftotext), for the tests of
// every layer that writes one; readFile is the tests' one whole-file reader.

#include <string>
#include <string_view>
#include <vector>

#include "ReadFile.h"

namespace testsupport {

std::string utf8(std::wstring_view text);
// A path in a per-run scratch folder.
std::string tempPath(const std::string& name);
// Runs a shell command (fixed by the test, never built from input) and
// returns its standard output; fails the test on a non-zero exit status.
std::string runCommand(const std::string& command);

// A word as a PDF reader (poppler) finds it: UTF-8 text, its box in points
// from the top-left corner, its font.
struct Word {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string font;
  double size = 0;
};
struct PdfContent {
  bool valid = false;
  int pages = 0;
  std::vector<std::vector<Word>> words;  // per page
  std::vector<std::string> texts;        // per page, as poppler extracts it
  // What poppler complained of while reading (a damaged ToUnicode map, a bad
  // stream), each message as poppler words it.
  std::vector<std::string> diagnostics;
  // The first word on `page` with this text, or nullptr.
  const Word* find(int page, std::string_view text) const;
};
PdfContent readPdf(const std::string& bytes);

// `pdftotext -layout` of a file: the text as a reader lays it out in lines.
std::string pdfTextLayout(const std::string& path);
// The line of `layoutText` that contains `label`, or "" when none does.
std::string lineWith(const std::string& layoutText, std::string_view label);

}  // namespace testsupport
