#include "web/commcenter/UrlDecode.h"

namespace Kavio {

unsigned char HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 10);
    return 0;
}

void UrlDecode(const std::string& in, std::string& out)
{
    std::string decoded;
    decoded.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%' && i + 2 < in.size()) {
            const unsigned value = 16u * HexDigitValue(in[i + 1]) + HexDigitValue(in[i + 2]);
            decoded += static_cast<char>(value % 256);
            i += 2;
        } else {
            decoded += c;
        }
    }
    out.swap(decoded);
}

} // namespace Kavio
