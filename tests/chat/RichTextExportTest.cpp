// The text and XML export of a selection. The XML is read back by the system's
// XML parser ("MSXML2.DOMDocument.6.0" through COM), which must give back the
// cells' text exactly.
#include "chat/richtext/RichText.h"

#include "tests/chat/RichTextFixture.h"
#include "tests/imaging/ImageFiles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <msxml2.h>

#include <string>
#include <vector>

using namespace richtest;
using namespace TestImages;

namespace {

// Checks the plain-text and XML exports of a selection, first against literal strings and then by
// a round trip. In the round trip a test appends text or pictures, selects everything, exports,
// and hands the XML to Parse, which turns it into Element records to compare with the input. Those
// tests run on the XmlExport fixture, because Parse creates a COM object and needs COM initialised
// on its thread. ComRef and Bstr free what they hold on every early return, and Parse's own
// references are gone before TearDown closes COM.
template <class T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef()
    {
        if (m_p)
            m_p->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    // Gives a COM call the slot to fill. A pointer already held is not released first, so pass
    // this only while the reference is empty, as every use here does.
    T** Out() { return &m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

class Bstr {
public:
    // The length is passed explicitly, so the copy does not depend on finding a terminator.
    explicit Bstr(const std::wstring& text) : m_b(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    Bstr() = default;
    ~Bstr() { ::SysFreeString(m_b); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return m_b; }
    BSTR* Out() { return &m_b; }
    std::wstring str() const { return m_b ? std::wstring(m_b, ::SysStringLen(m_b)) : std::wstring(); }

private:
    BSTR m_b = nullptr;
};

struct Element {
    std::wstring type;
    // Stays empty for a text element, which carries no sysfaceindex attribute.
    std::wstring face;
    std::wstring text;  // the element's text and CDATA children, in order
};

// A missing attribute makes getAttribute return something other than S_OK, so it reads as an empty
// string, the same as an attribute that is present but empty.
std::wstring Attribute(IXMLDOMElement* element, const wchar_t* name)
{
    Bstr key(name);
    VARIANT value;
    ::VariantInit(&value);
    std::wstring out;
    if (element->getAttribute(key.get(), &value) == S_OK && value.vt == VT_BSTR)
        out.assign(value.bstrVal, ::SysStringLen(value.bstrVal));
    ::VariantClear(&value);
    return out;
}

// Parses the export inside a root element; false when the parser refuses it.
bool Parse(const std::wstring& xml, std::vector<Element>* out)
{
    CLSID clsid;
    if (FAILED(::CLSIDFromProgID(L"MSXML2.DOMDocument.6.0", &clsid)))
        return false;
    ComRef<IXMLDOMDocument> doc;
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                  reinterpret_cast<void**>(doc.Out()))))
        return false;
    // Has to be set before loadXML, since it governs how the text is parsed; otherwise white space
    // that is part of the cells' text could be dropped.
    doc->put_preserveWhiteSpace(VARIANT_TRUE);
    // An export may hold several sibling elements, while an XML document allows a single root.
    Bstr source(L"<root>" + xml + L"</root>");
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // Malformed XML gives S_FALSE, which SUCCEEDED would accept, hence the exact comparison with
    // S_OK.
    if (doc->loadXML(source.get(), &loaded) != S_OK || loaded != VARIANT_TRUE)
        return false;
    ComRef<IXMLDOMElement> root;
    ComRef<IXMLDOMNodeList> elements;
    long count = 0;
    if (doc->get_documentElement(root.Out()) != S_OK || root->get_childNodes(elements.Out()) != S_OK ||
        elements->get_length(&count) != S_OK)
        return false;
    for (long i = 0; i < count; ++i) {
        ComRef<IXMLDOMNode> node;
        ComRef<IXMLDOMElement> element;
        // Text lying directly under the root has no IXMLDOMElement interface, so stray characters
        // between the exported elements make the whole parse fail.
        if (elements->get_item(i, node.Out()) != S_OK ||
            node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element.Out())) != S_OK)
            return false;
        Element parsed;
        parsed.type = Attribute(element.operator->(), L"type");
        parsed.face = Attribute(element.operator->(), L"sysfaceindex");
        ComRef<IXMLDOMNodeList> parts;
        long partCount = 0;
        element->get_childNodes(parts.Out());
        parts->get_length(&partCount);
        // One cell run can arrive as several nodes: "a]]>b" is exported as two CDATA sections
        // holding "a]]" and ">b", and appending them in order restores the text.
        for (long k = 0; k < partCount; ++k) {
            ComRef<IXMLDOMNode> part;
            parts->get_item(k, part.Out());
            VARIANT value;
            ::VariantInit(&value);
            if (part->get_nodeValue(&value) == S_OK && value.vt == VT_BSTR)
                parsed.text.append(value.bstrVal, ::SysStringLen(value.bstrVal));
            ::VariantClear(&value);
        }
        out->push_back(parsed);
    }
    return true;
}

