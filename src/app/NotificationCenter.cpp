#include "app/NotificationCenter.h"

#include <algorithm>

namespace app {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

int NotificationCenter::addObserver(const std::string& name, std::function<void()> action) {
  observers_.push_back({nextToken_, name, std::move(action)});
  return nextToken_++;
}

void NotificationCenter::removeObserver(int token) {
  observers_.erase(
      std::remove_if(observers_.begin(), observers_.end(), [token](const Observer& o) { return o.token == token; }),
      observers_.end());
}

void NotificationCenter::post(const std::string& name) {
  // Copy first: an observer may open or close windows that add or remove observers.
  std::vector<std::function<void()>> actions;
  for (const Observer& o : observers_)
    if (o.name == name) actions.push_back(o.action);
  for (auto& action : actions) action();
}

}  // namespace app
