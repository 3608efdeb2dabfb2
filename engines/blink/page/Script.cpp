/*
 * Runs page scripts in one Duktape heap, with a separate thread and global object for each
 * document. NewDocument sets up "window", "document" and the registered methods; Run, Evaluate and
 * DispatchInput then look the document up by id and do nothing to an unknown one. Calls from
 * script come back through CallMethod and SetTitle, which find the ScriptHost in the heap stash
 * and report to its ScriptEvents. Script errors are caught at the protected calls, and each path
 * must leave the value stack as it found it.
 */
#include "engines/blink/page/Script.h"

#include "engines/common/DukText.h"

#include <algorithm>
#include <cstring>

namespace ZelPage {

using DukText::ErrorText;
using DukText::FromDukString;
using DukText::StringAt;
using DukText::TextOf;
using DukText::ToDukString;

namespace {

const char kHostKey[] = DUK_HIDDEN_SYMBOL("zelHost");
const char kMethodId[] = DUK_HIDDEN_SYMBOL("methodId");
const char kTitle[] = DUK_HIDDEN_SYMBOL("title");
const char kMain[] = DUK_HIDDEN_SYMBOL("main");

// The heap stash is shared by all threads of the heap and out of reach of scripts, so this works
// from the context of any document.
ScriptHost* HostOf(duk_context* ctx)
{
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, kHostKey);
    auto* host = static_cast<ScriptHost*>(duk_get_pointer(ctx, -1));
    duk_pop_2(ctx);
    return host;
}

std::wstring ArgumentText(duk_context* ctx, duk_idx_t index)
{
    if (duk_is_string(ctx, index))
        return StringAt(ctx, index);
    // An undefined argument counts as a missing one and becomes empty text, not the word
    // "undefined".
    if (duk_is_undefined(ctx, index))
        return std::wstring();
    return TextOf(ctx, index);
}

// Called from Duktape, which unwinds with longjmp: nothing may throw past it.
duk_ret_t CallMethod(duk_context* ctx)
{
    ScriptHost* host = HostOf(ctx);
    const duk_idx_t count = duk_get_top(ctx);
    // One C function serves all registered methods; the id stored on the function object being
    // called tells which one it is.
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kMethodId);
    const DWORD id = duk_get_uint(ctx, -1);
    duk_pop_2(ctx);
    if (!host)
        return 0;
    try {
        const std::wstring first = count > 0 ? ArgumentText(ctx, 0) : std::wstring();
        const std::wstring second = count > 1 ? ArgumentText(ctx, 1) : std::wstring();
        host->Events().OnMethodCall(id, first, second);
    } catch (...) {
        // Out of memory: the call is lost.
    }
    // Returning 0 gives the script undefined: a method call has no result.
    return 0;
}

duk_ret_t GetTitle(duk_context* ctx)
{
    duk_push_this(ctx);
    duk_get_prop_string(ctx, -1, kTitle);
    return 1;
}

duk_ret_t SetTitle(duk_context* ctx)
{
    duk_push_this(ctx);
    duk_dup(ctx, 0);
    // The safe variant does not throw when the value's own toString fails; it yields the text of
    // that error instead.
    duk_safe_to_string(ctx, -1);
    duk_put_prop_string(ctx, -2, kTitle);
    // Only a document created as main reports its title; others just keep it for the getter.
    duk_get_prop_string(ctx, -1, kMain);
    const bool main = duk_get_boolean(ctx, -1) != 0;
    duk_pop(ctx);
    ScriptHost* host = HostOf(ctx);
    if (main && host) {
        try {
            duk_get_prop_string(ctx, -1, kTitle);
            const std::wstring title = StringAt(ctx, -1);
            duk_pop(ctx);
            host->Events().OnScriptTitle(title);
        } catch (...) {
            // Out of memory: the title is kept but not reported.
        }
    }
    return 0;
}

