// The per-control entry of the page's "external.callcpp": the engine registers
// a plain function pointer and passes no context, so each control owns a few
// bytes of code that put its own address in front of the engine's arguments
// and jump to the one static entry:
//
//     pop eax ; push <context> ; push eax ; jmp <entry>
//
// The engine calls it as JsMethodCallback(engineValue, first, second); the
// entry runs as entry(context, engineValue, first, second), both standard
// calls, so the entry's return removes the context with the engine's three
// arguments. The code page is writable only while it is filled: it is
// execute-read from then on.
#pragma once

#include <engines/blink/WebPageHost.h>

#include <windows.h>

namespace Kavio {

class JsCallThunk {
public:
    using Entry = void(STDMETHODCALLTYPE*)(void* context, void* engineValue, const wchar_t* first,
                                           const wchar_t* second);

    JsCallThunk() = default;
    ~JsCallThunk() { Free(); }
    JsCallThunk(const JsCallThunk&) = delete;
    JsCallThunk& operator=(const JsCallThunk&) = delete;

    // Makes the code once; later calls keep it. False when the memory cannot
    // be had or made executable (nothing is kept then).
    bool Build(void* context, Entry entry);
    // Null until built.
    Blink::JsMethodCallback Callback() const;
    bool Exists() const { return m_code != nullptr; }
    void Free();

private:
    void* m_code = nullptr;
};

} // namespace Kavio
