// Build-time tool: turns a help document written in plain text (its markup is
// described in DocumentParser.h) into the PDF the document viewer shows, and
// records where each section starts.
//
//   tesk-document-pdf SOURCE.txt SCHEDULE.csv OUT.pdf [PICTURES] [--html OUT.html]
//
// Besides OUT.pdf it writes OUT.sections, the index of DocumentPdfWriter::sections().
// With --html it writes the same document as one web page too, from the same
// pass over the source. A source it cannot print faithfully stops the build
// and leaves neither file behind.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentHtmlWriter.h"
#include "DocumentParser.h"
#include "DocumentPdfWriter.h"

namespace {

struct Arguments {
  std::filesystem::path source, schedule, pdf, pictures, html;
};

std::filesystem::path indexPath(const Arguments& arguments) {
  std::filesystem::path index = arguments.pdf;
  return index.replace_extension(".sections");
}

// A file the viewer or a browser reads: a short write fails the build.
void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw document::DocumentError("cannot write " + path.string());
}

void write(const Arguments& arguments) {
  std::ifstream source(arguments.source);
  if (!source) throw document::DocumentError("cannot read " + arguments.source.string());
  document::DocumentPdfWriter pdf;
  document::DocumentHtmlWriter html;
  document::parseDocument(source, {arguments.source.filename().string(), arguments.schedule, arguments.pictures},
                          [&](const document::Block& block) {
                            pdf.add(block);
                            html.add(block);
                          });
  pdf.save(arguments.pdf);
  writeFile(indexPath(arguments), pdf.sections());
  if (!arguments.html.empty()) writeFile(arguments.html, html.page());
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  std::vector<std::filesystem::path> positional;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--html") {
      if (i + 1 == argc)
        usage = true;
      else
        arguments.html = argv[++i];
    } else {
      positional.emplace_back(argv[i]);
    }
  }
  if (usage || positional.size() < 3 || positional.size() > 4) {
    std::fputs("usage: tesk-document-pdf SOURCE.txt SCHEDULE.csv OUT.pdf [PICTURES] [--html OUT.html]\n", stderr);
    return 2;
  }
  arguments.source = positional[0];
  arguments.schedule = positional[1];
  arguments.pdf = positional[2];
  if (positional.size() == 4) arguments.pictures = positional[3];
  try {
    write(arguments);
    return 0;
  } catch (const document::DocumentError& failure) {
    std::fprintf(stderr, "tesk-document-pdf: %s\n", failure.what());
    std::error_code ec;
    std::filesystem::remove(arguments.pdf, ec);
    std::filesystem::remove(indexPath(arguments), ec);
    if (!arguments.html.empty()) std::filesystem::remove(arguments.html, ec);
    return 1;
  }
}
