// The decoding of "call_service_urlencode" parameters. It works on bytes, so an
// encoded UTF-8 sequence decodes to the same bytes.
#pragma once

#include <string>

namespace Kavio {

// out receives in with "+" as a blank and each "%" followed by at least two
// more bytes replaced by the byte 16 * HexDigitValue(first) + HexDigitValue(second),
// modulo 256 ("%zz" gives 0x53); any other byte, and a "%" too close to the end,
// is copied unchanged. in and out may be the same string.
void UrlDecode(const std::string& in, std::string& out);

// "0"-"9" give 0-9, "A"-"Z" and "a"-"z" 10-35, any other byte 0.
unsigned char HexDigitValue(char c);

} // namespace Kavio
