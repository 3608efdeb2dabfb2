/*
 * Packs message fields into bytes, hands them to another window as WM_COPYDATA and reads them back
 * in the same order. Fields carry no type tag, so reader and writer must agree on each kind's
 * layout. Open takes the generation that Writer's constructor put first and leaves the Reader at
 * the kind's own fields.
 */
#include "engines/blink/channel/Channel.h"

#include <cstring>

namespace ZelChannel {

Writer& Writer::Put(DWORD value)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    m_bytes.insert(m_bytes.end(), p, p + sizeof(value));
    return *this;
}

Writer& Writer::Put(const std::wstring& text)
{
    return Put(text.data(), text.size());
}

Writer& Writer::Put(const wchar_t* text, size_t length)
{
    // The length counts characters, not bytes, and no NUL follows: "ab" becomes the DWORD 2 and 4
    // bytes of text, 8 bytes in all.
    Put(static_cast<DWORD>(length));
    const BYTE* p = reinterpret_cast<const BYTE*>(text);
    m_bytes.insert(m_bytes.end(), p, p + length * sizeof(wchar_t));
    return *this;
}

bool Reader::Get(DWORD& value)
{
    // m_pos never passes m_size, so the subtraction cannot wrap.
    if (!m_ok || m_size - m_pos < sizeof(value))
        return m_ok = false;
    std::memcpy(&value, m_data + m_pos, sizeof(value));
    m_pos += sizeof(value);
    return true;
}

bool Reader::Get(int& value)
{
    DWORD raw = 0;
    if (!Get(raw))
        return false;
    value = static_cast<int>(raw);
    return true;
}

bool Reader::Get(std::wstring& text)
{
    DWORD length = 0;
    if (!Get(length))
        return false;
    // Dividing the rest avoids overflow: with a 32-bit size_t, a length of 0x80000001 times 2
    // would wrap to 2 and pass.
    if ((m_size - m_pos) / sizeof(wchar_t) < length)
        return m_ok = false;
    text.assign(reinterpret_cast<const wchar_t*>(m_data + m_pos), length);
    m_pos += length * sizeof(wchar_t);
    return true;
}

bool Send(HWND to, HWND from, DWORD kind, const Writer& message, UINT timeoutMs)
{
    COPYDATASTRUCT data = {};
    data.dwData = kind;
    data.cbData = static_cast<DWORD>(message.Bytes().size());
    data.lpData = const_cast<BYTE*>(message.Bytes().data());
    if (timeoutMs == INFINITE)
        return SendMessageW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data)) != 0;
    DWORD_PTR answer = 0;
    // Nonzero needs both a reply in time and a receiver that answered nonzero.
    return SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                               SMTO_NORMAL, timeoutMs, &answer) != 0 &&
           answer != 0;
}

bool Open(LPARAM lParam, DWORD& kind, DWORD& generation, Reader& fields)
{
    const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data)
        return false;
    kind = static_cast<DWORD>(data->dwData);
    // The Reader points into the sender's data without copying it, so it must be used up before
    // the WM_COPYDATA handler returns.
    fields = Reader(data->lpData, data->cbData);
    return fields.Get(generation);
}

} // namespace ZelChannel
