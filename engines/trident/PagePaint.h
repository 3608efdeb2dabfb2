// What a page window shows of its top-level document: a white page with the
// document's title in a band at the top and its text below, each block a
// paragraph wrapped to the window's width.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ZRTrident {

constexpr int kPageTitleBand = 28;

void PaintPage(HDC dc, const RECT& area, const std::wstring& title, const std::vector<std::wstring>& lines);

} // namespace ZRTrident
