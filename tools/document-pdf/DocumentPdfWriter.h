#pragma once
// Lays a help document out as the PDF the document viewer shows: US Letter
// pages in the core fonts, a picture as wide as the text at most with its
// caption, page numbers at the foot of every page but the first. The headings
// of chapters and sections become bookmarks, and the writer notes where each
// heading starts so that the program can open the document there.

#include <filesystem>
#include <memory>
#include <string>

#include "Document.h"

namespace document {

class DocumentPdfWriter {
 public:
  DocumentPdfWriter();
  ~DocumentPdfWriter();
  DocumentPdfWriter(const DocumentPdfWriter&) = delete;
  DocumentPdfWriter& operator=(const DocumentPdfWriter&) = delete;

  // Lays out the next block below the last. The text must be printable in
  // WinAnsi, as the parser makes sure. Throws DocumentError for a picture that
  // will not load.
  void add(const Block& block);

  // Numbers the pages and writes the file; once, after the last block.
  // Throws DocumentError when the file cannot be written.
  void save(const std::filesystem::path& pdf);

  // "id<TAB>page<TAB>top<TAB>title<TAB>level" per heading so far: the page
  // from 1, top in points from the top of the page, the level 1 to 3 of its "#".
  const std::string& sections() const;

 private:
  struct Pages;
  std::unique_ptr<Pages> pages_;
};

}  // namespace document
