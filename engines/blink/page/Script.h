// The page's JavaScript, on Duktape: one heap per page process and one global
// environment per document (the main page and each frame), so documents do
// not see each other's globals. Texts cross between UTF-16 and Duktape code
// unit for code unit (Duktape keeps strings as CESU-8): a lone surrogate
// reaches the script as it was and comes back the same.
//
// Every document's global has `window` (itself), `document` (with `title`,
// whose assignment in the main document is reported, and the input handlers
// onmousedown, onmouseup, onmousemove, ondblclick, onmousewheel, onkeydown,
// onkeyup and onkeypress) and the registered methods (`external.callcpp`).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct duk_hthread;

namespace ZelPage {

// What scripts do that the page acts on.
class ScriptEvents {
public:
    virtual void OnScriptTitle(const std::wstring& title) = 0;
    virtual void OnMethodCall(DWORD methodId, const std::wstring& first, const std::wstring& second) = 0;
    virtual void OnScriptError(const std::wstring& where, const std::wstring& message) = 0;

protected:
    ~ScriptEvents() = default;
};

// An input event for a document's handler.
struct InputEvent {
    const char* handler; // "onmousedown", ...
    const char* type;    // "mousedown", ...
    int clientX = 0;
    int clientY = 0;
    int button = 0;
    int keyCode = 0;
    int charCode = 0;
    int wheelDelta = 0;
};

class ScriptHost {
public:
    explicit ScriptHost(ScriptEvents& events);
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    bool Ok() const { return m_heap != nullptr; }

    // A fresh global environment; the id names it from then on.
    int NewDocument(bool main, const std::wstring& title);
    void DropDocument(int id);

    // Adds object.method to every document now and later.
    void RegisterMethod(DWORD id, const std::wstring& object, const std::wstring& method);

    // Compiles text as one non-strict global program of the document and runs
    // it; errors go to ScriptEvents::OnScriptError with `where`.
    void Run(int document, const std::wstring& text, const std::wstring& where);
    // Evaluates text as eval code and answers its value: a string as it is,
    // undefined as "undefined", anything else as JSON. False on an error,
    // whose text is then in result; nothing is reported.
    bool Evaluate(int document, const std::wstring& text, std::wstring& result);
    // Calls document[event.handler](event) when the page set one.
    void DispatchInput(int document, const InputEvent& event, const std::wstring& where);

    // Host callbacks from Duktape.
    ScriptEvents& Events() { return m_events; }

private:
    struct Method {
        DWORD id;
        std::wstring object;
        std::wstring method;
    };

    duk_hthread* Context(int document) const;
    void DefineGlobals(duk_hthread* ctx, bool main, const std::wstring& title);
    void DefineMethod(duk_hthread* ctx, const Method& method);

    ScriptEvents& m_events;
    duk_hthread* m_heap = nullptr;
    int m_nextDocument = 1;
    std::vector<std::pair<int, duk_hthread*>> m_documents;
    std::vector<Method> m_methods;
};

} // namespace ZelPage
