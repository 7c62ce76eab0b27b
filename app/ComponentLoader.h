#pragma once

// The editor component's interface for filling a new document, which its own ILoader.h declares
// ("Interface for loading into a Scintilla document from a background thread"): that header does
// not come with the component's development package here. Declared once, as that header declares
// it, for the one version of the component it was checked against; its calls go through the
// virtual table, whose layout must be the component's own.

#include <Qsci/qsciglobal.h>

#include <cstddef>

static_assert(QSCINTILLA_VERSION == 0x020d03,
              "ILoader below is QScintilla 2.13.3's scintilla/include/ILoader.h: check it against "
              "the new version's before changing this version");

// Outside any namespace, as there: the compiler must not take it for a class of this program
// alone, which nothing could implement.
class ILoader {
 public:
#ifdef _WIN32
#define VYX_LOADER_METHOD __stdcall
#else
#define VYX_LOADER_METHOD
#endif
  virtual int VYX_LOADER_METHOD Release() = 0;
  // Returns 0, or a failure such as 2 (SC_STATUS_BADALLOC).
  virtual int VYX_LOADER_METHOD AddData(const char* data, std::ptrdiff_t length) = 0;
  virtual void* VYX_LOADER_METHOD ConvertToDocument() = 0;
#undef VYX_LOADER_METHOD
};
