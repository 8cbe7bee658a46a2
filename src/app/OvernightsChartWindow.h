#pragma once
// Tools > Overnights Chart: the recommended order of the case in the form
// across the year's overnights. It follows the form as it recomputes; the
// arrow keys or the mouse move a cursor over the splits, and Enter or a
// click sets the split in the form through the form's own edit path.

#include <wx/checkbox.h>
#include <wx/frame.h>

#include <optional>
#include <string>

#include "app/OvernightsChart.h"

class wxStaticText;
class wxWindowDestroyEvent;

namespace app {

class TeskCalFromWindow;
class OvernightsChartPanel;

class OvernightsChartWindow : public wxFrame {
 public:
  // Print goes to `printerName` without its dialog; empty: the print dialog.
  explicit OvernightsChartWindow(TeskCalFromWindow* form, std::string printerName = {});
  ~OvernightsChartWindow() override;

  // Draws the case in the form again (the form recomputed).
  void refresh();
  const ChartPicture& picture() const { return picture_; }
  // The split the cursor is on, and moving it (held to 0..365).
  int cursor() const { return cursor_; }
  void moveCursorTo(int split);
  // Sets the cursor's split in the form: both parents' overnights, as if typed.
  void useCursorSplit();

  // The exports, without their file dialogs (the buttons ask for a path).
  // An empty string: written; else why not.
  std::string savePng(const std::string& path) const;
  std::string saveSvg(const std::string& path) const;
  std::string savePdf(const std::string& path) const;
  void print();

  // The plot, which takes the keyboard.
  wxWindow* chartWindow() const;
  // Where the plot was last drawn in the chart panel.
  const ChartGeometry& plotGeometry() const;
  wxStaticText* figures() const { return figures_; }
  wxStaticText* soleCustodyNote() const { return soleNote_; }
  // Off at first: the other rules' curve is drawn only when the user asks for it.
  wxCheckBox* compareBox() const { return compare_; }

 private:
  void showFigures();
  void exportChart(const char* kind);
  void onFormDestroyed(wxWindowDestroyEvent& e);

  TeskCalFromWindow* form_;
  std::string printerName_;
  OvernightsChartPanel* panel_ = nullptr;
  wxStaticText* figures_ = nullptr;
  wxStaticText* soleNote_ = nullptr;
  wxCheckBox* compare_ = nullptr;
  ChartPicture picture_;
  int cursor_ = 0;
  int observer_ = 0;
};

}  // namespace app
