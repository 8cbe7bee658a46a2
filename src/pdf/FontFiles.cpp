#include "FontFiles.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#ifdef TESK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace pdf {
namespace {

constexpr std::string_view kFamily = "Liberation Sans";

std::string_view fileName(FontStyle style) {
  return style == FontStyle::Bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf";
}

std::optional<std::string> fileIn(const std::filesystem::path& folder, FontStyle style) {
  const std::filesystem::path file = folder / fileName(style);
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return file.string();
  return std::nullopt;
}

#ifdef TESK_HAVE_FONTCONFIG
// fontconfig's answer, only when it is the family asked for in a TrueType
// file (it answers every question with some font). A private configuration
// is loaded and dropped, so nothing of fontconfig outlives the question.
std::optional<std::string> askFontconfig(FontStyle style) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily.data()));
  FcPatternAddInteger(pattern, FC_WEIGHT, style == FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::optional<std::string> found;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  int weight = 0;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
      reinterpret_cast<const char*>(family) == kFamily &&
      (weight >= FC_WEIGHT_BOLD) == (style == FontStyle::Bold)) {
    const std::string path = reinterpret_cast<const char*>(file);
    if (path.ends_with(".ttf")) found = path;
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}
#endif

std::optional<std::string> installedFontFile(FontStyle style) {
#ifdef TESK_HAVE_FONTCONFIG
  if (auto file = askFontconfig(style)) return file;
#endif
  for (const char* folder : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
                             "/usr/share/fonts/liberation-sans", "/usr/share/fonts/liberation"}) {
    if (auto file = fileIn(folder, style)) return file;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> unicodeFontFile(FontStyle style) {
  if (const char* folder = std::getenv("TESK_FONT_DIR")) return fileIn(folder, style);
  static const std::optional<std::string> regular = installedFontFile(FontStyle::Regular);
  static const std::optional<std::string> bold = installedFontFile(FontStyle::Bold);
  return style == FontStyle::Bold ? bold : regular;
}

}  // namespace pdf
