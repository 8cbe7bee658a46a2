#include "app/ApplicationIcon.h"

#include <wx/bmpbndl.h>
#include <wx/eventfilter.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include "worksheet/Resources.h"

namespace app {
namespace {

// Gives each top-level window the icon as it is created, unless it has its
// own, so that windows added anywhere in the program get it too.
class IconFilter : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_CREATE) {
      auto* window = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
      if (window && window->GetIcons().IsEmpty()) window->SetIcons(applicationIcons());
    }
    return Event_Skip;
  }
};

}  // namespace

const wxIconBundle& applicationIcons() {
  static const wxIconBundle icons = [] {
    wxIconBundle bundle;
    const auto path = worksheet::resourcePath("icons/tesk-zizo", "svg");
    if (path.empty()) {
      wxLogWarning("The program's icon was not found among its resources.");
      return bundle;
    }
    const wxBitmapBundle drawing = wxBitmapBundle::FromSVGFile(path.string(), wxSize(128, 128));
    if (!drawing.IsOk()) {
      wxLogWarning("The program's icon %s could not be read.", path.string());
      return bundle;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) bundle.AddIcon(drawing.GetIcon(wxSize(size, size)));
    return bundle;
  }();
  return icons;
}

namespace {
// Created on install and destroyed on uninstall, so that it is never destroyed
// while wxWidgets still holds it in its filter list.
wxEventFilter* installedFilter = nullptr;
}  // namespace

void installApplicationIcons() {
  if (installedFilter || applicationIcons().IsEmpty()) return;
  installedFilter = new IconFilter;
  wxEvtHandler::AddFilter(installedFilter);
}

void uninstallApplicationIcons() {
  if (!installedFilter) return;
  wxEvtHandler::RemoveFilter(installedFilter);
  delete installedFilter;
  installedFilter = nullptr;
}

}  // namespace app
