#pragma once
// Prints a PDF's pages at their true size (no scaling). Pages are drawn as
// vectors into the printer's cairo context, so text stays text; a printer
// context without cairo gets the pages rendered at its resolution.

#include <wx/print.h>

#include "app/PdfPages.h"

typedef struct _PopplerDocument PopplerDocument;

namespace app {

class PdfPrintout : public wxPrintout {
 public:
  explicit PdfPrintout(const PdfPages& pages);
  ~PdfPrintout() override;
  PdfPrintout(const PdfPrintout&) = delete;
  PdfPrintout& operator=(const PdfPrintout&) = delete;

  bool HasPage(int page) override { return page >= 1 && page <= pages_.pageCount(); }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnPrintPage(int page) override;

 private:
  bool printVectorPage(int page);
  bool printRasterPage(int page);

  const PdfPages& pages_;
  PopplerDocument* document_ = nullptr;
};

}  // namespace app
