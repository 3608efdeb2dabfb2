#include "web/blink/JsCallThunk.h"

#include <cstdint>
#include <cstring>

namespace Kavio {

namespace {

constexpr size_t kCodeSize = 12;

} // namespace

bool JsCallThunk::Build(void* context, Entry entry)
{
    if (m_code)
        return true;
    BYTE* code = static_cast<BYTE*>(VirtualAlloc(nullptr, kCodeSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!code)
        return false;
    const std::uint32_t contextWord = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(context));
    // The jump is relative to the end of its own five bytes, the block's end.
    const std::uint32_t jump = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry) -
                                                          (reinterpret_cast<std::uintptr_t>(code) + kCodeSize));
    code[0] = 0x58; // pop eax: the engine's return address
    code[1] = 0x68; // push imm32: the context
    std::memcpy(code + 2, &contextWord, 4);
    code[6] = 0x50; // push eax: the return address again
    code[7] = 0xE9; // jmp rel32: the entry
    std::memcpy(code + 8, &jump, 4);
    DWORD previous = 0;
    if (!VirtualProtect(code, kCodeSize, PAGE_EXECUTE_READ, &previous)) {
        VirtualFree(code, 0, MEM_RELEASE);
        return false;
    }
    FlushInstructionCache(GetCurrentProcess(), code, kCodeSize);
    m_code = code;
    return true;
}

Blink::JsMethodCallback JsCallThunk::Callback() const
{
    return reinterpret_cast<Blink::JsMethodCallback>(m_code);
}

void JsCallThunk::Free()
{
    if (!m_code)
        return;
    VirtualFree(m_code, 0, MEM_RELEASE);
    m_code = nullptr;
}

} // namespace Kavio
