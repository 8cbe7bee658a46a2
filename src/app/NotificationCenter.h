#pragma once
// Named notifications from the menu to whoever listens (the worksheet form).

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app {

inline const char* const kNotificationNewClk = "NotificationNewClk";
inline const char* const kNotificationOpenClk = "NotificationOpenClk";
inline const char* const kNotificationSave = "NotificationSave";
inline const char* const kNotificationSaveAs = "NotificationSaveAs";
// The worksheet form recomputed (an edit, New, Open): its record is current.
inline const char* const kNotificationFormRecomputed = "NotificationFormRecomputed";

class NotificationCenter {
 public:
  static NotificationCenter& defaultCenter();

  // Returns a token for removeObserver.
  int addObserver(const std::string& name, std::function<void()> action);
  void removeObserver(int token);
  // Runs every observer of `name`; nobody listening is not an error.
  void post(const std::string& name);

 private:
  struct Observer {
    int token;
    std::string name;
    std::function<void()> action;
  };
  std::vector<Observer> observers_;
  int nextToken_ = 1;
};

}  // namespace app
