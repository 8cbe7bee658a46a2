#pragma once
// The main menu: each command posts the form's notification or asks the
// application delegate to do the work.

#include <string>

class wxFrame;
class wxMenuBar;

namespace app {

inline const char* const kSupportAddress = "support@teskzizo.com";

class MenuOptionsController {
 public:
  // Builds the menu bar and binds its commands on `frame`.
  static wxMenuBar* install(wxFrame* frame);

  static void btnFileNewClk(int tag);
  static void btnFileSaveClk();
  static void btnFileSaveAslk();
  static void btnFileExitClk();
  static void btnCheckForUpdate();
  static void btnCalculateAlimony();
  static void btnFAQClk();
  // The user manual; at the section with this id when one is named (F1 on a field).
  static void btnHelpSearchClk(const std::string& section = {});
  static void btnHelpEmailSupportClk();
  static void btnHelpAboutClk(wxFrame* parent);
  static void btnFinacialForm1();
  static void btnFinacialForm2();
  static void btnHelpContentClk();
};

}  // namespace app
