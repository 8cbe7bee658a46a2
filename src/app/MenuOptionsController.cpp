#include "app/MenuOptionsController.h"

#include <wx/aboutdlg.h>
#include <wx/frame.h>
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <gio/gio.h>

#include <functional>
#include <memory>

#include "app/Alerts.h"
#include "app/AppDelegate.h"
#include "app/ApplicationIcon.h"
#include "app/ControlIds.h"
#include "app/NotificationCenter.h"
#include "base/Product.h"
#include "form/TeskCalFormController.h"
#include "app/TeskCalFromWindow.h"

namespace app {

namespace {
// The command of the menu item whose shortcut the key is, or wxID_NONE.
int commandForKey(const wxMenu& menu, int modifiers, int key) {
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (const wxMenu* sub = item->GetSubMenu()) {
      if (const int id = commandForKey(*sub, modifiers, key); id != wxID_NONE) return id;
      continue;
    }
    const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
    if (accel && item->IsEnabled() && accel->GetFlags() == modifiers && accel->GetKeyCode() == key)
      return item->GetId();
  }
  return wxID_NONE;
}

// The financial statement worksheets, opened in the desktop's PDF reader.
wxMenu* formsMenu() {
  auto* forms = new wxMenu;
  forms->Append(ids::FormsShortStatement, "&Short Financial Statement\tCtrl+1",
                "The financial statement worksheet for a child support case");
  forms->Append(ids::FormsLongStatement, "&Long Financial Statement\tCtrl+2",
                "The financial statement worksheet for an alimony or property case");
  return forms;
}
}  // namespace

wxMenuBar* MenuOptionsController::install(wxFrame* frame) {
  auto* file = new wxMenu;
  file->Append(ids::FileNew, "&New\tCtrl+N");
  file->Append(ids::FileOpen, "&Open...\tCtrl+O");
  file->AppendSeparator();
  file->Append(ids::FileSave, "&Save\tCtrl+S");
  file->Append(ids::FileSaveAs, "Save &As...\tCtrl+Shift+S");
  file->AppendSeparator();
  file->Append(ids::FilePreview, "Pre&view Worksheet\tCtrl+R");
  file->Append(ids::FilePrint, "&Print Worksheet...\tCtrl+P");
  file->AppendSeparator();
  file->Append(ids::FileExit, "E&xit\tCtrl+Q");

  auto* tools = new wxMenu;
  tools->Append(ids::ToolsAlimony, "&Alimony Calculator...\tCtrl+Shift+A");
  tools->Append(ids::ToolsOvernightsChart, "&Overnights Chart...\tCtrl+Shift+O",
                "The recommended order across the year's overnights");

  auto* help = new wxMenu;
  help->Append(ids::HelpManual, "User &Manual\tF1");
  help->Append(ids::HelpFAQ, "&Questions and Answers");
  help->Append(ids::HelpAgreement, "End-User A&greement");
  help->AppendSeparator();
  help->Append(ids::HelpCheckForUpdates, "Check for &Updates...");
  help->Append(ids::HelpEmailSupport, "E-mail &Support...");
  help->AppendSeparator();
  help->Append(ids::HelpAbout, "&About TESK Zizo");

  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(tools, "&Tools");
  bar->Append(formsMenu(), "F&orms");
  bar->Append(help, "&Help");
  frame->SetMenuBar(bar);

  // GTK's text fields keep some shortcuts for themselves (Ctrl+Shift+A
  // clears their selection), so the menu never heard them while a field had
  // the keyboard. The window sees every key first and runs the command whose
  // shortcut it is, whatever has the keyboard.
  frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& e) {
    const int modifiers = e.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
    const bool functionKey = e.GetKeyCode() >= WXK_F1 && e.GetKeyCode() <= WXK_F24;
    if ((modifiers & (wxMOD_CONTROL | wxMOD_ALT)) || functionKey) {
      for (std::size_t i = 0; frame->GetMenuBar() && i < frame->GetMenuBar()->GetMenuCount(); ++i) {
        if (const int id = commandForKey(*frame->GetMenuBar()->GetMenu(i), modifiers, e.GetKeyCode());
            id != wxID_NONE) {
          // After the key's own handling has unwound: a command may run a modal dialog.
          frame->CallAfter([frame, id] {
            wxCommandEvent command(wxEVT_MENU, id);
            command.SetEventObject(frame);
            frame->GetEventHandler()->ProcessEvent(command);
          });
          return;
        }
      }
    }
    e.Skip();
  });

  // Every command first ends the edit in progress, so it acts on the value
  // just typed (Ctrl+S or Ctrl+R with the cursor still in a field).
  auto bind = [frame](int id, std::function<void()> action) {
    frame->Bind(
        wxEVT_MENU,
        [frame, action](wxCommandEvent&) {
          if (auto* window = dynamic_cast<TeskCalFromWindow*>(frame)) window->commitEditing();
          action();
        },
        id);
  };
  // New and Open share one action and differ by the item's tag (0 is New).
  bind(ids::FileNew, [] { btnFileNewClk(0); });
  bind(ids::FileOpen, [] { btnFileNewClk(1); });
  bind(ids::FileSave, [] { btnFileSaveClk(); });
  bind(ids::FileSaveAs, [] { btnFileSaveAslk(); });
  bind(ids::FilePreview, [] { AppDelegate::shared().openPreviewScreen(); });
  bind(ids::FilePrint, [] { AppDelegate::shared().printFormOption(); });
  bind(ids::FileExit, [] { btnFileExitClk(); });
  bind(ids::ToolsAlimony, [] { btnCalculateAlimony(); });
  bind(ids::ToolsOvernightsChart, [] { AppDelegate::shared().showOvernightsChart(); });
  bind(ids::HelpCheckForUpdates, [] { btnCheckForUpdate(); });
  bind(ids::HelpFAQ, [] { btnFAQClk(); });
  // F1 in a field of the worksheet opens the manual where that field is explained.
  bind(ids::HelpManual, [frame] {
    auto* window = dynamic_cast<TeskCalFromWindow*>(frame);
    btnHelpSearchClk(window ? window->helpSectionAtFocus() : std::string());
  });
  bind(ids::HelpEmailSupport, [] { btnHelpEmailSupportClk(); });
  bind(ids::HelpAbout, [frame] { btnHelpAboutClk(frame); });
  bind(ids::FormsShortStatement, [] { btnFinacialForm1(); });
  bind(ids::FormsLongStatement, [] { btnFinacialForm2(); });
  bind(ids::HelpAgreement, [] { btnHelpContentClk(); });
  return bar;
}

