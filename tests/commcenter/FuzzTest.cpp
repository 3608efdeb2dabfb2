// A seeded slice of mutated page calls and peer texts through the channel's real
// entries: every call is answered or registered as its name says, every script
// reads as one well-formed call whose arguments are the texts unchanged, and no
// exception ends a call.
#include "tests/commcenter/ChannelFixture.h"

#include "framework/hostaccess/HostLog.h"
#include "tests/webcommon/ScriptReader.h"

#include <random>

using namespace commtest;

namespace {

const std::wstring BaseCalls[] = {
    L"{\"cmd\":\"a\",\"data\":{\"x\":1},\"custom_data\":\"k\"}",
    L"{\"cmd\":\"news\",\"data\":[1,2,{\"y\":null}]}",
    L"{\"cmd\":\"q\",\"custom_data\":{\"b\":true,\"a\":\"\\u2028\"}}",
    L"%7B%22cmd%22%3A%22a%22%2C%22data%22%3A%7B%22n%22%3A1%7D%7D",
    L"{}",
};

const wchar_t Hostile[] = {L'"', L'\'', L'\\', L'{', L'}', L'[', L']', L':', L',', L'\n', L'\r', 0x2028, 0x2029,
                           0xD800, 0xDC00, L'%', L'+', L'/', L'*', L'0', L'9', L'e', L'-', L'a', L'\0', 0x4F60};

const char* const Names[] = {"call_service", "call_service_urlencode", "listen_broadcast", "send_broadcast"};

class Mutator {
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    std::wstring PageCall()
    {
        std::wstring text = BaseCalls[Pick(std::size(BaseCalls))];
        const size_t edits = 1 + Pick(6);
        for (size_t i = 0; i < edits; ++i) {
            const size_t at = text.empty() ? 0 : Pick(text.size() + 1);
            switch (Pick(7)) {
            case 0: text.insert(at, 1, Hostile[Pick(std::size(Hostile))]); break;
            case 1: if (at < text.size()) text.erase(at, 1 + Pick(4)); break;
            case 2: text.insert(at, text.substr(Pick(text.size() + 1), Pick(12))); break;
            case 3: text.insert(at, std::wstring(Pick(3000), L'[')); break;
            case 4: text.insert(at, L"1" + std::wstring(Pick(400), L'9') + L"e99999"); break;
            case 5: text = L"{\"cmd\":" + Value() + L",\"data\":" + Value() + L",\"custom_data\":" + Value() + L"}"; break;
            default: text.insert(at, std::wstring(Pick(20000), L'x')); break;
            }
        }
        return text;
    }

    // A peer's text, with byte sequences that are not UTF-8 among them.
    std::string PeerText()
    {
        static const char* const pieces[] = {"'", "\"", "\\", "\n", "\r", "\xE2\x80\xA8", "\xE2\x80\xA9", "');x=1;('",
                                             "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\x80", "ok", "{\"k\":1}", "\xF0\x9F\x98\x80"};
        std::string text;
        const size_t count = Pick(12);
        for (size_t i = 0; i < count; ++i)
            text += pieces[Pick(std::size(pieces))];
        if (Pick(4) == 0)
            text += "\n";
        return text;
    }

    size_t Pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(m_random) : 0; }

private:
    std::wstring Value()
    {
        switch (Pick(6)) {
        case 0: return L"\"s\\\"'\\n\"";
        case 1: return L"12345678901234567890123";
        case 2: return L"[[[]]]";
        case 3: return L"{\"cmd\":\"x\"}";
        case 4: return L"true";
        default: return L"null";
        }
    }

    std::mt19937 m_random;
};

std::wstring Decoded(const std::string& utf8)
{
    return Kavio::Utf8ToWide(utf8.c_str(), -1);
}

// The page's reading of an answer or broadcast text: the line feed that ends it
// reads as a blank.
std::wstring AsReadBack(const std::string& utf8)
{
    std::wstring text = Decoded(utf8);
    if (!text.empty() && text.back() == L'\n')
        text.back() = L' ';
    return text;
}

} // namespace

TEST_F(ChannelTest, SeededSliceOfMutatedCallsAndPeerTexts)
{
    Mutator mutate(20261231);
    for (int i = 0; i < 1000; ++i) {
        const std::string name = Names[mutate.Pick(std::size(Names))];
        const std::wstring json = mutate.PageCall();
        const std::string answer = mutate.PeerText();
        SCOPED_TRACE("case " + std::to_string(i) + " " + name);
        center.SetAnswer(answer.c_str());
        center.serviceCalls.clear();
        center.sentBroadcasts.clear();
        page.scripts.clear();

        ASSERT_TRUE(Call(std::wstring(name.begin(), name.end()), json));
        if (name == "call_service" || name == "call_service_urlencode") {
            ASSERT_EQ(center.serviceCalls.size(), 1u);
            const ReplyArgs reply = TakeReply();
            EXPECT_EQ(reply.cmd, Decoded(center.serviceCalls[0].cmd));
            EXPECT_EQ(reply.answer, AsReadBack(answer));
        } else if (name == "listen_broadcast") {
            ASSERT_EQ(center.registrations.size(), 1u);
            const std::string cmd = center.registrations[0].cmd;
            center.Broadcast(cmd, answer.c_str());
            const std::vector<std::wstring> args = TakeBroadcast();
            ASSERT_EQ(args.size(), 3u);
            EXPECT_EQ(args[0], Decoded(cmd));
            EXPECT_EQ(args[1], AsReadBack(answer));
            channel.CommUnlisten();
            ASSERT_TRUE(center.registrations.empty());
        } else {
            ASSERT_EQ(center.sentBroadcasts.size(), 1u);
            EXPECT_TRUE(page.scripts.empty());
        }
        EXPECT_EQ(hold.holds, 0);
    }
}
