// The case-file commands of the worksheet form: New, Open, Save and Save As.
#include "TeskCalFormController.h"

#include "MoneyText.h"
#include "Worksheet.h"

namespace form {

using worksheet::Field;

namespace {

const std::string kAlertTitle(casefile::kAlertTitle);
const std::string kOk(casefile::kOkButton);

// Index of title in titles, or nothing.
std::optional<int> indexOfTitle(const std::vector<std::string>& titles, const std::optional<std::string>& title) {
  if (!title) return std::nullopt;
  for (std::size_t i = 0; i < titles.size(); ++i)
    if (titles[i] == *title) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace

bool TeskCalFormController::panelShouldShowFilename(std::string_view filename) {
  return casefile::shouldShowFilename(filename);
}

casefile::FormData TeskCalFormController::getAllTheFormData() {
  // With no child named the lookup warns and gives 0; the save goes on with it.
  const float basicObligation = worksheet::calculateBasicObligationIncome(record_, schedule_, view_);
  return casefile::makeFormData(record_, basicObligation, notes);
}

bool TeskCalFormController::saveToURL(const std::string& path) {
  const casefile::FormData data = getAllTheFormData();
  if (const auto error = casefile::writeCaseFile(path, data)) {
    view_.showAlert(kAlertTitle, casefile::savingErrorMessage(error->description), kOk);
    return false;
  }
  if (path == currentFilePath) markCaseSaved();
  return true;
}

void TeskCalFormController::menuSaveClick() {
  if (currentFilePath.empty()) {
    menuSaveAsClk();
    return;
  }
  saveToURL(currentFilePath);
}

void TeskCalFormController::menuSaveAsClk() {
  const std::optional<std::string> path = view_.runSavePanel(std::string(casefile::kDefaultCaseFileName));
  if (!path) return;
  if (!saveToURL(*path)) return;
  currentFilePath = *path;
  markCaseSaved();
}

std::optional<casefile::PlistValue> TeskCalFormController::getDicValueFromPatch() {
  const std::optional<std::string> path = view_.runOpenPanel();
  if (!path) return std::nullopt;
  return getDicValueFromPatch(*path);
}

std::optional<casefile::PlistValue> TeskCalFormController::getDicValueFromPatch(const std::string& path) {
  casefile::PropertyListFile file = casefile::readPropertyListFile(path);
  if (file.status == casefile::CaseFileStatus::Unreadable) {
    view_.showAlert(kAlertTitle, casefile::openingErrorMessage(file.errorDescription), kOk);
    return std::nullopt;
  }
  if (!file.value) {
    view_.showAlert(kAlertTitle, casefile::readingErrorMessage(file.errorDescription), kOk);
    return std::nullopt;
  }
  currentFilePath = path;
  return std::move(file.value);
}

void TeskCalFormController::menuOpenClick() {
  if (!confirmDiscardingChanges()) return;
  openCaseFileValue(getDicValueFromPatch());
}

void TeskCalFormController::openCaseFile(const std::string& path) {
  if (!confirmDiscardingChanges()) return;
  openCaseFileValue(getDicValueFromPatch(path));
}

void TeskCalFormController::openCaseFileValue(const std::optional<casefile::PlistValue>& value) {
  if (!value) return;
  const std::optional<casefile::CaseFileContents> contents = casefile::caseFileContents(*value);
  if (!contents) {
    currentFilePath.clear();
    view_.showAlert(std::string(casefile::kWarningTitle), std::string(casefile::kNotACaseFileMessage), kOk);
    return;
  }
  restoreCaseFile(*contents);
}

void TeskCalFormController::restoreCaseFile(const casefile::CaseFileContents& contents) {
  // Every stored field gets its text unchanged; a missing key opens empty.
  // The texts reach the window once, after the recomputation below: a stored
  // label or derived field is replaced before it is ever shown, and the window
  // lays out each text once (a crafted file may hold megabytes in each).
  for (const casefile::CaseFileFieldKey& entry : casefile::kCaseFileFieldKeys) {
    const auto found = contents.fields.find(entry.field);
    record_[entry.field] = found == contents.fields.end() ? std::string() : found->second;
  }

  std::string unrecognised;
  const auto& counties = worksheet::countyTitles();
  const std::optional<int> county = indexOfTitle(counties, contents.county);
  if (!county && contents.county)
    unrecognised += "The county " + quotedStart(*contents.county) + " was not recognised; \u201C" + counties[0] +
                    "\u201D is selected.";
  countyDidSelect(county.value_or(0));
  view_.selectCounty(county.value_or(0));

  const auto& custodies = worksheet::custodyTitles();
  const std::optional<int> custody = indexOfTitle(custodies, contents.custodyType);
  if (!custody && contents.custodyType)
    unrecognised += std::string(unrecognised.empty() ? "" : "\n") + "The custody type " +
                    quotedStart(*contents.custodyType) + " was not recognised; \u201C" + custodies[0] +
                    "\u201D is selected.";

  notes = contents.notes;

  if (!unrecognised.empty()) view_.showAlert(std::string(casefile::kWarningTitle), unrecognised, kOk);

  // Record the custody type and lock the overnights as the type requires, but
  // keep the overnights the case was saved with instead of the type's
  // defaults; then recompute once. No field is being edited, so no mirror
  // (alimony, overnights) may rewrite a stored value.
  applyCustodySelection(custody.value_or(0));
  for (Field overnights : {Field::tf_mother_no_overnights, Field::tf_father_no_overnights}) {
    const auto found = contents.fields.find(overnights);
    record_[overnights] = found == contents.fields.end() ? std::string() : found->second;
  }
  currentField.reset();
  refreshUI();
  markCaseSaved();
}

void TeskCalFormController::menuNewClick() {
  if (!confirmDiscardingChanges()) return;
  currentFilePath.clear();
  for (const casefile::CaseFileFieldKey& entry : casefile::kCaseFileFieldKeys) writeField(entry.field, "");
  countyDidSelect(0);
  view_.selectCounty(0);
  // The first custody entry becomes the current type too (both overnight
  // fields editable), so the next computation never uses the previous
  // case's type while the pop-up shows "Shared". Nothing is recomputed.
  applyCustodySelection(worksheet::kCustodyShared);
  notes.clear();
  markCaseSaved();
}

}  // namespace form
