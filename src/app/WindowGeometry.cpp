#include "app/WindowGeometry.h"

#include <wx/dialog.h>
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
  // A dialog opens over the window it belongs to, as the desktop's do; a
  // window of its own in the middle of the work area. Either way all of it
  // stays on the work area.
  wxRect over = area;
  if (const wxWindow* parent = window->GetParent(); parent && dynamic_cast<wxDialog*>(window))
    over = wxGetTopLevelParent(const_cast<wxWindow*>(parent))->GetScreenRect();
  const int x = over.x + (over.width - size.x) / 2;
  const int y = over.y + (over.height - size.y) / 2;
  window->SetPosition(wxPoint(std::clamp(x, area.x, std::max(area.x, area.GetRight() + 1 - size.x)),
                              std::clamp(y, area.y, std::max(area.y, area.GetBottom() + 1 - size.y))));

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
