#include "app/CalculateWindowController.h"

#include <wx/accel.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/CalculateAlominy.h"

namespace app {

namespace {
// Wide enough for the page's six result columns; the page scrolls below that.
const wxSize kPreferredSize(1120, 720);
}  // namespace

CalculateWindowController::CalculateWindowController() {
  window_ = new wxFrame(nullptr, wxID_ANY, "Alimony Calculator");
  window_->SetName("CalculateWindowController");
  view_ = new CalculateAlominy(window_);
  view_->onDone = [] { AppDelegate::shared().CloseCalculateAlimonyWindow(); };
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(view_, 1, wxEXPAND);
  window_->SetSizer(sizer);

  // The whole window on the screen it opens on, a 1366x768 laptop included.
  const int display = wxDisplay::GetFromWindow(window_);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  window_->SetSize(std::min(kPreferredSize.x, area.width - 40), std::min(kPreferredSize.y, area.height - 60));
  window_->SetMinSize(wxSize(640, 420));

  wxAcceleratorEntry keys[] = {
      {wxACCEL_CTRL, 'O', wxID_OPEN},
      {wxACCEL_CTRL, 'S', wxID_SAVE},
      {wxACCEL_CTRL, 'P', wxID_PRINT},
      {wxACCEL_CTRL, 'W', wxID_CLOSE},
      // Like every other window of the program.
      {wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE},
  };
  window_->SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
  CalculateAlominy* view = view_;
  window_->Bind(wxEVT_MENU, [view](wxCommandEvent& e) {
    switch (e.GetId()) {
      case wxID_OPEN:
        if (view->pageLoaded()) view->openButtonClicked();
        break;
      case wxID_SAVE:
        if (view->pageLoaded()) view->saveButtonClicked();
        break;
      case wxID_PRINT:
        view->print();
        break;
      case wxID_CLOSE:
        view->DoneClick();
        break;
      default:
        e.Skip();
    }
  });
  // The window may be closed from its title bar; the controller then lets go of it.
  // The link outlives a controller destroyed before its window's deferred deletion.
  link_ = std::make_shared<CalculateWindowController*>(this);
  window_->Bind(wxEVT_DESTROY, [link = link_](wxWindowDestroyEvent& e) {
    e.Skip();
    CalculateWindowController* controller = *link;
    if (controller && e.GetWindow() == controller->window_) {
      controller->window_ = nullptr;
      controller->view_ = nullptr;
    }
  });
}

CalculateWindowController::~CalculateWindowController() {
  *link_ = nullptr;
  close();
}

bool CalculateWindowController::showWindow() {
  if (!window_) return false;
  if (!view_->viewDidLoad()) return false;
  window_->Centre();
  window_->Show();
  window_->Raise();
  return true;
}

void CalculateWindowController::bringToFront() {
  if (!window_) return;
  if (window_->IsIconized()) window_->Iconize(false);
  window_->Show();
  window_->Raise();
}

void CalculateWindowController::close() {
  if (!window_) return;
  wxFrame* window = window_;
  window_ = nullptr;
  view_ = nullptr;
  window->Destroy();
}

}  // namespace app
