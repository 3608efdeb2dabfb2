// A channel on a page that keeps the scripts it receives, beside the stand-in
// comm center of this process; the host logger is the stand-in host's.
#pragma once

#include "web/commcenter/CommCenterChannel.h"

#include "framework/core/TinyCore.h"
#include "tests/commcenter/FakeCommCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace commtest {

constexpr int PageHandle = 77;

class Page : public Kavio::ICommCenterOwner {
public:
    void RunCommScript(const std::wstring& script) override
    {
        scripts.push_back(script);
        if (onScript)
            onScript(script);
    }
    int GetCommLogHandle() override { return PageHandle; }

    std::vector<std::wstring> scripts;
    std::function<void(const std::wstring&)> onScript;
};

class CountingHold : public Kavio::ILifetimeHold {
public:
    void AddHold() override { ++holds; }
    void DropHold() override { --holds; }
    int holds = 0;
};

struct ReplyArgs {
    std::wstring cmd;
    std::wstring answer;
    std::wstring custom;
};

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The page's call as the bridge hands it over.
    bool Call(const std::wstring& name, const std::wstring& json) { return channel.CommCenterDispatch(name, json); }
    // The arguments of the only script since the last call, read as the page's
    // engine reads on_comm_center_call_back(...); fails the test otherwise.
    ReplyArgs TakeReply();
    // The same for on_comm_center_broadcast(cmd, data, '').
    std::vector<std::wstring> TakeBroadcast();
    // The host log lines since the last call.
    std::vector<std::wstring> TakeLog();

    FakeCommCenter center;
    Page page;
    CountingHold hold;
    Kavio::CommCenterChannel channel{page, &hold};
};

std::wstring Widen(const std::string& utf8);

} // namespace commtest
