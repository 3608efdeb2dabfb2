// What the tests' finders of a stand-in engine's test-facing exports share:
// the module, loaded before the finder is made, its exports by name (null
// when the module is not loaded), and the reading of a text export that
// answers its length for a null buffer.
#pragma once

#include <windows.h>

#include <string>

struct StandInModule {
    explicit StandInModule(const wchar_t* name) : module(GetModuleHandleW(name)) {}

    template <class Proc>
    Proc Find(const char* name) const
    {
        return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
    }

    HMODULE module;

protected:
    // The text `read(out, size)` writes; empty when it answers below zero.
    template <class Read>
    static std::wstring Text(Read read)
    {
        const int length = read(nullptr, 0);
        if (length < 0)
            return std::wstring();
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        read(&text[0], length + 1);
        text.resize(static_cast<size_t>(length));
        return text;
    }
};
