// docs/android.md tells a phone app which static methods to provide; its table must be the
// game's own list of host methods, row for row.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/host_interface.h"

namespace {

// The rows of the table under "## Host methods the game calls": cells without their backticks.
std::vector<std::vector<std::string>> documentedRows() {
    std::ifstream in(std::string(TUMBLEROOT_DOCS_DIR) + "/android.md");
    std::vector<std::vector<std::string>> rows;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Host methods the game calls";
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream cellsOf(line.substr(1));
        for (std::string cell; std::getline(cellsOf, cell, '|');) {
            const auto first = cell.find_first_not_of(" `");
            const auto last = cell.find_last_not_of(" `");
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST(HostMethodsDoc, TheDocumentedTableIsTheGamesList) {
    std::vector<std::vector<std::string>> expected;
    for (const shell::HostMethod& m : shell::hostMethods())
        expected.push_back(
            {shell::hostClassName(m.role), std::string(m.name), std::string(m.signature), std::string(m.purpose)});
    EXPECT_EQ(documentedRows(), expected);
}

TEST(HostMethodsDoc, EveryListedMethodIsFoundByItsPathNameAndSignature) {
    for (const shell::HostMethod& m : shell::hostMethods()) {
        const std::string path = shell::hostClassPath(m.role);
        EXPECT_EQ(shell::findHostMethod(path, m.name, m.signature), &m);
        EXPECT_EQ(shell::findHostMethod(path, m.name, "(I)V"), nullptr);
        EXPECT_EQ(shell::findHostMethod(path + "X", m.name, m.signature), nullptr);
    }
}

}   // namespace
