#pragma once
// What the worksheet form needs from its window. The wxWidgets window
// implements it; tests implement it with a recorder.

#include <string>
#include <vector>

#include "AlertSink.h"
#include "CaseRecord.h"

namespace form {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

enum class Parent { Mother, Father };
enum class CourtButton { Circuit, District };

class FormView : public worksheet::AlertSink {
 public:
  // The form changed a field's text (derived values, mirrors, defaults, a loaded case).
  virtual void showFieldText(worksheet::Field field, const std::string& text) = 0;
  virtual void setFieldEnabled(worksheet::Field field, bool enabled) = 0;
  virtual void setCountyItems(const std::vector<std::string>& titles) = 0;
  virtual void selectCounty(int index) = 0;
  virtual void selectCustody(int index) = 0;
  virtual void setCourtButtons(bool circuitOn, bool districtOn) = 0;
  // The cash medical percentage list of one parent: its entries and whether it shows.
  virtual void setMedSupportList(Parent parent, const std::vector<std::string>& titles, bool visible) = 0;
  // A field's frame in its container's coordinates, for placing the button bar beside it.
  virtual Rect fieldFrame(worksheet::Field field) = 0;
  virtual void setButtonBar(bool visible, const Rect& frame) = 0;
  virtual void setWindowTitle(const std::string& title) = 0;
};

// The application side the form talks to (menu bar, documents, pickers).
class FormDelegate {
 public:
  virtual ~FormDelegate() = default;
  virtual void showMainMenuBar() {}
  // Shows a help document by name ("statue" is the statute).
  virtual void showDocument(const std::string& /*name*/) {}
  virtual void openRelationshipPicker() {}
};

}  // namespace form
