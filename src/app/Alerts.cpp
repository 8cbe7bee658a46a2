#include "app/Alerts.h"

#include <wx/msgdlg.h>

#include <utility>

#include "form/RulesSummary.h"

namespace app {
namespace {
wxString caption() { return wxString::FromUTF8(worksheet::kAlertTitle.data(), worksheet::kAlertTitle.size()); }
AlertHandler& handler() {
  static AlertHandler h;
  return h;
}
SaveQuestionHandler& saveQuestionHandler() {
  static SaveQuestionHandler h;
  return h;
}
ReplaceQuestionHandler& replaceQuestionHandler() {
  static ReplaceQuestionHandler h;
  return h;
}
RulesQuestionHandler& rulesQuestionHandler() {
  static RulesQuestionHandler h;
  return h;
}
}  // namespace

SaveQuestionHandler setSaveQuestionHandler(SaveQuestionHandler h) {
  return std::exchange(saveQuestionHandler(), std::move(h));
}

form::FormView::SaveChoice askToSaveChanges(wxWindow* parent, const std::string& documentName) {
  using Choice = form::FormView::SaveChoice;
  if (saveQuestionHandler()) return saveQuestionHandler()(documentName);
  wxMessageDialog dialog(parent, wxString::FromUTF8("Save changes to \u201C" + documentName + "\u201D before closing?"),
                         caption(), wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING | wxCENTRE);
  dialog.SetExtendedMessage("If you don't save, your changes will be lost.");
  // Alt+S saves, Alt+D does not: each button answers to its first letter.
  dialog.SetYesNoCancelLabels("&Save", "&Don't Save", "&Cancel");
  switch (dialog.ShowModal()) {
    case wxID_YES:
      return Choice::Save;
    case wxID_NO:
      return Choice::DontSave;
    default:
      return Choice::Cancel;
  }
}

RulesQuestionHandler setRulesQuestionHandler(RulesQuestionHandler h) {
  return std::exchange(rulesQuestionHandler(), std::move(h));
}

bool askToUseCurrentGuidelines(wxWindow* parent, const std::string& documentName) {
  if (rulesQuestionHandler()) return rulesQuestionHandler()(documentName);
  const form::EarlierVersionQuestion question = form::earlierVersionQuestion(documentName);
  // Keeping the case as it was made is the safe answer: the default, and what Escape gives.
  wxMessageDialog dialog(parent, wxString::FromUTF8(question.headline), caption(),
                         wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE);
  dialog.SetExtendedMessage(wxString::FromUTF8(question.detail));
  dialog.SetYesNoLabels(wxString::FromUTF8(std::string("&") + form::kUseCurrentGuidelines),
                        wxString::FromUTF8(std::string("&") + form::kKeepClassic));
  return dialog.ShowModal() == wxID_YES;
}

ReplaceQuestionHandler setReplaceQuestionHandler(ReplaceQuestionHandler h) {
  return std::exchange(replaceQuestionHandler(), std::move(h));
}

bool askToReplaceFile(wxWindow* parent, const std::string& fileName, const std::string& folder) {
  if (replaceQuestionHandler()) return replaceQuestionHandler()(fileName, folder);
  // The file chooser's own words. Cancel is the default, as writing over a file
  // cannot be undone; yes/no puts it left of Replace, where GNOME has it.
  wxMessageDialog dialog(parent, wxString::FromUTF8("Replace \u201C" + fileName + "\u201D?"), caption(),
                         wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE);
  dialog.SetExtendedMessage(wxString::FromUTF8("A file named \u201C" + fileName + "\u201D already exists in \u201C" +
                                               folder + "\u201D. Replacing it will overwrite its contents."));
  dialog.SetYesNoLabels("&Replace", "&Cancel");
  return dialog.ShowModal() == wxID_YES;
}

void setAlertHandler(AlertHandler h) { handler() = std::move(h); }

std::string withReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + "\n " + reason;
}

void showAlert(wxWindow* parent, const std::string& title, const std::string& message, const std::string& button) {
  if (handler()) {
    handler()(title, message, button);
    return;
  }
  // The alert's own text is the headline; the detail goes under it, as in the system's alerts.
  wxMessageDialog dialog(parent, wxString::FromUTF8(title), caption(), wxOK | wxCENTRE);
  dialog.SetExtendedMessage(wxString::FromUTF8(message));
  dialog.SetOKLabel(wxString::FromUTF8(button));
  dialog.ShowModal();
}

}  // namespace app
