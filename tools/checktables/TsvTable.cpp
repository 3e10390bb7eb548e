/*
 * Turns a tab-separated source text into a header and rows, and joins the rows again into the
 * shipped form. Parse cuts the text into lines, SplitTabs cuts a line into raw fields, and
 * Unescape decodes each one. Problems go into the error list while parsing goes on, so a caller
 * has to look at that list before relying on the table.
 */
#include "tools/checktables/TsvTable.h"

#include <string_view>

namespace tables {
namespace {

constexpr std::string_view SameAsDirective = "#same-as ";

std::string Where(int line) {
    return "line " + std::to_string(line) + ": ";
}

// Resolves the escapes of one field; false on an unknown escape.
bool Unescape(std::string_view field, std::string& out) {
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // A backslash that ends the field has nothing to escape and fails too.
        if (++i == field.size()) return false;
        switch (field[i]) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Gives one field more than there are tabs: an `a` followed by two tabs gives `a` and two empty
// fields.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

TsvTable TsvTable::Parse(const std::string& text, std::vector<std::string>& errors) {
    TsvTable table;
    std::string_view rest = text;
    int lineNo = 0;
    bool sawHeader = false;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            errors.push_back(Where(lineNo) +
                             "carriage return at the end of the line (save with line feeds only)");
            line.remove_suffix(1);
        }
        // Tested before the comment rule below, which would otherwise swallow the directive, as it
        // also starts with '#'.
        if (line.substr(0, SameAsDirective.size()) == SameAsDirective) {
            if (table.sameAs_ || sawHeader) errors.push_back(Where(lineNo) + "#same-as must stand alone");
            table.sameAs_ = std::string(line.substr(SameAsDirective.size()));
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> fields;
        // Splitting comes before unescaping, so an escaped tab ends up inside its field and does
        // not separate two.
        for (std::string_view raw : SplitTabs(line)) {
            std::string field;
            if (!Unescape(raw, field))
                errors.push_back(Where(lineNo) + "unknown escape in '" + std::string(raw) + "'");
            // Kept even after a bad escape, so that later fields stay in their columns.
            fields.push_back(std::move(field));
        }
        if (!sawHeader) {
            sawHeader = true;
            table.header_ = std::move(fields);
            continue;
        }
        table.rows_.push_back(std::move(fields));
        table.lines_.push_back(lineNo);
    }
    if (table.sameAs_ && sawHeader) errors.push_back("a #same-as source has no header or rows of its own");
    if (!table.sameAs_ && !sawHeader) errors.push_back("no header line");
    return table;
}

std::string TsvTable::ToTableText() const {
    std::string text;
    // The header is not part of the text. Rows (a, 1) and (b, 2) give a%^%1%-%b%^%2.
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (r > 0) text += "%-%";
        for (size_t f = 0; f < rows_[r].size(); ++f) {
            if (f > 0) text += "%^%";
            text += rows_[r][f];
        }
    }
    return text;
}

}  // namespace tables
