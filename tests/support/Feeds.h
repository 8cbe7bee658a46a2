#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// One entry of a feed's "versions"; by default offered on "stable" for system 12.0.
inline nlohmann::json feedVersion(const std::string& code, std::vector<std::string> channels = {"stable"},
                                  std::vector<std::string> osCodes = {"12.0"},
                                  const std::string& url = "https://downloads.example.com/tesk-zizo") {
  return {{"code", code},        {"name", "Tesk-Zizo " + code}, {"description", "Release " + code},
          {"url", url},          {"date", "2018-03-05"},        {"os-codes", osCodes},
          {"channels", channels}};
}

inline nlohmann::json feedProduct(std::vector<nlohmann::json> versions, const std::string& code = "teskcalc-pro-mac") {
  return {{"code", code}, {"name", "TESK Zizo Professional"}, {"versions", versions}};
}

inline std::string feedText(std::vector<nlohmann::json> products) {
  return nlohmann::json{{"products", products}}.dump(2);
}

inline std::string feedWithVersions(std::vector<nlohmann::json> versions) {
  return feedText({feedProduct(std::move(versions))});
}

}  // namespace testing_support
