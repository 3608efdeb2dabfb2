#include "engines/trident/script/PageScript.h"

// Until the script engine is part of the build, a document runs nothing: Run
// succeeds without effect and Evaluate reports that there is no engine.
namespace ZRTrident {

struct PageScript::Heap {};

PageScript::PageScript(ScriptSite& site) : m_site(site) {}

PageScript::~PageScript() = default;

bool PageScript::Run(const wchar_t*, std::wstring&)
{
    return true;
}

bool PageScript::Evaluate(const wchar_t*, std::wstring& result)
{
    result = L"no script engine";
    return false;
}

} // namespace ZRTrident
