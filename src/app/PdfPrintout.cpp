#include "PdfPrintout.h"

#include <wx/dc.h>

#include <algorithm>

namespace app {

void PdfPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *pageFrom = 1;
  *maxPage = *pageTo = pages_.pageCount();
}

bool PdfPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc) return false;
  int ppiX = 0, ppiY = 0;
  GetPPIPrinter(&ppiX, &ppiY);
  if (ppiX <= 0 || ppiY <= 0) return false;
  // Render no finer than 300 dpi and let the device scale the rest.
  const double dpi = std::min(ppiX, 300);
  const wxImage image = pages_.renderPage(page - 1, dpi);
  if (!image.IsOk()) return false;
  const double scaleX = ppiX / dpi, scaleY = ppiY / dpi;
  // The paper's corner, relative to the printable area: place the page there, unscaled.
  const wxRect paper = GetPaperRectPixels();
  dc->SetUserScale(scaleX, scaleY);
  dc->DrawBitmap(wxBitmap(image), static_cast<wxCoord>(paper.x / scaleX), static_cast<wxCoord>(paper.y / scaleY));
  return true;
}

}  // namespace app
