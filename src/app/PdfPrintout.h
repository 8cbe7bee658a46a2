#pragma once
// Prints a PDF's pages at their true size (no scaling), rendered at the printer's resolution.

#include <wx/print.h>

#include "PdfPages.h"

namespace app {

class PdfPrintout : public wxPrintout {
 public:
  explicit PdfPrintout(const PdfPages& pages) : wxPrintout("TESK Zizo worksheet"), pages_(pages) {}

  bool HasPage(int page) override { return page >= 1 && page <= pages_.pageCount(); }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnPrintPage(int page) override;

 private:
  const PdfPages& pages_;
};

}  // namespace app
