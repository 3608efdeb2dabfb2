// The chat view's scene: a room's history of messages, each a nickname link
// in the speaker's colour and a line of mixed Chinese and English text in
// several colours, some with emoticons the scene draws and writes to the
// demo's data folder; the view is caught at its newest message, as a host
// keeps it with the bar command after each message.
#include "demo/PngFile.h"
#include "demo/scenes/Scene.h"

#include "host/ui/Canvas.h"
#include "host/ui/HostBag.h"

#include <kavio/ChatView.h>
#include <kavio/UILib.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kChatView = 0x01F0000D;
constexpr unsigned PROP_SCROLLBAR_WIDTH = 0x1100A01;
constexpr unsigned PROP_SCROLLBAR_STEP = 0x1100A02;
constexpr unsigned PROP_SCROLLBAR_FLOATING = 0x1100A03;
constexpr unsigned PROP_BACKGROUND = 0x100010;
constexpr int kFace = 20;

// An emoticon: a round face of its colour with eyes and a mouth of its mood.
struct Emoticon {
    const wchar_t* name;
    COLORREF face;
    int mood; // 1 a smile, 0 a flat mouth, -1 a frown
};

const Emoticon kEmoticons[] = {
    {L"smile", RGB(255, 210, 60), 1},
    {L"cool", RGB(120, 200, 255), 1},
    {L"meh", RGB(200, 200, 200), 0},
    {L"sad", RGB(150, 170, 255), -1},
    {L"angry", RGB(250, 110, 90), -1},
};

bool WriteEmoticon(const Emoticon& emoticon, const std::wstring& path, std::string* error)
{
    KavioHost::Canvas canvas(kFace, kFace, 0xFFFFFFFF, L"ChatEmoticon");
    HDC dc = canvas.GetDC();
    const double c = (kFace - 1) / 2.0;
    for (int y = 0; y < kFace; ++y) {
        for (int x = 0; x < kFace; ++x) {
            const double dx = x - c;
            const double dy = y - c;
            const double r = std::hypot(dx, dy);
            COLORREF colour = RGB(255, 255, 255);
            if (r <= c - 0.5)
                colour = emoticon.face;
            else if (r <= c + 0.5)
                colour = RGB(90, 70, 40);
            const bool eye = std::hypot(std::fabs(dx) - 3.5, dy + 3) < 1.5;
            // The mouth: a parabola through the lower half, bent by the mood.
            const double mouthY = 4 + emoticon.mood * (1.5 - dx * dx / 12.0);
            const bool mouth = std::fabs(dx) < 5 && std::fabs(dy - mouthY) < 0.8;
            if (r <= c - 0.5 && (eye || mouth))
                colour = RGB(70, 40, 20);
            SetPixelV(dc, x, y, colour);
        }
    }
    GdiFlush();
    return WritePng(canvas, path, error);
}

struct Speaker {
    const wchar_t* nick;
    COLORREF colour;
};

const Speaker kSpeakers[] = {
    {L"小龙女", RGB(200, 40, 120)},
    {L"Kestrel", RGB(30, 110, 200)},
    {L"风清扬", RGB(20, 140, 70)},
    {L"Moonwalker", RGB(170, 90, 0)},
    {L"阿紫", RGB(120, 60, 200)},
};

struct Message {
    int speaker;
    const wchar_t* text;
    COLORREF colour;
    int emoticon; // -1 none
};

const Message kHistory[] = {
    {0, L"大家晚上好! Anyone up for a match tonight?", RGB(40, 40, 40), 0},
    {1, L"I'm in. 我们几点开始?", RGB(40, 40, 40), -1},
    {2, L"九点吧, after dinner. 记得带上 headset", RGB(0, 100, 160), 1},
    {3, L"Last round was rough... 输了三局", RGB(40, 40, 40), 3},
    {4, L"别灰心! Practice makes perfect 加油", RGB(200, 60, 30), 0},
    {1, L"新地图 is out, 有人试过吗?", RGB(40, 40, 40), -1},
    {0, L"试过了, the river map 很漂亮 but hard", RGB(120, 40, 140), 2},
    {2, L"Who took my spot in the queue?! 谁插队了", RGB(190, 20, 20), 4},
    {3, L"哈哈 sorry, my bad. 下次不会了", RGB(40, 40, 40), 0},
    {4, L"OK 人齐了, let's go! 开黑开黑", RGB(20, 130, 60), 1},
};

void Configure(SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetDword(PROP_SCROLLBAR_WIDTH, 10);
    bag->SetDword(PROP_SCROLLBAR_STEP, 24);
    bag->SetInt(PROP_SCROLLBAR_FLOATING, 0);
}

// The history as a host appends it: per message a chat item, the nickname
// as a link, the text in its colour, the emoticon last, then the bar command.
void Fill(SceneContext& demo, int handle, Kavio::IControl* control)
{
    if (!control)
        return;
    auto* chat = static_cast<Kavio::IChatView*>(control);
    // The rows draw their text only: the host gives the list its paper.
    Kavio::IUILib* lib = demo.host.UILib();
    if (Kavio::IControl* rows = lib->GetControl(lib->FindChildByName(L"HostView", handle))) {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetString(PROP_BACKGROUND, L"COLOR:RGB:252,251,246;");
        rows->SetProperty(bag.get());
    }
    std::wstring faces[std::size(kEmoticons)];
    int drawn = 0;
    for (size_t i = 0; i < std::size(kEmoticons); ++i) {
        faces[i] = demo.dataFolder + L"\\chat-" + kEmoticons[i].name + L".png";
        std::string error;
        if (WriteEmoticon(kEmoticons[i], faces[i], &error))
            ++drawn;
        else
            faces[i].clear();
    }
    int key = 0;
    int pictures = 0;
    for (const Message& message : kHistory) {
        ++key;
        if (!chat->AddChatItem(0, key, 0, 0))
            continue;
        const Speaker& speaker = kSpeakers[message.speaker];
        chat->SetTextColor(speaker.colour);
        chat->AppendText(speaker.nick, Kavio::CHAT_TEXT_LINK, nullptr);
        chat->SetTextColor(RGB(120, 120, 120));
        chat->AppendText(L": ", 0, nullptr);
        chat->SetTextColor(message.colour);
        chat->AppendText(message.text, 0, nullptr);
        if (message.emoticon >= 0 && !faces[message.emoticon].empty()) {
            const std::wstring index = std::wstring(L"[") + kEmoticons[message.emoticon].name + L"]";
            if (chat->AppendImage(faces[message.emoticon].c_str(), index.c_str(), Kavio::CHAT_IMAGE_FACE, key, 0, 0,
                                  nullptr))
                ++pictures;
        }
        chat->ScrollBarCommand();
    }
    char line[160];
    std::snprintf(line, sizeof line, "chat view: %d messages, %d emoticons of %d drawn shown, at the newest",
                  static_cast<int>(std::size(kHistory)), pictures, drawn);
    demo.note(line);
}

const SceneRegistrar kScene({kChatView, SIZE{340, 230}, &Configure, &Fill, nullptr});

} // namespace

} // namespace kvldemo