class XmlExport : public ::testing::Test {
protected:
    // An S_FALSE result, meaning COM was already initialised on this thread, passes too and
    // equally needs the CoUninitialize in TearDown.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { ::CoUninitialize(); }
};

// Writes a 2 by 2 opaque black PNG to the scratch folder and returns its path. The exports don't
// depend on the pixels; the file only gives AppendImage something to load.
std::wstring FacePicture(const wchar_t* name)
{
    const std::wstring path = Scratch(name);
    WriteFile(path, EncodePng(Rgba{2, 2, std::vector<uint32_t>(4, 0xFF000000)}));
    return path;
}

// Spells each UTF-16 unit as four hex digits and a space, so "a\r" becomes "0061 000D ". Comparing
// these forms makes a failure message show controls and lone surrogates that would not print.
std::wstring Hex(const std::wstring& text)
{
    std::wstring out;
    wchar_t unit[8];
    for (wchar_t c : text) {
        swprintf(unit, 8, L"%04X ", static_cast<unsigned>(c));
        out += unit;
    }
    return out;
}

} // namespace

TEST(RichTextExport, SelectedTextWritesBreaksAndPictures)
{
    const std::wstring path = FacePicture(L"text_pic.png");
    Document doc;
    doc.text.AppendText(L"a\rb", FALSE);
    doc.text.AppendImage(path.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    doc.text.AppendText(L"c", FALSE);
    // Filled beforehand to prove that a call with nothing selected still overwrites the output.
    std::wstring out = L"stale";
    EXPECT_EQ(0, doc.text.GetSelectedText(out));
    EXPECT_EQ(L"", out);
    doc.text.SelectAll();
    EXPECT_EQ(1, doc.text.GetSelectedText(out));
    // The CR cell is written as CR LF and the picture cell as one space.
    EXPECT_EQ(L"a\r\nb c", out);
    // The cells are a, CR, b, picture, c at 0 to 4. The bounds may come in reverse order and the
    // end is exclusive, so this takes cells 0 and 1. The result 0 does not mean empty output: in
    // these tests 1 comes back when the selection reaches the document's end.
    doc.text.SetSelection(2, 0);
    EXPECT_EQ(0, doc.text.GetSelectedText(out));
    EXPECT_EQ(L"a\r\n", out);
    // An end of -1 stands for the end of the document.
    doc.text.SetSelection(4, -1);
    EXPECT_EQ(1, doc.text.GetSelectedText(out));
    EXPECT_EQ(L"c", out);
}

TEST(RichTextExport, XmlElementsForTextRunsAndFacePictures)
{
    const std::wstring face = FacePicture(L"face12.png");
    const std::wstring plain = FacePicture(L"plain.png");
    Document doc;
    doc.text.AppendText(L"ab", FALSE);
    doc.text.AppendImage(face.c_str(), 0, 0, FALSE, L"12", nullptr, 0);
    doc.text.AppendText(L"c", FALSE);
    doc.text.AppendImage(plain.c_str(), 0, 0, FALSE, L"", nullptr, 0);  // writes nothing
    doc.text.AppendText(L"d", FALSE);
    std::wstring xml;
    EXPECT_EQ(0, doc.text.ExportSelectionXml(xml));
    EXPECT_EQ(L"", xml);
    doc.text.SelectAll();
    EXPECT_EQ(1, doc.text.ExportSelectionXml(xml));
    // The second picture does not split the run around it: "c" and "d" share one CDATA section,
    // whereas the face picture separates "ab" from "cd".
    EXPECT_EQ(L"<EditElement type=\"0\"><![CDATA[ab]]></EditElement>"
              L"<EditElement type=\"2\" sysfaceindex=\"12\" filepath=\"\" shortcut=\"\"></EditElement>"
              L"<EditElement type=\"0\"><![CDATA[cd]]></EditElement>",
              xml);
    // Cells 1 and 2, which are "b" and the face picture; the run is cut at the selection's start.
    doc.text.SetSelection(1, 3);
    EXPECT_EQ(0, doc.text.ExportSelectionXml(xml));
    EXPECT_EQ(L"<EditElement type=\"0\"><![CDATA[b]]></EditElement>"
              L"<EditElement type=\"2\" sysfaceindex=\"12\" filepath=\"\" shortcut=\"\"></EditElement>",
              xml);
}

TEST(RichTextExport, EmbeddedTextIsEscaped)
{
    // "]]>" would close a CDATA section early, so it is divided between two. A CR goes outside as
    // &#13; because an XML parser turns a literal CR or CR LF into a single LF, while a character
    // reference survives.
    struct Case {
        const wchar_t* text;
        const wchar_t* xml;
    } cases[] = {
        {L"a]]>b", L"<EditElement type=\"0\"><![CDATA[a]]]]><![CDATA[>b]]></EditElement>"},
        {L"a\rb", L"<EditElement type=\"0\"><![CDATA[a]]>&#13;<![CDATA[\nb]]></EditElement>"},
        {L"<&>\"", L"<EditElement type=\"0\"><![CDATA[<&>\"]]></EditElement>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Document doc;
        doc.text.AppendText(c.text, FALSE);
        doc.text.SelectAll();
        std::wstring xml;
        doc.text.ExportSelectionXml(xml);
        EXPECT_EQ(c.xml, xml);
    }
    const std::wstring path = FacePicture(L"quoted.png");
    Document doc;
    // In an attribute the quote would end the value, and a literal tab would be normalised to a
    // space, so both must be written as references.
    doc.text.AppendImage(path.c_str(), 0, 0, FALSE, L"1\" a=\"<&>\t", nullptr, 0);
    doc.text.SelectAll();
    std::wstring xml;
    doc.text.ExportSelectionXml(xml);
    EXPECT_EQ(L"<EditElement type=\"2\" sysfaceindex=\"1&quot; a=&quot;&lt;&amp;&gt;&#9;\" filepath=\"\" "
              L"shortcut=\"\"></EditElement>",
              xml);
}

// What the parser reads back is the cells' text, with the document's own
// mappings (controls as spaces, CR as CR LF); a unit XML cannot carry (a lone
// surrogate, U+FFFE, U+FFFF) comes back as U+FFFD.
TEST_F(XmlExport, TheParserReadsBackTheCellText)
{
    // The bracket cases put "]]" against the section's own terminator or overlap two terminators.
    // In the reversed pair, low surrogate before high, neither half has a partner, so two U+FFFD
    // come back.
    struct Case {
        std::wstring text;
        std::wstring back;
    } cases[] = {
        {L"plain", L"plain"},
        {L"a]]>b", L"a]]>b"},
        {L"]]]>]]>>", L"]]]>]]>>"},
        {L"end]]", L"end]]"},
        {L"]]", L"]]"},
        {L"a\rb", L"a\r\nb"},
        {L"\r", L"\r\n"},
        {L"\r\r]]>\r", L"\r\n\r\n]]>\r\n"},
        {L"tab\there\nlf", L"tab here lf"},
        {L"<a href=\"x\">&amp;</a>", L"<a href=\"x\">&amp;</a>"},
        {L"\u4E2D\u6587 mixed \u554A", L"\u4E2D\u6587 mixed \u554A"},
        {L"pair \xD83D\xDE00.", L"pair \xD83D\xDE00."},
        {L"lone \xD83Dx", L"lone \xFFFDx"},
        {L"lone \xDE00x", L"lone \xFFFDx"},
        {L"\xDE00\xD83D", L"\xFFFD\xFFFD"},
        {L"\xFFFE\xFFFF", L"\xFFFD\xFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.text));
        Document doc;
        doc.text.AppendText(c.text.c_str(), FALSE);
        doc.text.SelectAll();
        std::wstring xml;
        doc.text.ExportSelectionXml(xml);
        std::vector<Element> elements;
        ASSERT_TRUE(Parse(xml, &elements)) << Hex(xml);
        // However many CDATA sections the escaping produces, one text run stays one element; the
        // check also guards the indexing below.
        ASSERT_EQ(1u, elements.size());
        EXPECT_EQ(L"0", elements[0].type);
        EXPECT_EQ(Hex(c.back), Hex(elements[0].text));
    }
}

TEST_F(XmlExport, TheParserReadsBackFaceIndexes)
{
    // Unlike cell text, a face index must come back unchanged: tab, LF and CR are neither turned
    // into spaces nor expanded to CR LF.
    const std::wstring faces[] = {L"12", L"a\"b'c", L"<&>", L"x\ty\nz\rw", L"\u554A\xD83D\xDE00"};
    int n = 0;
    for (const std::wstring& face : faces) {
        SCOPED_TRACE(Hex(face));
        const std::wstring path = FacePicture((L"face_" + std::to_wstring(n++) + L".png").c_str());
        Document doc;
        doc.text.AppendText(L"t", FALSE);
        doc.text.AppendImage(path.c_str(), 0, 0, FALSE, face.c_str(), nullptr, 0);
        doc.text.SelectAll();
        std::wstring xml;
        doc.text.ExportSelectionXml(xml);
        std::vector<Element> elements;
        ASSERT_TRUE(Parse(xml, &elements)) << Hex(xml);
        ASSERT_EQ(2u, elements.size());
        EXPECT_EQ(L"t", elements[0].text);
        EXPECT_EQ(L"2", elements[1].type);
        EXPECT_EQ(Hex(face), Hex(elements[1].face));
    }
}

// 10^5 characters in one run, mixed CJK and ASCII with breaks and CDATA
// terminators, are exported whole.
TEST_F(XmlExport, LongRunsAreNeitherCutNorOverrun)
{
    std::wstring text;
    std::wstring back;
    const wchar_t* chunks[] = {L"abc ", L"\u4E2D\u6587", L"]]>", L"\r", L"xyz"};
    const wchar_t* readBack[] = {L"abc ", L"\u4E2D\u6587", L"]]>", L"\r\n", L"xyz"};
    // Five chunks add 13 units to text and 14 to back, the CR being the one that grows. After 7692
    // rounds text has 99996 units, and one more "abc " ends the loop at exactly 100000, with back
    // at 107692.
    for (size_t i = 0; text.size() < 100000; ++i) {
        text += chunks[i % 5];
        back += readBack[i % 5];
    }
    Document doc;
    // The lock is held to the end and no layout width is set, so both exports must work from the
    // cells without any laid-out lines.
    doc.text.BeginUpdate();
    ASSERT_EQ(static_cast<int>(text.size()), doc.text.AppendText(text.c_str(), FALSE));
    doc.text.SelectAll();
    std::wstring plain;
    doc.text.GetSelectedText(plain);
    EXPECT_EQ(back.size(), plain.size());
    // Compared as a boolean so that a mismatch does not print both long strings; the size check
    // before it shows whether text was lost or added.
    EXPECT_TRUE(back == plain);
    std::wstring xml;
    EXPECT_EQ(1, doc.text.ExportSelectionXml(xml));
    std::vector<Element> elements;
    ASSERT_TRUE(Parse(xml, &elements));
    ASSERT_EQ(1u, elements.size());
    EXPECT_EQ(back.size(), elements[0].text.size());
    EXPECT_TRUE(back == elements[0].text);
}
