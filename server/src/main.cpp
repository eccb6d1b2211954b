// SPDX-License-Identifier: GPL-3.0-or-later
// zorvane-cloud: the self-hostable cloud service of the Zorvane app.
#include "cli/commands.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Without a command, usage is printed with true and the exit status is 2, the same as for an
    // unknown command below.
    if (argc < 2) {
        commands::usage(true);
        return 2;
    }
    const std::string command = argv[1];
    // Everything after the command is passed on to the handler, without the program name or the
    // command word.
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Each handler's return value becomes the process exit status.
    if (command == "serve")
        return commands::serve(args);
    if (command == "user")
        return commands::user(args);
    if (command == "push")
        return commands::push(args);
    if (command == "keygen")
        return commands::keygen(args);
    if (command == "publish-update")
        return commands::publishUpdate(args);
    if (command == "hits")
        return commands::hits(args);
    if (command == "migrate")
        return commands::migrate(args);
    if (command == "help" || command == "--help" || command == "-h") {
        commands::usage(false);
        return 0;
    }
    // This is the only form the version is printed for; "version" without dashes falls through to
    // the unknown-command branch.
    if (command == "--version") {
        std::printf("zorvane-cloud 1.0\n");
        return 0;
    }
    std::fprintf(stderr, "zorvane-cloud: unknown command \"%s\"\n", command.c_str());
    commands::usage(true);
    return 2;
}
