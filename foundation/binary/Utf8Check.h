#pragma once
// Whether a text of a binary message is well-formed UTF-8: no stray continuation byte, no lead byte C0, C1
// or F5..FF, no overlong form, no surrogate, nothing above U+10FFFF, no sequence cut short (also not at the
// end). A well-formed text is taken as it is; any other goes through the replacing decoder, so this answer
// alone decides which texts are replaced, and every form of the check gives the same answer for every input.
//
// WellFormed uses 32 bytes at a time where the processor has AVX2 (asked once at run time: the build itself
// targets the plain x86-64 baseline), and the scalar check elsewhere.

#include <cstddef>

namespace Engine::Utf8Check {

// `readable`: the end of the memory that may be loaded (at least p + n): the vector check loads its last
// block of a text whole when the block ends before it, and ignores the bytes past the text.
inline bool WellFormed(const unsigned char* p, std::size_t n, const unsigned char* readable);
inline bool WellFormed(const unsigned char* p, std::size_t n) { return WellFormed(p, n, p + n); }

// The scalar check, for every machine.
bool WellFormedScalar(const unsigned char* p, std::size_t n);
// The vector check; only where HasVector() is true.
bool WellFormedVector(const unsigned char* p, std::size_t n, const unsigned char* readable);
bool HasVector();

inline bool WellFormed(const unsigned char* p, std::size_t n, const unsigned char* readable) {
  static const bool vector = HasVector();
  return vector ? WellFormedVector(p, n, readable) : WellFormedScalar(p, n);
}

}  // namespace Engine::Utf8Check
