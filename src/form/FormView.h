#pragma once
// What the worksheet form needs from its window. The wxWidgets window
// implements it; tests implement it with a recorder.

#include <optional>
#include <string>
#include <vector>

#include "worksheet/AlertSink.h"
#include "worksheet/CaseRecord.h"
#include "worksheet/Worksheet.h"
#include "form/WorksheetHints.h"

namespace form {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

using worksheet::Parent;
enum class CourtButton { Circuit, District };

// A party's details beside the name, as the caption of the worksheets prints them.
struct PartyDetails {
  std::string address;
  std::string cityStateZip;
  std::string telephone;
  std::string email;
  bool operator==(const PartyDetails&) const = default;
};

class FormView : public worksheet::AlertSink {
 public:
  // The form changed a field's text (derived values, mirrors, defaults, a loaded case).
  virtual void showFieldText(worksheet::Field field, const std::string& text) = 0;
  virtual void setFieldEnabled(worksheet::Field field, bool enabled) = 0;
  // Why a field cannot be typed in, shown as its tooltip; empty when it can.
  virtual void setFieldLockNote(worksheet::Field /*field*/, const std::string& /*note*/) {}
  virtual void setCountyItems(const std::vector<std::string>& titles) = 0;
  virtual void selectCounty(int index) = 0;
  virtual void selectCustody(int index) = 0;
  virtual void setCourtButtons(bool circuitOn, bool districtOn) = 0;
  // The rules pop-up beside the court.
  virtual void selectRules(worksheet::Rules /*rules*/) {}
  // The cash medical percentage list of one parent: its entries and whether it shows.
  virtual void setMedSupportList(Parent parent, const std::vector<std::string>& titles, bool visible) = 0;
  // A field's frame in its container's coordinates, for placing the button bar beside it.
  virtual Rect fieldFrame(worksheet::Field field) = 0;
  virtual void setButtonBar(bool visible, const Rect& frame) = 0;
  virtual void setWindowTitle(const std::string& title) = 0;
  // Puts the keyboard in a field (where typing starts in a new case).
  virtual void focusField(worksheet::Field /*field*/) {}

  // What the last recomputation found: the schedule's warnings and the hints.
  // The window shows them in a bar that never takes the keyboard; without one
  // the warnings are alerts, as they always were.
  virtual void showNotices(const std::vector<Notice>& notices) {
    for (const Notice& notice : notices)
      if (notice.kind == Notice::Kind::Warning)
        showAlert(std::string(worksheet::kWarningTitle), notice.text, std::string(worksheet::kOkButton));
  }
  // Marks a field whose text reads only in part, with the note of how it reads;
  // an empty note clears the mark.
  virtual void markField(worksheet::Field /*field*/, const std::string& /*note*/) {}

  // Asked before unsaved changes would be thrown away ("Untitled" or the file's name).
  enum class SaveChoice { Save, DontSave, Cancel };
  virtual SaveChoice askToSaveChanges(const std::string& /*documentName*/) { return SaveChoice::DontSave; }
  // Asked by Open, before the case is shown, of a case saved by an earlier
  // version (its file names no rules): true to compute it under the current
  // guidelines, false (the default, and Escape) to keep the classic worksheet.
  virtual bool askToUseCurrentGuidelines(const std::string& /*documentName*/) { return false; }

  // Modal panels of the case-file and note commands; nothing returned means
  // the user cancelled. The open panel lists files only, one at a time, with
  // the prompt "Select" and TeskCalFormController::panelShouldShowFilename as
  // its filter; the save panel proposes the given name.
  virtual std::optional<std::string> runOpenPanel() { return std::nullopt; }
  virtual std::optional<std::string> runSavePanel(const std::string& /*proposedName*/) { return std::nullopt; }
  // The note editor titled "Footnote" or "Comment", starting with text;
  // returns the whole edited text on Done.
  virtual std::optional<std::string> runNoteEditor(const std::string& /*title*/, const std::string& /*text*/) {
    return std::nullopt;
  }
  // A party's details, run modally ("Plaintiff's address" …); the edited
  // details on Done, nothing on Cancel.
  virtual std::optional<PartyDetails> runPartyDetails(const std::string& /*title*/, const PartyDetails& /*details*/) {
    return std::nullopt;
  }
  // The rate converter, run modally; on Done its payment and monthly texts.
  struct ConverterResult {
    std::string payment;
    std::string monthly;
  };
  virtual std::optional<ConverterResult> runRateConverter() { return std::nullopt; }
};

// The application side the form talks to (menu bar, documents, pickers).
class FormDelegate {
 public:
  virtual ~FormDelegate() = default;
  virtual void showMainMenuBar() {}
  // Shows a help document by name ("statue" is the statute).
  // `section`, when given, is the id of the section to open the document at.
  virtual void showDocument(const std::string& /*name*/, const std::string& /*section*/ = {}) {}
  virtual void openRelationshipPicker() {}
  virtual void openCalendar() {}
  // The user finished typing the preparer's name: a fresh start offers it next time.
  virtual void preparerChanged(const std::string& /*name*/) {}
};

}  // namespace form
