// Export marker of KavioHost.dll: exported when building it, imported by the
// test programs, KavFact.dll and the demo.
#pragma once

#ifdef KAVIOHOST_BUILD
#define KAVIOHOST_API __declspec(dllexport)
#else
#define KAVIOHOST_API __declspec(dllimport)
#endif
