#pragma once
// Every modal alert of the program goes through here, so that tests can
// record alerts instead of blocking on a dialog.

#include <functional>
#include <string>

#include "worksheet/AlertSink.h"
#include "form/FormView.h"

class wxWindow;

namespace app {

using AlertHandler =
    std::function<void(const std::string& title, const std::string& message, const std::string& button)>;

// Replaces the modal dialog (tests); an empty handler restores it.
void setAlertHandler(AlertHandler handler);
// `title` is the alert's message text ("Warning"), `message` its informative text.
void showAlert(wxWindow* parent, const std::string& title, const std::string& message,
               const std::string& button = std::string(worksheet::kOkButton));
// `message` with the reason under it, as a failed case-file save shows its
// cause; just `message` when the reason is not known.
std::string withReason(const std::string& message, const std::string& reason);

// "Save changes to “name” before closing?" with Save, Don't Save and Cancel.
using SaveQuestionHandler = std::function<form::FormView::SaveChoice(const std::string& documentName)>;
// Replaces the dialog (tests) and gives back the handler it replaced.
SaveQuestionHandler setSaveQuestionHandler(SaveQuestionHandler handler);
form::FormView::SaveChoice askToSaveChanges(wxWindow* parent, const std::string& documentName);

// Open's question about a case whose file names no rules (earlier versions'
// files): "Use Current Guidelines", or "Keep Classic" (the default, and
// Escape). True: use the current guidelines.
using RulesQuestionHandler = std::function<bool(const std::string& documentName)>;
// Replaces the dialog (tests) and gives back the handler it replaced.
RulesQuestionHandler setRulesQuestionHandler(RulesQuestionHandler handler);
bool askToUseCurrentGuidelines(wxWindow* parent, const std::string& documentName);

// "Replace “name”?" with Cancel and Replace, before a save writes over a file
// the user did not pick by name. True: replace it.
using ReplaceQuestionHandler = std::function<bool(const std::string& fileName, const std::string& folder)>;
// Replaces the dialog (tests) and gives back the handler it replaced.
ReplaceQuestionHandler setReplaceQuestionHandler(ReplaceQuestionHandler handler);
bool askToReplaceFile(wxWindow* parent, const std::string& fileName, const std::string& folder);

}  // namespace app
