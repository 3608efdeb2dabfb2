// The record logger writes no file for a host executable that exports this.
extern "C" __declspec(dllexport) void NoKWLog() {}
