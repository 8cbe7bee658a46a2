#pragma once
// Where the PDF writer reaches past libharu's public interface, in one place.
// libharu 2.3 has no call for the catalog's language, a trailer identifier in
// a file without encryption, a document information text in UTF-16, or a
// ToUnicode map of our own for its UTF-8 fonts; these read the fields of its
// document and dictionary records instead. Which characters the embedded face
// has is asked of its font definition, through two calls of libharu's own
// headers (HPDF_Doc_FindFontDef, HPDF_TTFontDef_GetGlyphid). HaruInternalsTest holds each one
// to what the public calls do on a real document, so a libharu whose records
// differ fails that test instead of writing a broken file.

#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_fontdef.h>
#include <hpdf_objects.h>

namespace pdf::haru {

// The document's memory manager and object table: objects made with them are
// written with the document.
inline HPDF_MMgr memory(HPDF_Doc doc) { return doc->mmgr; }
inline HPDF_Xref objects(HPDF_Doc doc) { return doc->xref; }
// The document information dictionary, where HPDF_SetInfoAttr writes.
inline HPDF_Dict information(HPDF_Doc doc) { return doc->info; }
inline HPDF_Dict catalog(HPDF_Doc doc) { return doc->catalog; }
inline HPDF_Dict trailer(HPDF_Doc doc) { return doc->trailer; }
// The content of a stream dictionary (null for a plain dictionary).
inline HPDF_Stream content(HPDF_Dict dict) { return dict->stream; }

}  // namespace pdf::haru
