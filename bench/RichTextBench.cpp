// The rich-text document on chat-sized work: messages of 10^4 cells of mixed
// CJK and ASCII text with links and pictures, appended, laid out at three
// widths, drawn in a screen-high band on the stand-in host's canvas and hit
// tested across. The platform's peer is GDI's own text layout on the same
// plain text: DrawTextW word-wrapping at the width, drawing the band, and
// GetTextExtentExPointW finding the character under a point. Besides the
// times, the table counts the GDI text-measuring calls our code makes, which
// happen only when text is inserted.
#include "chat/richtext/RichText.h"

#include "bench/ImportHook.h"
#include "bench/Measure.h"
#include "host/ui/Canvas.h"
#include "platform/gdi/GdiHandles.h"
#include "tests/imaging/ImageFiles.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMessages = 20;
constexpr int kCellsPerMessage = 10000;
constexpr int kWidths[] = {300, 600, 1200};
constexpr int kBandHeight = 800;
const wchar_t kFace[] = L"\u5B8B\u4F53";

// Text-measuring calls of this program's own code, counted at its imports.
long g_measuring = 0;

using ExtentExFn = BOOL(WINAPI*)(HDC, LPCWSTR, int, int, LPINT, LPINT, LPSIZE);
using ExtentFn = BOOL(WINAPI*)(HDC, LPCWSTR, int, LPSIZE);
ExtentExFn g_extentEx = nullptr;
ExtentFn g_extent32 = nullptr;

BOOL WINAPI CountedExtentEx(HDC dc, LPCWSTR text, int count, int max, LPINT fit, LPINT dx, LPSIZE size)
{
    ++g_measuring;
    return g_extentEx(dc, text, count, max, fit, dx, size);
}

BOOL WINAPI CountedExtent32(HDC dc, LPCWSTR text, int count, LPSIZE size)
{
    ++g_measuring;
    return g_extent32(dc, text, count, size);
}

// A canvas that does nothing and counts the texts it is given: what drawing
// costs the document itself.
class NullCanvas final : public Kavio::IUICanvas {
public:
    int GetType() override { return Kavio::CANVAS_TYPE_GDI; }
    HDC GetDC() override { return nullptr; }
    void FillRect(const RECT*, COLORREF, BYTE) override {}
    void FrameRect(const RECT*, COLORREF, BYTE, const RECT*) override {}
    void InvertRect(const RECT*) override {}
    COLORREF SetTextColor(COLORREF) override { return 0; }
    BOOL SelectFont(const wchar_t*, int, int) override { return TRUE; }
    int DrawText(const wchar_t*, RECT*, UINT) override
    {
        ++texts;
        return 0;
    }
    int DrawBitmap(const BITMAP*, const RECT*, const RECT*, BYTE) override { return 0; }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void* GetBits() override { return nullptr; }
    int GetStride() override { return 0; }

    long texts = 0;
};

using Bench::Clock;

// One piece of a message, appended as the chat view appends it.
struct Piece {
    enum Kind { Text, Link, Picture } kind;
    std::wstring text;  // text and link pieces; the picture's path
};

struct Message {
    std::vector<Piece> pieces;
    std::wstring plain;  // what GDI lays out: the text and the links' text
    int cjk = 0, ascii = 0, links = 0, pictures = 0;
};

