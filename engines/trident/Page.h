// The page model of a browser: a tree of frames, each with its current
// document, whose frames are the next level.
//
// A frame keeps its web browser and window objects (the HTML interfaces the
// host walks) across navigations; its document, with the document object,
// the script environment and the child frames, is replaced by every load
// that succeeds. When a frame or a document goes, its objects are orphaned:
// references the host still holds stay valid and answer E_ACCESSDENIED.
//
// A document's ready state runs "loading" (its scripts run, its frames start
// loading), then "interactive", then "complete" once every frame of it is
// loaded or failed. A test may hold the documents of an address before
// "interactive" (TridentHoldUrl), reporting the ready state text it chose.
#pragma once

#include "engines/trident/CheckedCall.h"
#include "engines/trident/script/PageScript.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <string>
#include <vector>

namespace ZRTrident {

class Browser;
class DocumentObject;
class WebBrowserObject;
class WindowObject;
struct Document;

struct Frame {
    Frame(Browser& browser, Frame* parent, int index, std::wstring name);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool IsTop() const { return parent == nullptr; }
    // Loaded ("complete") or failed, with no load under way.
    bool Done() const;
    // "" for the top frame; frame names (or "#index" for unnamed frames)
    // joined by "/".
    std::wstring Path() const;
    // The frame's name in the log: "<object>#<browser>" and "/<path>".
    std::wstring LogName(const wchar_t* object) const;
    // Replaces the document; the old one (and its frames) goes.
    void SetDocument(std::unique_ptr<Document> next);

    Browser& browser;
    Frame* const parent;
    const int index; // position among its parent document's frames
    const int id;    // unique in the browser, for queued load steps
    const std::wstring name;
    int loadSeq = 0;      // the load that queued steps belong to; a new load or Stop moves it on
    bool loading = false; // a load is queued and has not read its address yet
    bool failed = false;  // the last load failed
    std::unique_ptr<Document> document;
    Com::Ptr<WebBrowserObject> webBrowser;
    Com::Ptr<WindowObject> window;
};

struct Document final : ScriptSite {
    Document(Frame& frame, std::wstring url, int loadSeq);
    ~Document();

    // Runs text as a program of the document; an error is recorded (and
    // fails the test unless expected). Answers whether it ran clean.
    bool Run(const wchar_t* text, const std::wstring& where);

    // ScriptSite
    std::wstring Title() override { return title; }
    void SetTitle(const std::wstring& text) override;
    std::wstring ReadyState() override { return readyState; }
    std::wstring Url() override { return url; }
    std::wstring FrameName() override { return frame.name; }
    bool ExternalName(const std::wstring& name, DISPID& id, std::wstring& error) override;
    bool ExternalCall(const std::wstring& name, DISPID id, std::vector<Com::Variant>& arguments, Com::Variant& result,
                      std::wstring& error) override;

    Frame& frame;
    const std::wstring url;
    const int loadSeq;
    std::wstring title;
    std::vector<std::wstring> lines; // its text (HtmlText.h); the page window shows the top level's
    std::wstring readyState = L"loading";
    bool held = false;
    std::vector<std::unique_ptr<Frame>> frames;
    Com::Ptr<DocumentObject> object;
    HostRef external; // the delegate's external object
    std::unique_ptr<PageScript> script;
};

} // namespace ZRTrident