void MenuOptionsController::btnFileNewClk(int tag) {
  NotificationCenter::defaultCenter().post(tag == 0 ? kNotificationNewClk : kNotificationOpenClk);
}

void MenuOptionsController::btnFileSaveClk() { NotificationCenter::defaultCenter().post(kNotificationSave); }

void MenuOptionsController::btnFileSaveAslk() { NotificationCenter::defaultCenter().post(kNotificationSaveAs); }

void MenuOptionsController::btnFileExitClk() {
  // Unsaved work is asked about first; then the windows close and the main loop ends.
  AppDelegate::shared().terminateApplication();
}

void MenuOptionsController::btnCheckForUpdate() { AppDelegate::shared().checkForUpdates(); }

void MenuOptionsController::btnCalculateAlimony() { AppDelegate::shared().calculateAlimony(); }

void MenuOptionsController::btnFAQClk() {
  AppDelegate::shared().strFromName = "faq";
  AppDelegate::shared().fromDisplayPdfWindowController();
}

void MenuOptionsController::btnHelpSearchClk(const std::string& section) { AppDelegate::shared().showManual(section); }

void MenuOptionsController::btnHelpEmailSupportClk() {
  // A new message in the user's mail program: one recipient, the subject, an empty body.
  // Without a mail program the user is told where to write instead of being left guessing.
  GAppInfo* mailer = g_app_info_get_default_for_uri_scheme("mailto");
  const bool launched =
      mailer && wxLaunchDefaultBrowser(wxString("mailto:") + kSupportAddress + "?subject=Tesk-Zizo%20Email%20support");
  if (mailer) g_object_unref(mailer);
  if (!launched)
    showAlert(AppDelegate::shared().objFormWindow(), "No e-mail program",
              std::string("No e-mail program is set up on this computer. Please write to ") + kSupportAddress +
                  " with the subject \u201CTesk-Zizo Email support\u201D.");
}

void MenuOptionsController::btnHelpAboutClk(wxFrame* parent) {
  wxAboutDialogInfo about;
  about.SetName(tesk::kProductName);
  about.SetVersion(form::kFormVersion);
  about.SetDescription("Maryland child support guideline worksheets.");
  about.SetCopyright(wxString::FromUTF8("\u00A9 TESK Zizo. All rights reserved."));
  const wxIconBundle& icons = applicationIcons();
  if (!icons.IsEmpty()) about.SetIcon(icons.GetIcon(wxSize(128, 128)));
  wxAboutBox(about, parent);
}

void MenuOptionsController::btnFinacialForm1() {
  AppDelegate::shared().strFromName = "form1";
  AppDelegate::shared().fromPdfWindowController("form1");
}

void MenuOptionsController::btnFinacialForm2() {
  AppDelegate::shared().strFromName = "form2";
  AppDelegate::shared().fromPdfWindowController("form2");
}

void MenuOptionsController::btnHelpContentClk() {
  AppDelegate::shared().strFromName = "help";
  AppDelegate::shared().webHtmlDisplayWindow();
}

}  // namespace app
