// The JavaScript of one document: its own global environment, in which every
// text is run as one non-strict global program, exactly as handed over up to
// its first NUL. Besides the language's own globals a document has `window`
// and `self` (the global itself), `name` (the frame's name), `document`
// (`title`, which a script may set, `readyState` and `URL`), `location`
// (`href`) and `external`, whose members are the host's: reading
// external.<name> asks the host's object for the name's dispatch id, calling
// it invokes that id with the arguments (DISPATCH_METHOD).
#pragma once

#include "platform/com/Variant.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace ZRTrident {

// What a document's script reaches of its document and of the host.
class ScriptSite {
public:
    virtual std::wstring Title() = 0;
    virtual void SetTitle(const std::wstring& title) = 0;
    virtual std::wstring ReadyState() = 0;
    virtual std::wstring Url() = 0;
    virtual std::wstring FrameName() = 0;
    // external.<name>: false when the host's object refuses the name (error
    // says why; the script then sees an undefined member).
    virtual bool ExternalName(const std::wstring& name, DISPID& id, std::wstring& error) = 0;
    // Invokes id with `arguments` in call order; false with error when the
    // host's object fails the call.
    virtual bool ExternalCall(const std::wstring& name, DISPID id, std::vector<Com::Variant>& arguments,
                              Com::Variant& result, std::wstring& error) = 0;

protected:
    ~ScriptSite() = default;
};

class PageScript {
public:
    explicit PageScript(ScriptSite& site);
    ~PageScript();
    PageScript(const PageScript&) = delete;
    PageScript& operator=(const PageScript&) = delete;

    // Compiles text as one program and runs it. False on a compile or
    // run-time error, whose text ("<message> (line n)") is in error.
    bool Run(const wchar_t* text, std::wstring& error);
    // Evaluates text as eval code and answers its value as text: a string as
    // it is, undefined as "undefined", anything else as JSON. False on an
    // error, whose text is then in result.
    bool Evaluate(const wchar_t* text, std::wstring& result);

private:
    struct Heap;
    ScriptSite& m_site;
    std::unique_ptr<Heap> m_heap;
};

} // namespace ZRTrident
