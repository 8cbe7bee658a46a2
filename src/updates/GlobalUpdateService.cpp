#include <wx/log.h>
#include <wx/module.h>

#include "updates/UpdateService.h"

namespace Updates {

namespace {

// Built during static initialisation, before wxWidgets starts, so it holds its
// defaults only; it is never destroyed, so nothing of it runs after the library
// has shut down.
UpdateService* const theService = new UpdateService(UpdateService::SettingsLater{});

// wxWidgets initialises its modules while it starts (wxInitialize, wxEntryStart),
// before the application's OnInit: the first moment the settings file may be read.
class UpdateServiceSettingsModule : public wxModule {
 public:
  bool OnInit() override {
    // The program's own log target is not set yet; a complaint about the
    // settings file goes to stderr rather than to a window at start-up.
    wxLogStderr toStderr;
    wxLog* const previous = wxLog::SetActiveTarget(&toStderr);
    theService->loadSettings(tesk::Settings::user());
    wxLog::SetActiveTarget(previous);
    return true;
  }
  void OnExit() override {}

 private:
  wxDECLARE_DYNAMIC_CLASS(UpdateServiceSettingsModule);
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(UpdateServiceSettingsModule, wxModule);

UpdateService& updateService() { return *theService; }

}  // namespace Updates
