#pragma once
// The server process: start-up in its fixed order, the host link, the message loop, the end.
#include <functional>

// The data modules the server creates at start-up, in this order, when their class is registered.
extern const char* const ServerDataModules[16];
// Run twice after the server form exists: the blocks module's block preparation (filled by that module).
extern std::function<void()> PrepareBlocks;

// The whole process. Init runs after the server's own start-up and before the data modules are created:
// the libraries built into the executable start there (their classes registered). Exit status: 0 after
// an ordinary end, 1 when the service cannot be offered, 2 for a wrong command line.
int RunServer(int argc, char** argv, const std::function<void()>& Init = {});
