// The HTML objects that the host walks, on the platform's interface
// declarations: a frame's web browser (IWebBrowser2), its window
// (IHTMLWindow2, which is also its frames collection, and IServiceProvider
// for the frame's web browser) and a document (IHTMLDocument2). Every other
// operation of these interfaces is a loud placeholder (HtmlPlaceholders.h).
//
// A frame's web browser and window stay with the frame across navigations;
// a document object belongs to one document. Once their frame or document
// is gone (navigated away, closed) they answer E_ACCESSDENIED.
#pragma once

#include "engines/trident/html/HtmlPlaceholders.h"
#include "platform/com/ComObject.h"

#include <servprov.h>

namespace ZRTrident {

struct Document;
struct Frame;

// Live HTML objects of every browser, for leak checks in tests.
int LiveHtmlObjects();

class WebBrowserObject final : public Com::Object<WebBrowserObject, WebBrowser2Placeholders> {
public:
    using Interfaces = Com::Interfaces<IWebBrowser2, IWebBrowserApp, IWebBrowser, IDispatch>;

    explicit WebBrowserObject(Frame* frame);
    ~WebBrowserObject();
    void Orphan() { m_frame = nullptr; }

    // The frame's document object; null (S_OK) while the frame has no document.
    HRESULT STDMETHODCALLTYPE get_Document(IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* out) override;
    // URL: a string (VT_BSTR, or a reference to one); TargetFrameName: a
    // string, missing or empty; Flags, PostData and Headers are not used.
    HRESULT STDMETHODCALLTYPE Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData,
                                        VARIANT* headers) override;

private:
    Frame* m_frame;
};

class WindowObject final : public Com::Object<WindowObject, HtmlWindow2Placeholders, IServiceProvider> {
public:
    using Interfaces = Com::Interfaces<IHTMLWindow2, IHTMLFramesCollection2, IDispatch, IServiceProvider>;

    explicit WindowObject(Frame* frame);
    ~WindowObject();
    void Orphan() { m_frame = nullptr; }

    // IHTMLFramesCollection2: the frames of the window's current document.
    // item takes an index (VT_I4, VT_I2) or a frame name (VT_BSTR) and
    // answers the frame's window (VT_DISPATCH); E_INVALIDARG for none.
    HRESULT STDMETHODCALLTYPE item(VARIANT* index, VARIANT* result) override;
    HRESULT STDMETHODCALLTYPE get_length(LONG* out) override;
    // IHTMLWindow2
    HRESULT STDMETHODCALLTYPE get_frames(IHTMLFramesCollection2** out) override;
    HRESULT STDMETHODCALLTYPE get_name(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_document(IHTMLDocument2** out) override;
    // Runs code (up to its first NUL) in the current document, whatever its
    // ready state. language: null, "", "JavaScript" or "JScript" (any case);
    // another is E_INVALIDARG. A script error answers SCRIPT_E_REPORTED
    // (0x80020101). result, when given, is VT_EMPTY.
    HRESULT STDMETHODCALLTYPE execScript(BSTR code, BSTR language, VARIANT* result) override;
    // IServiceProvider: the IWebBrowserApp service is the frame's web browser.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) override;

private:
    Frame* m_frame;
};

class DocumentObject final : public Com::Object<DocumentObject, HtmlDocument2Placeholders> {
public:
    using Interfaces = Com::Interfaces<IHTMLDocument2, IHTMLDocument, IDispatch>;

    explicit DocumentObject(Document* document);
    ~DocumentObject();
    void Orphan() { m_document = nullptr; }

    HRESULT STDMETHODCALLTYPE get_readyState(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_parentWindow(IHTMLWindow2** out) override;
    // The frame's window, which is the collection of the document's frames.
    HRESULT STDMETHODCALLTYPE get_frames(IHTMLFramesCollection2** out) override;
    HRESULT STDMETHODCALLTYPE get_title(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE get_URL(BSTR* out) override;

private:
    Document* m_document;
};

} // namespace ZRTrident