void Fatal(void* udata, const char* message)
{
    auto* host = static_cast<ScriptHost*>(udata);
    try {
        if (host)
            host->Events().OnScriptError(L"fatal", FromDukString(message, message ? strlen(message) : 0));
    } catch (...) {
    }
    // Duktape requires that a fatal handler does not return, so the process ends here even if the
    // report failed.
    TerminateProcess(GetCurrentProcess(), 0xDEAD0001);
}

} // namespace

ScriptHost::ScriptHost(ScriptEvents& events)
    : m_events(events)
    , m_heap(duk_create_heap(nullptr, nullptr, nullptr, this, &Fatal))
{
    if (!m_heap)
        return;
    // Stores the object's own address in the stash, where HostOf reads it back. The ScriptHost
    // must therefore stay at this address as long as the heap lives.
    duk_push_heap_stash(m_heap);
    duk_push_pointer(m_heap, this);
    duk_put_prop_string(m_heap, -2, kHostKey);
    duk_pop(m_heap);
}

ScriptHost::~ScriptHost()
{
    if (m_heap)
        duk_destroy_heap(m_heap);
}

duk_hthread* ScriptHost::Context(int document) const
{
    for (const auto& d : m_documents) {
        if (d.first == document)
            return d.second;
    }
    return nullptr;
}

int ScriptHost::NewDocument(bool main, const std::wstring& title)
{
    if (!m_heap)
        return 0;
    const int id = m_nextDocument++;
    // The new global environment keeps the variables of one document out of the others, though
    // they share the heap.
    duk_push_thread_new_globalenv(m_heap);
    duk_context* ctx = duk_get_context(m_heap, -1);
    // The heap stash keeps the document's thread alive until DropDocument.
    duk_push_heap_stash(m_heap);
    duk_dup(m_heap, -2);
    duk_put_prop_index(m_heap, -2, static_cast<duk_uarridx_t>(id));
    duk_pop_2(m_heap);
    m_documents.emplace_back(id, ctx);
    DefineGlobals(ctx, main, title);
    // Methods registered before this document existed are defined in it now; RegisterMethod covers
    // those that come later.
    for (const Method& method : m_methods)
        DefineMethod(ctx, method);
    return id;
}

void ScriptHost::DropDocument(int id)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [id](const auto& d) { return d.first == id; });
    if (it == m_documents.end())
        return;
    // The entry goes first, so that Context can no longer hand out the thread once the stash
    // reference is gone and the collector may free it.
    m_documents.erase(it);
    duk_push_heap_stash(m_heap);
    duk_del_prop_index(m_heap, -1, static_cast<duk_uarridx_t>(id));
    duk_pop(m_heap);
    duk_gc(m_heap, 0);
}

void ScriptHost::DefineGlobals(duk_hthread* ctx, bool main, const std::wstring& title)
{
    duk_push_global_object(ctx);
    duk_dup(ctx, -1);
    duk_put_prop_string(ctx, -2, "window");

    duk_push_object(ctx);
    // Written straight to the hidden key and not through the setter, so the initial title is not
    // reported as a change.
    DukText::PushText(ctx, title);
    duk_put_prop_string(ctx, -2, kTitle);
    duk_push_boolean(ctx, main);
    duk_put_prop_string(ctx, -2, kMain);
    duk_push_string(ctx, "title");
    duk_push_c_function(ctx, &GetTitle, 0);
    duk_push_c_function(ctx, &SetTitle, 1);
    // The stack holds the object, the name, the getter and the setter, which puts the object at
    // -4. The accessors make a plain assignment to document.title reach SetTitle.
    duk_def_prop(ctx, -4, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_ENUMERABLE);
    duk_put_prop_string(ctx, -2, "document");
    duk_pop(ctx);
}

