// ArdDO16_32Server: the server process; RunServer does the start-up in its order and runs the loop.
#include "ServerLibraries.h"

#include "server/ServerMain.h"

int main(int argc, char** argv) {
    // The libraries built into the server start in RunServer's Init as they are added.
    return RunServer(argc, argv, InitializeServerLibraries);
}
