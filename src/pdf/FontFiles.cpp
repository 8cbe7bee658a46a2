/*
 * Finds a Liberation Sans TrueType file of the asked style for the PDF writer: $TESK_FONT_DIR
 * alone when it is set, else fontconfig when built with it, then four fixed folders. Every
 * candidate must be a regular file that passes a header and table-directory check before its path
 * is returned. A file that is present but fails the check is reported on stderr and skipped. The
 * installed lookups run once per style per process and are kept in function-local statics, while
 * the environment folder is looked in on every call.
 */
#include "pdf/FontFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <vector>

#ifdef TESK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace pdf {
namespace {

constexpr std::string_view kFamily = "Liberation Sans";

std::string_view fileName(FontStyle style) {
  // Any style other than Bold gets the regular file.
  return style == FontStyle::Bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf";
}

std::uint32_t bigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  // Big-endian: bytes 0x12 0x34 give 0x1234.
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// libharu reads a TrueType file without checking it and crashes on a damaged
// one, so the file is looked at first: the sfnt header, and every table the
// library needs present and inside the file.
bool isUsableTrueType(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The 12-byte header holds the 4-byte version and the 2-byte table count; the rest of it is not
  // read.
  if (ec || size < 12) return false;
  std::ifstream in(file, std::ios::binary);
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  const std::uint32_t version = bigEndian(header, 4);
  const std::uint32_t tables = bigEndian(header + 4, 2);
  // The cap of 200 tables bounds the directory read to at most 3200 bytes.
  if ((version != 0x00010000 && version != 0x74727565) || tables == 0 || tables > 200) return false;
  std::vector<unsigned char> directory(tables * 16);
  if (!in.read(reinterpret_cast<char*>(directory.data()), static_cast<std::streamsize>(directory.size()))) return false;
  std::set<std::string> found;
  for (std::uint32_t i = 0; i < tables; ++i) {
    const unsigned char* entry = directory.data() + i * 16;
    // Widened to 64 bits so the sum cannot wrap: offset 0xFFFFFFF0 plus length 0x20 is compared at
    // its true value and exceeds the size.
    const std::uint64_t offset = bigEndian(entry + 8, 4), length = bigEndian(entry + 12, 4);
    if (offset + length > size) return false;
    // The tag is the entry's first four bytes; repeated tags collapse in the set.
    found.emplace(reinterpret_cast<const char*>(entry), 4);
  }
  for (const char* tag :
       {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"}) {
    // Tags are compared exactly, including the trailing blank of "cvt ".
    if (!found.contains(tag)) return false;
  }
  return true;
}

// The file when it is there and usable; a damaged one is reported once.
std::optional<std::string> usable(const std::filesystem::path& file) {
  std::error_code ec;
  // A missing path yields nothing silently; only a file that is there but damaged is reported.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  if (isUsableTrueType(file)) return file.string();
  std::fprintf(stderr, "PDF: %s is not a usable TrueType font; letters beyond WinAnsi print as ?\n",
               file.string().c_str());
  return std::nullopt;
}

std::optional<std::string> fileIn(const std::filesystem::path& folder, FontStyle style) {
  return usable(folder / fileName(style));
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
  // The match is checked field by field below, because fontconfig returns its closest font even
  // when the family differs.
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
      reinterpret_cast<const char*>(family) == kFamily && (weight >= FC_WEIGHT_BOLD) == (style == FontStyle::Bold)) {
    // The path is copied out before the match that owns it is destroyed below.
    const std::string path = reinterpret_cast<const char*>(file);
    // Only a path ending in ".ttf" is accepted, even when family and weight fit.
    if (path.ends_with(".ttf")) found = usable(path);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}
#endif

std::optional<std::string> installedFontFile(FontStyle style) {
#ifdef TESK_HAVE_FONTCONFIG
  // A usable fontconfig answer wins; otherwise the folders are tried in order and the first usable
  // file is taken.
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
  // With the variable set, nothing is cached and there is no fallback: a font missing there yields
  // nothing.
  if (const char* folder = std::getenv("TESK_FONT_DIR")) return fileIn(folder, style);
  // The first call without the variable looks up both styles, and the statics keep the answers,
  // found or not, for the rest of the process.
  static const std::optional<std::string> regular = installedFontFile(FontStyle::Regular);
  static const std::optional<std::string> bold = installedFontFile(FontStyle::Bold);
  return style == FontStyle::Bold ? bold : regular;
}

}  // namespace pdf
