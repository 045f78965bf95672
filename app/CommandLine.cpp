#include "app/CommandLine.h"

#include "config.h"

#include <cstdio>
#include <cstring>

namespace jessamar {

namespace {
// The synopsis of the manual page, jessamar(1).
constexpr const char* usage = "Usage: jessamar [--help | --version]\n"
                              "Shows the lists of hood sizes; a pick opens that hood's cutting pattern\n"
                              "in the desktop's PDF viewer. See jessamar(1).\n"
                              "  --help     print this help and exit\n"
                              "  --version  print the version and exit\n";
} // namespace

std::optional<int> answerHelpOrVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("jessamar " JESSAMAR_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> refuseLeftArguments(int argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    const bool option = argv[1][0] == '-';
    std::fprintf(stderr, "jessamar: %s '%s' (see 'jessamar --help')\n", option ? "unknown option" : "takes no file",
                 argv[1]);
    return 2;
}

} // namespace jessamar
