// The operating system's errors as the faults the menu tells apart, checked
// against the table the developers read: docs/menu.md, "Operating system
// errors and the faults". Each row names a fault and its errno values; the
// row saying "everything else" is the fault of every errno no other row
// names.
#include <gtest/gtest.h>

#include <string.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "services/disk_errors.h"

namespace zel {
namespace {

struct DocumentedRow {
    int code = 0;
    std::vector<std::string> errnoNames;  // as written between backticks
    bool everythingElse = false;
    std::string line;
};

std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '|')) cells.push_back(cell);
    return cells;
}

// The rows of the table under its heading line "| Fault | errno values |".
std::vector<DocumentedRow> documentedRows() {
    std::ifstream doc(ZEL_SOURCE_DIR "/docs/menu.md");
    std::vector<DocumentedRow> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(doc, line)) {
        if (line.rfind("| Fault | errno values |", 0) == 0) {
            inTable = true;
            std::getline(doc, line);  // the |---| line
            continue;
        }
        if (!inTable) continue;
        if (line.rfind('|', 0) != 0) break;
        const std::vector<std::string> cells = cellsOf(line);
        if (cells.size() < 3) break;
        DocumentedRow row;
        row.line = line;
        row.code = std::stoi(cells[1]);
        row.everythingElse = cells[2].find("everything else") != std::string::npos;
        for (std::size_t open = cells[2].find('`'); open != std::string::npos;) {
            const std::size_t close = cells[2].find('`', open + 1);
            if (close == std::string::npos) break;
            row.errnoNames.push_back(cells[2].substr(open + 1, close - open - 1));
            open = cells[2].find('`', close + 1);
        }
        rows.push_back(row);
    }
    return rows;
}

constexpr int kLastErrno = 255;

// The errno value of a name ("EACCES"), 0 when there is none.
int errnoNamed(const std::string& name) {
    for (int e = 1; e <= kLastErrno; ++e) {
        const char* n = strerrorname_np(e);
        if (n != nullptr && name == n) return e;
    }
    return 0;
}

TEST(DiskErrorsTest, EachErrnoMapsToTheFaultDocumentedForIt) {
    const std::vector<DocumentedRow> rows = documentedRows();
    ASSERT_EQ(rows.size(), 4U) << "the table of docs/menu.md was not found as expected";
    std::set<int> named;
    int otherwise = 0;
    for (const DocumentedRow& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_FALSE(row.errnoNames.empty());
        if (row.everythingElse) otherwise = row.code;
        for (const std::string& name : row.errnoNames) {
            const int e = errnoNamed(name);
            ASSERT_NE(e, 0) << name << " is no errno name";
            EXPECT_EQ(diskErrorCode(e), row.code) << name;
            if (!row.everythingElse) {
                EXPECT_TRUE(named.insert(e).second) << name << " stands in two rows";
            }
        }
    }
    ASSERT_EQ(otherwise, kPathFileAccessError) << "no row for everything else";
    for (int e = 1; e <= kLastErrno; ++e) {
        const char* name = strerrorname_np(e);
        if (name != nullptr && named.count(e) == 0) {
            EXPECT_EQ(diskErrorCode(e), otherwise) << name;
        }
    }
    EXPECT_EQ(diskErrorCode(0), otherwise);
}

}  // namespace
}  // namespace zel
