#pragma once
// Renders a PDF's pages with poppler for the program's own PDF windows.

#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>
#include <vector>

namespace app {

class PdfPages {
 public:
  // Loads the file as it is on disk now; empty (no pages) when it cannot be
  // read, with the reason in loadError().
  bool load(const std::string& path);
  const std::string& loadError() const { return loadError_; }
  bool empty() const { return bytes_.empty() || pageCount_ == 0; }
  int pageCount() const { return pageCount_; }
  // The PDF exactly as loaded, for saving a copy of what the window shows.
  const std::string& bytes() const { return bytes_; }
  // One page as an image at `dpi`.
  wxImage renderPage(int index, double dpi) const;

  // Where a text occurs, ignoring case: the page (from 0) and the box in
  // points from the page's top-left corner, in reading order.
  struct Match {
    int page = 0;
    double x = 0, y = 0, width = 0, height = 0;
  };
  std::vector<Match> find(const std::string& text) const;

 private:
  std::string bytes_;
  int pageCount_ = 0;
  std::string loadError_;
};

}  // namespace app
