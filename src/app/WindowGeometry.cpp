#include "WindowGeometry.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <string>

#include "Settings.h"

namespace app {

namespace {

// Leaves room for the window manager's frame around the client area.
constexpr int kFrameAllowance = 40;

std::string keyName(const char* key, const char* what) { return std::string("window-") + key + "-" + what; }

int storedInt(const Updates::Settings& settings, const std::string& name) {
  long value = 0;
  return settings.readRaw({name.c_str(), ""}).ToLong(&value) ? static_cast<int>(value) : 0;
}

}  // namespace

wxRect workAreaFor(const wxTopLevelWindow* window) {
  const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

void placeInWorkArea(wxTopLevelWindow* window, const char* key, wxSize preferred) {
  const Updates::Settings settings = Updates::Settings::user();
  const int width = storedInt(settings, keyName(key, "width"));
  const int height = storedInt(settings, keyName(key, "height"));
  if (width > 0 && height > 0) preferred = wxSize(width, height);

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
    const Updates::Settings user = Updates::Settings::user();
    const std::string w = keyName(k.c_str(), "width"), h = keyName(k.c_str(), "height");
    user.write({w.c_str(), ""}, wxString::Format("%d", last.x));
    user.write({h.c_str(), ""}, wxString::Format("%d", last.y));
  });
}

}  // namespace app
