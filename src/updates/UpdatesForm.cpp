#include "updates/UpdatesForm.h"

#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <thread>

#include "updates/UpdateReport.h"

namespace Updates {

UpdatesForm::UpdatesForm(const FormMode& mode, UpdateService* service, const wxSize& size)
    : UiUpdatesForm(nullptr, wxID_ANY, "TESK Zizo Update", wxDefaultPosition, size),
      m_mode(mode),
      m_service(service),
      m_openUrl([](const wxString& url) { return wxLaunchDefaultBrowser(url); }) {
  // The manual check's progress: dots that come and go after its message.
  m_pulse.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    m_dots = (m_dots + 1) % 4;
    m_messageText->SetLabel("Checking for updates" + wxString('.', m_dots));
  });
  // Laid out at once with this mode's buttons, so that none is ever squeezed.
  const bool manual = m_mode == FormMode::manualCheck;
  m_remindLaterButton->Show(!manual);
  m_skipVersionButton->Show(!manual);
  m_closeButton->Show(manual);
  Layout();
}

void UpdatesForm::OnInitDialog(wxInitDialogEvent& event) {
  m_hyperlink->Hide();
  m_remindLaterButton->Disable();
  m_skipVersionButton->Disable();

  if (m_mode == FormMode::manualCheck) {
    m_headingText->SetLabel("Remote update");
    m_remindLaterButton->Hide();
    m_skipVersionButton->Hide();
    // Only the link and Close: Escape and Enter close the dialog too.
    m_closeButton->SetDefault();
    m_closeButton->SetFocus();
    m_messageText->SetLabel("Checking for updates");
    m_checking = true;
    // The dialog is painted first; the request then runs while it shows its progress.
    CallAfter([this] { runManualCheck(); });
  } else {
    m_headingText->SetLabel("Software update available");
    m_remindLaterButton->Show();
    m_skipVersionButton->Show();
    // "Remind me later" already closes without storing anything; Escape presses it.
    SetEscapeId(m_remindLaterButton->GetId());
    refreshView();
    m_remindLaterButton->SetFocus();
  }
  growToFitContent();
  event.Skip();
}

void UpdatesForm::runManualCheck() {
  {
    wxBusyCursor busy;
    m_pulse.Start(300);
    m_service->checkForUpdates(true);
    m_pulse.Stop();
  }
  m_checking = false;
  refreshView();
}

void UpdatesForm::refreshView() {
  // The feed's and the settings' texts may hold anything: their control and
  // bidi characters are shown, not obeyed.
  m_infoText->SetLabel(informationText(*m_service, visibleFeedText));
  if (!m_service->failed() && m_service->updateAvailable()) {
    const wxString& url = m_service->foundVersion().url;
    // An address that is not http or https is never offered as a link; the
    // link says where it goes.
    if (isWebAddress(url)) {
      m_hyperlink->SetURL(url);
      m_hyperlink->SetLabel("Download from " + webAddressHost(url));
      m_hyperlink->SetToolTip(url);
      m_hyperlink->Show();
    }
    m_remindLaterButton->Enable();
    m_skipVersionButton->Enable();
  }
  m_messageText->SetLabel(messageText(*m_service, visibleFeedText));
  growToFitContent();
}

void UpdatesForm::growToFitContent() {
  // The size given is a minimum: with the link and Close shown, or larger
  // fonts, the dialog grows rather than squeezing its buttons.
  const wxSize needed = ClientToWindowSize(GetSizer()->CalcMin());
  wxSize size = GetSize();
  if (needed.x > size.x || needed.y > size.y) {
    size.IncTo(needed);
    SetSize(size);
  }
  Layout();
}

void UpdatesForm::OnHyperlinkClick(wxHyperlinkEvent& event) {
  // Not skipped: the control would otherwise open the address a second time.
  m_service->resetSkippedVersions();
  const wxString url = event.GetURL();
  if (isWebAddress(url)) {
    m_openUrl(url);
  }
}

void UpdatesForm::OnRemindLaterButtonClicked(wxCommandEvent&) { EndModal(wxID_CANCEL); }

void UpdatesForm::OnCloseButtonClicked(wxCommandEvent&) { EndModal(wxID_CANCEL); }

void UpdatesForm::OnSkipVersionButtonClicked(wxCommandEvent&) {
  m_service->appendSkippedVersions(m_service->foundVersion().code);
  EndModal(wxID_CANCEL);
}

void UpdatesFormView::runUpdatesForm(FormMode mode, UpdateService& service, int width, int height) {
  UpdatesForm form(mode, &service, wxSize(width, height));
  form.ShowModal();
}

void useUpdatesForm(UpdateService& service) {
  static UpdatesFormView view;
  service.setView(&view);
  service.setBlockingRunner(runWhileResponsive);
}

namespace {

// Workers still running: only those left behind by a skip are not joined.
std::atomic<int> runningWorkers{0};

// Runs `request` on a worker and spins the event loop, dispatching `categories`,
// until it returns or `stopWaiting` says so. True when the request has finished.
bool runOnWorker(const std::function<void()>& request, long categories, const std::function<bool()>& stopWaiting) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  ++runningWorkers;
  std::thread worker([request, done] {
    request();
    *done = true;
    --runningWorkers;
  });
  // At start-up no loop runs yet: a temporary one does the painting.
  std::unique_ptr<wxEventLoopBase> temporary;
  std::unique_ptr<wxEventLoopActivator> activator;
  if (wxEventLoopBase::GetActive() == nullptr) {
    temporary = std::make_unique<wxGUIEventLoop>();
    activator = std::make_unique<wxEventLoopActivator>(temporary.get());
  }
  while (!*done && !(stopWaiting && stopWaiting())) {
    wxEventLoopBase::GetActive()->YieldFor(categories);
    wxMilliSleep(15);
  }
  if (*done) {
    worker.join();
    return true;
  }
  worker.detach();
  return false;
}

}  // namespace

void runWhileResponsive(const std::function<void()>& request) {
  runOnWorker(request, wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER, {});
}

bool runUntilStopped(const std::function<void()>& request, const std::function<bool()>& stopWaiting) {
  return runOnWorker(request, wxEVT_CATEGORY_ALL, stopWaiting);
}

void waitForSkippedRequests() {
  while (runningWorkers > 0) {
    wxMilliSleep(20);
  }
}

}  // namespace Updates
