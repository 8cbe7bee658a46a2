/*
 * Keeps a loaded PDF's bytes and page count and reopens the document with poppler from those bytes
 * for every render or search, so no poppler object outlives a call. load resets all state first,
 * so a failed load leaves the object empty with only loadError_ set.
 */
#include "app/PdfPages.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <memory>

#include "io/FileIO.h"

namespace app {

namespace {
// Null when poppler cannot parse the bytes; every caller checks for it.
std::unique_ptr<poppler::document> open(const std::string& bytes) {
  return std::unique_ptr<poppler::document>(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
}
}  // namespace

bool PdfPages::load(const std::string& path) {
  bytes_.clear();
  pageCount_ = 0;
  loadError_.clear();
  // Poppler takes the bytes' count as an int; the worksheet is far smaller.
  io::ReadFileResult file = io::readWholeFile(path, std::size_t{256} << 20);
  if (!file) {
    loadError_ = file.status.description();
    return false;
  }
  bytes_ = std::move(*file.contents);
  auto doc = open(bytes_);
  // A locked document counts as failed and its bytes are dropped, so empty() holds and nothing is
  // saved or printed from it.
  if (!doc || doc->is_locked()) {
    loadError_ = doc ? "The PDF is locked with a password." : "The file is not a PDF the program can read.";
    bytes_.clear();
    return false;
  }
  pageCount_ = doc->pages();
  // A readable PDF with no pages keeps its bytes but is still empty through pageCount_.
  if (pageCount_ <= 0) loadError_ = "The PDF has no pages.";
  return pageCount_ > 0;
}

std::vector<PdfPages::Match> PdfPages::find(const std::string& text) const {
  std::vector<Match> matches;
  auto doc = open(bytes_);
  // An empty document or empty text gives no matches.
  if (!doc || text.empty()) return matches;
  const poppler::ustring needle = poppler::ustring::from_utf8(text.c_str(), static_cast<int>(text.size()));
  // A bound on the matches of one page, so a search for "e" stays quick.
  constexpr int kMostPerPage = 2000;
  for (int i = 0; i < doc->pages(); ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page) continue;
    poppler::rectf box;
    auto direction = poppler::page::search_from_top;
    // The first search on a page starts from its top and each later one continues after the last
    // box; the loop ends when the page has no more, or at the bound.
    for (int n = 0; n < kMostPerPage && page->search(needle, box, direction, poppler::case_insensitive); ++n) {
      matches.push_back({i, box.x(), box.y(), box.width(), box.height()});
      direction = poppler::page::search_next_result;
    }
  }
  return matches;
}

wxImage PdfPages::renderPage(int index, double dpi) const {
  auto doc = open(bytes_);
  if (!doc || index < 0 || index >= doc->pages()) return {};
  std::unique_ptr<poppler::page> page(doc->create_page(index));
  if (!page) return {};
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  const poppler::image img = renderer.render_page(page.get(), dpi, dpi);
  // Only ARGB32 is converted; any other format gives an invalid image, which callers test with
  // IsOk.
  if (!img.is_valid() || img.format() != poppler::image::format_argb32) return {};
  const int w = img.width(), h = img.height();
  wxImage out(w, h, false);
  unsigned char* rgb = out.GetData();
  // poppler's ARGB32 is BGRA in memory on little-endian machines.
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by bytes_per_row, which may exceed width times four, rather than by the
    // width.
    const auto* row = reinterpret_cast<const unsigned char*>(img.const_data()) + y * img.bytes_per_row();
    for (int x = 0; x < w; ++x) {
      // Byte 2 goes to red, 1 to green and 0 to blue; byte 3, the alpha, is dropped.
      rgb[(y * w + x) * 3 + 0] = row[x * 4 + 2];
      rgb[(y * w + x) * 3 + 1] = row[x * 4 + 1];
      rgb[(y * w + x) * 3 + 2] = row[x * 4 + 0];
    }
  }
  return out;
}

}  // namespace app
