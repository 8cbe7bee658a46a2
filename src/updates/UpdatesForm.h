#pragma once

#include <functional>

#include <wx/timer.h>

#include "updates/UiUpdatesForm.h"
#include "updates/UpdateService.h"

namespace Updates {

// The update dialog: what the last check found, with the download link and the
// choice to be reminded later or to skip the version (start-up notice), or a
// check run by the dialog itself (manual check, no buttons).
class UpdatesForm : public UiUpdatesForm {
 public:
  UpdatesForm(const FormMode& mode, UpdateService* service, const wxSize& size);

  void refreshView();

  // How the link's address reaches the browser; tests put a recorder here.
  using UrlOpener = std::function<bool(const wxString& url)>;
  void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

  FormMode mode() const { return m_mode; }
  // True while the manual check's request is under way.
  bool checking() const { return m_checking; }

 protected:
  void OnInitDialog(wxInitDialogEvent& event) override;
  void OnHyperlinkClick(wxHyperlinkEvent& event) override;
  void OnRemindLaterButtonClicked(wxCommandEvent& event) override;
  void OnSkipVersionButtonClicked(wxCommandEvent& event) override;
  void OnCloseButtonClicked(wxCommandEvent& event) override;

 private:
  void runManualCheck();
  void growToFitContent();

  FormMode m_mode;
  bool m_checking = false;
  int m_dots = 0;
  wxTimer m_pulse;
  UpdateService* m_service;  // not owned
  UrlOpener m_openUrl;
};

// Opens UpdatesForm for the service's start-up and manual checks.
class UpdatesFormView : public UpdateView {
 public:
  void runUpdatesForm(FormMode mode, UpdateService& service, int width, int height) override;
};

// Makes `service` show its results in UpdatesForm and run its request with
// runWhileResponsive.
void useUpdatesForm(UpdateService& service);

// Runs `request` on a worker thread and, until it returns, keeps the windows
// painted and timers running (no user input is handled meanwhile). Works
// before the application's main loop has started, too.
void runWhileResponsive(const std::function<void()>& request);

// As runWhileResponsive, but the user's input is handled too, so that a window
// shown meanwhile can offer to stop waiting: once `stopWaiting` returns true
// this returns at once and leaves the request to finish on its worker (it must
// own what it writes). True when the request has finished.
bool runUntilStopped(const std::function<void()>& request, const std::function<bool()>& stopWaiting);

// Waits for the requests runUntilStopped left running; each ends within its
// own time limit. Called before the process ends, so none is cut mid-way.
void waitForSkippedRequests();

}  // namespace Updates
