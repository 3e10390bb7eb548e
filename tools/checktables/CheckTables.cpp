// check-tables: checks the content tables, and turns their readable sources into the shipped texts.
//
//     check-tables [--content DIR] [--write]
//
// Without --write it compares every Tables/<Name>.txt with Tables/src/<Name>.tsv and checks the tables as the
// game loads them; with --write it first writes the texts that differ from their sources. Exit code 1 when a
// problem was found.

#include <cstdio>
#include <cstring>
#include <string>

#include "game/config/ConfigManager.h"
#include "tools/checktables/CarCatalogueChecks.h"
#include "tools/checktables/CheckReport.h"
#include "tools/checktables/TableChecks.h"

#ifndef GH_CONTENT_DIR
#define GH_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    std::string content = GH_CONTENT_DIR;
    bool write = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write") == 0) {
            write = true;
        } else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
            content = argv[++i];
        } else {
            std::fprintf(stderr, "usage: check-tables [--content DIR] [--write]\n");
            return 2;
        }
    }
    tables::CheckReport report;
    tables::TableChecks checks(report, content);
    checks.CheckSources(write);
    checks.CheckTables();
    tables::CheckCarCatalogue(report, content);
    std::printf("check-tables: %zu tables, %d rows, %d problem%s\n", game::ConfigManager::Tables().size(),
                report.Rows(), report.Errors(), report.Errors() == 1 ? "" : "s");
    return report.Errors() == 0 ? 0 : 1;
}