void ScriptHost::DefineMethod(duk_hthread* ctx, const Method& method)
{
    const std::string object = ToDukString(method.object);
    const std::string name = ToDukString(method.method);
    duk_push_global_object(ctx);
    duk_get_prop_lstring(ctx, -1, object.data(), object.size());
    // An object that is already there is kept, so several methods can share it; a value of another
    // type is replaced by a new object.
    if (!duk_is_object(ctx, -1)) {
        duk_pop(ctx);
        duk_push_object(ctx);
        // Storing the object consumes one reference; the copy stays on the stack to receive the
        // method.
        duk_dup(ctx, -1);
        duk_put_prop_lstring(ctx, -3, object.data(), object.size());
    }
    duk_push_c_function(ctx, &CallMethod, DUK_VARARGS);
    duk_push_uint(ctx, method.id);
    duk_put_prop_string(ctx, -2, kMethodId);
    duk_put_prop_lstring(ctx, -2, name.data(), name.size());
    duk_pop_2(ctx);
}

void ScriptHost::RegisterMethod(DWORD id, const std::wstring& object, const std::wstring& method)
{
    auto it = std::find_if(m_methods.begin(), m_methods.end(),
                           [&](const Method& m) { return m.object == object && m.method == method; });
    if (it == m_methods.end())
        it = m_methods.insert(it, {id, object, method});
    // Registering the same object and method again changes the id and redefines the function in
    // each document. A function that a script saved earlier keeps its old id, since the id sits on
    // the function itself.
    it->id = id;
    for (const auto& d : m_documents)
        DefineMethod(d.second, *it);
}

void ScriptHost::Run(int document, const std::wstring& text, const std::wstring& where)
{
    duk_context* ctx = Context(document);
    if (!ctx)
        return;
    const std::string source = ToDukString(text);
    const std::string name = ToDukString(where);
    duk_push_lstring(ctx, name.data(), name.size());
    // Compiling takes the file name off the stack and leaves either a function or an error, and
    // the call replaces the function with its result or error. One value remains in every case,
    // hence the single pop.
    if (duk_pcompile_lstring_filename(ctx, 0, source.data(), source.size()) != 0 || duk_pcall(ctx, 0) != 0)
        m_events.OnScriptError(where, ErrorText(ctx));
    duk_pop(ctx);
}

bool ScriptHost::Evaluate(int document, const std::wstring& text, std::wstring& result)
{
    duk_context* ctx = Context(document);
    if (!ctx) {
        result = L"no document";
        return false;
    }
    const std::string source = ToDukString(text);
    duk_push_string(ctx, "evaluate");
    // Eval mode keeps the value of the last expression, so "1 + 2" yields 3. On failure, result
    // carries the error text and the answer is false.
    if (duk_pcompile_lstring_filename(ctx, DUK_COMPILE_EVAL, source.data(), source.size()) != 0 ||
        duk_pcall(ctx, 0) != 0) {
        result = ErrorText(ctx);
        duk_pop(ctx);
        return false;
    }
    return DukText::TakeResultText(ctx, result);
}

void ScriptHost::DispatchInput(int document, const InputEvent& event, const std::wstring& where)
{
    duk_context* ctx = Context(document);
    if (!ctx)
        return;
    duk_push_global_object(ctx);
    duk_get_prop_string(ctx, -1, "document");
    duk_get_prop_string(ctx, -1, event.handler);
    // No handler is the normal case and no error. The global object, the document and the
    // looked-up value are on the stack, so three are popped.
    if (!duk_is_function(ctx, -1)) {
        duk_pop_3(ctx);
        return;
    }
    duk_dup(ctx, -2); // this: the document
    duk_push_object(ctx);
    duk_push_string(ctx, event.type);
    duk_put_prop_string(ctx, -2, "type");
    const std::pair<const char*, int> fields[] = {{"clientX", event.clientX},   {"clientY", event.clientY},
                                                  {"button", event.button},     {"keyCode", event.keyCode},
                                                  {"charCode", event.charCode}, {"wheelDelta", event.wheelDelta}};
    for (const auto& f : fields) {
        duk_push_int(ctx, f.second);
        duk_put_prop_string(ctx, -2, f.first);
    }
    // The call takes the handler, its this value and the event, and leaves one result or error, so
    // again three values remain to pop. The handler's return value is not used.
    if (duk_pcall_method(ctx, 1) != 0)
        m_events.OnScriptError(where, ErrorText(ctx));
    duk_pop_3(ctx);
}

} // namespace ZelPage
