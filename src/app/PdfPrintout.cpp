/*
 * A wxPrintout that prints each page of a PdfPages as vectors through poppler-glib into the
 * printer DC's cairo context and, when that cannot be done, as an image rendered by PdfPages. The
 * constructor parses the bytes once into document_, which the destructor releases; pages_ is held
 * by reference and must outlive the printout.
 */
#include "app/PdfPrintout.h"

#include <cairo.h>
#include <poppler.h>
#include <wx/dc.h>
#include <wx/log.h>

#include <algorithm>

namespace app {

PdfPrintout::PdfPrintout(const PdfPages& pages) : wxPrintout("TESK Zizo worksheet"), pages_(pages) {
  GBytes* bytes = g_bytes_new(pages_.bytes().data(), pages_.bytes().size());
  GError* error = nullptr;
  document_ = poppler_document_new_from_bytes(bytes, nullptr, &error);
  // On a parse error document_ stays null and the error is freed; the vector path then declines
  // and each page prints as a raster.
  if (error) g_error_free(error);
  g_bytes_unref(bytes);
}

PdfPrintout::~PdfPrintout() {
  if (document_) g_object_unref(document_);
}

// The range offered is the whole document, pages 1 through the page count.
void PdfPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *pageFrom = 1;
  *maxPage = *pageTo = pages_.pageCount();
}

// The raster path runs only when the vector path returns false.
bool PdfPrintout::OnPrintPage(int page) { return printVectorPage(page) || printRasterPage(page); }

bool PdfPrintout::printVectorPage(int page) {
  wxDC* dc = GetDC();
  auto* cr = dc ? static_cast<cairo_t*>(dc->GetImpl()->GetCairoContext()) : nullptr;
  if (!cr || !document_) {
    wxLogDebug("PdfPrintout: no cairo context (%p) or document (%p); printing a raster", static_cast<void*>(cr),
               static_cast<void*>(document_));
    return false;
  }
  // wx counts pages from 1, poppler from 0.
  PopplerPage* p = poppler_document_get_page(document_, page - 1);
  if (!p) return false;
  int ppiX = 0, ppiY = 0;
  GetPPIPrinter(&ppiX, &ppiY);
  if (ppiX <= 0 || ppiY <= 0) {
    g_object_unref(p);
    return false;
  }
  // The context is in printer pixels from the printable area's corner: move
  // to the paper's corner and draw one PDF point as ppi/72 pixels.
  const wxRect paper = GetPaperRectPixels();
  // Save and restore keep this transform from reaching later drawing on the same context.
  cairo_save(cr);
  cairo_translate(cr, paper.x, paper.y);
  cairo_scale(cr, ppiX / 72.0, ppiY / 72.0);
  poppler_page_render_for_printing(p, cr);
  cairo_restore(cr);
  g_object_unref(p);
  return true;
}

bool PdfPrintout::printRasterPage(int page) {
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
  const wxRect paper = GetPaperRectPixels();
  dc->SetUserScale(scaleX, scaleY);
  // The position is divided by the scale because SetUserScale scales coordinates too, so the image
  // lands on the paper's corner in device pixels.
  dc->DrawBitmap(wxBitmap(image), static_cast<wxCoord>(paper.x / scaleX), static_cast<wxCoord>(paper.y / scaleY));
  return true;
}

}  // namespace app
