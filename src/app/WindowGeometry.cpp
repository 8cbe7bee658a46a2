#include "app/WindowGeometry.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <string>

#include "base/Settings.h"

namespace app {

namespace {

// Leaves room for the window manager's frame around the client area.
constexpr int kFrameAllowance = 40;

}  // namespace

wxRect workAreaFor(const wxTopLevelWindow* window) {
  const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

void placeInWorkArea(wxTopLevelWindow* window, const char* key, wxSize preferred) {
  const tesk::Settings::WindowSize stored = tesk::Settings::user().windowSize(key);
  if (stored.width > 0 && stored.height > 0) preferred = wxSize(stored.width, stored.height);

  const wxRect area = workAreaFor(window);
  const wxSize minimum = window->GetMinSize();
  wxSize size(std::min(preferred.x, area.width - kFrameAllowance),
              std::min(preferred.y, area.height - kFrameAllowance));
  // A minimum larger than the screen gives way to the screen.
  size.x = std::max(size.x, std::min(minimum.x, area.width - kFrameAllowance));
  size.y = std::max(size.y, std::min(minimum.y, area.height - kFrameAllowance));
  window->SetSize(size);
  window->SetPosition(wxPoint(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2));

  const std::string k(key);
  window->Bind(wxEVT_DESTROY, [window, k](wxWindowDestroyEvent& e) {
    e.Skip();
    if (e.GetWindow() != window || window->IsMaximized() || window->IsIconized()) return;
    const wxSize last = window->GetSize();
    // A size not kept only means the preferred size next time.
    (void)tesk::Settings::user().setWindowSize(k, {last.x, last.y});
  });
}

}  // namespace app
