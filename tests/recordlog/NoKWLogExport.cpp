// Built into the variant of the runner whose executable tells the record logger
// to write no file.
extern "C" __declspec(dllexport) void NoKWLog() {}
