#pragma once
// A window stand-in that records what the form shows.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "form/FormView.h"
#include "form/TeskCalFormController.h"

namespace form::test {

struct Alert {
  std::string title, message, button;
  bool operator==(const Alert&) const = default;
};

class FakeFormView : public FormView {
 public:
  void showAlert(const std::string& title, const std::string& message, const std::string& button) override {
    alerts.push_back({title, message, button});
  }
  void showFieldText(worksheet::Field field, const std::string& text) override { texts[field] = text; }
  void setFieldEnabled(worksheet::Field field, bool enabled) override { enabledFields[field] = enabled; }
  void setFieldLockNote(worksheet::Field field, const std::string& note) override { lockNotes[field] = note; }
  void setCountyItems(const std::vector<std::string>& titles) override { counties = titles; }
  void selectCounty(int index) override { county = index; }
  void selectCustody(int index) override { custody = index; }
  void setCourtButtons(bool circuitOn, bool districtOn) override {
    circuit = circuitOn;
    district = districtOn;
  }
  void selectRules(worksheet::Rules shown) override { rules = shown; }
  void setMedSupportList(Parent parent, const std::vector<std::string>& titles, bool visible) override {
    auto& list = parent == Parent::Mother ? motherList : fatherList;
    list = titles;
    (parent == Parent::Mother ? motherListVisible : fatherListVisible) = visible;
  }
  Rect fieldFrame(worksheet::Field field) override { return frames.count(field) ? frames[field] : Rect{}; }
  void setButtonBar(bool visible, const Rect& frame) override {
    barVisible = visible;
    barFrame = frame;
  }
  void setWindowTitle(const std::string& title) override { windowTitle = title; }
  void focusField(worksheet::Field field) override { focused = field; }
  void markField(worksheet::Field field, const std::string& note) override { fieldMarks[field] = note; }
  bool askToUseCurrentGuidelines(const std::string& documentName) override {
    earlierVersionQuestions.push_back(documentName);
    return useCurrentGuidelines;
  }
  // Records the notices and, as a window without a message bar does, alerts the warnings.
  void showNotices(const std::vector<Notice>& notices) override {
    shownNotices = notices;
    FormView::showNotices(notices);
  }

  std::vector<Alert> alerts;
  std::map<worksheet::Field, std::string> texts;
  std::map<worksheet::Field, bool> enabledFields;
  std::map<worksheet::Field, std::string> lockNotes;
  std::vector<std::string> counties;
  int county = -1, custody = -1;
  bool circuit = false, district = false;
  std::optional<worksheet::Rules> rules;
  std::vector<std::string> motherList, fatherList;
  bool motherListVisible = false, fatherListVisible = false;
  std::map<worksheet::Field, Rect> frames;
  bool barVisible = false;
  Rect barFrame;
  std::string windowTitle;
  std::optional<worksheet::Field> focused;
  std::map<worksheet::Field, std::string> fieldMarks;
  std::vector<Notice> shownNotices;
  // Open's question about a file that names no rules: who asked, and the answer given.
  std::vector<std::string> earlierVersionQuestions;
  bool useCurrentGuidelines = false;
};

// Types a text into a field as the window reports it: the field takes the
// keyboard, the edit begins, the text is set and the edit ends. Given the
// view, its widget also holds what was typed.
inline void typeInto(TeskCalFormController& form, worksheet::Field field, const std::string& text,
                     FakeFormView* view = nullptr) {
  form.controlDidBecomeFirstResponder(field);
  form.controlTextDidBeginEditing(field);
  if (view) view->texts[field] = text;
  form.setFieldText(field, text);
  form.controlTextDidEndEditing(field);
}

}  // namespace form::test
