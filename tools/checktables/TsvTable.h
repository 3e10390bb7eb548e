#pragma once
// The readable source of a content table: content/Tables/src/<Name>.tsv, one row per line.
//
//     # Comment lines start with '#'; blank lines are ignored.
//     key	classno	price	isTaskLock	taskNo        <- the header: "key" and the column names,
//     tab-separated Flora-8-blue	0	800	False	0
//
// Fields are separated by tabs and written as they are: a field keeps its spaces, and an empty last field is
// a trailing tab. "\t", "\n", "\r" and "\\" stand for a tab, a line break, a carriage return and a backslash;
// no other backslash sequence is allowed. A source may instead hold the single directive "#same-as <Table>":
// the table is then exactly <Table>'s text.
//
// The shipped text (content/Tables/<Name>.txt) is the rows joined by "%-%", each row's fields joined by
// "%^%", with nothing before, between or after them.

#include <optional>
#include <string>
#include <vector>

namespace tables {

/// One parsed source file.
class TsvTable {
  public:
    /// Parses the text of a source file; problems are appended to `errors` ("line 4: ...").
    static TsvTable Parse(const std::string& text, std::vector<std::string>& errors);

    /// The table whose text this one repeats ("#same-as"), if any.
    const std::optional<std::string>& SameAs() const { return sameAs_; }
    /// "key" followed by the column names, as the header line lists them.
    const std::vector<std::string>& Header() const { return header_; }
    /// The rows, each its fields (key first), with escapes resolved.
    const std::vector<std::vector<std::string>>& Rows() const { return rows_; }
    /// The source line of each row (1-based), for messages.
    const std::vector<int>& Lines() const { return lines_; }

    /// The shipped table text.
    std::string ToTableText() const;

  private:
    std::optional<std::string> sameAs_;
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<int> lines_;
};

}  // namespace tables
