// The fields of libharu's records the writer reads (pdf/HaruInternals.h),
// held to what libharu's public calls do on real documents: a libharu whose
// records or whose own objects differ fails here, not in a user's file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "PdfSupport.h"
#include "pdf/FontFiles.h"
#include "pdf/HaruInternals.h"
#include "pdf/PDF.h"

namespace pdf {
namespace {

// Every allocation of a document made with countingAlloc, counted.
int g_allocations = 0;
void* countingAlloc(HPDF_UINT size) {
  ++g_allocations;
  return std::malloc(size);
}
void countingFree(void* memory) { std::free(memory); }

void failOnError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
  ADD_FAILURE() << "libharu error 0x" << std::hex << error << " (detail " << std::dec << detail << ")";
}

// A document freed at the end of the test.
struct Document {
  HPDF_Doc doc;
  Document() : doc(HPDF_NewEx(failOnError, countingAlloc, countingFree, 0, nullptr)) {}
  ~Document() { HPDF_Free(doc); }
  std::string save() {
    EXPECT_EQ(HPDF_SaveToStream(doc), HPDF_OK);
    std::string bytes(HPDF_GetStreamSize(doc), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
    return bytes;
  }
};

std::string nameIn(HPDF_Dict dict, const char* key) {
  auto* name = static_cast<HPDF_Name>(HPDF_Dict_GetItem(dict, key, HPDF_OCLASS_NAME));
  return name ? name->value : "(none)";
}

// The records are read with the headers' layout: the library loaded must be
// the one they describe.
TEST(HaruInternals, TheLibraryIsTheOneItsHeadersDescribe) { EXPECT_STREQ(HPDF_GetVersion(), HPDF_VERSION_TEXT); }

TEST(HaruInternals, TheDocumentsFieldsAreThoseItsPublicCallsUse) {
  Document d;
  ASSERT_NE(d.doc, nullptr);
  ASSERT_TRUE(HPDF_HasDoc(d.doc));

  // The memory manager is the one built on the document's allocator.
  const int before = g_allocations;
  HPDF_String loose = HPDF_String_New(haru::memory(d.doc), "probe", nullptr);
  ASSERT_NE(loose, nullptr);
  EXPECT_GT(g_allocations, before);
  HPDF_String_Free(loose);  // in no table of the document, so not freed with it

  // The information dictionary holds the entries set.
  ASSERT_EQ(HPDF_SetInfoAttr(d.doc, HPDF_INFO_AUTHOR, "Ann Example"), HPDF_OK);
  ASSERT_NE(haru::information(d.doc), nullptr);
  auto* author = static_cast<HPDF_String>(HPDF_Dict_GetItem(haru::information(d.doc), "Author", HPDF_OCLASS_STRING));
  ASSERT_NE(author, nullptr);
  EXPECT_EQ(reinterpret_cast<const char*>(author->value), HPDF_GetInfoAttr(d.doc, HPDF_INFO_AUTHOR));

  // The catalog is where the page layout and mode are set.
  ASSERT_EQ(HPDF_SetPageLayout(d.doc, HPDF_PAGE_LAYOUT_TWO_COLUMN_LEFT), HPDF_OK);
  ASSERT_EQ(HPDF_SetPageMode(d.doc, HPDF_PAGE_MODE_USE_OUTLINE), HPDF_OK);
  EXPECT_EQ(nameIn(haru::catalog(d.doc), "PageLayout"), "TwoColumnLeft");
  EXPECT_EQ(nameIn(haru::catalog(d.doc), "PageMode"), "UseOutlines");
  EXPECT_EQ(HPDF_GetPageLayout(d.doc), HPDF_PAGE_LAYOUT_TWO_COLUMN_LEFT);

  // A plain dictionary has no content; a stream made in the document's object
  // table is written as an object of its own, with what was written into it.
  HPDF_Dict plain = HPDF_Dict_New(haru::memory(d.doc));
  EXPECT_EQ(haru::content(plain), nullptr);
  HPDF_Dict_Free(plain);
  HPDF_Dict probe = HPDF_DictStream_New(haru::memory(d.doc), haru::objects(d.doc));
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(haru::content(probe), nullptr);
  const std::string text = "probe stream text";
  HPDF_Stream_Write(haru::content(probe), reinterpret_cast<const HPDF_BYTE*>(text.data()),
                    static_cast<HPDF_UINT>(text.size()));
  ASSERT_EQ(HPDF_Dict_Add(haru::catalog(d.doc), "Probe", probe), HPDF_OK);
  HPDF_AddPage(d.doc);
  const std::string bytes = d.save();
  // Saved, the trailer names both dictionaries.
  EXPECT_EQ(HPDF_Dict_GetItem(haru::trailer(d.doc), "Root", HPDF_OCLASS_DICT), haru::catalog(d.doc));
  EXPECT_EQ(HPDF_Dict_GetItem(haru::trailer(d.doc), "Info", HPDF_OCLASS_DICT), haru::information(d.doc));
  std::smatch reference;
  ASSERT_TRUE(std::regex_search(bytes, reference, std::regex(R"(/Probe (\d+) 0 R)"))) << bytes;
  const std::regex object(reference[1].str() + R"( 0 obj\s*<<[^>]*>>\s*stream\r?\n)" + text + R"(\r?\nendstream)");
  EXPECT_TRUE(std::regex_search(bytes, object)) << bytes;
}

// The map libharu makes for a UTF-8 font is the stream dictionary the writer
// empties and refills, with the keys it removes; the face's glyphs are found
// through the font's definition.
TEST(HaruInternals, TheUtf8FontsOwnMapIsTheOneTheWriterRefills) {
  const std::optional<std::string> file = unicodeFontFile(FontStyle::Regular);
  ASSERT_TRUE(file) << "Liberation Sans is not installed";
  Document d;
  ASSERT_EQ(HPDF_UseUTFEncodings(d.doc), HPDF_OK);
  const char* name = HPDF_LoadTTFontFromFile(d.doc, file->c_str(), HPDF_TRUE);
  ASSERT_NE(name, nullptr);
  HPDF_Font font = HPDF_GetFont(d.doc, name, "UTF-8");
  ASSERT_NE(font, nullptr);
  auto* map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
  ASSERT_NE(map, nullptr);
  EXPECT_NE(haru::content(map), nullptr);
  struct Entry {
    const char* key;
    HPDF_UINT16 kind;
  };
  for (const Entry& e : {Entry{"Type", HPDF_OCLASS_NAME}, Entry{"CMapName", HPDF_OCLASS_NAME},
                         Entry{"CIDSystemInfo", HPDF_OCLASS_DICT}, Entry{"WMode", HPDF_OCLASS_NUMBER}})
    EXPECT_NE(HPDF_Dict_GetItem(map, e.key, e.kind), nullptr) << e.key;

  HPDF_FontDef glyphs = HPDF_Doc_FindFontDef(d.doc, name);
  ASSERT_NE(glyphs, nullptr);
  struct Glyph {
    char16_t code;
    bool present;
  };
  const Glyph table[] = {{u'A', true},      {u'\u0141', true},  {u'\u1EC5', true},
                         {u'\u0416', true}, {u'\uE000', false}, {u'\u4E00', false}};
  for (const Glyph& g : table)
    EXPECT_EQ(HPDF_TTFontDef_GetGlyphid(glyphs, g.code) != 0, g.present) << std::hex << unsigned{g.code};
}

// A worksheet with a name in the embedded face, as the user gets it: the
// identifier in the trailer, one ToUnicode map (no orphaned object), and
// nothing qpdf finds wrong.
TEST(HaruInternals, AWrittenWorksheetHasItsIdentifierAndNoOrphanedObject) {
  PDF pdf(PDF::SoleMother, PDF::CircuitCourt, "", {.repeatable = true});
  pdf.addValue("plaintiff", "\u0141ukasz Nguy\u1EC5n");
  const std::string path = testsupport::tempPath("internals.pdf");
  {
    const std::string bytes = pdf.saveToMemory();
    ASSERT_FALSE(bytes.empty());
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  testsupport::runCommand("qpdf --check '" + path + "'");
  const std::string trailer = testsupport::runCommand("qpdf --show-object=trailer '" + path + "'");
  const std::string id = "<a0a1a2a3a4a5a6a7a8a9aaabacadaeaf>";
  EXPECT_NE(trailer.find("/ID [ " + id + " " + id + " ]"), std::string::npos) << trailer;

  // Every object written is referenced (the trailer's /Root included).
  const std::string bytes = testsupport::readFile(path);
  const std::regex objectStart(R"((\d+) 0 obj)"), reference(R"((\d+) 0 R\b)");
  std::set<std::string> referenced;
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), reference), end; it != end; ++it)
    referenced.insert((*it)[1]);
  int objects = 0;
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), objectStart), end; it != end; ++it, ++objects)
    EXPECT_TRUE(referenced.count((*it)[1])) << "object " << (*it)[1] << " is written but never referenced";
  EXPECT_GT(objects, 10);
  const std::string qdf =
      testsupport::runCommand("qpdf --qdf --object-streams=disable '" + path + "' - | grep -ac '/ToUnicode' || true");
  EXPECT_EQ(qdf, "1\n") << "one face, one map";
}

}  // namespace
}  // namespace pdf