class Generator {
public:
    Message Make(const std::wstring& png, const std::wstring& gif)
    {
        static const wchar_t* const words[] = {L"chat", L"message", L"with", L"some", L"links", L"and",
                                               L"pictures", L"mixed", L"text", L"of", L"the", L"room"};
        Message m;
        std::wstring run;
        int cells = 0;
        auto flush = [&] {
            if (!run.empty())
                m.pieces.push_back(Piece{Piece::Text, run});
            run.clear();
        };
        while (cells < kCellsPerMessage) {
            const uint32_t roll = Next() % 100;
            if (roll < 2) {
                flush();
                const std::wstring link = L"http://example.test/" + std::to_wstring(Next() % 1000);
                m.pieces.push_back(Piece{Piece::Link, link});
                m.plain += link;
                cells += static_cast<int>(link.size());
                m.ascii += static_cast<int>(link.size());
                ++m.links;
            } else if (roll < 3) {
                flush();
                m.pieces.push_back(Piece{Piece::Picture, (Next() & 1) ? png : gif});
                ++cells;
                ++m.pictures;
            } else if (roll < 55) {
                for (int k = 0; k < 4; ++k) {
                    const wchar_t c = static_cast<wchar_t>(0x4E01 + Next() % (0x9FA5 - 0x4E01));
                    run += c;
                    m.plain += c;
                }
                cells += 4;
                m.cjk += 4;
            } else {
                const std::wstring word = std::wstring(words[Next() % 12]) + L" ";
                run += word;
                m.plain += word;
                cells += static_cast<int>(word.size());
                m.ascii += static_cast<int>(word.size());
            }
        }
        flush();
        return m;
    }

private:
    uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    uint32_t m_state = 12345;
};

void Append(CRichText& doc, const Message& m)
{
    for (const Piece& piece : m.pieces) {
        if (piece.kind == Piece::Text)
            doc.AppendText(piece.text.c_str(), FALSE);
        else if (piece.kind == Piece::Link)
            doc.AppendLink(5, piece.text.c_str(), 0, 0, L"", RichCell::NoColor);
        else
            doc.AppendImage(piece.text.c_str(), 0, 0, TRUE, L"1", nullptr, 2);
    }
}

struct Row {
    std::string name;
    double ours;
    double peer;  // 0: no peer
    const char* unit;
    long measuring;
};

void Print(const Row& row)
{
    if (row.peer > 0)
        std::printf("%-38s %12.1f %12.1f %8.3f  %-5s %ld\n", row.name.c_str(), row.ours, row.peer, row.ours / row.peer,
                    row.unit, row.measuring);
    else
        std::printf("%-38s %12.1f %12s %8s  %-5s %ld\n", row.name.c_str(), row.ours, "-", "-", row.unit, row.measuring);
}

} // namespace

