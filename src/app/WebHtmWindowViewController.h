#pragma once
// The end-user agreement window (Help > End-User Agreement).

#include <wx/frame.h>

namespace app {

class WebHTMLController;

class WebHtmWindowViewController : public wxFrame {
 public:
  WebHtmWindowViewController();

  WebHTMLController* content() const { return content_; }

 private:
  WebHTMLController* content_ = nullptr;
};

}  // namespace app
