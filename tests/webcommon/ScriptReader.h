// Reads script text the way a page's script engine does, for tests that prove
// that outside text placed in a script stays data.
#pragma once

#include <string>
#include <vector>

namespace kvltest {

// Reads the quoted literal that begins at text[pos] (an apostrophe or a double
// quote) by the language's rules and leaves pos after its closing quote. False
// when the literal is not well formed: a raw CR, LF, U+2028 or U+2029 inside
// (older engines end a literal there), a missing closing quote, or an escape the
// language rejects or reads as an octal number.
bool ReadQuotedLiteral(const std::wstring& text, size_t& pos, std::wstring& value);

// True when script is exactly
//   if(typeof <function> !== 'undefined')<function>('<a>','<b>',...)
// with every argument one well-formed literal; args receives their values. Any
// other shape (text left over, a call of something else) answers false.
bool ReadGuardedCall(const std::wstring& script, const std::wstring& function, std::vector<std::wstring>& args);

} // namespace kvltest