int wmain()
{
    if (!Bench::HookImport("gdi32.dll", "GetTextExtentExPointW", reinterpret_cast<void*>(&CountedExtentEx),
                    reinterpret_cast<void**>(&g_extentEx))) {
        std::printf("rich_text_bench: the program does not import GetTextExtentExPointW\n");
        return 1;
    }
    Bench::HookImport("gdi32.dll", "GetTextExtentPoint32W", reinterpret_cast<void*>(&CountedExtent32),
               reinterpret_cast<void**>(&g_extent32));

    const std::wstring png = TestImages::Scratch(L"bench-face.png");
    TestImages::WriteFile(png, TestImages::EncodePng(TestImages::Rgba{20, 20, std::vector<uint32_t>(400, 0xFFFFCC00)}));
    const std::wstring gif = TestImages::Scratch(L"bench-face.gif");
    TestImages::WriteFile(gif, TestImages::EncodeGif(16, 16, std::vector<uint8_t>(256, 1), {0, 0x3366CC}, -1, false));

    Generator generator;
    std::vector<Message> messages;
    for (int i = 0; i < kMessages; ++i)
        messages.push_back(generator.Make(png, gif));

    RichFontCache fonts;
    CLinkMgrEx links;
    RichImageCache images;
    const RECT margins = {5, 5, 5, 5};
    auto make = [&] {
        auto doc = std::make_unique<CRichText>();
        doc->SetCaches(&fonts, &links, &images);
        doc->SetMargins(&margins);
        doc->SetLineSpacing(5);
        doc->SetHoverUnderline(TRUE);
        return doc;
    };

    std::vector<Row> rows;

    // Appending: without a width (nothing laid out), and as a chat view does,
    // with the width set, so that every piece lays the document out again.
    std::vector<std::unique_ptr<CRichText>> docs;
    long measuring = g_measuring;
    Clock appendClock;
    for (const Message& m : messages) {
        docs.push_back(make());
        Append(*docs.back(), m);
    }
    rows.push_back({"append, no width (ms/message)", appendClock.Microseconds() / 1000.0 / kMessages, 0, "ms",
                    g_measuring - measuring});
    {
        measuring = g_measuring;
        Clock clock;
        for (int i = 0; i < 3; ++i) {
            auto doc = make();
            doc->SetLayoutWidth(600);
            Append(*doc, messages[static_cast<size_t>(i)]);
        }
        rows.push_back({"append, laid out each piece (ms/msg)", clock.Microseconds() / 1000.0 / 3, 0, "ms",
                        g_measuring - measuring});
    }

    // The platform's layout works on a DC with the documents' font.
    Gdi::ScreenDC screen;
    Gdi::UniqueDC dc(::CreateCompatibleDC(screen.get()));
    LOGFONTW logFont = {};
    logFont.lfHeight = -12;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynW(logFont.lfFaceName, kFace, LF_FACESIZE);
    Gdi::UniqueFont font(::CreateFontIndirectW(&logFont));
    const HGDIOBJ oldFont = ::SelectObject(dc.get(), font.get());
    const UINT peerFlags = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

    long layoutMeasuring = 0;
    long drawMeasuring = 0;
    double runsPerBand = 0;
    int lines600 = 0;
    // Ours in rounds over the three widths (the same width twice would do
    // nothing); the peer once per width, as it measures every time anyway.
    constexpr int layoutRounds = 10;
    double layoutTime[3] = {};
    long widthMeasuring[3] = {};
    for (int round = 0; round < layoutRounds; ++round) {
        for (int w = 0; w < 3; ++w) {
            measuring = g_measuring;
            Clock ours;
            for (auto& doc : docs)
                doc->SetLayoutWidth(kWidths[w]);
            layoutTime[w] += ours.Microseconds();
            widthMeasuring[w] += g_measuring - measuring;
        }
    }
    for (int w = 0; w < 3; ++w) {
        Clock peer;
        for (const Message& m : messages) {
            RECT r = {0, 0, kWidths[w] - 10, 0};
            ::DrawTextW(dc.get(), m.plain.c_str(), static_cast<int>(m.plain.size()), &r, peerFlags | DT_CALCRECT);
        }
        const double peerTime = peer.Microseconds() / kMessages;
        rows.push_back({"layout at " + std::to_string(kWidths[w]) + " px (us/message)",
                        layoutTime[w] / (layoutRounds * kMessages), peerTime, "us", widthMeasuring[w]});
        layoutMeasuring += widthMeasuring[w];
    }

    // Drawing the band of a screen's height at the top of each document.
    for (auto& doc : docs) {
        doc->SetLayoutWidth(600);
        lines600 += doc->LineCount();
    }
    {
        KavioHost::Canvas canvas(600, kBandHeight, 0xFFFFFFFF, L"BenchCanvas");
        const RECT item = {0, 0, 600, kBandHeight};
        constexpr int rounds = 5;
        measuring = g_measuring;
        Clock ours;
        for (int round = 0; round < rounds; ++round)
            for (auto& doc : docs)
                doc->Draw(&canvas, &item);
        const double oursTime = ours.Microseconds() / (rounds * kMessages);
        drawMeasuring = g_measuring - measuring;
        HDC surface = canvas.GetDC();
        const HGDIOBJ previous = ::SelectObject(surface, font.get());
        ::SetBkMode(surface, TRANSPARENT);
        Clock peer;
        for (int round = 0; round < rounds; ++round)
            for (const Message& m : messages) {
                RECT r = {5, 5, 595, kBandHeight - 5};
                ::DrawTextW(surface, m.plain.c_str(), static_cast<int>(m.plain.size()), &r, peerFlags);
            }
        const double peerTime = peer.Microseconds() / (rounds * kMessages);
        ::SelectObject(surface, previous);
        rows.push_back({"draw an 800 px band (us/message)", oursTime, peerTime, "us", drawMeasuring});

        NullCanvas null;
        measuring = g_measuring;
        Clock own;
        for (int round = 0; round < rounds; ++round)
            for (auto& doc : docs)
                doc->Draw(&null, &item);
        rows.push_back({"  the document's part, no canvas (us)", own.Microseconds() / (rounds * kMessages), 0, "us",
                        g_measuring - measuring});
        drawMeasuring += g_measuring - measuring;
        runsPerBand = static_cast<double>(null.texts) / (rounds * kMessages);
    }

    // Hit testing every 7 pixels across each line of every document; the peer
    // measures the line's text up to the point.
    {
        std::vector<std::pair<CRichText*, POINT>> points;
        for (auto& doc : docs) {
            int top = 5;
            for (int i = 0; i < doc->LineCount(); ++i) {
                RichLineRecord line = {};
                doc->GetLine(i, &line);
                for (int x = 0; x < 600; x += 7)
                    points.push_back({doc.get(), POINT{x, top + line.height / 2}});
                top += line.height;
            }
        }
        measuring = g_measuring;
        volatile long sum = 0;
        Clock ours;
        for (const auto& p : points)
            sum = sum + p.first->HitTest(p.second).index;
        const double oursTime = ours.Microseconds() * 1000.0 / static_cast<double>(points.size());
        const long hitMeasuring = g_measuring - measuring;

        // The peer's lines: the plain text of each line record.
        std::vector<std::wstring> lineTexts;
        std::vector<std::pair<const std::wstring*, int>> peerPoints;
        for (auto& doc : docs) {
            for (int i = 0; i < doc->LineCount(); ++i) {
                RichLineRecord line = {};
                doc->GetLine(i, &line);
                std::wstring text;
                const int end = line.endCell == -1 ? doc->CellCount() : line.endCell;
                for (int c = line.firstCell; c < end; ++c) {
                    TRICHOBJTEX cell = {};
                    doc->GetCell(c, &cell);
                    text += cell.type == RichCell::Text ? static_cast<wchar_t>(cell.value) : L'\u3000';
                }
                lineTexts.push_back(text);
            }
        }
        for (const std::wstring& text : lineTexts)
            for (int x = 0; x < 600; x += 7)
                peerPoints.push_back({&text, x});
        Clock peer;
        for (const auto& p : peerPoints) {
            int fit = 0;
            SIZE size = {};
            ::GetTextExtentExPointW(dc.get(), p.first->c_str(), static_cast<int>(p.first->size()), p.second, &fit,
                                    nullptr, &size);
            sum = sum + fit;
        }
        const double peerTime = peer.Microseconds() * 1000.0 / static_cast<double>(peerPoints.size());
        rows.push_back({"hit test (ns/point)", oursTime, peerTime, "ns", hitMeasuring});
    }
    ::SelectObject(dc.get(), oldFont);

    const Message& first = messages.front();
    std::printf("rich_text_bench: %d messages of %d cells, e.g. %d CJK and %d ASCII characters, %d links, "
                "%d pictures; margins 5, spacing 5; %d lines at 600 px in all, %.1f text runs in a band\n",
                kMessages, docs.front()->CellCount(), first.cjk, first.ascii, first.links, first.pictures, lines600,
                runsPerBand);
    std::printf("%-38s %12s %12s %8s  %-5s %s\n", "operation", "ours", "platform", "ratio", "unit",
                "text measuring calls (ours)");
    for (const Row& row : rows)
        Print(row);
    std::printf("measuring calls during layout and drawing: %ld\n", layoutMeasuring + drawMeasuring);
    return 0;
}
