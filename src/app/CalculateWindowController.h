#pragma once
// The alimony calculator's window. The application delegate holds one
// controller; opening it again brings the window to the front. Closing the
// window detaches it, and the next open replaces the controller with a new
// one and a freshly loaded page.

#include <memory>

class wxFrame;

namespace app {

class CalculateAlominy;

class CalculateWindowController {
 public:
  CalculateWindowController();
  // Closes the window if it is still open.
  ~CalculateWindowController();
  CalculateWindowController(const CalculateWindowController&) = delete;
  CalculateWindowController& operator=(const CalculateWindowController&) = delete;

  // Loads the page and shows the window in front; false when the page cannot
  // be shown (the user has been told).
  bool showWindow();
  // Shows the open window in front of the others, de-iconised, as it is.
  void bringToFront();
  // Closes the window and detaches it; the controller stays.
  void close();

  // Null once the window is closed.
  wxFrame* window() const { return window_; }
  CalculateAlominy* contentViewController() const { return view_; }

 private:
  wxFrame* window_ = nullptr;
  CalculateAlominy* view_ = nullptr;
  std::shared_ptr<CalculateWindowController*> link_;
};

}  // namespace app
